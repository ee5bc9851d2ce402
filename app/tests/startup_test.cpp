/*
 * Drives the start-up check of the loading method and the exit step on a scratch DOS drive with an
 * in-memory keyboard buffer, so a test can see the exit code, the files left behind and the
 * keystrokes typed. The pure decisions (directory of a path, driver argument, switch target) are
 * tabled without a drive. The other tests share the process-wide run state and settings, which the
 * fixture resets before each one. Tests that call a step several times clear the keyboard buffer
 * or set the state again where an earlier round would show.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/tests/scratch_drive.h"
#include "platform/keyboard/keyboard.h"

namespace {

// The waiting keystrokes as text (characters only) and whether each has scan code 0.
std::string typedText() {
    std::string text;
    // A key holds its character in the low byte and its scan code in the high byte, so the shift
    // and the mask below take it apart.
    for (uint16_t key : keyboard::buffer().peekAll()) {
        EXPECT_EQ(key >> 8, 0) << "keystrokes are typed with scan code 0";
        text += static_cast<char>(key & 0xFF);
    }
    return text;
}

// GoogleTest builds a new fixture for each test, and the drive member is constructed before SetUp
// runs, so the DOS machine and the keyboard buffer are in place by then.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrontEnd();
        // Set after the reset so that it cannot wipe them. Only the request writer receives these
        // two strings; no program of that name has to exist.
        runState().requestProgram = "C:\\DOOM\\DOOM.EXE";
        runState().requestArgs = "@C:\\ZORBIN\\ZORBIN.RSP";
    }

    ScratchDrive drive;
};

struct DirCase {
    const char* path;
    const char* expected;
};

TEST(ProgramDir, IsDriveAndDirectoryWithoutTheTrailingBackslash) {
    // The search for a separator starts after a drive prefix. "C:\ZORBIN.EXE" has its last one at
    // index 2 and "C:ZORBIN.EXE" has none, yet both keep the first two characters, "C:". Without a
    // drive or a directory the result is empty.
    const DirCase cases[] = {
        {"C:\\GAMES\\ZORBIN\\ZORBIN.EXE", "C:\\GAMES\\ZORBIN"},
        {"C:\\ZORBIN.EXE", "C:"},
        {"D:\\ZORBIN\\ZORBIN.BIN", "D:\\ZORBIN"},
        {"C:ZORBIN.EXE", "C:"},
        {"ZORBIN.EXE", ""},
        {"", ""},
    };
    for (const DirCase& c : cases) EXPECT_EQ(programDirFromPath(c.path), c.expected) << c.path;
}

TEST_F(StartupTest, ProgramInARootDirectoryGivesTheDriveAlone) {
    // Asserted, because programDir is assigned only on success and would otherwise be compared
    // with an older value. The program file itself is not on the drive.
    ASSERT_EQ(setProgramDir("C:\\ZORBIN.EXE"), 0);
    EXPECT_EQ(runState().programDir, "C:");
    std::filesystem::create_directories(drive.host("ZORBIN"));
    ASSERT_EQ(setProgramDir("C:\\ZORBIN\\ZORBIN.EXE"), 0);
    EXPECT_EQ(runState().programDir, "C:\\ZORBIN");
}

struct ArgsCase {
    // The argument count is taken from the size, and the failure text reads back(), so a case
    // needs at least the program name.
    std::vector<const char*> argv;
    bool expected;
};

TEST(DriverArgument, OnlyAnExactFirstZemloadCounts) {
    // Only argv[1] counts, compared whole and by case, so "-x" in front hides the driver argument.
    // The last case must be settled by the count alone: the vector has no null after its one
    // element.
    const ArgsCase cases[] = {
        {{"ZORBIN.BIN", "ZEMLOAD"}, true},        {{"ZORBIN.BIN", "ZEMLOAD", "-x"}, true},
        {{"ZORBIN.BIN", "zemload"}, false},       {{"ZORBIN.BIN", "Zemload"}, false},
        {{"ZORBIN.BIN", "ZEMLOADX"}, false},      {{"ZORBIN.BIN", "ZEMLOA"}, false},
        {{"ZORBIN.BIN", "-x", "ZEMLOAD"}, false}, {{"ZORBIN.EXE"}, false},
    };
    for (const ArgsCase& c : cases) {
        EXPECT_EQ(isStartedByDriver(static_cast<int>(c.argv.size()), c.argv.data()), c.expected)
            << c.argv.back() << " with " << c.argv.size() << " arguments";
    }
}

struct SwitchCase {
    bool iniExists;
    bool startedByDriver;
    bool useZEM;
    int expected;
};

TEST(SwitchDecision, FollowsTheStartUpTable) {
    // Columns are file present, started by the driver, UseZEM. Without the file the answer is -1
    // even where the flags disagree, as in the second case. With it, a disagreement gives the
    // method of the actual start's opposite: started by the driver with UseZEM off gives 0, the
    // batch method.
    const SwitchCase cases[] = {
        {false, false, false, -1}, {false, true, false, -1}, {false, true, true, -1},
        {true, false, false, -1},  {true, true, true, -1},   {true, true, false, 0},
        {true, false, true, 1},
    };
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(switchTarget(c.iniExists, c.startedByDriver, c.useZEM), c.expected)
            << "ini " << c.iniExists << " driver " << c.startedByDriver << " UseZEM " << c.useZEM;
    }
}

TEST_F(StartupTest, FileExistsFindsOrdinaryFilesOnly) {
    drive.writeFile("ZORB-IN.BAT", "@echo off\r\n");
    std::filesystem::create_directories(drive.host("TRASH"));
    EXPECT_TRUE(fileExists("ZORB-IN.BAT"));
    // The file was written in upper case, so the lookup has to ignore case even on a host file
    // system that does not.
    EXPECT_TRUE(fileExists("zorb-in.bat"));
    EXPECT_FALSE(fileExists("ZORBIN.WAD"));
    EXPECT_FALSE(fileExists("TRASH"));
}

TEST_F(StartupTest, BatchMethodTypesTheBatchNameAndEnds0) {
    drive.writeFile("ZORB-IN.BAT", "@echo off\r\n");
    drive.writeFile("ZORBIN.WAD", "PWAD");
    int writerCalls = 0;
    const RequestFileWriter writer = [&](const char*, const char*, const char*) { return ++writerCalls; };

    // Batch method: not started by the driver, or the driver not configured.
    const bool methods[][2] = {{false, false}, {true, false}, {false, true}};
    // Each pair is useZEM, then startedByDriver. The request needs both, so one alone still takes
    // the batch way, and the pause flag passed as true has no effect on the exit code.
    for (const auto& method : methods) {
        // Keystrokes of the previous round would otherwise stand in front of the expected text.
        keyboard::buffer().clear();
        EXPECT_EQ(finishRun(runGame, method[0], method[1], true, writer), exitNormal);
        EXPECT_EQ(typedText(), "ZORB-IN.BAT\r\n");
    }
    EXPECT_EQ(writerCalls, 0);
    EXPECT_TRUE(drive.exists("ZORB-IN.BAT")) << "the batch of the run must stay";
    EXPECT_TRUE(drive.exists("ZORBIN.WAD"));
}

TEST_F(StartupTest, DriverMethodWritesTheRequestAndEnds100Or101) {
    runState().programDir = "C:\\ZORBIN";
    std::vector<std::string> calls;
    const RequestFileWriter writer = [&](const char* dir, const char* program, const char* args) {
        calls.push_back(std::string(dir) + "|" + program + "|" + args);
        return 0;  // a failed write changes nothing at exit
    };
    EXPECT_EQ(finishRun(runGame, true, true, false, writer), exitRunRequest);
    EXPECT_EQ(finishRun(runMapEditor, true, true, true, writer), exitRunRequestPause);
    EXPECT_TRUE(keyboard::buffer().peekAll().empty());
    // Asserted because calls[0] is read next. Two runs make two calls, one for each exit code.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "C:\\ZORBIN|C:\\DOOM\\DOOM.EXE|@C:\\ZORBIN\\ZORBIN.RSP");

    // Without a writer the codes are the same.
    EXPECT_EQ(finishRun(runDosShell, true, true, true), exitRunRequestPause);
    EXPECT_TRUE(keyboard::buffer().peekAll().empty());
}

TEST_F(StartupTest, ProcessWideFinishRunReadsTheGlobalsAndSettings) {
    runState().pendingRun = runGame;
    runState().startedByDriver = 1;
    settings().UseZEM = 1;
    settings().programs.PauseScreen = 1;
    // With a single optional parameter this is the overload that reads the run state and settings;
    // the other needs four arguments.
    EXPECT_EQ(finishRun(), exitRunRequestPause);
    settings().programs.PauseScreen = 0;
    EXPECT_EQ(finishRun(), exitRunRequest);
    // startedByDriver is still 1, so UseZEM alone turns the exit to the batch way. The two calls
    // before typed nothing, which is why exactly one batch name is waiting below.
    settings().UseZEM = 0;
    EXPECT_EQ(finishRun(), exitNormal);
    EXPECT_EQ(typedText(), "ZORB-IN.BAT\r\n");
}

struct CleanupCase {
    bool batchBefore;
    bool wadBefore;
    bool wadAfter;
};

TEST_F(StartupTest, NothingPendingRemovesTheWadOnlyWithItsBatch) {
    // Only the second case keeps its WAD: there is no batch beside it, so the exit step takes it
    // for the user's own.
    const CleanupCase cases[] = {
        {true, true, false},
        {false, true, true},
        {true, false, false},
        {false, false, false},
    };
    for (const CleanupCase& c : cases) {
        if (c.batchBefore) drive.writeFile("ZORB-IN.BAT", "@echo off\r\n");
        if (c.wadBefore) drive.writeFile("ZORBIN.WAD", "PWAD");
        // The second pass runs on what the first one left, so it also shows that cleaning up again
        // changes nothing and that the method does not matter.
        for (const bool driver : {false, true}) {
            EXPECT_EQ(finishRun(runNothing, driver, driver, true), exitNormal);
        }
        EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
        EXPECT_EQ(drive.exists("ZORBIN.WAD"), c.wadAfter)
            << "batch " << c.batchBefore << " wad " << c.wadBefore;
        EXPECT_TRUE(keyboard::buffer().peekAll().empty());
        // Clears away the WAD that the second case keeps, so the next case starts without one.
        // Removing a missing file is no error here.
        std::filesystem::remove(drive.host("ZORBIN.WAD"));
    }
}

TEST_F(StartupTest, WithoutIniTheStartIsSetupMode) {
    int offers = 0;
    const char* argv[] = {"C:\\ZORBIN\\ZORBIN.BIN", "ZEMLOAD"};
    // Starts at 1 so that the 0 expected below proves the check cleared it. Started by the driver
    // with UseZEM 0 would be a disagreement, but the missing file ends the check before any switch
    // is offered.
    settings().UseZEM = 1;
    EXPECT_EQ(checkLoadingMethod(2, argv, [&](int) { return ++offers; }),
              StartupOutcome::runApplication);
    EXPECT_EQ(runState().setupMode, 1);
    EXPECT_EQ(runState().startedByDriver, 1);
    EXPECT_EQ(settings().UseZEM, 0);
    EXPECT_EQ(offers, 0);
    EXPECT_FALSE(drive.exists(settingsFileName));
}

TEST_F(StartupTest, SetupGreetingPrintsItsTwoLinesAndTakesOneKey) {
    // A waiting key keeps the greeting from turning to the terminal; the second one shows that
    // just one is consumed.
    keyboard::pushKeystroke('y', 0x15);
    keyboard::pushKeystroke('z', 0x2C);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(showSetupGreeting(out), keyboard::keyCode('y', 0x15));
    // A stream open for both writing and reading must be repositioned between the two.
    std::rewind(out);
    char text[200] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(text, length),
              "Welcome to Zorbin!\nPress any key to load Zorbin in setup mode...");
    EXPECT_EQ(keyboard::buffer().peekAll(), std::vector<uint16_t>{keyboard::keyCode('z', 0x2C)})
        << "only one key is taken";
}

TEST_F(StartupTest, DeclinedSwitchUnderTheDriverKeepsTheDriverMethod) {
    drive.writeFile(settingsFileName, "[Zorbin]\r\nUseZEM = False\r\n");
    const char* argv[] = {"C:\\ZORBIN\\ZORBIN.BIN", "ZEMLOAD"};
    int offers = 0;
    const auto declining = [&](int) {
        ++offers;
        return -1;
    };
    EXPECT_EQ(checkLoadingMethod(2, argv, declining), StartupOutcome::runApplication);
    // Declining makes the method in use the configured one: started by the driver, UseZEM goes
    // from 0 to 1, and the pending run below therefore ends with a request instead of typed keys.
    EXPECT_EQ(settings().UseZEM, 1);
    runState().pendingRun = runGame;
    EXPECT_EQ(finishRun(), exitRunRequest);
    EXPECT_TRUE(keyboard::buffer().peekAll().empty());

    // The next start by the driver agrees with the file: no switch.
    resetToDefaults(settings());
    // The settings in memory were just reset, so the UseZEM of 1 can only come from the file the
    // first check wrote. The offer count staying at 1 shows that no second switch was proposed.
    EXPECT_EQ(checkLoadingMethod(2, argv, declining), StartupOutcome::runApplication);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(settings().UseZEM, 1);
}

struct MethodCase {
    const char* useZEMLine;
    // 1 hides the driver argument that argv always holds, 2 shows it.
    int argc;
    int switchAnswer;    // what the switch returns when offered
    int expectedTarget;  // -1: no switch offered
    StartupOutcome expectedOutcome;
    int expectedUseZEM;
    const char* expectedFileLine;  // the UseZEM line afterwards
};

TEST_F(StartupTest, LoadingMethodCheckFollowsTheStartUpTable) {
    const MethodCase cases[] = {
        // Agreeing: no switch.
        {"UseZEM = False", 1, 0, -1, StartupOutcome::runApplication, 0, "UseZEM = False"},
        {"UseZEM = True", 2, 0, -1, StartupOutcome::runApplication, 1, "UseZEM = True"},
        // Started by the driver, batch configured: switch to the batch method.
        {"UseZEM = False", 2, 0, 0, StartupOutcome::exitForSwitch, 0, "UseZEM = False"},
        {"UseZEM = False", 2, -1, 0, StartupOutcome::runApplication, 1, "UseZEM = True"},
        // Started from the prompt, driver configured: switch to the driver method.
        {"UseZEM = True", 1, 1, 1, StartupOutcome::exitForSwitch, 1, "UseZEM = True"},
        {"UseZEM = True", 1, -1, 1, StartupOutcome::runApplication, 0, "UseZEM = False"},
        // An answer that is neither the target nor -1 counts as declined.
        {"UseZEM = True", 1, 0, 1, StartupOutcome::runApplication, 0, "UseZEM = False"},
    };
    for (const MethodCase& c : cases) {
        // The line after UseZEM gives it a line break on both sides, which the search for the
        // whole line below relies on.
        const std::string file = std::string("[Zorbin]\r\n") + c.useZEMLine + "\r\nSkill = 2\r\n";
        drive.writeFile(settingsFileName, file);
        keyboard::buffer().clear();
        runState().setupMode = 0;
        const char* argv[] = {"C:\\ZORBIN.BIN", "ZEMLOAD"};
        // Stays -1 when the check never calls the switch, matching the expected target of the
        // agreeing cases.
        int offeredTarget = -1;
        const StartupOutcome outcome = checkLoadingMethod(c.argc, argv, [&](int target) {
            offeredTarget = target;
            return c.switchAnswer;
        });
        const std::string where = std::string(c.useZEMLine) + " argc " + std::to_string(c.argc) +
                                  " answer " + std::to_string(c.switchAnswer);
        EXPECT_EQ(offeredTarget, c.expectedTarget) << where;
        EXPECT_EQ(outcome, c.expectedOutcome) << where;
        EXPECT_EQ(settings().UseZEM, c.expectedUseZEM) << where;
        EXPECT_EQ(runState().setupMode, 0) << where;
        const std::string after = drive.readFile(settingsFileName);
        EXPECT_NE(after.find(std::string("\r\n") + c.expectedFileLine + "\r\n"), std::string::npos)
            << where << ": " << after;
        if (c.expectedOutcome == StartupOutcome::exitForSwitch) {
            EXPECT_EQ(typedText(), "ZORB-IN.BAT\r\n") << where;
            // The check writes UseZEM only after a refusal, and this switch writes nothing itself,
            // so the file must be unchanged to the byte.
            EXPECT_EQ(after, file) << where;
        } else {
            EXPECT_TRUE(keyboard::buffer().peekAll().empty()) << where;
        }
    }
}

}  // namespace
