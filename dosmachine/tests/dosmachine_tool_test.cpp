// The dosmachine program, run as a child the way a person runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/machine.h"
#include "platform/dos/tests/temp_machine.h"

// POSIX leaves this declaration to the program; runTool builds the child's environment from it.
extern char** environ;

namespace {

using dos::testing::TempMachine;

struct RunResult {
    // Stays -1 when the pipe or the spawn fails, a value no exit status of a child can equal.
    int exitCode = -1;
    std::string out;
};

// Runs build/bin/dosmachine with `args`; DOSMACHINE set to `machine`
// unless it is empty. With `withErrors`, standard error goes into `out` too.
RunResult runTool(const std::vector<std::string>& args, const std::string& machine, bool withErrors = false) {
    // The build's own program, unless the environment names another bin dir.
    const char* binDir = std::getenv("ZORBIN_BIN_DIR");
    std::string program = binDir ? std::string(binDir) + "/dosmachine" : std::string(DOSMACHINE_PROGRAM);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        // The caller's own DOSMACHINE must not leak in, or the tests without a machine would find
        // one. The lengths 11 and 13 include the "=", so a longer name such as DOSMACHINE_X is
        // kept.
        if (std::strncmp(*entry, "DOSMACHINE=", 11) != 0 && std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0) {
            env.emplace_back(*entry);
        }
    }
    if (!machine.empty()) env.push_back("DOSMACHINE=" + machine);
    // Under AddressSanitizer a leak report at exit would change the status the tests compare.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> argp, envp;
    // posix_spawn wants arrays of writable char pointers ended by a null. These point into argv
    // and env, so neither vector may change until the child has started.
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    RunResult result;
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added: its standard output becomes the pipe's
    // write end, then it closes the read end it has no use for.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (withErrors) {
        // Sharing one pipe keeps messages and normal output in the order they were written.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end before reading, since read reports the end only when
    // no writer is left.
    close(pipeFds[1]);
    if (failed == 0) {
        // The output is drained before waitpid. A child that fills the pipe blocks until somebody
        // reads, so waiting first could hang both.
        char buffer[4096];
        ssize_t got;
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(got));
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal gets 128 plus its number, as in a shell: a segmentation
        // fault, signal 11, gives 139 and cannot pass for an ordinary refusal.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(pipeFds[0]);
    return result;
}

// Sets access and modification time from a local date and time. It returns void because ASSERT_EQ
// needs that; a failure ends only this function, not the calling test.
void setHostTime(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    // struct tm counts years from 1900 and months from 0, so October 1994 is stored as 94 and 9.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving time applies; a fixed value could shift the
    // hour.
    local.tm_isdst = -1;
    time_t when = mktime(&local);
    struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(DosmachineTool, InitWritesAConfigAndLaterAddsOrReplacesOnlyTheDrivesGiven) {
    TempMachine scratch("C");
    std::string machineDir = scratch.root() + "/new/machine";
    std::string cDir = scratch.root() + "/new/c";
    std::string dDir = scratch.root() + "/new/d";
    ASSERT_TRUE(TempMachine::makeDirs(cDir));
    ASSERT_TRUE(TempMachine::makeDirs(dDir));
    ASSERT_TRUE(TempMachine::makeDirs(scratch.root() + "/new/x"));
    // C: is given by way of "x/.." and D: by a small letter, so the checks below also cover the
    // normalised host path and the raised drive letter.
    RunResult result = runTool({"init", machineDir, "--drive", "C=" + scratch.root() + "/new/x/../c", "--drive",
                                "d=" + dDir, "--path", "C:\\ZORBIN;C:\\BIN"},
                               "", true);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    dos::MachineConfig config = dos::parseMachineConfig(TempMachine::readFile(machineDir + "/MACHINE.CFG"));
    // Drives are indexed by letter from A as 0, which makes C 2 and D 3.
    EXPECT_EQ(config.drives[2], cDir);
    EXPECT_EQ(config.drives[3], dDir);
    EXPECT_EQ(config.path, "C:\\ZORBIN;C:\\BIN");

    // Again with another drive: C: and D:, the engine someone added and
    // their comment stay; a drive given again is replaced.
    TempMachine::writeFile(machineDir + "/MACHINE.CFG", TempMachine::readFile(machineDir + "/MACHINE.CFG") +
                                                            "# my port\nengine = /usr/games/doom\n");
    // E: is new and D: is given again, now onto the directory of C:. Without --path the earlier
    // PATH has to survive.
    ASSERT_EQ(runTool({"init", machineDir, "--drive", "E=" + cDir, "--drive", "D=" + cDir}, "", true).exitCode, 0);
    const std::string text = TempMachine::readFile(machineDir + "/MACHINE.CFG");
    config = dos::parseMachineConfig(text);
    EXPECT_EQ(config.drives[2], cDir);
    EXPECT_EQ(config.drives[3], cDir);
    EXPECT_EQ(config.drives[4], cDir);
    EXPECT_EQ(config.path, "C:\\ZORBIN;C:\\BIN");
    EXPECT_EQ(config.value("engine"), "/usr/games/doom");
    // The comment is looked for in the raw text, as the parsed values would not show its loss.
    EXPECT_NE(text.find("# my port\n"), std::string::npos) << text;
}

// A host directory that cannot be a drive: its path and what is wrong with
// it, exit 1, and nothing written (no new machine, the old one unchanged).
TEST(DosmachineTool, InitRefusesHostDirectoriesThatCannotBeDrives) {
    TempMachine scratch("C");
    const std::string root = scratch.root();
    ASSERT_TRUE(TempMachine::makeDirs(root + "/locked"));
    ASSERT_TRUE(TempMachine::writeFile(root + "/file.txt", "x"));
    // Mode 0 makes the directory exist but be unreadable, which is the last case below.
    chmod((root + "/locked").c_str(), 0);
    struct Case {
        std::string drive;
        std::string message;
        // False where the refusal depends on permission bits: root passes them, so the directory
        // would be accepted and the case is skipped.
        bool asRootToo;
    };
    const std::vector<Case> cases = {
        {"D=" + root + "/missing", "drive D: host directory \"" + root + "/missing\" does not exist", true},
        {"D=" + root + "/file.txt", "drive D: host directory \"" + root + "/file.txt\" is not a directory", true},
        {"E=wads", "drive E: host directory \"wads\" is not an absolute path", true},
        {"E=~/wads", "drive E: host directory \"~/wads\" is not an absolute path", true},
        {"D=" + root + "/locked", "drive D: host directory \"" + root + "/locked\" cannot be read", false},
    };
    const std::string existing = scratch.machineDir();
    const std::string before = TempMachine::readFile(existing + "/MACHINE.CFG");
    for (const Case& c : cases) {
        if (geteuid() == 0 && !c.asRootToo) continue;
        // Each bad drive is tried on a machine yet to be made and on one that exists, as init must
        // leave both as they were.
        for (const std::string& machineDir : {root + "/fresh", existing}) {
            // The valid C: comes first, so the run also shows that a good drive is not written
            // when a later one is refused.
            RunResult result = runTool({"init", machineDir, "--drive", "C=" + root, "--drive", c.drive}, "", true);
            EXPECT_EQ(result.exitCode, 1) << c.drive << "\n" << result.out;
            EXPECT_NE(result.out.find("dosmachine init: " + c.message), std::string::npos) << result.out;
        }
        struct stat info {};
        // stat has to fail here: init checks the drives before it creates the machine directory.
        EXPECT_NE(stat((root + "/fresh").c_str(), &info), 0) << c.drive;
        EXPECT_EQ(TempMachine::readFile(existing + "/MACHINE.CFG"), before) << c.drive;
    }
    // Gives the permissions back, since a directory without them cannot be opened to be emptied or
    // removed.
    chmod((root + "/locked").c_str(), 0755);
}

// A machine that is not there: the path looked at in the message.
TEST(DosmachineTool, MessagesForAMissingMachineNameThePath) {
    TempMachine scratch("C");
    const std::string empty = scratch.root() + "/empty";
    ASSERT_TRUE(TempMachine::makeDirs(empty));
    struct Case {
        std::vector<std::string> args;
        // Handed to runTool as DOSMACHINE; empty means the child runs without the variable.
        std::string environment;
        std::string message;
    };
    // dir has its machine checked by main, while run checks it itself. The rows with run cover a
    // machine named by the environment, where the message says so, and one named by an option
    // after the command.
    const std::vector<Case> cases = {
        {{"--machine", empty, "dir", "C:\\"}, "", empty + "/MACHINE.CFG is missing"},
        {{"--machine", empty + "/gone", "dir", "C:\\"}, "", empty + "/gone does not exist"},
        {{"run", "--once"}, empty, "DOSMACHINE names " + empty + ": " + empty + "/MACHINE.CFG is missing"},
        {{"run", "--machine", empty + "/gone", "--once"}, "", empty + "/gone does not exist"},
    };
    for (const Case& c : cases) {
        RunResult result = runTool(c.args, c.environment, true);
        EXPECT_EQ(result.exitCode, 2) << result.out;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.message << "\n" << result.out;
    }
}

TEST(DosmachineTool, UsageErrorsExitWithTwo) {
    EXPECT_EQ(runTool({}, "").exitCode, 2);
    EXPECT_EQ(runTool({"frobnicate"}, "").exitCode, 2);
    // Refused before anything is created, so the fixed path under /tmp is never made.
    EXPECT_EQ(runTool({"init", "/tmp/x"}, "").exitCode, 2);               // no drive
    // "CC" has just two characters, and init wants at least three: a letter, "=" and a directory.
    EXPECT_EQ(runTool({"init", "/tmp/x", "--drive", "CC"}, "").exitCode, 2);
    EXPECT_EQ(runTool({"resolve", "C:\\"}, "").exitCode, 2);             // no machine
    EXPECT_EQ(runTool({"--machine", "/nonexistent-zorbin", "resolve", "C:\\"}, "").exitCode, 2);
    EXPECT_EQ(runTool({"--help"}, "").exitCode, 0);
}

// Gives each test a fresh machine whose C:\WADS holds names, attributes and times that DOS cannot
// show unchanged. googletest builds a new fixture object for each test, so changes made by one do
// not reach the next.
class DosmachineMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(machine.useResult(), 0);
        // The 8 bytes here and the 4 of the next file are the sizes the listing must show.
        TempMachine::writeFile(machine.hostPath('C', "WADS/DOOM2.WAD"), "IWAD1234");
        TempMachine::writeFile(machine.hostPath('C', "WADS/Eviternity.wad"), "PWAD");
        // The leading dot is what makes the entry hidden in the listing.
        TempMachine::writeFile(machine.hostPath('C', "WADS/.secret"), "");
        TempMachine::makeDirs(machine.hostPath('C', "WADS/Sub Dir"));
        // Without write permission the file is listed with R. This comes after the writing, which
        // the mode would otherwise forbid; the owner may still set its times.
        chmod(machine.hostPath('C', "WADS/DOOM2.WAD").c_str(), 0444);
        // DOS keeps seconds in steps of two, so 7 is listed as 06.
        setHostTime(machine.hostPath('C', "WADS/DOOM2.WAD"), 1994, 10, 10, 13, 45, 7);
        setHostTime(machine.hostPath('C', "WADS/Eviternity.wad"), 2020, 1, 2, 3, 4, 5);
        // Earlier than 1980, where DOS dates begin; the listing shows 1980-01-01 00:00:00 instead.
        setHostTime(machine.hostPath('C', "WADS/.secret"), 1970, 1, 2, 0, 0, 0);
        // A leap day 64 years after 1980, past the range of a signed 32-bit time_t.
        setHostTime(machine.hostPath('C', "WADS/Sub Dir"), 2044, 2, 29, 23, 59, 59);
        // Creating an entry changes the time of its directory, so the times of WADS and of the
        // drive's root are set after everything has been made.
        setHostTime(machine.hostPath('C', "WADS"), 2001, 9, 8, 7, 6, 5);
        setHostTime(machine.hostPath('C'), 1999, 12, 31, 23, 59, 59);
    }
    TempMachine machine{"C"};
};

TEST_F(DosmachineMachine, ResolvePrintsTheHostPathOrTheDosError) {
    // The path is in small letters and uses the 8.3 alias, yet the host path must come back with
    // the long name in its real case.
    RunResult found = runTool({"resolve", "c:\\wads\\EVITER~1.WAD"}, machine.machineDir());
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, machine.hostPath('C', "WADS/Eviternity.wad") + "\n");
    // A missing last part gives 2, a missing directory before it 3, and a drive the machine lacks
    // 15. The text arrives although standard error is discarded, so it must be on standard output.
    struct Case {
        const char* path;
        const char* expected;
    } failures[] = {
        {"C:\\WADS\\NOSUCH.WAD", "2 File not found\n"},
        {"C:\\NODIR\\X.WAD", "3 Path not found\n"},
        {"Q:\\X.WAD", "15 Invalid drive\n"},
    };
    for (const Case& c : failures) {
        RunResult result = runTool({"resolve", c.path}, machine.machineDir());
        EXPECT_EQ(result.exitCode, 1) << c.path;
        EXPECT_EQ(result.out, c.expected) << c.path;
    }
}

TEST_F(DosmachineMachine, DirListsAsDosShowsIt) {
    // Names the machine by option with no DOSMACHINE set; the runs further down use the variable.
    RunResult result = runTool({"--machine", machine.machineDir(), "dir", "C:\\WADS"}, "");
    ASSERT_EQ(result.exitCode, 0);
    // "." carries the time of WADS and ".." that of the drive's root. Long or dotted names appear
    // under their aliases.
    EXPECT_EQ(result.out,
              ".            D--          0 2001-09-08 07:06:04\n"
              "..           D--          0 1999-12-31 23:59:58\n"
              "DOOM2.WAD    --R          8 1994-10-10 13:45:06\n"
              "EVITER~1.WAD ---          4 2020-01-02 03:04:04\n"
              "SECRET~1     -H-          0 1980-01-01 00:00:00\n"
              "SUBDIR~1     D--          0 2044-02-29 23:59:58\n");
    RunResult pattern = runTool({"dir", "C:\\WADS\\*.WAD"}, machine.machineDir());
    EXPECT_EQ(pattern.out,
              "DOOM2.WAD    --R          8 1994-10-10 13:45:06\n"
              "EVITER~1.WAD ---          4 2020-01-02 03:04:04\n");
    // NODIR is the last part of the path, so looking up its attributes fails with 2 before any
    // search starts.
    RunResult missing = runTool({"dir", "C:\\NODIR"}, machine.machineDir());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "2 File not found\n");
    // The directory exists but nothing matches, so the error comes from the search itself and is
    // 18.
    RunResult none = runTool({"dir", "C:\\WADS\\*.XYZ"}, machine.machineDir());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "18 No more files\n");
}

TEST_F(DosmachineMachine, KeysReachTheMachinesKeyboardBuffer) {
    // Empties the buffer first, so that show can list just the two keys pushed below.
    EXPECT_EQ(runTool({"keys", "clear"}, machine.machineDir()).exitCode, 0);
    // The C++ literal passes Z, a backslash and r; the tool turns the last two into one carriage
    // return, 0D. Push and show are separate processes, so the buffer has to outlive the one that
    // filled it.
    RunResult pushed = runTool({"keys", "push", "Z\\r"}, machine.machineDir());
    EXPECT_EQ(pushed.exitCode, 0);
    RunResult shown = runTool({"keys", "show"}, machine.machineDir());
    EXPECT_EQ(shown.out, "5A 00\n0D 00\n");
}

TEST_F(DosmachineMachine, ProcessesListingANewDirectoryTogetherAgreeOnItsAliases) {
    // These names share the beginning "long file name", so their short aliases collide and need
    // numbers to tell them apart.
    for (int i = 0; i < 150; ++i) {
        TempMachine::writeFile(machine.hostPath('C', "MANY/long file name " + std::to_string(i) + ".wad"), "x");
    }
    constexpr int processes = 6;
    RunResult results[processes];
    std::vector<std::thread> threads;
    for (int i = 0; i < processes; ++i) {
        // Each thread writes only its own element, so no lock is needed. i is captured by value
        // because the loop goes on changing it while the threads run.
        threads.emplace_back([&, i] { results[i] = runTool({"dir", "C:\\MANY"}, machine.machineDir()); });
    }
    // The results may be read only after the joins, when no thread is still writing to them.
    for (std::thread& thread : threads) thread.join();
    // Run alone after the others have ended, this listing is the reference: had two processes
    // numbered the aliases differently, at least one of their outputs would differ from it.
    RunResult later = runTool({"dir", "C:\\MANY"}, machine.machineDir());
    ASSERT_EQ(later.exitCode, 0);
    EXPECT_NE(later.out.find("LONGFI~1.WAD"), std::string::npos);
    for (const RunResult& result : results) {
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, later.out);
    }
}

}  // namespace
