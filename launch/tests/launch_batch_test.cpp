// ZORB-IN.BAT for a game run and the request that replaces it under the
// driver method: the seven lines and the pause line, DOOM II's directory,
// a missing game program with the Config-menu keys, a missing reload stub,
// a batch that cannot be written, long directories, and requests that the
// loader driver could not read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "app/tests/ui_support.h"
#include "core/settings.h"
#include "fileio/batch_file_io.h"
#include "launch/launch_batch.h"

namespace {

const char* const sevenLines =
    "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n";

// A DOS directory on C: of exactly `length` characters, made of short
// names of `letter` (DOS names have at most 8 characters).
std::string longDirectory(size_t length, char letter) {
    std::string dir = "C:";
    while (length - dir.size() > 9) dir += "\\" + std::string(7, letter);
    dir += "\\" + std::string(length - dir.size() - 1, letter);
    return dir;
}

// The host path below C:\ of a DOS name on C:.
std::string hostPart(const std::string& dosPath) {
    std::string part = dosPath.substr(3);
    for (char& c : part)
        if (c == '\\') c = '/';
    return part;
}

struct LaunchBatchTest : uitest::UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        resetRunState();
        runState().programDir = "C:\\ZORBIN";
        drive.writeFile("DOOM/DOOM.EXE", "game");
        drive.writeFile("ZORBIN/MOLTRAKE.EXE", "stub");
    }
    void TearDown() override {
        UiFixture::TearDown();
        resetRunState();
    }
    void useDriver() {
        settings().UseZEM = 1;
        runState().startedByDriver = 1;
    }
    std::string batch() { return drive.readFile("ZORB-IN.BAT"); }
};

TEST_F(LaunchBatchTest, SevenLinesForDoom) {
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    EXPECT_EQ(batch(), sevenLines);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(waitingKeys().empty());
}

TEST_F(LaunchBatchTest, PauseFollowsTheGameLine) {
    settings().programs.PauseScreen = 1;
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    EXPECT_EQ(batch(),
              "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\npause\r\nC:\r\ncd C:\\ZORBIN\r\n"
              "MOLTrake\r\n");
}

TEST_F(LaunchBatchTest, DoomTwoRunsFromItsOwnDirectoryAndADriverByName) {
    settings().choices.DoomMode = modeDoom2;
    std::snprintf(settings().programs.game[1].Dir, sizeof settings().programs.game[1].Dir, "%s", "C:\\GAMES\\D2");
    drive.writeFile("GAMES/D2/SERSETUP.EXE", "driver");
    EXPECT_EQ(writeLaunchBatch("SERSETUP.EXE"), 1);
    EXPECT_EQ(batch(),
              "@echo off\r\nC:\r\ncd C:\\GAMES\\D2\r\nSERSETUP.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\n"
              "MOLTrake\r\n");
}

TEST_F(LaunchBatchTest, ARootDirectoryIsChangedToWithItsBackslash) {
    // ZORBIN in C:\ gives programDir "C:"; "cd C:" would stay in the game's
    // directory, where MOLTrake is not.
    runState().programDir = "C:";
    drive.writeFile("MOLTRAKE.EXE", "stub");
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    EXPECT_EQ(batch(), "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN.RSP\r\nC:\r\ncd C:\\\r\nMOLTrake\r\n");
}

TEST_F(LaunchBatchTest, AMissingGameTypesTheConfigMenuKeys) {
    std::filesystem::remove(drive.host("DOOM/DOOM.EXE"));
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't find DOOM executable: \nC:\\DOOM\\DOOM.EXE");
    EXPECT_EQ(boxes[0].options, tui::mfError | tui::mfOKButton);
    // Alt+C (character 0, scan 2Eh), then "Z" with scan code 0.
    EXPECT_EQ(waitingKeys(), (std::vector<uint16_t>{0x2E00, 'Z'}));
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

TEST_F(LaunchBatchTest, AMissingReloadStubLeavesTheBatchAndStopsTheRun) {
    std::filesystem::remove(drive.host("ZORBIN/MOLTRAKE.EXE"));
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The program MOLTRAKE.EXE is missing and is needed in order to return from an external process to "
              "ZORBIN.  This file must be in ZORBIN's directory.");
    EXPECT_EQ(boxes[0].options, tui::mfError | tui::mfOKButton);
    EXPECT_EQ(batch(), sevenLines);
}

TEST_F(LaunchBatchTest, ABatchThatCannotBeCreated) {
    std::filesystem::create_directory(drive.host("ZORB-IN.BAT"));
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "File error generating batch processing file!  Check available disk space, then try again.");
    EXPECT_EQ(boxes[0].options, tui::mfWarning | tui::mfOKButton);
}

TEST_F(LaunchBatchTest, FinishTurnsEachFlushResultIntoItsMessage) {
    // No buffer: the memory message.
    BatchFileIO noBuffer("ZORB-IN.BAT", 0, 0);
    EXPECT_EQ(finishLaunchBatch(noBuffer), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Not enough memory to generate batch processing file!  Free up some memory (TSRs?) and try again.");
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    // Lines that outgrow the buffer: nothing cut is written.
    boxes.clear();
    BatchFileIO full("ZORB-IN.BAT", 0, launchBatchCapacity);
    for (int i = 0; i < 5; ++i) full.addLine("rem %s", std::string(100, 'x').c_str());
    EXPECT_EQ(finishLaunchBatch(full), 0);
    EXPECT_EQ(boxesWith("File error generating batch processing file!  Check available disk space, then try again."),
              1);
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

TEST_F(LaunchBatchTest, TheLongestPathsDosTakesStayWhole) {
    // DOS paths hold 79 characters: the game directory and programDir at
    // the longest that still let DOOM.EXE and MOLTRAKE.EXE be found.
    const std::string gameDir = longDirectory(79 - std::strlen("\\DOOM.EXE"), 'G');
    const std::string home = longDirectory(79 - std::strlen("\\MOLTRAKE.EXE"), 'H');
    std::snprintf(settings().programs.game[0].Dir, sizeof settings().programs.game[0].Dir, "%s", gameDir.c_str());
    runState().programDir = home.c_str();
    drive.writeFile(hostPart(gameDir) + "/DOOM.EXE", "game");
    drive.writeFile(hostPart(home) + "/MOLTRAKE.EXE", "stub");
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 1) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(batch(), "@echo off\r\nC:\r\ncd " + gameDir + "\r\nDOOM.EXE @" + home + "\\ZORBIN.RSP\r\nC:\r\ncd " +
                           home + "\r\nMOLTrake\r\n");
}

TEST_F(LaunchBatchTest, ADirectoryAtItsSettingsLimitIsNamedWholeWhenMissing) {
    // 93 characters: more than DOS resolves, so the game cannot be found;
    // the message names the whole path, nothing is cut or overrun.
    const std::string gameDir = longDirectory(93, 'G');
    std::snprintf(settings().programs.game[0].Dir, sizeof settings().programs.game[0].Dir, "%s", gameDir.c_str());
    runState().programDir = longDirectory(93, 'H').c_str();
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't find DOOM executable: \n" + gameDir + "\\DOOM.EXE");
}

TEST_F(LaunchBatchTest, TheDriverMethodFillsTheRequestAndWritesNoBatch) {
    useDriver();
    drive.writeFile("ZORB-IN.BAT", "older batch");
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    EXPECT_EQ(runState().requestProgram, "C:\\DOOM\\DOOM.EXE");
    EXPECT_EQ(runState().requestArgs, "@C:\\ZORBIN\\ZORBIN.RSP");
    EXPECT_EQ(batch(), "older batch");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LaunchBatchTest, TheDriverMethodWithPauseWritesNoPauseLine) {
    useDriver();
    settings().programs.PauseScreen = 1;
    EXPECT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

TEST_F(LaunchBatchTest, ARequestTheDriverCouldNotReadIsRefused) {
    runState().requestProgram = "EARLIER.EXE";
    runState().requestArgs = "-old";
    // An editor's parameter text and additional parameters together can
    // outgrow the driver's 128 characters of arguments.
    const std::string args = std::string(93, 'p') + " " + std::string(127, 'a');
    EXPECT_EQ(fillProcessRequest("C:\\DMAPEDIT\\DMAPEDIT.EXE", args.c_str()), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The path or parameters of \nC:\\DMAPEDIT\\DMAPEDIT.EXE\nare too long for the loader driver.  Unable "
              "to run it.");
    EXPECT_EQ(boxes[0].options, tui::mfWarning | tui::mfOKButton);
    EXPECT_EQ(runState().requestProgram, "EARLIER.EXE");
    EXPECT_EQ(runState().requestArgs, "-old");
    // A directory the driver's 80 characters cannot hold.
    const std::string program = longDirectory(81, 'G') + "\\DOOM.EXE";
    EXPECT_EQ(fillProcessRequest(program.c_str(), "@C:\\ZORBIN\\ZORBIN.RSP"), 0);
    EXPECT_EQ(runState().requestProgram, "EARLIER.EXE");
    // One that fits is copied whole.
    EXPECT_EQ(fillProcessRequest("COMMAND.COM", ""), 1);
    EXPECT_EQ(runState().requestProgram, "COMMAND.COM");
    EXPECT_EQ(runState().requestArgs, "");
}

TEST(ProcessRequestLimits, WhatTheDriverCanReadWhole) {
    const std::string dir80 = "C:\\" + std::string(76, 'D') + "\\";  // 80 with its backslash
    const struct {
        std::string program;
        std::string args;
        bool fits;
    } cases[] = {
        {"C:\\DOOM\\DOOM.EXE", "@C:\\ZORBIN\\ZORBIN.RSP", true},
        {"COMMAND.COM", "", true},
        {dir80 + "DOOM.EXE", "", true},
        {"C:\\" + std::string(77, 'D') + "\\DOOM.EXE", "", false},
        {"C:\\DOOM\\ABCDEFGH.EXE", "", true},
        {"C:\\DOOM\\ABCDEFGHI.EXEX", "", false},
        {"C:\\DOOM\\", "", false},
        {"", "", false},
        {"C:\\DOOM\\DOOM.EXE", std::string(128, 'a'), true},
        {"C:\\DOOM\\DOOM.EXE", std::string(129, 'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestFits(c.program.c_str(), c.args.c_str()), c.fits)
            << c.program << " (" << c.program.size() << ") args " << c.args.size();
    }
}

}  // namespace
