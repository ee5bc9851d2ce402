// The game's launch batch as the machine's command interpreter runs it: the
// game (a stand-in that notes its arguments and directory) starts in the
// game's directory with the response file, the pause line waits for a key,
// and the real reload stub brings the main program back (a stand-in
// ZORBIN.EXE notes that it was started, and in which directory).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "launch/launch_batch.h"
#include "tests/fixtures/deutex_check.h"

namespace {

struct GameRunMachineTest : uitest::UiFixture {
    std::string bin = wadfix::programDir();

    void SetUp() override {
        UiFixture::SetUp();
        std::strcpy(programDir, "C:\\ZORBIN");
        startedByDriver = 0;
        settings().UseZEM = 0;
        std::filesystem::create_directories(drive.host("ZORBIN"));
        std::filesystem::copy_file(bin + "/MOLTRAKE.EXE", drive.host("ZORBIN/MOLTRAKE.EXE"));
        script("ZORBIN/ZORBIN.EXE", "pwd > '" + drive.host("BACK.TXT") + "'");
        script("DOOM/DOOM.EXE",
               "printf '[%s]\\n' \"$@\" > '" + drive.host("ARGS.TXT") + "'; pwd >> '" + drive.host("ARGS.TXT") + "'");
        drive.writeFile("ZORBIN/ZORBIN.RSP", "-warp 1 1\r\n-skill 4\r\n");
    }
    void TearDown() override {
        programDir[0] = '\0';
        UiFixture::TearDown();
    }
    // A host shell script as a program of the machine.
    void script(const std::string& name, const std::string& body) {
        std::filesystem::create_directories(std::filesystem::path(drive.host(name)).parent_path());
        drive.writeFile(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(drive.host(name).c_str(), 0755);
    }
    // Boots the machine's command interpreter in C:\ with "ZORB-IN.BAT"
    // typed, `input` on its standard input; returns what it showed.
    std::string runBatch(const std::string& input) {
        drive.writeFile("INPUT.TXT", input);
        const std::string out = drive.host("SCREEN.TXT");
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + bin +
                                    "/dosmachine' run --cwd 'C:\\' --type ZORB-IN.BAT --once < '" +
                                    drive.host("INPUT.TXT") + "' > '" + out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << drive.readFile("SCREEN.TXT");
        return drive.readFile("SCREEN.TXT");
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
