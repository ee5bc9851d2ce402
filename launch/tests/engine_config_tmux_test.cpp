// Config / Engine in the real front end: ZORBIN.EXE in a terminal (tmux) on
// a throw-away machine. The dialog shows what MACHINE.CFG holds; its
// AutoSearch buttons list the known ports found on PATH and the IWADs found
// in DOOMWADDIR (told by their contents); OK refuses an IWAD of the other
// game and then writes MACHINE.CFG with every other line and comment kept.
// Opened again without a restart, it shows the new values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "wadmaker/wad_maker.h"

namespace {

using tui::testing::TmuxPane;

struct EngineConfigTmuxTest : ::testing::Test {
    dos::testing::TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");
    std::string ports = machine.root() + "/ports";
    std::string iwads = machine.root() + "/iwads";
    std::string config = machine.machineDir() + "/MACHINE.CFG";
    std::string kept;  // the lines of MACHINE.CFG the dialog does not touch

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string bin = tui::testing::binDir();
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(programDir));
        std::filesystem::copy_file(bin + "/ZORBIN.EXE", programDir + "/ZORBIN.EXE");
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(machine.hostPath('C', "DOOM/DOOM.EXE"), "stand-in"));
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(programDir + "/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n"));
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(programDir + "/PWAD.LST", ""));
        // Every known port, so the list is the same wherever the test runs.
        for (const char* name : {"chocolate-doom", "crispy-doom", "dsda-doom", "prboom-plus"}) {
            const std::string path = ports + "/" + name;
            ASSERT_TRUE(dos::testing::TempMachine::writeFile(path, "#!/bin/sh\n"));
            ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
        }
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(iwads + "/doom.wad",
                                                         wadmaker::WadBuilder("IWAD").map("E1M1").map("E2M1").bytes()));
        ASSERT_TRUE(
            dos::testing::TempMachine::writeFile(iwads + "/doom2.wad", wadmaker::WadBuilder("IWAD").map("MAP01").bytes()));
        const std::string before = dos::testing::TempMachine::readFile(config);
        kept = before + "# the machine of the engine settings test\npath = C:\\ZORBIN\n";
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(
            config, kept + "engine = /usr/games/chocolate-doom   # the port I had\nnet.role = host\n"
                           "engine.args = -nogui\n"));
    }

    std::string command() const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " PATH=" + ports +
               ":/usr/bin:/bin DOOMWADDIR=" + iwads + " DOOMWADPATH= HOME=" + machine.root() + " " + programDir +
               "/ZORBIN.EXE\"";
    }
    // Waits until the pane no longer shows `text`.
    static bool waitGone(TmuxPane& pane, const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (pane.screen().find(text) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static void openDialog(TmuxPane& pane) {
        pane.keys("M-c");
        ASSERT_TRUE(pane.waitFor("Engine...")) << pane.screen();
        pane.keys("e");
        ASSERT_TRUE(pane.waitFor("Engine Settings")) << pane.screen();
    }
};

TEST_F(EngineConfigTmuxTest, AutoSearchChoicesReachMachineCfgWithTheOtherLinesKept) {
    TmuxPane pane(command(), "tmux-256color");
    // The empty catalogue offers the drives to search: Escape.
    ASSERT_TRUE(pane.waitFor("Drive(s) to search")) << pane.screen();
    pane.keys("Escape");
    openDialog(pane);
    ASSERT_TRUE(pane.waitFor("/usr/games/chocolate-doom")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("-nogui")) << pane.screen();

    // The port: its AutoSearch lists the four ports of PATH; the second.
    pane.keys("Tab");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Ports Found")) << pane.screen();
    ASSERT_TRUE(pane.waitFor(ports + "/prboom-plus")) << pane.screen();
    pane.keys("Down");
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "Ports Found")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("/ports/crispy-doom")) << pane.screen();

    // DOOM's IWAD: first the DOOM II one typed by hand, which OK refuses.
    pane.keys("Tab");
    pane.bytes(iwads + "/doom2.wad");
    pane.keys("Tab");
    pane.keys("Tab");
    // DOOM II's: its AutoSearch offers the DOOM II IWAD of DOOMWADDIR first.
    ASSERT_TRUE(pane.waitFor("The DOOM II IWAD (AutoSearch")) << pane.screen();
    pane.keys("Tab");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("DOOM II IWADs Found")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("/iwads/doom2.wad  (DOOM II)")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "DOOM II IWADs Found")) << pane.screen();
    pane.keys("Tab");
    ASSERT_TRUE(pane.waitFor("Options given to the port each time it is started")) << pane.screen();
    pane.bytes("-nosound");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("is not an IWAD of DOOM:")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("it is DOOM II.")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Engine Settings")) << pane.screen();
    // The refused field has the focus; its AutoSearch gives DOOM's IWAD.
    pane.keys("Tab");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("DOOM IWADs Found")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("/iwads/doom.wad  (DOOM (registered))")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "DOOM IWADs Found")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("/iwads/doom.wad ")) << pane.screen();
    pane.keys("BTab");
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "Engine Settings")) << pane.screen();

    EXPECT_EQ(dos::testing::TempMachine::readFile(config),
              kept + "engine = " + ports + "/crispy-doom  # the port I had\nnet.role = host\nengine.args = -nosound\n"
                     "iwad.doom = " + iwads + "/doom.wad\niwad.doom2 = " + iwads + "/doom2.wad\n");

    // Without a restart the dialog shows what was written.
    openDialog(pane);
    EXPECT_TRUE(pane.waitFor("/ports/crispy-doom")) << pane.screen();
    EXPECT_TRUE(pane.waitFor("-nosound")) << pane.screen();
    pane.keys("Escape");
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
}

}  // namespace
