// DOS paths against a host tree: resolution, case, current directories,
// drives and path limits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// Gives each test a fresh machine with a small host tree in mixed case. Drives C and D have host
// directories, while E is mapped to one that does not exist, so that an unmapped drive and a
// broken mapping can be told apart.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The TempMachine constructor has already tried to install the machine, and this is its
        // result. A fatal failure here keeps the test body from running against some other
        // machine.
        ASSERT_EQ(machine.useResult(), 0);
        TempMachine::writeFile(machine.hostPath('C', "WADS/DOOM2.WAD"), "IWAD");
        TempMachine::writeFile(machine.hostPath('C', "WADS/new/Eviter.wad"), "PWAD");
        TempMachine::writeFile(machine.hostPath('C', "GAMES/DOOM/DOOM.EXE"), "x");
        TempMachine::writeFile(machine.hostPath('D', "MAPS/E1M1.WAD"), "PWAD");
    }
    TempMachine machine{"CD", "drive E = /nonexistent-zorbin-host-dir\n"};
};

// With C:\GAMES current, "..\WADS" climbs to the root and ends at C:\WADS. "C:DOOM" has a drive
// but no backslash, so it starts from C's current directory, and "d:maps" starts from D's, which
// is still the root. Going up from a root stays there.
TEST_F(PathsTest, FullPathAppliesCurrentDirectoriesAndDots) {
    ASSERT_EQ(dos::changeDirectory("C:\\GAMES"), 0);
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"C:\\wads\\doom2.wad", "C:\\WADS\\DOOM2.WAD"},
        {"doom\\doom.exe", "C:\\GAMES\\DOOM\\DOOM.EXE"},
        {"..\\WADS", "C:\\WADS"},
        {".", "C:\\GAMES"},
        {"\\", "C:\\"},
        {"C:", "C:\\GAMES"},
        {"C:DOOM", "C:\\GAMES\\DOOM"},
        {"d:maps", "D:\\MAPS"},
        {"C:/wads/./new/../DOOM2.WAD", "C:\\WADS\\DOOM2.WAD"},
        {"C:\\..\\..", "C:\\"},
    };
    for (const Case& c : cases) {
        std::string result;
        EXPECT_EQ(dos::fullPath(c.input, result), 0) << c.input;
        EXPECT_EQ(result, c.expected) << c.input;
    }
}

// fullPath works on the text and does not ask whether the path exists: C:\SERVER\SHARE is on no
// drive here, yet it succeeds. Repeated backslashes count as one, and only ASCII letters are
// raised, so the UTF-8 bytes around the 't' stay as they are. The explicit length of 14 carries
// the zero byte and the text after it into the std::string.
TEST_F(PathsTest, OddPathsGiveSaneAnswers) {
    struct Case {
        std::string input;
        int error;
        const char* expected;
    } cases[] = {
        {"C:\\\\WADS\\\\", 0, "C:\\WADS"},
        {std::string("C:\\WADS\0\\SECRET", 14), 0, "C:\\WADS"},  // a C string ends at its zero
        {"\\\\server\\share", 0, "C:\\SERVER\\SHARE"},
        {"C:\\\xC3\xA9t\xC3\xA9", 0, "C:\\\xC3\xA9T\xC3\xA9"},
        {"::", dos::errInvalidDrive, ""},
        {"1:\\X", dos::errInvalidDrive, ""},
        {"C:\\" + std::string(200, 'A'), dos::errPathNotFound, ""},
        {std::string(1, '\0'), dos::errPathNotFound, ""},
    };
    for (const Case& c : cases) {
        std::string result;
        EXPECT_EQ(dos::fullPath(c.input, result), c.error) << c.input;
        // The output is compared only on success; the failing rows leave it open.
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected) << c.input;
        }
    }
}

// The answer has the spelling of the host's entries, not that of the DOS path, since the host may
// tell case apart.
TEST_F(PathsTest, ResolvesWithoutRegardToCase) {
    std::string host;
    ASSERT_EQ(dos::resolvePath("c:\\wads\\NEW\\eviter.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/new/Eviter.wad"));
    ASSERT_EQ(dos::resolvePath("C:\\", host), 0);
    EXPECT_EQ(host, machine.hostPath('C'));
}

// Needs a host file system that tells case apart. "readme.txt" matches neither twin exactly, and
// then the one in upper case, as DOS would write the name, is taken.
TEST_F(PathsTest, ExactCaseWinsAmongCaseTwins) {
    TempMachine::writeFile(machine.hostPath('C', "Readme.txt"), "mixed");
    TempMachine::writeFile(machine.hostPath('C', "README.TXT"), "upper");
    std::string host;
    ASSERT_EQ(dos::resolvePath("C:\\Readme.txt", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "Readme.txt"));
    ASSERT_EQ(dos::resolvePath("C:\\readme.txt", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "README.TXT"));
}

// When only the last name is missing the answer is errFileNotFound; when something before it is
// missing or is no directory, it is errPathNotFound. A caller can thus tell a missing file from a
// missing directory.
TEST_F(PathsTest, ErrorsTellWhatIsMissing) {
    struct Case {
        const char* input;
        int expected;
    } cases[] = {
        {"C:\\WADS\\NOSUCH.WAD", dos::errFileNotFound},
        {"C:\\NODIR\\DOOM2.WAD", dos::errPathNotFound},
        {"C:\\WADS\\DOOM2.WAD\\X", dos::errPathNotFound},  // a file on the way
        {"Q:\\X", dos::errInvalidDrive},                     // never mapped
        {"E:\\X", dos::errPathNotFound},                     // mapped, host directory missing
        {"C:\\WADS\\*.WAD", dos::errFileNotFound},           // wildcards name no file
        {"", dos::errPathNotFound},
    };
    for (const Case& c : cases) {
        std::string host;
        EXPECT_EQ(dos::resolvePath(c.input, host), c.expected) << c.input;
    }
}

TEST_F(PathsTest, BareNamesAndRelativePathsUseTheCurrentDirectory) {
    ASSERT_EQ(dos::changeDirectory("C:\\WADS"), 0);
    std::string dir;
    // Drives are numbered from A = 0, so 2 is C. The directory comes back without drive letter or
    // leading backslash.
    ASSERT_EQ(dos::currentDirectory(2, dir), 0);
    EXPECT_EQ(dir, "WADS");
    std::string host;
    ASSERT_EQ(dos::resolvePath("DOOM2.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/DOOM2.WAD"));
    ASSERT_EQ(dos::resolvePath("new\\eviter.wad", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/new/Eviter.wad"));

    // Another drive keeps its own current directory.
    ASSERT_EQ(dos::changeDirectory("D:\\MAPS"), 0);
    // Changing D's directory does not make D the current drive; setCurrentDrive does that, and
    // bare names follow it.
    EXPECT_EQ(dos::currentDrive(), 2);
    ASSERT_EQ(dos::resolvePath("D:E1M1.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('D', "MAPS/E1M1.WAD"));
    ASSERT_EQ(dos::setCurrentDrive(3), 0);
    ASSERT_EQ(dos::resolvePath("E1M1.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('D', "MAPS/E1M1.WAD"));
    // Drive 16 is Q, which is not mapped. The refused call has to leave D current.
    EXPECT_EQ(dos::setCurrentDrive(16), dos::errInvalidDrive);
    EXPECT_EQ(dos::currentDrive(), 3);
}

TEST_F(PathsTest, ChangeDirectoryKeepsShortNames) {
    TempMachine::makeDirs(machine.hostPath('C', "Long Directory Name"));
    ASSERT_EQ(dos::changeDirectory("C:\\long directory name"), 0);
    std::string dir;
    ASSERT_EQ(dos::currentDirectory(2, dir), 0);
    // The stored directory uses 8.3 names: the long name drops its blanks, keeps six letters and
    // gets "~1", which makes eight characters.
    EXPECT_EQ(dir, "LONGDI~1");
    EXPECT_EQ(dos::changeDirectory("C:\\WADS\\DOOM2.WAD"), dos::errPathNotFound);
    EXPECT_EQ(dos::changeDirectory("C:\\NOSUCH"), dos::errPathNotFound);
    EXPECT_EQ(dos::currentDirectory(16, dir), dos::errInvalidDrive);
}

// A name not on the host yet is raised to upper case, but the directories before it keep their
// host spelling. They must exist already, and a character that DOS does not allow in names, such
// as '|', is refused with the same error as a missing directory.
TEST_F(PathsTest, ResolveForCreateGivesUpperCaseNewNames) {
    std::string host;
    ASSERT_EQ(dos::resolveForCreate("C:\\WADS\\zorbin.wad", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/ZORBIN.WAD"));
    // An existing file keeps its host name.
    ASSERT_EQ(dos::resolveForCreate("C:\\WADS\\NEW\\EVITER.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/new/Eviter.wad"));
    EXPECT_EQ(dos::resolveForCreate("C:\\NODIR\\X.WAD", host), dos::errPathNotFound);
    EXPECT_EQ(dos::resolveForCreate("C:\\WADS\\BAD|NAME", host), dos::errPathNotFound);
}

TEST_F(PathsTest, HostToDosPathUsesTheLongestDriveAndShortNames) {
    std::string dos;
    ASSERT_EQ(dos::hostToDosPath(machine.hostPath('C', "WADS/new/Eviter.wad"), dos), 0);
    EXPECT_EQ(dos, "C:\\WADS\\NEW\\EVITER.WAD");
    // A slash at the end of the drive's host directory must not keep it from being recognised as
    // the root.
    ASSERT_EQ(dos::hostToDosPath(machine.hostPath('C') + "/", dos), 0);
    EXPECT_EQ(dos, "C:\\");
    EXPECT_EQ(dos::hostToDosPath("/etc/passwd", dos), dos::errPathNotFound);
}

TEST(PathsNested, LongestMatchingDriveWins) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "SUB/INNER/FILE.TXT"), "x");
    // F lies inside C, so the file could be named C:\SUB\INNER\FILE.TXT as well. The longer host
    // directory wins and gives the shorter DOS path.
    std::string config = "drive C = " + machine.hostPath('C') + "\ndrive F = " + machine.hostPath('C', "SUB") + "\n";
    TempMachine::writeFile(machine.machineDir() + "/MACHINE.CFG", config);
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    std::string dos;
    ASSERT_EQ(dos::hostToDosPath(machine.hostPath('C', "SUB/INNER/FILE.TXT"), dos), 0);
    EXPECT_EQ(dos, "F:\\INNER\\FILE.TXT");
}

TEST(PathsLimits, TooLongPathsDoNotResolve) {
    TempMachine machine("C");
    // Nine levels of eight characters: "C:" plus 9 * 9 = 83 characters.
    std::string relative;
    for (int level = 0; level < 9; ++level) relative += (relative.empty() ? "" : "/") + std::string("ABCDEFG") + char('0' + level);
    // The ninth level exists on the host too, so the failures below come from the length and not
    // from a missing directory.
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', relative)));
    std::string dosPath = "C:";
    // Each level adds a backslash and eight characters: 2 + 8 * 9 = 74 still resolves, and a ninth
    // level makes 83, which does not.
    for (int level = 0; level < 8; ++level) dosPath += std::string("\\ABCDEFG") + char('0' + level);
    std::string host;
    EXPECT_EQ(dos::resolvePath(dosPath, host), 0) << dosPath;  // 74 characters
    EXPECT_EQ(dos::resolvePath(dosPath + "\\ABCDEFG8", host), dos::errPathNotFound);
    std::string absolute;
    EXPECT_EQ(dos::fullPath(dosPath + "\\ABCDEFG8", absolute), dos::errPathNotFound);
    // Relative paths that only get too long against the current directory.
    ASSERT_EQ(dos::changeDirectory(dosPath), 0);
    // The name alone has 8 characters; the length counts after joining, 74 + 1 + 8 = 83.
    EXPECT_EQ(dos::fullPath("ABCDEFG8", absolute), dos::errPathNotFound);
}

// A missing machine directory and a directory without MACHINE.CFG give different errors.
TEST(PathsMachine, UseMachineReportsMissingMachines) {
    EXPECT_EQ(dos::useMachine("/nonexistent-zorbin-machine"), dos::errPathNotFound);
    TempMachine machine("C");
    ::unlink((machine.machineDir() + "/MACHINE.CFG").c_str());
    EXPECT_EQ(dos::useMachine(machine.machineDir()), dos::errFileNotFound);
}

TEST(PathsMachine, CurrentDirectoryStartsWhereTheHostWorkingDirectoryIs) {
    TempMachine machine("CD");
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('D', "GAMES/DOOM")));
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    // useMachine takes the starting drive and directory from the working directory, so this has to
    // come first.
    ASSERT_EQ(chdir(machine.hostPath('D', "GAMES/DOOM").c_str()), 0);
    // chdir does not update PWD, which would still name the old directory.
    unsetenv("PWD");
    int result = dos::useMachine(machine.machineDir());
    // The old directory is restored before the result is asserted, because a failed ASSERT leaves
    // the test at once and later tests would run in the wrong place.
    ASSERT_EQ(chdir(saved), 0);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(dos::currentDrive(), 3);
    std::string dir;
    ASSERT_EQ(dos::currentDirectory(3, dir), 0);
    EXPECT_EQ(dir, "GAMES\\DOOM");
    // Drives other than the one holding the working directory start at their root, given as an
    // empty string.
    ASSERT_EQ(dos::currentDirectory(2, dir), 0);
    EXPECT_EQ(dir, "");
}

TEST(PathsMachine, AWorkingDirectoryBelowALinkedDriveIsFound) {
    TempMachine machine("C");
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "GAMES")));
    std::string link = machine.root() + "/linked-c";
    ASSERT_EQ(symlink(machine.hostPath('C').c_str(), link.c_str()), 0);
    // The drive is named by the link while getcwd reports the real directory, so comparing the two
    // as plain text would find no match.
    TempMachine::writeFile(machine.machineDir() + "/MACHINE.CFG", "drive C = " + link + "\n");
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(machine.hostPath('C', "GAMES").c_str()), 0);
    unsetenv("PWD");  // only the resolved path is known, as in a fresh child
    int result = dos::useMachine(machine.machineDir());
    ASSERT_EQ(chdir(saved), 0);
    ASSERT_EQ(result, 0);
    std::string dir;
    ASSERT_EQ(dos::currentDirectory(2, dir), 0);
    EXPECT_EQ(dir, "GAMES");
}

TEST(PathsMachine, RelativeDriveDirectoriesAreTakenFromTheMachineDirectory) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "X.TXT"), "x");
    // The ".." is taken from the machine's directory, not from the working directory, and the
    // resolved path has to come out just as hostPath spells it.
    TempMachine::writeFile(machine.machineDir() + "/MACHINE.CFG", "drive C = ../drive-c\n");
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    std::string host;
    ASSERT_EQ(dos::resolvePath("C:\\X.TXT", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "X.TXT"));
}

TEST(PathsStability, ANameAsDosShowedItKeepsOpeningTheSameEntry) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "wads/OLD.WAD"), "old");
    std::string host;
    // This first look-up ties the DOS name WADS to the host's "wads". The order matters: the exact
    // twin made next would otherwise have the better claim to the name.
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\OLD.WAD", host), 0);
    // A twin in exact upper case appears on the host: DOS's WADS is still
    // the directory it showed under that name; the newcomer gets an alias.
    TempMachine::writeFile(machine.hostPath('C', "WADS/NEW.WAD"), "new");
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\OLD.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "wads/OLD.WAD"));
    ASSERT_EQ(dos::resolvePath("C:\\WADS~1\\NEW.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/NEW.WAD"));
    // WADS still means "wads", which has no NEW.WAD; the newcomer is reached only through its
    // alias.
    EXPECT_EQ(dos::resolvePath("C:\\WADS\\NEW.WAD", host), dos::errFileNotFound);
    // Host names typed exactly still reach their own entries.
    ASSERT_EQ(dos::resolvePath("C:\\wads\\OLD.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "wads/OLD.WAD"));
}

TEST(PathsStability, RememberedWalksFollowChangesOnTheHost) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "GAMES/DOOM/DOOM.EXE"), "1");
    std::string host;
    // Gives the resolver a walk to remember. The renames below make it stale, and each later
    // look-up has to notice.
    ASSERT_EQ(dos::resolvePath("C:\\GAMES\\DOOM\\DOOM.EXE", host), 0);
    ASSERT_EQ(rename(machine.hostPath('C', "GAMES").c_str(), machine.hostPath('C', "OLDGAMES").c_str()), 0);
    EXPECT_EQ(dos::resolvePath("C:\\GAMES\\DOOM\\DOOM.EXE", host), dos::errPathNotFound);
    ASSERT_EQ(dos::resolvePath("C:\\OLDGAMES\\DOOM\\DOOM.EXE", host), 0);
    // The new tree has the same host path as the old one, so only the content, "2" against "1",
    // tells which was reached.
    TempMachine::writeFile(machine.hostPath('C', "GAMES/DOOM/DOOM.EXE"), "2");
    ASSERT_EQ(dos::resolvePath("C:\\GAMES\\DOOM\\DOOM.EXE", host), 0);
    EXPECT_EQ(TempMachine::readFile(host), "2");
    // A directory swapped for a link to another one on the same host path.
    ASSERT_EQ(rename(machine.hostPath('C', "GAMES").c_str(), machine.hostPath('C', "NEWGAMES").c_str()), 0);
    // The link's target is relative to the directory that holds the link, here the root of drive
    // C.
    ASSERT_EQ(symlink("OLDGAMES", machine.hostPath('C', "GAMES").c_str()), 0);
    ASSERT_EQ(dos::resolvePath("C:\\GAMES\\DOOM\\DOOM.EXE", host), 0);
    EXPECT_EQ(TempMachine::readFile(host), "1");
}

TEST(PathsMachine, AnInstalledMachineStandsForTheEnvironments) {
    TempMachine machine("C");
    // Nothing but the constructor has installed the machine. With one in place, the environment
    // must not replace it.
    EXPECT_EQ(dos::useMachineFromEnvironment(), 0);
    EXPECT_EQ(dos::machineDir(), machine.machineDir());
    EXPECT_EQ(dos::machineConfig().drives[2], machine.hostPath('C'));
}

}  // namespace
