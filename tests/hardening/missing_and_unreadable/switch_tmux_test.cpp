// ZORBIN.EXE in a terminal when the loading method must change but a file
// the switch needs is missing: the driver (ZEM.DRV) when the driver method
// is configured, the main program's other name (ZORBIN.BIN) when the batch
// method is, or the reload stub. Enter at the prompt gives the refusal on
// the console, no switch batch is left, the front end starts under the
// method in use and makes it the configured one, and every program file
// is still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using tui::testing::TmuxPane;

struct SwitchCase {
    const char* what;
    const char* arguments;        // " ZEMLOAD" when the driver started us
    const char* configured;       // UseZEM in ZORBIN.INI
    std::vector<const char*> present;  // files of C:\ZORBIN besides ZORBIN.EXE
    std::vector<std::string> lines;    // the refusal on the console
    const char* afterwards;       // UseZEM once the front end has run
};

TEST(MissingSwitchFilesTmuxTest, TheSwitchIsRefusedAndTheFrontEndStarts) {
    if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string bin = tui::testing::binDir();
    const std::vector<SwitchCase> cases = {
        {"no driver to install", "", "True", {"MOLTRAKE.EXE"},
         {"The file ZEM.DRV is missing from the ZORBIN directory, so the",
          "loading method cannot be changed.  Nothing has been changed."},
         "False"},
        {"no main program to rename back", " ZEMLOAD", "False", {"MOLTRAKE.EXE"},
         {"The file ZORBIN.BIN is missing from the ZORBIN directory, so the",
          "loading method cannot be changed.  Nothing has been changed."},
         "True"},
        {"no reload stub", "", "True", {"ZEM.DRV"},
         {"The program MOLTRAKE.EXE is missing and is needed in order",
          "to return from an external process to ZORBIN.  This file must", "reside in the ZORBIN directory."},
         "False"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        dos::testing::TempMachine machine("C");
        const std::string dir = machine.hostPath('C', "ZORBIN");
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(dir));
        fs::copy_file(bin + "/ZORBIN.EXE", dir + "/ZORBIN.EXE");
        for (const char* name : c.present) fs::copy_file(bin + "/" + name, dir + "/" + name);
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(dir + "/ZORBIN.INI",
                                                         std::string("[Zorbin]\r\nUseZEM = ") + c.configured + "\r\n"));
        {
            TmuxPane pane("sh -c \"cd " + dir + " && exec env DOSMACHINE=" + machine.machineDir() + " ./ZORBIN.EXE" +
                              c.arguments + "\"",
                          "tmux-256color");
            ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
            pane.keys("Enter");
            // The front end goes on: no catalogue yet, then the drives.
            ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
            pane.keys("Enter");
            ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
            pane.keys("Escape");
            pane.keys("M-x");
            EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
            // Back on the console, the refusal stands under the prompt.
            const std::string console = pane.screen();
            size_t at = console.find("Press [ENTER] to initiate changes");
            for (const std::string& line : c.lines) {
                at = console.find(line, at);
                EXPECT_NE(at, std::string::npos) << line << "\n" << console;
            }
        }
        EXPECT_FALSE(fs::exists(dir + "/ZORB-IN.BAT"));
        EXPECT_TRUE(fs::exists(dir + "/ZORBIN.EXE"));
        for (const char* name : c.present) EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
        const std::string ini = dos::testing::TempMachine::readFile(dir + "/ZORBIN.INI");
        EXPECT_NE(ini.find(std::string("UseZEM = ") + c.afterwards + "\r\n"), std::string::npos) << ini;
    }
}

}  // namespace
