// Files created only when new, region locks between handles and processes,
// and whether the program was started inside the machine.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// The handle from the first call stays open during the next two, so the name has to count as taken
// while its file is in use and still empty.
TEST(CreateNew, RefusesANameThatIsTaken) {
    TempMachine machine("C");
    int first = -1, second = -1;
    ASSERT_EQ(dos::createNew("C:\\NEW.TMP", first), dos::errNone);
    EXPECT_EQ(dos::createNew("C:\\NEW.TMP", second), dos::errFileExists);
    EXPECT_EQ(dos::createNew("c:\\new.tmp", second), dos::errFileExists) << "a DOS name, any letter case";
    uint32_t done = 0;
    EXPECT_EQ(dos::write(first, "ab", 2, done), dos::errNone);
    dos::close(first);
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "NEW.TMP")), "ab");
    // Made on the host behind the listing's back: still refused.
    ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "HOST.TMP"), "x"));
    EXPECT_EQ(dos::createNew("C:\\HOST.TMP", second), dos::errFileExists);
    // A missing directory is reported as such, not as a missing or taken file name.
    EXPECT_EQ(dos::createNew("C:\\NODIR\\X.TMP", second), dos::errPathNotFound);
}

TEST(RegionLocks, OneHandleAtATimeAndNoneAfterClose) {
    TempMachine machine("C");
    // The file is empty, so every region locked here lies past its end; locks do not depend on
    // there being data.
    ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "LOCK"), ""));
    int a = -1, b = -1, reader = -1;
    ASSERT_EQ(dos::open("C:\\LOCK", dos::openReadWrite, a), 0);
    ASSERT_EQ(dos::open("C:\\LOCK", dos::openReadWrite, b), 0);
    EXPECT_EQ(dos::lockRegion(a, 0, 1), dos::errNone);
    EXPECT_EQ(dos::lockRegion(b, 0, 1), dos::errLockViolation) << "another handle of the same program";
    // Offset 1, length 1 only touches the region 0 to 1 held by the other handle, and touching is
    // not overlapping.
    EXPECT_EQ(dos::lockRegion(b, 1, 1), dos::errNone) << "a region beside it";
    EXPECT_EQ(dos::unlockRegion(a, 0, 1), dos::errNone);
    EXPECT_EQ(dos::lockRegion(b, 0, 1), dos::errNone);
    dos::close(b);
    // Succeeds only if closing b dropped both of its regions, 0 and 1. This lock is still held at
    // the fork and is the one the child runs into.
    EXPECT_EQ(dos::lockRegion(a, 0, 2), dos::errNone) << "closing a handle ends its locks";
    ASSERT_EQ(dos::open("C:\\LOCK", dos::openRead, reader), 0);
    // The region is free, so the refusal comes from the handle being open for reading only.
    EXPECT_EQ(dos::lockRegion(reader, 5, 1), dos::errAccessDenied);
    EXPECT_EQ(dos::lockRegion(99, 0, 1), dos::errInvalidHandle);
    dos::close(reader);

    // Another process: refused while this one holds it, and waits with
    // `wait` until it lets go.
    int child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The copy of the parent's handle shares its lock; only the parent's
        // close may end it.
        dos::close(a);
        // The child opens a handle of its own, since the inherited one belongs to the parent's
        // lock. It leaves through _exit, so the copied test runner does not carry on in the child,
        // and the exit code tells which step failed.
        int handle = -1;
        if (dos::open("C:\\LOCK", dos::openReadWrite, handle) != 0) _exit(3);
        if (dos::lockRegion(handle, 0, 1) != dos::errLockViolation) _exit(4);
        // The ASKED file tells the parent that the plain attempt was refused and the waiting one
        // comes next.
        if (TempMachine::writeFile(machine.hostPath('C', "ASKED"), "") && dos::lockRegion(handle, 0, 1, true) != 0)
            _exit(5);
        _exit(0);
    }
    while (!std::filesystem::exists(machine.hostPath('C', "ASKED"))) usleep(5000);
    // Gives the child time to start waiting. If it is slower than that, it finds the region free
    // and the test still passes.
    usleep(100 * 1000);
    dos::close(a);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StartedInside, TheHostWorkingDirectoryTellsWhetherTheProgramStartedInTheMachine) {
    TempMachine machine("C");
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "ZORBIN")));
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(machine.hostPath('C', "ZORBIN").c_str()), 0);
    // chdir does not update PWD, which would still name the old directory.
    unsetenv("PWD");
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    EXPECT_TRUE(dos::workingDirectoryInside());
    ASSERT_EQ(chdir("/"), 0);
    // The machine is installed again after each change of directory, so that the answer belongs to
    // the new one.
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    EXPECT_FALSE(dos::workingDirectoryInside());
    std::string here;
    EXPECT_EQ(dos::currentDirectory(2, here), 0);
    EXPECT_EQ(here, "") << "only a drive's root";
    // The working directory belongs to the whole process, so later tests would otherwise run from
    // "/". The buffer was allocated by getcwd and is freed after its last use.
    ASSERT_EQ(chdir(previous), 0);
    std::free(previous);
}

}  // namespace
