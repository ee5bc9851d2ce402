// Pwad Description File in the real front end: ZORBIN.EXE in a terminal
// (tmux) on a throw-away machine. File / Pwad Description File opens the
// create dialog for the focused PWAD with its hints in the status line; the
// saved description lands beside the PWAD and in the template, and the next
// run of the command edits it.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/tests/front_end_tmux_fixture.h"

namespace {

using dialogs_testing::TempMachine;
using dialogs_testing::TmuxPane;
using dialogs_testing::waitGone;

struct PdfTmuxTest : dialogs_testing::FrontEndTmuxTest {
    void SetUp() override { prepareMachine("PWAD", "[Zorbin]\r\nUseZEM = False\r\n"); }

    std::string description() const { return TempMachine::readFile(machine.hostPath('C', "WADS/ARENA.PDF")); }
};

TEST_F(PdfTmuxTest, ADescriptionIsCreatedThenEdited) {
    TmuxPane pane(command(), "tmux-256color");
    ASSERT_TRUE(pane.waitFor("ARENA")) << pane.screen();
    pane.keys("M-f");
    pane.keys("d");
    ASSERT_TRUE(pane.waitFor("Create Pwad Description File")) << pane.screen();
    EXPECT_NE(pane.screen().find("The person responsible for the base design"), std::string::npos) << pane.screen();
    pane.keys("Tab");
    ASSERT_TRUE(pane.waitFor("The person responsible for the end design")) << pane.screen();
    pane.keys("-l 'Terminal Tester'");
    pane.keys("Enter");
    // The files are written before the command returns and the dialog goes.
    ASSERT_TRUE(waitGone(pane, "Create Pwad Description File")) << pane.screen();
    EXPECT_NE(description().find("Author = Terminal Tester\r\n"), std::string::npos) << description();
    EXPECT_EQ(TempMachine::readFile(programDir + "/ZORBIN.PDF"), description());

    pane.keys("M-f");
    pane.keys("d");
    ASSERT_TRUE(pane.waitFor("Edit Pwad Description File")) << pane.screen();
    EXPECT_NE(pane.screen().find("Terminal Tester"), std::string::npos) << pane.screen();
    pane.keys("Escape");
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
}

}  // namespace
