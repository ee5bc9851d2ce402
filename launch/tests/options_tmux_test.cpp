// The launch dialogs in the real front end: ZORBIN.EXE in a terminal (tmux)
// on a throw-away machine. Edit / More Game Options writes the chat macros
// into the game's DEFAULT.CFG and its values reach the response file of a
// demo recorded through Run / Demo; Edit / Map shows "Run Map Editor" and
// leaves the editor's batch with its name waiting in the keyboard buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using dos::testing::TempMachine;
using tui::testing::TmuxPane;

// Runs the built front end in a tmux pane, types into its dialogs and, once it has ended, compares
// the files and the keyboard buffer it leaves with the expected text. SetUp lays out a fresh
// machine with the programs, a game configuration, a PWAD list and the INI file, all of which must
// exist before the pane starts. Each test waits for a dialog's title before it types into it.
std::vector<uint16_t> keysOf(const std::string& text) {
    std::vector<uint16_t> keys;
    for (char c : text) keys.push_back(keyboard::keyCode(static_cast<uint8_t>(c), 0));
    return keys;
}

bool waitGone(TmuxPane& pane, const std::string& text) {
    // Looks up to 200 times, 50 ms apart, so it gives up after ten seconds or a little more.
    for (int i = 0; i < 200; ++i) {
        if (pane.screen().find(text) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string sourceDir() {
    const char* env = std::getenv("ZORBIN_SOURCE_DIR");
    // An empty variable counts as unset and falls back to the directory built in.
    return env != nullptr && *env != '\0' ? env : ZORBIN_SOURCE_DIR_DEFAULT;
}

struct OptionsTmuxTest : ::testing::Test {
    // Must stay first: the paths below are made from it, and members are initialised in the order
    // of their declaration.
    TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");
    std::string program = programDir + "/ZORBIN.EXE";
    std::string engineConfig;

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so nothing after this line may
        // be counted on without tmux.
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string bin = tui::testing::binDir();
        ASSERT_TRUE(TempMachine::makeDirs(programDir));
        for (const char* built : {"ZORBIN.EXE", "MOLTRAKE.EXE"}) {
            ASSERT_TRUE(std::filesystem::exists(bin + "/" + built)) << built;
            std::filesystem::copy_file(bin + "/" + built, programDir + "/" + built);
        }
        // Stand-ins: the front end only looks for the files.
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "DOOM/DOOM.EXE"), "stand-in"));
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "DMAPEDIT/DMAPEDIT.EXE"), "stand-in"));
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "WADS/ARENA.WAD"), "PWAD"));
        engineConfig = TempMachine::readFile(sourceDir() + "/launch/tests/fixtures/DEFAULT.CFG");
        // An empty text would make the later comparisons with the original configuration say
        // nothing.
        ASSERT_FALSE(engineConfig.empty());
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "DOOM/DEFAULT.CFG"), engineConfig));

        std::string list;
        appendDirectoryLine(list, "C:\\WADS");
        appendPwadLine(list, "ARENA", 4, parseDosDate("05-Jan-95"), parseDosTime("3:04pm"));
        appendMapLine(list, "E1M1", 100);
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/PWAD.LST", list));
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/ZORBIN.INI",
                                           "[Zorbin]\r\nUseZEM = False\r\nUseSelectedPwad = False\r\n"));
        // The tests compare the whole buffer, so a key left from before would fail them.
        keyboard::buffer().clear();
    }

    std::string command() const {
        // exec lets the program take the shell's place, so the pane's exit code is the program's
        // own.
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + program + "\"";
    }
    std::string read(const std::string& name) const { return TempMachine::readFile(programDir + "/" + name); }
    std::string readC(const std::string& name) const { return TempMachine::readFile(machine.hostPath('C', name)); }
};

TEST_F(OptionsTmuxTest, MoreGameOptionsReachTheConfigurationAndTheDemoRun) {
    {
        // The pane lives in its own block, so it is gone before the files are read.
        TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("ARENA")) << pane.screen();
        pane.keys("M-e");
        pane.keys("o");
        ASSERT_TRUE(pane.waitFor("Additional Game Settings")) << pane.screen();
        // With -l tmux sends the text as typed instead of looking for a key name. This 3 goes into
        // the first field and comes out as -loadgame 3.
        pane.keys("-l 3");
        pane.keys("Tab Tab Tab");
        pane.keys("-l 120");  // turbo
        // Space ticks the box that gives -devparm, and the second Tab moves on to the first chat
        // macro.
        pane.keys("Tab Space Tab");
        pane.keys("-l 'Go team'");
        pane.keys("Enter");
        // The dialog must be gone before the next menu key, or it would receive that key itself.
        ASSERT_TRUE(waitGone(pane, "Additional Game Settings")) << pane.screen();

        pane.keys("M-d");
        ASSERT_TRUE(pane.waitFor("Run Game Demo")) << pane.screen();
        pane.keys("-l rec1");
        // Down moves from playing to recording, which is why the response file ends in -record
        // REC1.
        pane.keys("Tab Down Enter");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }

    const std::string cfg = readC("DOOM/DEFAULT.CFG");
    // Everything before the first macro must be untouched; the unchanged original is kept as
    // DEFAULT.OLD.
    EXPECT_EQ(cfg.substr(0, engineConfig.find("chatmacro0")), engineConfig.substr(0, engineConfig.find("chatmacro0")));
    EXPECT_NE(cfg.find("chatmacro0 \"Go team\"\r\nchatmacro1 \"no macro\"\r\n"), std::string::npos) << cfg;
    EXPECT_EQ(readC("DOOM/DEFAULT.OLD"), engineConfig);

    EXPECT_EQ(read("ZORBIN.RSP"), "-loadgame 3\r\n-turbo 120\r\n-devparm\r\n-warp 1 1\r\n-skill 4\r\n-record REC1\r\n");
    EXPECT_EQ(read("ZORB-IN.BAT"),
              "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n");
    // The batch's name and its line end wait as keystrokes, to be read as if typed once the
    // program has ended.
    EXPECT_EQ(keyboard::buffer().peekAll(), keysOf("ZORB-IN.BAT\r\n"));
    const std::string ini = read("ZORBIN.INI");
    EXPECT_NE(ini.find("Macro00 = Go team\r\n"), std::string::npos) << ini;
}

TEST_F(OptionsTmuxTest, EditMapShowsTheEditorDialogAndPreparesTheEditorBatch) {
    {
        TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("ARENA")) << pane.screen();
        pane.keys("M-a");
        ASSERT_TRUE(pane.waitFor("Run Map Editor")) << pane.screen();
        // The dialog already names the list's one PWAD, so Enter alone is enough to accept it.
        EXPECT_NE(pane.screen().find("C:\\WADS\\ARENA.WAD"), std::string::npos) << pane.screen();
        pane.keys("Enter");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    // The batch changes to the editor's directory, runs it on the PWAD, then returns and starts
    // MOLTrake. The comparison is exact, so the spaces around the command count too.
    EXPECT_EQ(read("ZORB-IN.BAT"), "@echo off\r\nC:\r\ncd C:\\DMAPEDIT\r\n DMAPEDIT.EXE C:\\WADS\\ARENA.WAD \r\n"
                                   "C:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n");
    EXPECT_EQ(keyboard::buffer().peekAll(), keysOf("ZORB-IN.BAT\r\n"));
}

}  // namespace
