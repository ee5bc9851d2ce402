// The game's launch batch as the machine's command interpreter runs it: the
// game (a stand-in that notes its arguments and directory) starts in the
// game's directory with the response file, the pause line waits for a key,
// and the real reload stub brings the main program back (a stand-in
// ZORBIN.EXE notes that it was started, and in which directory).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "launch/launch_batch.h"
#include "launch/tests/batch_machine_fixture.h"

namespace {

struct GameRunMachineTest : launchtest::BatchMachineFixture {
    void SetUp() override {
        BatchMachineFixture::SetUp();
        script("ZORBIN/ZORBIN.EXE", "pwd > '" + drive.host("BACK.TXT") + "'");
        script("DOOM/DOOM.EXE",
               "printf '[%s]\\n' \"$@\" > '" + drive.host("ARGS.TXT") + "'; pwd >> '" + drive.host("ARGS.TXT") + "'");
        drive.writeFile("ZORBIN/ZORBIN.RSP", "-warp 1 1\r\n-skill 4\r\n");
    }
    std::string hostDir(const char* name) { return std::filesystem::canonical(drive.host(name)).string(); }
};

TEST_F(GameRunMachineTest, TheGameStartsInItsDirectoryAndTheFrontEndComesBack) {
    ASSERT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    const std::string screen = runBatch("");
    const std::string args = drive.readFile("ARGS.TXT");
    // One argument, the response file after "@" (the machine passes host
    // programs host paths), then the game's directory.
    EXPECT_EQ(args.substr(0, 2), "[@") << args;
    EXPECT_NE(args.find("ZORBIN.RSP]\n"), std::string::npos) << args;
    EXPECT_EQ(args.substr(args.find("]\n") + 2), hostDir("DOOM") + "\n") << args << screen;
    EXPECT_EQ(drive.readFile("BACK.TXT"), hostDir("ZORBIN") + "\n") << screen;
    EXPECT_NE(screen.find("Reloading ZORBIN..."), std::string::npos) << screen;
}

TEST_F(GameRunMachineTest, ThePauseLineWaitsBeforeTheReturn) {
    settings().programs.PauseScreen = 1;
    ASSERT_EQ(writeLaunchBatch("DOOM.EXE"), 1);
    const std::string screen = runBatch("\n");
    EXPECT_NE(drive.readFile("ARGS.TXT").find("ZORBIN.RSP]\n"), std::string::npos);
    EXPECT_NE(screen.find("Press any key"), std::string::npos) << screen;
    EXPECT_EQ(drive.readFile("BACK.TXT"), hostDir("ZORBIN") + "\n") << screen;
}

}  // namespace
