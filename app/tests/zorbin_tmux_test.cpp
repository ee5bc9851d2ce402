// ZORBIN.EXE in a real terminal (tmux) on a throw-away machine: a first
// start in setup mode from the greeting through the first-run steps to the
// rescan, a changed skill and two replaced maps, Alt-X; the settings file
// it leaves; and a second start that shows the same choices.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "wadmaker/wad_maker.h"

namespace {

using tui::testing::TmuxPane;

// A left click at a 0-based cell, as SGR mouse reports.
void click(TmuxPane& pane, int x, int y) {
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    pane.bytes("\x1b[<0;" + at + "M");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pane.bytes("\x1b[<0;" + at + "m");
}

// Waits until the pane no longer shows `text`; false after the time is up.
bool waitGone(TmuxPane& pane, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        if (pane.screen().find(text) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> sectionsOf(const std::string& text) {
    std::vector<std::string> sections;
    size_t at = 0;
    while ((at = text.find('[', at)) != std::string::npos) {
        const size_t end = text.find(']', at);
        if (end == std::string::npos) break;
        sections.push_back(text.substr(at + 1, end - at - 1));
        at = end;
    }
    return sections;
}

struct ZorbinTmuxTest : ::testing::Test {
    dos::testing::TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");
    std::string program = programDir + "/ZORBIN.EXE";

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string built = tui::testing::binDir() + "/ZORBIN.EXE";
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(programDir));
        std::filesystem::copy_file(built, program);
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(machine.hostPath('C', "WADS")));
        ASSERT_TRUE(wadmaker::WadBuilder().map("E1M1").map("E1M2").write(machine.hostPath('C', "WADS/TWO.WAD")));
    }

    // The program as a person starts it: from its own directory C:\ZORBIN,
    // on the machine named by DOSMACHINE.
    std::string command(const std::string& arguments = "") const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + program +
               arguments + "\"";
    }
    std::string ini() const { return dos::testing::TempMachine::readFile(programDir + "/ZORBIN.INI"); }
};

TEST_F(ZorbinTmuxTest, SetupModeReplaceTwoMapsLeaveAndStartAgain) {
    {
        TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("Press any key to load Zorbin in setup mode...")) << pane.screen();
        EXPECT_NE(pane.screen().find("Welcome to Zorbin!"), std::string::npos);
        pane.keys("Enter");
        // No PWAD.LST yet: the catalogue says so first.
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        pane.keys("Enter");
        // The first-run steps, in order.
        ASSERT_TRUE(pane.waitFor("About Zorbin")) << pane.screen();
        EXPECT_NE(pane.screen().find("DMapEdit is a trademark"), std::string::npos);
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("WADREGID.TXT")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("ZORBIN Settings")) << pane.screen();
        EXPECT_NE(pane.row(24).find("Enter the directory where your DOOM 1 files are"), std::string::npos);
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Editor Settings")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
        EXPECT_NE(pane.row(24).find("Example: CDF   would search drives C:,D:, and F:"), std::string::npos);
        pane.keys("Enter");
        // The rescan found the PWAD and shows its maps and directory.
        ASSERT_TRUE(pane.waitFor("C:\\WADS")) << pane.screen();
        ASSERT_TRUE(waitGone(pane, "File Search")) << pane.screen();
        std::string screen = pane.screen();
        EXPECT_EQ(screen.find("File Search"), std::string::npos) << screen;
        EXPECT_NE(pane.row(3).find("TWO"), std::string::npos) << screen;
        EXPECT_NE(pane.row(3).find("E1M1"), std::string::npos) << screen;
        EXPECT_NE(pane.row(3).find(">> Hangar"), std::string::npos) << screen;
        EXPECT_EQ(pane.row(0).substr(0, 31), "  File  Edit  Run  Config  Help");
        EXPECT_NE(pane.row(24).find("Select a PWAD to view the map(s) it contains"), std::string::npos);

        // Nightmare, by mouse: its hint follows the focus.
        click(pane, 56, 7);
        ASSERT_TRUE(pane.waitFor("(•) Nightmare")) << pane.screen();
        EXPECT_NE(pane.row(24).find("Select a skill level for the game"), std::string::npos) << pane.row(24);

        // Re~P~lace twice: IWAD maps 01 and 02 get the PWAD's first map.
        pane.keys("M-p");
        ASSERT_TRUE(pane.waitFor(">> TWO       E1M1")) << pane.screen();
        pane.keys("M-p");
        ASSERT_TRUE(pane.waitFor("02 TWO       E1M1")) << pane.screen();

        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0);
    }

    const std::string text = ini();
    const std::vector<std::string> expected = {"GameSettings", "PhoneBook", "ChatMacros", "Zorbin",
                                               "NetWork",      "Serial",    "DoomEditor", "MapReplacements"};
    EXPECT_EQ(sectionsOf(text), expected) << text;
    EXPECT_NE(text.find("Skill = 4\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Map01 = 0 0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Map02 = 0 0\r\n"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(programDir + "/PWAD.LST"));

    // A normal start: no greeting, no first-run steps, the same choices.
    {
        TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("PWAD.LST")) << pane.screen();
        ASSERT_TRUE(pane.waitFor("02 TWO       E1M1")) << pane.screen();
        const std::string screen = pane.screen();
        EXPECT_EQ(screen.find("Welcome to Zorbin!"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("About Zorbin"), std::string::npos) << screen;
        EXPECT_NE(screen.find(">> TWO       E1M1"), std::string::npos) << screen;
        EXPECT_NE(screen.find("(•) Nightmare"), std::string::npos) << screen;
        EXPECT_NE(screen.find("(•) DOOM "), std::string::npos) << screen;
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0);
    }
    EXPECT_EQ(sectionsOf(ini()), expected);
}

TEST_F(ZorbinTmuxTest, StartedByTheDriverWithTheBatchMethodConfigured) {
    // The switch to the batch method is offered; Esc declines it, so the
    // driver method in use becomes the configured one.
    ASSERT_TRUE(dos::testing::TempMachine::writeFile(programDir + "/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n"));
    TmuxPane pane(command(" ZEMLOAD"), "tmux-256color");
    ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
    EXPECT_EQ(pane.screen().find("Welcome to Zorbin!"), std::string::npos);
    pane.keys("Enter");
    // No list: one drive dialog, from the rescan request.
    ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(waitGone(pane, "File Search")) << pane.screen();
    // Nothing asks again: the next idle moments leave the window alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(pane.screen().find("File Search"), std::string::npos) << pane.screen();
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
    EXPECT_NE(ini().find("UseZEM = True\r\n"), std::string::npos) << ini();
    EXPECT_FALSE(std::filesystem::exists(programDir + "/ZEM.RSP"));
}

}  // namespace

namespace {

using tui::testing::TmuxPane;

struct ZorbinEndingTest : ZorbinTmuxTest {};

TEST_F(ZorbinEndingTest, SettingsConfirmedInADialogSurviveHangUpAndTerm) {
    for (int sig : {SIGHUP, SIGTERM}) {
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(programDir + "/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n"));
        TmuxPane pane(command(), "xterm");
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
        pane.keys("Escape");
        ASSERT_TRUE(waitGone(pane, "File Search")) << pane.screen();
        pane.keys("M-c");
        ASSERT_TRUE(pane.waitFor("Zorbin Settings...")) << pane.screen();
        pane.keys("z");
        ASSERT_TRUE(pane.waitFor("ZORBIN Settings")) << pane.screen();
        const std::string dir = "C:\\SIG" + std::to_string(sig);
        pane.keys("-l '" + dir + "'");
        ASSERT_TRUE(pane.waitFor(dir)) << pane.screen();
        pane.keys("Enter");  // OK: the dialog's data become the settings
        ASSERT_TRUE(waitGone(pane, "ZORBIN Settings")) << pane.screen();
        const int pid = pane.programPid();
        ASSERT_GT(pid, 0);
        kill(pid, sig);
        EXPECT_EQ(pane.exitCode(), 128 + sig);
        EXPECT_NE(ini().find("Doom1Dir = " + dir + "\r\n"), std::string::npos) << sig << "\n" << ini();
        EXPECT_NE(ini().find("UseZEM = False\r\n"), std::string::npos) << ini();
        // The terminal's modes are back as they were.
        EXPECT_EQ(pane.flags(), "0001\n") << sig;
        EXPECT_EQ(tui::testing::run("tmux -L " + pane.socketName() + " display -p -t s '#{keypad_flag}#{keypad_cursor_flag}'"),
                  "00\n");
        // The save was atomic: no temporary file is left beside it.
        for (const auto& entry : std::filesystem::directory_iterator(programDir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find('$'), std::string::npos) << name;
        }
    }
}

TEST_F(ZorbinEndingTest, ATerminalThatCannotPlaceTheCursorIsRefusedAndTheMachineRunFails) {
    // As a person starts it: the interpreter types ZORBIN.EXE; its status
    // becomes the machine run's.
    const std::string run = "env DOSMACHINE=" + machine.machineDir() + " " + tui::testing::binDir() +
                            "/dosmachine run --cwd C:\\\\ZORBIN --type ZORBIN.EXE --once";
    for (const char* term : {"dumb", "no-such-terminal"}) {
        TmuxPane pane(run, term);
        ASSERT_TRUE(pane.waitFor("Press any key to load Zorbin in setup mode...")) << pane.screen();
        pane.keys("Enter");
        EXPECT_EQ(pane.exitCode(), 1) << term;
        std::string shown = pane.screen();
        std::erase(shown, '\n');
        EXPECT_NE(shown.find(std::string("ZORBIN: no terminal to run on: TERM=") + term), std::string::npos)
            << pane.screen();
    }
    EXPECT_FALSE(std::filesystem::exists(programDir + "/ZORBIN.INI"));
}

}  // namespace
