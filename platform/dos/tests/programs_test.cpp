// The program's own path, argument translation, child programs, free space.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// Each test runs child programs from a temporary C drive. A child reports through the file named
// in SPAWN_CHILD_OUT, which it inherits with the environment, and childLines() reads that report
// after spawn has returned.
class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        TempMachine::makeDirs(machine.hostPath('C', "ZORBIN"));
        TempMachine::makeDirs(machine.hostPath('D', "GAMES/Doom"));
        TempMachine::writeFile(machine.hostPath('C', "ZORBIN/ZORBIN.RSP"), "-warp 1 1\n");
        outFile = machine.root() + "/child-out.txt";
        setenv("SPAWN_CHILD_OUT", outFile.c_str(), 1);
        // A value left in the environment must not decide a child's exit code.
        unsetenv("SPAWN_CHILD_EXIT");
    }
    void TearDown() override {
        unsetenv("SPAWN_CHILD_OUT");
        unsetenv("SPAWN_CHILD_EXIT");
    }
    void putScript(const std::string& relative, const std::string& body, mode_t mode = 0755) {
        std::string host = machine.hostPath('C', relative);
        ASSERT_TRUE(TempMachine::writeFile(host, body));
        // Setting the mode explicitly makes it independent of the umask; the 0644 case relies on
        // an exact mode too.
        ASSERT_EQ(chmod(host.c_str(), mode), 0);
    }
    // Splits at line ends; "a\nb\n" and "a\nb" both give two lines, and an empty line in the
    // middle is kept.
    std::vector<std::string> childLines() {
        std::vector<std::string> lines;
        std::string text = TempMachine::readFile(outFile);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    TempMachine machine{"CD"};
    std::string outFile;
};

// Quotes do not hold words together, as the third case shows. A word is translated only if it
// names a full path on a mapped drive, with an optional '@' kept in front. The last name need not
// exist: NEW.LMP has only its directory. Other words pass unchanged, including paths without a
// drive or without the backslash after it.
TEST_F(ProgramsTest, ArgumentsAreSplitAtBlanksAndDosPathsTranslated) {
    std::string rsp = machine.hostPath('C', "ZORBIN/ZORBIN.RSP");
    struct Case {
        std::string tail;
        std::vector<std::string> expected;
    } cases[] = {
        {"@C:\\ZORBIN\\ZORBIN.RSP", {"@" + rsp}},
        {"-file c:\\zorbin\\zorbin.rsp -warp 1", {"-file", rsp, "-warp", "1"}},
        {"  \"quoted  words\"  ", {"\"quoted", "words\""}},
        {"C:\\ZORBIN\\NEW.LMP", {machine.hostPath('C', "ZORBIN/NEW.LMP")}},
        {"D:\\GAMES\\DOOM", {machine.hostPath('D', "GAMES/Doom")}},
        {"Q:\\UNMAPPED.WAD C:RELATIVE \\ROOTED ZEMLOAD", {"Q:\\UNMAPPED.WAD", "C:RELATIVE", "\\ROOTED", "ZEMLOAD"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::translateArguments(c.tail), c.expected) << c.tail;
}

TEST_F(ProgramsTest, ScriptChildGetsTranslatedArgumentsAndItsExitCodeComesBack) {
    putScript("BIN/DOOM.EXE",
              "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$SPAWN_CHILD_OUT\"\n"
              "pwd >> \"$SPAWN_CHILD_OUT\"\necho \"$DOSMACHINE\" >> \"$SPAWN_CHILD_OUT\"\nexit 7\n");
    ASSERT_EQ(dos::changeDirectory("D:\\GAMES\\DOOM"), 0);
    // changeDirectory set D's directory but left C current. The child starts in the current
    // drive's directory, so both calls are needed for the script's pwd to show GAMES/Doom.
    ASSERT_EQ(dos::setCurrentDrive(3), 0);
    EXPECT_EQ(dos::spawn("C:\\BIN\\DOOM.EXE", "@C:\\ZORBIN\\ZORBIN.RSP -nomonsters"), 7);
    std::vector<std::string> expected{"@" + machine.hostPath('C', "ZORBIN/ZORBIN.RSP"), "-nomonsters",
                                      machine.hostPath('D', "GAMES/Doom"), machine.machineDir()};
    EXPECT_EQ(childLines(), expected);
}

// Follows the shell's convention: "$$" is the script's own process, so SIGTERM ends the child
// itself and the answer is 143.
TEST_F(ProgramsTest, SignalsAnswer128PlusTheSignal) {
    putScript("BIN/CRASH.EXE", "#!/bin/sh\nkill -TERM $$\n");
    EXPECT_EQ(dos::spawn("C:\\BIN\\CRASH.EXE", ""), 128 + 15);
}

TEST_F(ProgramsTest, TheChildGetsTheInterruptEvenWhenThisProgramIgnoresIt) {
    putScript("BIN/BREAK.EXE", "#!/bin/sh\nkill -INT $$\nexit 0\n");
    struct sigaction ignore {}, saved {};
    // An ignored signal stays ignored across exec. Unless spawn resets it for the child, the
    // script's kill would do nothing and the result would be 0 instead of 130.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &saved);
    int result = dos::spawn("C:\\BIN\\BREAK.EXE", "");
    // Put back before the check, as signal handling belongs to the whole process.
    sigaction(SIGINT, &saved, nullptr);
    EXPECT_EQ(result, 128 + SIGINT);
}

// A script is handed to its interpreter by path, so only a binary can show the argv[0] it was
// given: the full DOS path in upper case, though the call used lower case.
TEST_F(ProgramsTest, ElfChildSeesItsDosPathAsArgv0) {
    std::string host = machine.hostPath('C', "BIN/child");
    TempMachine::makeDirs(machine.hostPath('C', "BIN"));
    std::error_code error;
    // copy_file takes the permissions along, so the copy can be run without a chmod.
    std::filesystem::copy_file(DOS_SPAWN_CHILD, host, error);
    ASSERT_FALSE(error) << error.message();
    setenv("SPAWN_CHILD_EXIT", "3", 1);
    ASSERT_EQ(dos::changeDirectory("C:\\ZORBIN"), 0);
    // The two blanks between the arguments must not produce an empty one.
    EXPECT_EQ(dos::spawn("c:\\bin\\child", "one  C:\\ZORBIN\\ZORBIN.RSP"), 3);
    std::vector<std::string> expected{"C:\\BIN\\CHILD", "one", machine.hostPath('C', "ZORBIN/ZORBIN.RSP"),
                                      "cwd=" + machine.hostPath('C', "ZORBIN"), "DOSMACHINE=" + machine.machineDir(),
                                      "current=C:\\ZORBIN"};
    EXPECT_EQ(childLines(), expected);
}

// The answer -1 cannot be mistaken for a child's exit code, which lies in 0 to 255. The cases are
// a file without execute permission, a DOS executable, a directory, a missing file, an unmapped
// drive and a root.
TEST_F(ProgramsTest, WhatTheHostCannotRunIsNotStarted) {
    putScript("BIN/NORUN.EXE", "#!/bin/sh\nexit 0\n", 0644);
    // The length is given because the header holds zero bytes, which would end a plain C string
    // early.
    putScript("BIN/REAL.EXE", std::string("MZ\x90\0\x03\0\0\0", 8), 0755);
    TempMachine::makeDirs(machine.hostPath('C', "BIN/DIR.EXE"));
    const char* programs[] = {"C:\\BIN\\NORUN.EXE", "C:\\BIN\\REAL.EXE", "C:\\BIN\\DIR.EXE", "C:\\BIN\\NONE.EXE",
                              "Q:\\DOOM.EXE", "C:\\"};
    for (const char* program : programs) EXPECT_EQ(dos::spawn(program, ""), -1) << program;
}

TEST_F(ProgramsTest, ProgramPathFromArgv0) {
    std::string dosPath;
    // An argv[0] already in DOS form is only normalised: no zorbin.exe exists here.
    ASSERT_EQ(dos::programPath("c:\\zorbin\\zorbin.exe", dosPath), 0);
    EXPECT_EQ(dosPath, "C:\\ZORBIN\\ZORBIN.EXE");

    putScript("ZORBIN/zorbin", "#!/bin/sh\n");
    ASSERT_EQ(dos::programPath(machine.hostPath('C', "ZORBIN/zorbin").c_str(), dosPath), 0);
    EXPECT_EQ(dosPath, "C:\\ZORBIN\\ZORBIN");

    // Reached through a link inside the drive: the link's path counts.
    std::string outside = machine.root() + "/outside";
    TempMachine::writeFile(outside + "/tool", "#!/bin/sh\n");
    chmod((outside + "/tool").c_str(), 0755);
    ASSERT_EQ(symlink(outside.c_str(), machine.hostPath('C', "LINKED").c_str()), 0);
    // Following the link first would lead out of the drive and leave no DOS path, which is what
    // the direct path to the same file gives below.
    ASSERT_EQ(dos::programPath(machine.hostPath('C', "LINKED/tool").c_str(), dosPath), 0);
    EXPECT_EQ(dosPath, "C:\\LINKED\\TOOL");
    EXPECT_EQ(dos::programPath((outside + "/tool").c_str(), dosPath), dos::errPathNotFound);

    // A bare name was found on the host PATH.
    std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    // The first directory holds only "tool", so the search has to go on to the second.
    setenv("PATH", (outside + ":" + machine.hostPath('C', "ZORBIN")).c_str(), 1);
    int bare = dos::programPath("zorbin", dosPath);
    // PATH is restored before the assertion, which could leave the test early.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(bare, 0);
    EXPECT_EQ(dosPath, "C:\\ZORBIN\\ZORBIN");

    // A relative host path, against the working directory.
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(machine.hostPath('C').c_str()), 0);
    std::string savedPwd = getenv("PWD") ? getenv("PWD") : "";
    // chdir leaves PWD alone, so it is set to agree with the new working directory.
    setenv("PWD", machine.hostPath('C').c_str(), 1);
    int relative = dos::programPath("./ZORBIN/zorbin", dosPath);
    setenv("PWD", savedPwd.c_str(), 1);
    ASSERT_EQ(chdir(saved), 0);
    ASSERT_EQ(relative, 0);
    EXPECT_EQ(dosPath, "C:\\ZORBIN\\ZORBIN");
}

TEST_F(ProgramsTest, FreeSpaceIsCappedForSixteenBitFields) {
    uint32_t bytes = 0;
    ASSERT_EQ(dos::freeSpace(2, bytes), 0);
    struct statvfs info {};
    ASSERT_EQ(statvfs(machine.hostPath('C').c_str(), &info), 0);
    uint64_t available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    // 65535 is the largest 16-bit count. The product is 2,147,450,880, just under 2 GiB, so the
    // capped figure fits the 32-bit result however large the host's disk is.
    const uint64_t cap = 65535ULL * 64 * 512;
    EXPECT_EQ(bytes, available > cap ? cap : available);
    EXPECT_LE(bytes, cap);
    EXPECT_EQ(dos::freeSpace(16, bytes), dos::errInvalidDrive);
}

}  // namespace
