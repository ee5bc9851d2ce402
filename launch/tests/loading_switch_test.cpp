// The loading-method switch: its batch and refusals on a scratch drive, and
// the whole switch in both directions in a terminal (tmux) on a machine with
// the real programs: the front end asks, the command interpreter runs the
// batch, the reload stub starts the front end again under the new method.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "core/tests/scratch_drive.h"
#include "launch/loading_switch.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

const std::string installBatch =
    "@echo off\r\nren ZORBIN.EXE ZORBIN.BIN\r\nren ZEM.DRV ZORBIN.EXE\r\n"
    "echo If no file errors are displayed above, then ZORBIN's\r\n"
    "echo loading method has be successfully changed.\r\n"
    "echo If an error IS displayed, then press [Control-C] NOW and re-install ZORBIN!\r\n"
    "pause\r\nMOLTrake\r\n";
const std::string removeBatch =
    "@echo off\r\nren ZORBIN.EXE ZEM.DRV\r\nren ZORBIN.BIN ZORBIN.EXE\r\n"
    "echo If no file errors are displayed above, then ZORBIN's\r\n"
    "echo loading method has be successfully changed.\r\n"
    "echo If an error IS displayed, then press [Control-C] NOW and re-install ZORBIN!\r\n"
    "pause\r\nMOLTrake\r\n";

// The switch on a scratch drive whose root C:\ is the program directory,
// its console text caught in a temporary file.
struct LoadingSwitchTest : ::testing::Test {
    ScratchDrive drive;
    std::FILE* console = std::tmpfile();

    void SetUp() override {
        ASSERT_NE(console, nullptr);
        runState().programDir = "C:";
        drive.writeFile("ZORBIN.EXE", "main program");
        drive.writeFile("ZEM.DRV", "driver");
        drive.writeFile("ZORBIN.BIN", "stale copy");
        drive.writeFile("MOLTRAKE.EXE", "stub");
    }
    void TearDown() override {
        runState().programDir.clear();
        if (console != nullptr) std::fclose(console);
    }
    void type(const std::string& keys) { keyboard::pushKeystrokes(keys.c_str()); }
    std::string shown() {
        std::fflush(console);
        std::rewind(console);
        std::string text;
        char buffer[512];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, console)) > 0) text.append(buffer, got);
        return text;
    }
};

TEST_F(LoadingSwitchTest, EnterWritesTheBatchOfEachDirection) {
    const struct {
        int16_t direction;
        const char* staleFile;  // deleted before the batch runs
        const std::string& batch;
    } cases[] = {{switchToDriver, "ZORBIN.BIN", installBatch}, {switchToBatch, "ZEM.DRV", removeBatch}};
    for (const auto& c : cases) {
        drive.writeFile("ZORBIN.BIN", "main program");
        drive.writeFile("ZEM.DRV", "driver");
        // Keys other than Enter and Esc are ignored.
        type("x \r");
        EXPECT_EQ(switchLoadingMethod(c.direction, console), c.direction);
        EXPECT_EQ(drive.readFile("ZORB-IN.BAT"), c.batch) << c.direction;
        EXPECT_FALSE(drive.exists(c.staleFile)) << c.direction;
        EXPECT_TRUE(keyboard::buffer().peekAll().empty());
    }
    EXPECT_NE(shown().find("Request to switch ZORBIN loading method encountered.\n"
                           "   NOTE: PRESSING A KEY *DURING* THE SWITCHING PROCESS MAY\n"
                           "   CAUSE ZORBIN TO TERMINATE PREMATURELY AND CORRUPT THIS PROCESS!\n"
                           "Press [ENTER] to initiate changes or [ESC] to abort...\n"),
              std::string::npos)
        << shown();
}

TEST_F(LoadingSwitchTest, EscapeChangesNothing) {
    type("a\x1b\r");
    EXPECT_EQ(switchLoadingMethod(switchToDriver, console), -1);
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_EQ(drive.readFile("ZORBIN.BIN"), "stale copy");
    EXPECT_EQ(drive.readFile("ZEM.DRV"), "driver");
}

// The file the second rename brings in must be there, or the batch would
// leave no ZORBIN.EXE: the switch is refused before anything changes.
TEST_F(LoadingSwitchTest, AMissingFileToRenameInIsRefusedBeforeAnyChange) {
    const struct {
        int16_t direction;
        const char* missing;
        const char* kept;  // the stale file, not deleted
    } cases[] = {{switchToDriver, "ZEM.DRV", "ZORBIN.BIN"}, {switchToBatch, "ZORBIN.BIN", "ZEM.DRV"}};
    for (const auto& c : cases) {
        drive.writeFile("ZORBIN.BIN", "file");
        drive.writeFile("ZEM.DRV", "file");
        std::filesystem::remove(drive.host(c.missing));
        type("\r");
        EXPECT_EQ(switchLoadingMethod(c.direction, console), -1) << c.missing;
        EXPECT_FALSE(drive.exists("ZORB-IN.BAT")) << c.missing;
        EXPECT_TRUE(drive.exists(c.kept)) << c.missing;
        EXPECT_EQ(drive.readFile("ZORBIN.EXE"), "main program");
        EXPECT_NE(shown().find(std::string("The file ") + c.missing + " is missing"), std::string::npos) << shown();
    }
}

TEST_F(LoadingSwitchTest, AMissingReloadStubDeletesTheBatch) {
    std::filesystem::remove(drive.host("MOLTRAKE.EXE"));
    type("\r");
    EXPECT_EQ(switchLoadingMethod(switchToDriver, console), -1);
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_NE(shown().find("The program MOLTRAKE.EXE is missing and is needed in order\n"
                           "to return from an external process to ZORBIN.  This file must\n"
                           "reside in the ZORBIN directory.\n"),
              std::string::npos)
        << shown();
}

TEST_F(LoadingSwitchTest, ABatchThatCannotBeWrittenIsReported) {
    // A directory in the batch's place: the file cannot be created.
    std::filesystem::create_directory(drive.host("ZORB-IN.BAT"));
    type("\r");
    EXPECT_EQ(switchLoadingMethod(switchToDriver, console), -1);
    EXPECT_NE(shown().find("File error generating batch processing file!\n"
                           "   Check available disk space, then try again.\n"),
              std::string::npos)
        << shown();
}

TEST_F(LoadingSwitchTest, ADeepProgramDirectoryFindsItsReloadStub) {
    // As deep as a DOS path allows: the stub's full name takes 78 of the
    // 79 characters.
    std::string dir = "C:";
    std::string host;
    while (dir.size() + 9 + 13 <= 79) {
        dir += "\\LONGNAME";
        host += (host.empty() ? "" : "/") + std::string("LONGNAME");
    }
    ASSERT_LT(dir.size(), size_t(programDirSize));
    std::filesystem::create_directories(drive.host(host));
    drive.writeFile(host + "/MOLTRAKE.EXE", "stub");
    std::filesystem::remove(drive.host("MOLTRAKE.EXE"));
    runState().programDir = dir.c_str();
    type("\r");
    EXPECT_EQ(switchLoadingMethod(switchToDriver, console), switchToDriver) << shown();
}

TEST_F(LoadingSwitchTest, AnUnknownDirectionAsksNothing) {
    EXPECT_EQ(switchLoadingMethod(2, console), -1);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

// The real switch: ZORBIN.EXE, ZEM.DRV and MOLTRAKE.EXE in C:\ZORBIN,
// COMMAND.COM in C:\DOS, started as a person would with the machine's
// command interpreter and "ZORBIN.EXE" typed.
struct LoadingSwitchTmuxTest : ::testing::Test {
    dos::testing::TempMachine machine{"C", "path = C:\\DOS;C:\\ZORBIN\n"};
    std::string bin = tui::testing::binDir();
    std::string zorbinDir = machine.hostPath('C', "ZORBIN");

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(zorbinDir));
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(machine.hostPath('C', "DOS")));
        for (const char* program : {"ZORBIN.EXE", "ZEM.DRV", "MOLTRAKE.EXE"}) {
            ASSERT_TRUE(std::filesystem::exists(bin + "/" + program)) << program;
            std::filesystem::copy_file(bin + "/" + program, zorbinDir + "/" + program);
        }
        std::filesystem::copy_file(bin + "/COMMAND.COM", machine.hostPath('C', "DOS/COMMAND.COM"));
    }
    std::string command() const {
        // The pane's shell takes the doubled backslash as one.
        return "env DOSMACHINE=" + machine.machineDir() + " " + bin +
               "/dosmachine run --cwd C:\\\\ZORBIN --type ZORBIN.EXE --once";
    }
    void writeIni(bool useZEM) const {
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(
            zorbinDir + "/ZORBIN.INI", std::string("[Zorbin]\r\nUseZEM = ") + (useZEM ? "True" : "False") + "\r\n"));
    }
    std::string read(const std::string& name) const {
        return dos::testing::TempMachine::readFile(zorbinDir + "/" + name);
    }
    std::string built(const std::string& name) const { return dos::testing::TempMachine::readFile(bin + "/" + name); }
    bool present(const std::string& name) const { return std::filesystem::exists(zorbinDir + "/" + name); }
    // The front end on an empty machine tells that it found no PWADs; OK
    // offers the drives to search, Escape closes them and Alt-X ends it.
    static void quitFrontEnd(tui::testing::TmuxPane& pane) {
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
        pane.keys("Escape");
        pane.keys("M-x");
    }
};

TEST_F(LoadingSwitchTmuxTest, TheSwitchInstallsTheDriverAndRemovesItAgain) {
    // Installing: started directly with UseZEM True.
    writeIni(true);
    {
        tui::testing::TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("loading method has be successfully changed.")) << pane.screen();
        ASSERT_TRUE(pane.waitFor("Press any key")) << pane.screen();
        pane.keys("Space");
        // The stub types ZORBIN.EXE, now the driver, which starts the front
        // end as ZORBIN.BIN.
        quitFrontEnd(pane);
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    EXPECT_EQ(read("ZORBIN.EXE"), built("ZEM.DRV"));
    EXPECT_EQ(read("ZORBIN.BIN"), built("ZORBIN.EXE"));
    EXPECT_FALSE(present("ZEM.DRV"));
    EXPECT_NE(read("ZORBIN.INI").find("UseZEM = True"), std::string::npos) << read("ZORBIN.INI");

    // Removing: started by the driver with UseZEM False.
    writeIni(false);
    {
        tui::testing::TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Press any key")) << pane.screen();
        pane.keys("Space");
        quitFrontEnd(pane);
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    EXPECT_EQ(read("ZORBIN.EXE"), built("ZORBIN.EXE"));
    EXPECT_EQ(read("ZEM.DRV"), built("ZEM.DRV"));
    EXPECT_FALSE(present("ZORBIN.BIN"));
    EXPECT_NE(read("ZORBIN.INI").find("UseZEM = False"), std::string::npos) << read("ZORBIN.INI");
}

TEST_F(LoadingSwitchTmuxTest, EscapeKeepsTheMethodInUseAndAsksNoMore) {
    writeIni(true);
    for (int start = 0; start < 2; ++start) {
        tui::testing::TmuxPane pane(command(), "tmux-256color");
        if (start == 0) {
            ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
            pane.keys("Escape");
        }
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        EXPECT_EQ(pane.screen().find("Request to switch"), std::string::npos) << start;
        quitFrontEnd(pane);
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    EXPECT_NE(read("ZORBIN.INI").find("UseZEM = False"), std::string::npos) << read("ZORBIN.INI");
    EXPECT_EQ(read("ZORBIN.EXE"), built("ZORBIN.EXE"));
    EXPECT_FALSE(present("ZORBIN.BIN"));
    EXPECT_FALSE(present("ZORB-IN.BAT"));
}

}  // namespace
