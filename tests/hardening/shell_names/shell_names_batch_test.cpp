// Shell-syntax names at the level of the writers: the launch and editor
// batches, ZORBIN.RSP and ZEM.RSP written for programs in directories with
// such names (what the files hold), and what the machine's command
// interpreter, the loader driver's argument handling and the game launcher
// then make of them: every name reaches its program as the host file,
// nothing is expanded, redirected or piped, and no canary appears.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/ui_support.h"
#include "launch/launch_batch.h"
#include "launch/response_file.h"
#include "launch/ui/editor_run.h"
#include "loader/driver.h"
#include "loader/process_request.h"
#include "platform/dos/dos.h"
#include "platform/gameport/game_arguments.h"
#include "platform/gameport/response_file.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "tests/hardening/shell_names/hostile_names.h"

#ifndef SHELL_NAMES_RECORDER
#error "SHELL_NAMES_RECORDER must name the argument recorder program"
#endif

namespace {

namespace fs = std::filesystem;

const char* const additionalParams = ">C:\\OUT.TXT <C:\\IN.TXT | del *.* & echo %PATH% %1";

struct ShellNamesBatchTest : uitest::UiFixture {
    std::string bin = tui::testing::binDir();
    std::string frontEndHost, gameHost, editorHost, pwadHost;
    std::string frontEndDos, gameDos, editorDos, pwadDos;
    std::string oldCanary;
    bool hadCanary = false;

    void SetUp() override {
        UiFixture::SetUp();
        frontEndHost = drive.host(shellnames::frontEndDir);
        gameHost = drive.host(shellnames::gameDir);
        editorHost = drive.host(shellnames::editorDir);
        pwadHost = drive.host(shellnames::pwadPaths()[1]);
        ASSERT_TRUE(shellnames::installProgram(bin + "/MOLTRAKE.EXE", frontEndHost + "/MOLTRAKE.EXE"));
        ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, frontEndHost + "/ZORBIN.EXE"));
        ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, gameHost + "/DOOM.EXE"));
        ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, editorHost + "/DMAPEDIT.EXE"));
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(pwadHost, shellnames::pwadBytes("edited")));
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(frontEndHost + "/ZORBIN.RSP", "-warp 1 1\r\n-skill 4\r\n"));
        // Files a shell would have redirected from or deleted.
        drive.writeFile("IN.TXT", "input");
        frontEndDos = shellnames::dosPathOf(frontEndHost);
        gameDos = shellnames::dosPathOf(gameHost);
        editorDos = shellnames::dosPathOf(editorHost);
        pwadDos = shellnames::dosPathOf(pwadHost);
        ASSERT_FALSE(frontEndDos.empty() || gameDos.empty() || editorDos.empty() || pwadDos.empty());

        resetRunState();
        runState().programDir = frontEndDos.c_str();
        settings().UseZEM = 0;
        std::strcpy(settings().programs.game[0].Dir, gameDos.c_str());
        std::strcpy(settings().programs.game[0].Exe, "DOOM.EXE");
        EditorRecord& editor = settings().editor;
        std::strcpy(editor.EditorDir, editorDos.c_str());
        std::strcpy(editor.EditorExe, "DMAPEDIT.EXE");
        std::strcpy(editor.AdditionalParams, additionalParams);
        std::strcpy(settings().editorRun.params, pwadDos.c_str());

        // Every program started below us would make its canary here.
        const char* canary = std::getenv("CANARY");
        hadCanary = canary != nullptr;
        if (hadCanary) oldCanary = canary;
        setenv("CANARY", (drive.host("") + "/canary").c_str(), 1);
    }
    void TearDown() override {
        if (hadCanary) {
            setenv("CANARY", oldCanary.c_str(), 1);
        } else {
            unsetenv("CANARY");
        }
        resetRunState();
        UiFixture::TearDown();
    }

    // Boots the machine's command interpreter in C:\ with `typed` typed;
    // what it showed.
    std::string runInterpreter(const std::string& typed) {
        const std::string out = drive.host("SCREEN.TXT");
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + bin +
                                    "/dosmachine' run --cwd 'C:\\' --type '" + typed + "' --once < /dev/null > '" +
                                    out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << drive.readFile("SCREEN.TXT");
        return drive.readFile("SCREEN.TXT");
    }
    // What the recorder installed as `program` noted: its working directory
    // and its argv.
    static std::vector<std::string> record(const std::string& program) {
        return shellnames::splitRecord(dos::testing::TempMachine::readFile(program + ".argv"));
    }
    void expectNothingInterpreted() {
        EXPECT_TRUE(shellnames::canaries(drive.host("")).empty());
        EXPECT_FALSE(drive.exists("OUT.TXT"));
        EXPECT_EQ(drive.readFile("IN.TXT"), "input");
        EXPECT_TRUE(fs::exists(pwadHost));
    }
};

TEST_F(ShellNamesBatchTest, GameBatchHoldsTheDosNamesAndTheInterpreterRunsThem) {
    // The game and its two drivers go the same way.
    for (const std::string program : {"DOOM.EXE", "IPXSETUP.EXE", "SERSETUP.EXE"}) {
        ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, gameHost + "/" + program));
        fs::remove(frontEndHost + "/ZORBIN.EXE.argv");
        ASSERT_EQ(writeLaunchBatch(program.c_str()), 1) << program;
        EXPECT_EQ(drive.readFile("ZORB-IN.BAT"), "@echo off\r\nC:\r\ncd " + gameDos + "\r\n" + program + " @" +
                                                     frontEndDos + "\\ZORBIN.RSP\r\nC:\r\ncd " + frontEndDos +
                                                     "\r\nMOLTrake\r\n");
        const std::string screen = runInterpreter("ZORB-IN.BAT");
        // The program in the game's directory with the response file's host
        // path; the front end back in its own.
        EXPECT_EQ(record(gameHost + "/" + program),
                  (std::vector<std::string>{gameHost, gameDos + "\\" + program, "@" + frontEndHost + "/ZORBIN.RSP"}))
            << screen;
        EXPECT_EQ(record(frontEndHost + "/ZORBIN.EXE"),
                  (std::vector<std::string>{frontEndHost, frontEndDos + "\\ZORBIN.EXE"}))
            << screen;
    }
    expectNothingInterpreted();
}

TEST_F(ShellNamesBatchTest, EditorBatchPassesShellSyntaxAsPlainArguments) {
    ASSERT_EQ(writeEditorBatch(), 1);
    EXPECT_EQ(drive.readFile("ZORB-IN.BAT"), "@echo off\r\nC:\r\ncd " + editorDos + "\r\n DMAPEDIT.EXE " + pwadDos +
                                                 " " + additionalParams + "\r\nC:\r\ncd " + frontEndDos +
                                                 "\r\nMOLTrake\r\n");
    const std::string screen = runInterpreter("ZORB-IN.BAT");
    // Split at blanks only; the PWAD's DOS path becomes its host path, the
    // rest arrives as typed.
    EXPECT_EQ(record(editorHost + "/DMAPEDIT.EXE"),
              (std::vector<std::string>{editorHost, editorDos + "\\DMAPEDIT.EXE", pwadHost, ">C:\\OUT.TXT",
                                        "<C:\\IN.TXT", "|", "del", "*.*", "&", "echo", "%PATH%", "%1"}))
        << screen;
    EXPECT_FALSE(record(frontEndHost + "/ZORBIN.EXE").empty()) << screen;
    expectNothingInterpreted();
}

TEST_F(ShellNamesBatchTest, InterpreterTakesBatchLinesLiterally) {
    // A directory named %1 and one named $(ID), valid DOS names both.
    const std::string percentDir = drive.host("%1");
    ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, percentDir + "/REC.EXE"));
    ASSERT_TRUE(dos::testing::TempMachine::makeDirs(drive.host("$(id)")));
    drive.writeFile("LITERAL.BAT",
                    "@echo off\r\n"
                    "echo %PATH% %1 & $(touch $CANARY.i) | `touch $CANARY.j` > OUT.TXT < IN.TXT\r\n"
                    "cd C:\\$(ID)\r\n"
                    "cd C:\\%1\r\n"
                    "REC.EXE %PATH% %1 ; & | > OUT.TXT `touch $CANARY.k`\r\n");
    const std::string screen = runInterpreter("LITERAL.BAT");
    EXPECT_NE(screen.find("%PATH% %1 & $(touch $CANARY.i) | `touch $CANARY.j` > OUT.TXT < IN.TXT\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Invalid directory"), std::string::npos) << screen;
    EXPECT_EQ(record(percentDir + "/REC.EXE"),
              (std::vector<std::string>{fs::path(percentDir).string(), "C:\\%1\\REC.EXE", "%PATH%", "%1", ";", "&",
                                        "|", ">", "OUT.TXT", "`touch", "$CANARY.k`"}))
        << screen;
    EXPECT_FALSE(fs::exists(percentDir + "/OUT.TXT"));
    expectNothingInterpreted();
}

TEST_F(ShellNamesBatchTest, RequestFileCarriesTheNamesAndTheDriverPassesThemWhole) {
    settings().UseZEM = 1;
    runState().startedByDriver = 1;
    const struct {
        const char* run;
        std::string directory, fileName, arguments;
        std::vector<std::string> argv;
    } cases[] = {
        {"game", gameDos + "\\", "DOOM.EXE", "@" + frontEndDos + "\\ZORBIN.RSP",
         {"@" + frontEndHost + "/ZORBIN.RSP"}},
        {"editor", editorDos + "\\", "DMAPEDIT.EXE", pwadDos + " " + additionalParams,
         {pwadHost, ">C:\\OUT.TXT", "<C:\\IN.TXT", "|", "del", "*.*", "&", "echo", "%PATH%", "%1"}},
    };
    for (const auto& c : cases) {
        runState().requestProgram.clear();
        runState().requestArgs.clear();
        ASSERT_EQ(std::string(c.run) == "game" ? writeLaunchBatch("DOOM.EXE") : writeEditorBatch(), 1) << c.run;
        EXPECT_FALSE(drive.exists("ZORB-IN.BAT")) << c.run;
        ASSERT_EQ(writeProcessRequest(runState().programDir.c_str(), runState().requestProgram.c_str(), runState().requestArgs.c_str()), requestWritten) << c.run;
        EXPECT_EQ(dos::testing::TempMachine::readFile(frontEndHost + "/ZEM.RSP"),
                  c.directory + "\r\n" + c.fileName + "\r\n" + c.arguments + "\r\n")
            << c.run;
        // The driver's reading, its split of the argument line and the
        // machine's translation: the program's arguments.
        ProcessRequest request;
        ASSERT_EQ(loadProcessRequest((frontEndDos + "\\ZEM.RSP").c_str(), request), RequestReadError::none) << c.run;
        EXPECT_EQ(request.directory, c.directory) << c.run;
        EXPECT_EQ(request.fileName, c.fileName) << c.run;
        EXPECT_EQ(request.arguments, c.arguments) << c.run;
        EXPECT_EQ(dos::translateArguments(commandTailOf(splitArgumentLine(request.arguments))), c.argv) << c.run;
        // The driver changes to the program's directory and looks it up there.
        ASSERT_EQ(changeToDirectory(request.directory), dos::errNone) << c.run;
        std::string program, absolute;
        EXPECT_TRUE(findProgram(request.fileName, program)) << c.run;
        EXPECT_EQ(dos::fullPath(program, absolute), dos::errNone) << c.run;
        EXPECT_EQ(absolute, c.directory + c.fileName) << c.run;
        ASSERT_EQ(changeToDirectory("C:\\"), dos::errNone);
    }
    expectNothingInterpreted();
}

TEST_F(ShellNamesBatchTest, ResponseFileNamesThePwadSoTheLauncherFindsItsHostFile) {
    ResponseInputs inputs;
    inputs.programDirectory = frontEndDos;
    inputs.selectedPwadPath = pwadDos;
    settings().programs.UseSelectedPwad = 1;
    ResponseText text;
    ASSERT_TRUE(composeGameResponse(settings(), inputs, text));
    EXPECT_EQ(std::string(text.text()), "-warp 1 1\r\n-skill 4\r\n-file " + pwadDos + "\r\n");
    // The game launcher's reading of it.
    const gameport::GameArguments game = gameport::translateGameArguments(gameport::splitResponseText(text.text()));
    EXPECT_EQ(game.arguments, (std::vector<std::string>{"-warp", "1", "1", "-skill", "4", "-file", pwadHost}));
    EXPECT_TRUE(game.notes.empty());
}

// The names really are commands to a shell: handed to one on purpose
// here, each that embeds a command leaves its canary, so the checks above
// would see any shell the programs ever used.
TEST(ShellNamesCanaries, EveryEmbeddedCommandLeavesItsCanaryInAShell) {
    char pattern[] = "/tmp/zorbin-shell-canary-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string root = made;
    std::vector<std::string> names = {shellnames::frontEndDir, shellnames::gameDir, shellnames::editorDir};
    for (const std::string& path : shellnames::pwadPaths()) names.push_back(path);
    const std::vector<std::string> expected = {"canary-f", "canary.g", "canary.e", "canary.d1", "canary.p1",
                                               "canary.d2", "canary.p2", "canary.p3", "canary.d3", "canary.p4",
                                               "canary.p5"};
    for (const std::string& name : names) {
        const std::string script = "exec 2>/dev/null; cd '" + root + "' && CANARY='" + root +
                                   "/canary' && export CANARY && true " + name + "\nwait";
        std::system(script.c_str());
    }
    std::vector<std::string> found;
    for (int i = 0; i < 100; ++i) {
        found.clear();
        for (const std::string& canary : shellnames::canaries(root)) found.push_back(fs::path(canary).filename());
        if (found.size() >= expected.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const std::string& canary : expected) {
        EXPECT_NE(std::find(found.begin(), found.end(), canary), found.end()) << canary;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// MACHINE.CFG holds one setting a line: a host directory it cannot hold
// whole must never be written, since it would read back as another one.
TEST(ShellNamesMachineConfig, ValuesThatCannotBeWrittenWholeAreKnown) {
    const struct {
        const char* value;
        bool fits;
    } cases[] = {
        {"/tmp/a; $(touch x) & `y` | 'q' %PATH% %1 *?", true},
        {"/tmp/a \"q\"", true},
        {"/tmp/a #x", true},
        {" /tmp/leading blank", true},
        {"/tmp/-rf >o <i", true},
        {"/tmp/a\nb", false},
        {"/tmp/a\n", false},
        {"/tmp/a \"q\" #x", false},
        {" \"/tmp/q\"", false},
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::fitsMachineConfig(c.value), c.fits) << c.value;
        if (!c.fits) continue;
        dos::MachineConfig config;
        config.drives[2] = c.value;
        config.keys["editor"] = c.value;
        const dos::MachineConfig back = dos::parseMachineConfig(dos::formatMachineConfig(config));
        EXPECT_EQ(back.drives[2], c.value);
        EXPECT_EQ(back.value("editor"), c.value);
    }
}

TEST(ShellNamesMachineConfig, DosmachineRefusesADirectoryItCannotWrite) {
    char pattern[] = "/tmp/zorbin-shell-cfg-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string root = made;
    const std::string bin = tui::testing::binDir();
    fs::create_directories(root + "/a");
    // init maps only directories that exist, so the odd names are there.
    for (const char* name : {"/a\nb", "/a \"q\" #x", "/a; $(touch q) #x"}) fs::create_directories(root + name);
    const struct {
        std::string arguments;
        int exitCode;
        std::string drive;  // the drive C MACHINE.CFG holds afterwards; "" for none
    } cases[] = {
        {"init '" + root + "/m1' --drive 'C=" + root + "/a\nb'", 2, ""},
        {"init '" + root + "/m2' --drive 'C=" + root + "/a \"q\" #x'", 2, ""},
        {"init '" + root + "/m3' --drive 'C=" + root + "/a; $(touch q) #x'", 0, root + "/a; $(touch q) #x"},
        {"demo '" + root + "/m4\nx'", 1, ""},
    };
    for (const auto& c : cases) {
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + bin + "/dosmachine' " + c.arguments + " > '" +
                                    root + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.arguments;
        const std::string machine = c.arguments.substr(c.arguments.find('\'') + 1,
                                                       c.arguments.find('\'', c.arguments.find('\'') + 1) -
                                                           c.arguments.find('\'') - 1);
        const std::string config = dos::testing::TempMachine::readFile(machine + "/MACHINE.CFG");
        if (c.drive.empty()) {
            EXPECT_TRUE(config.empty()) << c.arguments << "\n" << config;
        } else {
            EXPECT_EQ(dos::parseMachineConfig(config).drives[2], c.drive) << config;
        }
    }
    // Nothing was made beside the refused machines' directories, and no
    // directory stands for the part before a line feed.
    EXPECT_FALSE(fs::exists(root + "/m4"));
    EXPECT_TRUE(shellnames::canaries(root).empty());
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
