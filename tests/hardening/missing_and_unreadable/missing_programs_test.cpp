// A program that a run needs is missing: the game or its serial driver, the
// map editor, the reload stub, under both loading methods. Each gives its
// one message, prepares nothing that would run later (no response file, no
// batch the exit step would start, no request), types only the menu keys
// that lead to the setting to mend, and the front end goes on; leaving it
// afterwards types nothing and writes no ZEM.RSP. Then the two programs
// outside the front end: the shell request under the loader driver when
// COMMAND.COM is nowhere, and the driver without the main program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch/launch_batch.h"
#include "loader/process_request.h"
#include "loader/tests/driver_machine.h"
#include "tests/hardening/missing_and_unreadable/app_run_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string missingStub =
    "The program MOLTRAKE.EXE is missing and is needed in order to return from an external process to "
    "ZORBIN.  This file must be in ZORBIN's directory.";

// A catalogue of one PWAD, so that the start shows no notice of its own.
struct MissingProgramsTest : hardening::AppRunFixture {
    void SetUp() override {
        AppRunFixture::SetUp();
        fs::create_directories(drive.host("WADS"));
        ASSERT_TRUE(wadmaker::WadBuilder().map("E1M1").map("E1M2").write(drive.host("WADS/TWO.WAD")));
        rescan();
    }
};

struct MissingCase {
    const char* what;
    bool driver;
    const char* removed;                 // host path on C:, "/" separated
    std::string iniRest;                 // more ZORBIN.INI sections
    std::vector<uint16_t> keys;          // the command
    std::string message;                 // the one box, or "" for a run prepared
    uint16_t kind = tui::mfError;
    const char* dialogAfter = nullptr;   // the dialog the typed menu keys open
    bool batchStays = false;             // the batch written before the check
    bool directoryInstead = false;       // a directory of that name in its place
};

const std::string doom2 = "[GameSettings]\r\nDoomMode = 1\r\n";
const std::string noEditorDialog = "[DoomEditor]\r\nDisableEdRunDlg = True\r\nPassFileName = False\r\n";

std::vector<MissingCase> cases() {
    using namespace tui;
    const std::string noDoom = "Can't find DOOM executable: \nC:\\DOOM\\DOOM.EXE";
    const std::string noDoom2 = "Can't find DOOM executable: \nC:\\DOOM2\\DOOM2.EXE";
    const std::string noEditor = "Can't find map editor: \nC:\\DMAPEDIT\\DMAPEDIT.EXE";
    return {
        {"DOOM.EXE, batch", false, "DOOM/DOOM.EXE", "", {kbAltG}, noDoom, mfError, "ZORBIN Settings"},
        {"DOOM.EXE, driver", true, "DOOM/DOOM.EXE", "", {kbAltG}, noDoom, mfError, "ZORBIN Settings"},
        {"DOOM2.EXE, batch", false, "DOOM2/DOOM2.EXE", doom2, {kbAltG}, noDoom2, mfError, "ZORBIN Settings"},
        {"DOOM2.EXE, driver", true, "DOOM2/DOOM2.EXE", doom2, {kbAltG}, noDoom2, mfError, "ZORBIN Settings"},
        {"DOOM.EXE for a demo, driver", true, "DOOM/DOOM.EXE", "", {kbAltD, kbEnter}, noDoom, mfError,
         "ZORBIN Settings"},
        {"a game directory on no drive, batch", false, "DOOM/DOOM.EXE", "Doom1Dir = Q:\\DOOM\r\n",
         {kbAltG}, "Can't find DOOM executable: \nQ:\\DOOM\\DOOM.EXE", mfError, "ZORBIN Settings"},
        {"the serial driver, batch", false, "DOOM/SERSETUP.EXE", "", {kbAltM, kbEnter},
         "Can't find DOOM executable: \nC:\\DOOM\\SERSETUP.EXE", mfError, "ZORBIN Settings"},
        {"the network driver, driver", true, "DOOM/IPXSETUP.EXE", "", {kbAltN, kbEnter},
         "Can't find DOOM executable: \nC:\\DOOM\\IPXSETUP.EXE", mfError, "ZORBIN Settings"},
        {"the editor, batch", false, "DMAPEDIT/DMAPEDIT.EXE", noEditorDialog, {kbAltA}, noEditor, mfError,
         "Editor Settings"},
        {"the editor, driver", true, "DMAPEDIT/DMAPEDIT.EXE", noEditorDialog, {kbAltA}, noEditor, mfError,
         "Editor Settings"},
        {"the editor a directory, driver", true, "DMAPEDIT/DMAPEDIT.EXE", noEditorDialog, {kbAltA}, noEditor, mfError,
         "Editor Settings", false, true},
        {"the reload stub, game", false, "ZORBIN/MOLTRAKE.EXE", "", {kbAltG}, missingStub, mfError, nullptr, true},
        {"the reload stub, editor", false, "ZORBIN/MOLTRAKE.EXE", noEditorDialog, {kbAltA}, missingStub, mfError,
         nullptr, true},
        {"the reload stub, shell", false, "ZORBIN/MOLTRAKE.EXE", "", {kbAltS}, missingStub, mfError, nullptr, true},
        // The loader driver brings the front end back itself: no stub needed.
        {"the reload stub, driver", true, "ZORBIN/MOLTRAKE.EXE", "", {kbAltG}, ""},
    };
}

TEST_F(MissingProgramsTest, EachMissingProgramIsNamedAndNothingIsLeftToRun) {
    for (const MissingCase& c : cases()) {
        SCOPED_TRACE(c.what);
        if (c.driver)
            useDriver(c.iniRest);
        else
            writeIni("[Zorbin]\r\nUseZEM = False\r\n" + c.iniRest);
        fs::remove(drive.host(c.removed));
        if (c.directoryInstead) fs::create_directory(drive.host(c.removed));
        startApp();
        for (uint16_t key : c.keys) keys({key});

        if (c.message.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
            EXPECT_EQ(runState().pendingRun, runGame);
            EXPECT_EQ(finishRun(requestWriter()), exitRunRequest);
            ASSERT_EQ(requestsWritten.size(), 1u);
            EXPECT_EQ(requestsWritten[0], "C:\\ZORBIN|C:\\DOOM\\DOOM.EXE|@C:\\ZORBIN\\ZORBIN.RSP");
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.message);
            EXPECT_EQ(boxes[0].options, c.kind | tui::mfOKButton);
            EXPECT_EQ(runState().pendingRun, runNothing);
            EXPECT_FALSE(screen->finished());
            if (c.dialogAfter != nullptr) {
                EXPECT_TRUE(shows(c.dialogAfter)) << screen->text();
            }
            EXPECT_FALSE(drive.exists("ZORBIN.RSP"));
            EXPECT_EQ(drive.exists("ZORB-IN.BAT"), c.batchStays);
            EXPECT_EQ(runState().requestProgram, "");
            // Leaving: the batch of the abandoned run goes, nothing is typed,
            // no request is written.
            EXPECT_EQ(leave(), exitNormal);
            EXPECT_EQ(typedText(), "");
            EXPECT_TRUE(requestsWritten.empty());
            EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
        }
        // The next case starts from a fresh front end and machine state.
        TearDown();
        requestsWritten.clear();
        boxes.clear();
        for (const char* name : {"ZORB-IN.BAT", "ZORBIN.RSP", "ZORBIN.WAD"}) fs::remove(drive.host(name));
        fs::remove_all(drive.host(c.removed));
        SetUp();
    }
}

// The shell under the loader driver: the front end asks for COMMAND.COM
// with no directory; with no COMMAND.COM in the driver's directory or on
// the PATH the driver says it could not load it and starts the front end
// again (with the pause, so the message can be read).
TEST_F(MissingProgramsTest, ShellWithoutCommandComUnderTheDriver) {
    useDriver();
    startApp();
    keys({tui::kbAltS});
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    EXPECT_EQ(runState().pendingRun, runDosShell);
    EXPECT_EQ(runState().requestProgram, "COMMAND.COM");
    EXPECT_EQ(runState().requestArgs, "");

    const std::string program = runState().requestProgram;
    const std::string args = runState().requestArgs;
    // The driver's machine of its own, with the machine's keyboard buffer.
    screen->stop();
    screen.reset();
    keyboard::installBuffer(nullptr);
    loader::testing::DriverMachine driver;
    ASSERT_TRUE(driver.ready()) << "ZEM.DRV not found at " << driver.driverSource();
    // The request file exactly as the exit step writes it.
    ASSERT_EQ(writeProcessRequest("C:\\ZORBIN", program.c_str(), args.c_str()), 0);
    EXPECT_EQ(driver.readFile("ZORBIN/ZEM.RSP"), "\r\nCOMMAND.COM\r\n\r\n");
    const std::string request = driver.makeRequest("shell.rsp", driver.readFile("ZORBIN/ZEM.RSP"));
    driver.makeMainProgram({"100 " + request, "0"});
    const loader::testing::DriverRun run = driver.run();
    const std::string loadingMain = "Loading C:\\ZORBIN\\ZORBIN.BIN...\n";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, loadingMain + "Loading COMMAND.COM...\n\x1b[H\x1b[2J" +
                               "An error occurred loading COMMAND.COM\nBinLoadError: : File not found\n" +
                               loadingMain);
}

// The driver installed as ZORBIN.EXE without the main program ZORBIN.BIN.
TEST_F(MissingProgramsTest, DriverWithoutTheMainProgram) {
    loader::testing::DriverMachine driver;
    ASSERT_TRUE(driver.ready()) << "ZEM.DRV not found at " << driver.driverSource();
    const loader::testing::DriverRun run = driver.run();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, "Error: Can't find MainApp binary file (ZORBIN.BIN).\nNot Found: C:\\ZORBIN\\ZORBIN.BIN\n");
    EXPECT_FALSE(driver.exists("ZORBIN/ZEM.RSP"));
}

}  // namespace
