// ZEM.DRV end to end: the driver program in a throw-away machine with
// stand-in programs, keys waiting in the keyboard buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "loader/tests/driver_machine.h"

namespace {

using loader::testing::DriverMachine;
using loader::testing::DriverRun;

const std::string loadingMain = "Loading C:\\ZORBIN\\ZORBIN.BIN...\n";
const std::string loadingGame = "Loading C:\\GAME\\GAME.EXE...\n";
// The ANSI sequences for cursor home and erase display. The driver sends them after the "Loading"
// line of a requested program, not after that of the main program.
const std::string clearScreen = "\x1b[H\x1b[2J";
const std::string pausePrompt = "[Pause Request] Press any key to return to Zorbin...\n";
const std::string menu = "1.  Reload Zorbin\n2.  Exit to operating system\n\n";
const std::string notFound =
    "External Process Response file (ZEM.RSP) not found.\nError: Fail to execute external process.\n";

class DriverProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT, since without an installed driver every later check would fail for the same
        // reason.
        ASSERT_TRUE(driver.ready()) << "ZEM.DRV not found at " << driver.driverSource();
        driver.makeProgram("GAME/GAME.EXE", "game");
        gameRequest = driver.makeRequest("game.rsp", "C:\\GAME\\\r\nGAME.EXE\r\n-warp 1 1\r\n");
    }
    // The driver passes ZEMLOAD as the first argument of the main program, before its own
    // arguments. The working directory is a host path because the shell script prints it with pwd.
    std::string mainLine(const std::string& arguments = "ZEMLOAD") const {
        return "main " + driver.homeHost() + " " + arguments + "\n";
    }
    std::string gameLine(const std::string& arguments = "-warp 1 1") const {
        return "game " + driver.host("GAME") + " " + arguments + "\n";
    }

    // Each test gets a new fixture object and with it a new machine with an empty log.
    DriverMachine driver;
    std::string gameRequest;
};

TEST_F(DriverProgramTest, MainProgramEndingWithZeroEndsTheDriverAtOnce) {
    driver.makeMainProgram({"0"});
    const DriverRun run = driver.run();
    EXPECT_EQ(run.exitCode, 0);
    // No request file exists here, so a driver that looked for one would have printed the "not
    // found" lines.
    EXPECT_EQ(run.console, loadingMain) << "ZEM.RSP is not read";
    EXPECT_EQ(driver.log(), mainLine());
}

TEST_F(DriverProgramTest, RunAppRunsTheRequestInItsDirectoryAndRestartsWithZemload) {
    // The hyphens in ZORB-IN and MY-MAP.WAD are the point: a split at them would break the paths.
    // The log shows that each DOS path reaches the program as a host path, with the "@" before it
    // and the switches around it kept.
    driver.writeFile("ZORB-IN/ZORBIN.RSP", "-warp 1 1\r\n");
    driver.writeFile("WADS/MY-MAP.WAD", "PWAD");
    const std::string request = driver.makeRequest(
        "paths.rsp", "C:\\GAME\\\r\nGAME.EXE\r\n@C:\\ZORB-IN\\ZORBIN.RSP -file C:\\WADS\\MY-MAP.WAD -warp 1 1\r\n");
    // Two starts: the first hands over the request and ends with 100, the second ends with 0 and
    // so ends the driver.
    driver.makeMainProgram({"100 " + request, "0"});
    const DriverRun run = driver.run({"-nosound", "X"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, loadingMain + loadingGame + clearScreen + loadingMain);
    EXPECT_EQ(driver.log(), mainLine("ZEMLOAD -nosound X") +
                                gameLine("@" + driver.host("ZORB-IN/ZORBIN.RSP") + " -file " +
                                         driver.host("WADS/MY-MAP.WAD") + " -warp 1 1") +
                                mainLine("ZEMLOAD -nosound X"));
    EXPECT_TRUE(driver.exists("ZORBIN/ZEM.RSP")) << "the driver never deletes the request";
}

TEST_F(DriverProgramTest, RunAppPauseWaitsForAKeyAfterTheRequest) {
    driver.makeMainProgram({"101 " + gameRequest, "0"});
    driver.pushKeys("k");
    const DriverRun run = driver.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, loadingMain + loadingGame + clearScreen + pausePrompt + loadingMain);
    EXPECT_EQ(driver.log(), mainLine() + gameLine() + mainLine());
    // The single key was used up by the pause.
    EXPECT_EQ(driver.keysLeft(), 0u);
}

TEST_F(DriverProgramTest, OtherExitCodesEndTheDriver) {
    struct Case {
        const char* code;
        std::string console;
    };
    // 102 is the default of RunAppLoop and ends the driver without a word, as 10 and 55 do; 3 and
    // 9 are reported as load errors. The driver's own exit code is 0 in all five cases.
    const Case cases[] = {
        {"102", loadingMain},
        {"10", loadingMain},
        {"55", loadingMain},
        {"3", loadingMain + "An error occurred loading ZORBIN.BIN\nBinLoadError: Error(3)\n"},
        {"9", loadingMain + "An error occurred loading ZORBIN.BIN\nBinLoadError: Error(9)\n"},
    };
    for (const Case& c : cases) {
        // A good request lies ready in each round, so the missing "game" line in the log is due to
        // the exit code and not to a missing file.
        driver.writeFile("ZORBIN/ZEM.RSP", "C:\\GAME\\\r\nGAME.EXE\r\n\r\n");
        driver.makeMainProgram({c.code});
        const DriverRun run = driver.run();
        EXPECT_EQ(run.exitCode, 0) << c.code;
        EXPECT_EQ(run.console, c.console) << c.code;
    }
    EXPECT_EQ(driver.log().find("game"), std::string::npos) << "no request runs";
}

TEST_F(DriverProgramTest, EqualRunAppAndRunAppPauseRunTheRequestWithoutPause) {
    driver.writeFile("ZORBIN/ZEM.INI", "[Settings]\r\nRunApp = 100\r\nRunAppPause = 100\r\n");
    driver.makeMainProgram({"100 " + gameRequest, "0"});
    // This key is bait: it must still be in the buffer at the end, which shows that no pause took
    // it.
    driver.pushKeys("k");
    const DriverRun run = driver.run();
    EXPECT_EQ(run.console, loadingMain + loadingGame + clearScreen + loadingMain);
    EXPECT_EQ(driver.keysLeft(), 1u);
    EXPECT_NE(driver.readFile("ZORBIN/ZEM.INI").find("RunAppPause = 100\r\n"), std::string::npos);
}

// The first request cannot start; its error is printed and the main program loads again at once.
// The second request also comes with 100, which asks for no pause, yet the pause follows it: the
// failed start carries over to the next request.
TEST_F(DriverProgramTest, AProgramThatCannotStartIsFollowedByThePauseOnTheNext) {
    driver.writeFile("GAME/NOEXEC.EXE", "MZ");  // there, but not a program this machine runs
    struct Case {
        const char* name;
        const char* report;
    };
    // NOPROG.EXE is never created, while NOEXEC.EXE exists but cannot be run, so the two cases
    // give different reports.
    const Case cases[] = {
        {"NOPROG.EXE", "File not found"},
        {"NOEXEC.EXE", "Invalid format"},
    };
    for (const Case& c : cases) {
        const std::string bad = driver.makeRequest("bad.rsp", std::string("C:\\GAME\\\r\n") + c.name + "\r\n\r\n");
        driver.makeMainProgram({"100 " + bad, "100 " + gameRequest, "0"});
        driver.pushKeys("k");
        const DriverRun run = driver.run();
        EXPECT_EQ(run.console, loadingMain + "Loading C:\\GAME\\" + c.name + "...\n" + clearScreen +
                                   "An error occurred loading " + c.name + "\nBinLoadError: : " + c.report + "\n" +
                                   loadingMain + loadingGame + clearScreen + pausePrompt + loadingMain)
            << c.name;
        // The one key went to the late pause; none was asked for after the failed start itself.
        EXPECT_EQ(driver.keysLeft(), 0u);
    }
}

TEST_F(DriverProgramTest, FailureMenuReloadsOrEnds) {
    struct Case {
        const char* keys;
        std::vector<std::string> plan;
        int mainStarts;
    };
    // No plan names a request, so exit code 100 leads to the "not found" lines and the menu. Where
    // the driver ends there, the "0" of the plan stays unused, and the next round writes a new
    // plan.
    const Case cases[] = {
        {"x1", {"100", "0"}, 2},  // "x" is ignored, 1 reloads
        {"2", {"100", "0"}, 1},
        {"", {"100", "0"}, 1},  // no key can come: the driver ends
    };
    for (const Case& c : cases) {
        driver.makeMainProgram(c.plan);
        driver.pushKeys(c.keys);
        // The log grows from round to round, so only the part added by this run is compared.
        const std::string logBefore = driver.log();
        const DriverRun run = driver.run();
        EXPECT_EQ(run.exitCode, 0) << c.keys;
        EXPECT_EQ(run.console, loadingMain + notFound + menu + (c.mainStarts == 2 ? loadingMain : "")) << c.keys;
        std::string expectedLog;
        for (int i = 0; i < c.mainStarts; ++i) expectedLog += mainLine();
        EXPECT_EQ(driver.log().substr(logBefore.size()), expectedLog) << c.keys;
        EXPECT_EQ(driver.keysLeft(), 0u);
    }
}

TEST_F(DriverProgramTest, ZemIniIsWrittenBackWhole) {
    driver.makeMainProgram({"0"});
    // The run starts without a ZEM.INI, so all seven keys come from the defaults.
    driver.run();
    EXPECT_EQ(driver.readFile("ZORBIN/ZEM.INI"),
              "\r\n[Settings]\r\nWinCheck = False\r\nMainAppName = Zorbin\r\nMainAppExe = ZORBIN.BIN\r\n"
              "RunApp = 100\r\nRunAppPause = 101\r\nRunAppLoop = 102\r\nClearScreen = True\r\n");
}

TEST_F(DriverProgramTest, SettingsNameTheProgramAndKeepTheLoadingLine) {
    // With ClearScreen off no escape sequence may appear, and 77 takes the place of 101 as the
    // code for a request with pause.
    driver.writeFile("ZORBIN/ZEM.INI",
                     "[Settings]\r\nMainAppName = Doomer\r\nMainAppExe = FRONT.BIN\r\nClearScreen = False\r\n"
                     "RunApp = 100\r\nRunAppPause = 77\r\n");
    // The second line is empty, so the request is refused for its missing name although directory
    // and arguments are there.
    const std::string noName = driver.makeRequest("noname.rsp", "C:\\GAME\\\r\n\r\n-warp 1 1\r\n");
    driver.makeMainProgram({"77 " + gameRequest, "100 " + noName, "0"}, "FRONT.BIN");
    // "k" answers the pause after the game and "1" the menu after the refused request, which leads
    // to the third start of the main program.
    driver.pushKeys("k1");
    const DriverRun run = driver.run();
    const std::string loadingFront = "Loading C:\\ZORBIN\\FRONT.BIN...\n";
    EXPECT_EQ(run.console, loadingFront + loadingGame + "[Pause Request] Press any key to return to Doomer...\n" +
                               loadingFront +
                               "External Process Response file (ZEM.RSP) content error.\n"
                               "Error: [AppName] missing - Fail to execute external process request.\n"
                               "1.  Reload Doomer\n2.  Exit to operating system\n\n" + loadingFront);
    EXPECT_EQ(driver.keysLeft(), 0u);
}

TEST_F(DriverProgramTest, MissingMainProgramEndsWithTwoFromTheStartDirectory) {
    // ZEM.INI is read from, and written back to, the directory of start-up.
    driver.writeFile("ZEM.INI", "[Settings]\r\nMainAppExe = OTHER.BIN\r\n");
    // Started in the root of C:, while the driver itself lies in C:\ZORBIN: the settings come from
    // the first directory, the main program is looked for in the second.
    const DriverRun run = driver.run({}, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, "Error: Can't find MainApp binary file (OTHER.BIN).\nNot Found: C:\\ZORBIN\\OTHER.BIN\n");
    // RunApp was not in the file before, so finding it shows that the settings are saved even when
    // the driver ends with an error.
    EXPECT_NE(driver.readFile("ZEM.INI").find("RunApp = 100\r\n"), std::string::npos);
    EXPECT_FALSE(driver.exists("ZORBIN/ZEM.INI"));
}

TEST_F(DriverProgramTest, WinCheckFindsNoWindowsBeneathTheMachine) {
    driver.writeFile("ZORBIN/ZEM.INI", "[Settings]\r\nWinCheck = True\r\n");
    driver.makeMainProgram({"0"});
    const DriverRun run = driver.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, loadingMain);
    EXPECT_NE(driver.readFile("ZORBIN/ZEM.INI").find("WinCheck = True\r\n"), std::string::npos);
}

TEST_F(DriverProgramTest, ADriverOutsideEveryDriveSaysSoAndEnds) {
    // The root of the throw-away tree belongs to no drive, so a driver there has no DOS path and
    // names itself by its host path.
    const std::string outside = driver.rootHost() + "/ZORBIN.EXE";
    std::filesystem::copy_file(driver.driverHost(), outside);
    const DriverRun run = driver.runHost(outside, {}, driver.rootHost());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.console, "Error: The loader (" + outside + ") lies outside every drive of its machine.\n");
}

TEST_F(DriverProgramTest, AMainProgramThatCannotStartEndsTheDriver) {
    // The file exists, so the check for a missing main program passes and the start itself fails.
    // The exit code is then 0, not the 2 of a missing file.
    driver.writeFile("ZORBIN/ZORBIN.BIN", "MZ");
    const DriverRun run = driver.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, loadingMain + "An error occurred loading ZORBIN.BIN\nBinLoadError: Invalid format\n");
}

TEST_F(DriverProgramTest, TheShellRequestRunsFromTheHomeDirectoryThroughThePath) {
    driver.makeProgram("DOS/COMMAND.COM", "shell");
    // The empty first line means no directory: the program runs in the home directory, and its
    // bare name is found in C:\DOS through the path.
    const std::string shell = driver.makeRequest("shell.rsp", "\r\nCOMMAND.COM\r\n\r\n");
    driver.makeMainProgram({"100 " + shell, "0"});
    const DriverRun run = driver.run();
    EXPECT_EQ(run.console, loadingMain + "Loading COMMAND.COM...\n" + clearScreen + loadingMain);
    // The blank before the line end comes from the log format, which puts one before the arguments
    // even when there are none.
    EXPECT_EQ(driver.log(), mainLine() + "shell " + driver.homeHost() + " \n" + mainLine());
}

// Uses no fixture, since the fixture's driver has its home in C:\ZORBIN. The home here is seven
// levels deep, 58 characters with its drive.
TEST(DriverProgramDeepHome, WorksFromALongDeepDirectory) {
    DriverMachine driver("GAMES/FRONTEND/ZORBIN/RELEASES/VERSION2/INSTALL/CURRENT");
    ASSERT_TRUE(driver.ready());
    driver.makeProgram("GAME/GAME.EXE", "game");
    const std::string request = driver.makeRequest("game.rsp", "C:\\GAME\\\r\nGAME.EXE\r\n\r\n");
    driver.makeMainProgram({"101 " + request, "0"});
    driver.pushKeys("k");
    // The start directory must be given: the default, C:\ZORBIN, does not exist on this machine.
    const DriverRun run = driver.run({}, "GAMES/FRONTEND/ZORBIN/RELEASES/VERSION2/INSTALL/CURRENT");
    const std::string loading = "Loading C:\\GAMES\\FRONTEND\\ZORBIN\\RELEASES\\VERSION2\\INSTALL\\CURRENT\\ZORBIN.BIN...\n";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, loading + "Loading C:\\GAME\\GAME.EXE...\n" + clearScreen + pausePrompt + loading);
    EXPECT_EQ(driver.log(), "main " + driver.homeHost() + " ZEMLOAD\ngame " + driver.host("GAME") + " \nmain " +
                                driver.homeHost() + " ZEMLOAD\n");
}

}  // namespace
