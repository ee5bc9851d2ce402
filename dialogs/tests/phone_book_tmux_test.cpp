// The phone book in the real front end: ZORBIN.EXE in a terminal (tmux) on
// a throw-away machine. F4 opens the phone book with its hints in the
// status line; a new opponent becomes the current one, the main window
// shows him after Close, and the exit leaves him and the list in ZORBIN.INI.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/tests/front_end_tmux_fixture.h"

namespace {

using dialogs_testing::TempMachine;
using dialogs_testing::TmuxPane;
using dialogs_testing::waitGone;

struct PhoneBookTmuxTest : dialogs_testing::FrontEndTmuxTest {
    void SetUp() override {
        prepareMachine("PWAD",
                       "[Zorbin]\r\nUseZEM = False\r\n\r\n"
                       "[PhoneBookList]\r\nBobby = 555-0001~r4\r\n");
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
