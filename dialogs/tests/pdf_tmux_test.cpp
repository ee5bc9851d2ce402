// Pwad Description File in the real front end: ZORBIN.EXE in a terminal
// (tmux) on a throw-away machine. File / Pwad Description File opens the
// create dialog for the focused PWAD with its hints in the status line; the
// saved description lands beside the PWAD and in the template, and the next
// run of the command edits it.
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

struct PdfTmuxTest : ::testing::Test {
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
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n"));
    }

    std::string command() const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + programDir +
               "/ZORBIN.EXE\"";
    }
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
