// DOS paths as text: directory, name and join, with the backslash rule
// every caller relies on.
#include "platform/dos/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
    const char* path;
    const char* directory;  // directoryOf
    const char* name;       // nameOf
};

TEST(PathTextTest, SplitsAPathIntoDirectoryAndName) {
    const PathCase cases[] = {
        {"C:\\GAMES\\ZORBIN\\ZORBIN.EXE", "C:\\GAMES\\ZORBIN", "ZORBIN.EXE"},
        {"C:\\ZORBIN.EXE", "C:", "ZORBIN.EXE"},  // a root: the drive alone
        {"D:\\ZORBIN\\ZORBIN.BIN", "D:\\ZORBIN", "ZORBIN.BIN"},
        {"C:ZORBIN.EXE", "C:", "ZORBIN.EXE"},
        {"c:zorbin.exe", "c:", "zorbin.exe"},
        {"ZORBIN.EXE", "", "ZORBIN.EXE"},
        {"\\ZORBIN.EXE", "", "ZORBIN.EXE"},
        {"C:\\DMAPEDIT\\", "C:\\DMAPEDIT", ""},
        {"C:\\", "C:", ""},
        {"C:", "C:", ""},
        {"C:/GAMES/DOOM.EXE", "C:/GAMES", "DOOM.EXE"},
        {"C:\\A/B\\C.EXE", "C:\\A/B", "C.EXE"},
        {"1:X.EXE", "", "1:X.EXE"},  // no drive letter: no drive
        {"", "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(dos::directoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(dos::nameOf(c.path), c.name) << c.path;
    }
    // No fixed buffer: a path far beyond DOS's limits splits all the same.
    const std::string deep = "C:\\" + std::string(300, 'A') + "\\B\\ZORBIN.EXE";
    EXPECT_EQ(dos::directoryOf(deep), deep.substr(0, deep.size() - 11));
    EXPECT_EQ(dos::nameOf(deep), "ZORBIN.EXE");
}

struct JoinCase {
    const char* directory;
    const char* name;
    const char* path;
};

TEST(PathTextTest, JoinsWithExactlyOneBackslash) {
    const JoinCase cases[] = {
        {"C:\\ZORBIN", "ZORBIN.INI", "C:\\ZORBIN\\ZORBIN.INI"},
        {"C:", "ZEM.RSP", "C:\\ZEM.RSP"},  // a drive alone: its root
        {"C:\\", "DOOM.EXE", "C:\\DOOM.EXE"},
        {"C:\\DOOM\\", "DOOM.EXE", "C:\\DOOM\\DOOM.EXE"},
        {"", "COMMAND.COM", "COMMAND.COM"},  // the current directory
        {"C:\\WADS", "", "C:\\WADS\\"},
        {"C:\\A B;C", "X.WAD", "C:\\A B;C\\X.WAD"},
    };
    for (const JoinCase& c : cases) EXPECT_EQ(dos::joinPath(c.directory, c.name), c.path) << c.directory;
}

TEST(PathTextTest, ADirectoryAndItsNameJoinBackToAPathOnADrive) {
    for (const char* path : {"C:\\GAMES\\ZORBIN\\ZORBIN.EXE", "C:\\ZORBIN.EXE", "D:\\A\\B\\C\\EDIT.EXE",
                             "C:\\DMAPEDIT\\"}) {
        EXPECT_EQ(dos::joinPath(dos::directoryOf(path), dos::nameOf(path)), path);
    }
}

}  // namespace
