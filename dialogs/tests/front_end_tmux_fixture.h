// The real front end in a terminal (tmux) on a throw-away machine, for the
// PWAD management tests: ZORBIN.EXE and MOLTRAKE.EXE in C:\ZORBIN, one
// listed PWAD C:\WADS\ARENA.WAD with one map, and a ZORBIN.INI of the
// test's choosing, so the front end starts straight into its main window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace dialogs_testing {

using dos::testing::TempMachine;
using tui::testing::TmuxPane;

// True once `text` is no longer on the pane (within ten seconds).
inline bool waitGone(TmuxPane& pane, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        if (pane.screen().find(text) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct FrontEndTmuxTest : ::testing::Test {
    TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");

    // Called from SetUp: skips without tmux; a fatal failure stops the test.
    void prepareMachine(const std::string& pwadBytes, const std::string& settings) {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string bin = tui::testing::binDir();
        ASSERT_TRUE(TempMachine::makeDirs(programDir));
        for (const char* built : {"ZORBIN.EXE", "MOLTRAKE.EXE"}) {
            ASSERT_TRUE(std::filesystem::exists(bin + "/" + built)) << built;
            std::filesystem::copy_file(bin + "/" + built, programDir + "/" + built);
        }
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "WADS/ARENA.WAD"), pwadBytes));
        std::string list;
        appendDirectoryLine(list, "C:\\WADS");
        appendPwadLine(list, "ARENA", static_cast<uint32_t>(pwadBytes.size()), parseDosDate("05-Jan-95"),
                       parseDosTime("3:04pm"));
        appendMapLine(list, "E1M1", 100);
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/PWAD.LST", list));
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/ZORBIN.INI", settings));
    }

    // The command that starts the front end in its directory on this machine.
    std::string command() const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + programDir +
               "/ZORBIN.EXE\"";
    }
};

}  // namespace dialogs_testing
