// The phone book in the real front end: ZORBIN.EXE in a terminal (tmux) on
// a throw-away machine. F4 opens the phone book with its hints in the
// status line; a new opponent becomes the current one, the main window
// shows him after Close, and the exit leaves him and the list in ZORBIN.INI.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using dos::testing::TempMachine;
using tui::testing::TmuxPane;

bool waitGone(TmuxPane& pane, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        if (pane.screen().find(text) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct PhoneBookTmuxTest : ::testing::Test {
    TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string bin = tui::testing::binDir();
        ASSERT_TRUE(TempMachine::makeDirs(programDir));
        for (const char* built : {"ZORBIN.EXE", "MOLTRAKE.EXE"}) {
            ASSERT_TRUE(std::filesystem::exists(bin + "/" + built)) << built;
            std::filesystem::copy_file(bin + "/" + built, programDir + "/" + built);
        }
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "WADS/ARENA.WAD"), "PWAD"));
        std::string list;
        appendDirectoryLine(list, "C:\\WADS");
        appendPwadLine(list, "ARENA", 4, parseDosDate("05-Jan-95"), parseDosTime("3:04pm"));
        appendMapLine(list, "E1M1", 100);
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/PWAD.LST", list));
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/ZORBIN.INI",
                                           "[Zorbin]\r\nUseZEM = False\r\n\r\n"
                                           "[PhoneBookList]\r\nBobby = 555-0001~r4\r\n"));
    }

    std::string command() const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + programDir +
               "/ZORBIN.EXE\"";
    }
};

TEST_F(PhoneBookTmuxTest, ANewOpponentIsShownAndSaved) {
    TmuxPane pane(command(), "tmux-256color");
    ASSERT_TRUE(pane.waitFor("ARENA")) << pane.screen();
    pane.keys("F4");
    ASSERT_TRUE(pane.waitFor("Select an opponent to Use, Edit, or Delete")) << pane.screen();
    EXPECT_NE(pane.screen().find("Bobby"), std::string::npos) << pane.screen();
    pane.keys("M-n");
    ASSERT_TRUE(pane.waitFor("New Opponent")) << pane.screen();
    pane.keys("Bob Tab");
    pane.keys("-l '555-0002'");
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "New Opponent")) << pane.screen();
    pane.keys("M-c");
    ASSERT_TRUE(waitGone(pane, "Select an opponent")) << pane.screen();
    // The main window's opponent line.
    EXPECT_NE(pane.screen().find("Bob "), std::string::npos) << pane.screen();
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();

    const std::string ini = TempMachine::readFile(programDir + "/ZORBIN.INI");
    EXPECT_NE(ini.find("CurOppName = Bob\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("CurOppPhone = 555-0002\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[PhoneBookList]\r\nBobby = 555-0001~r4\r\nBob = 555-0002~r0\r\n"), std::string::npos) << ini;
}

}  // namespace
