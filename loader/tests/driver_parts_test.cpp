// The driver's pieces: home directory, directory changes, the argument
// split, the program search, the failure menu, the pause and ZEM.INI.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "loader/driver.h"
#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

// A console on memory; text() gives what was printed so far.
class MemoryConsole {
public:
    // The stream keeps the addresses of `data_` and `size_` and updates both at each flush or
    // close.
    MemoryConsole() : file_(open_memstream(&data_, &size_)) {}
    ~MemoryConsole() {
        // The close must come first: it still writes to the buffer and may move it. After that the
        // buffer belongs to the caller, who frees it.
        std::fclose(file_);
        std::free(data_);
    }
    // A copy would close the same stream and free the same buffer a second time.
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;
    std::FILE* file() { return file_; }
    std::string text() {
        // Without the flush `data_` and `size_` may lag behind what was printed.
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    // Declared last because members are set up in this order: the initial values of `data_` and
    // `size_` must be in place before open_memstream stores into them.
    std::FILE* file_;
};

// Hands out the given keys, then -1 (no more input).
KeySource scriptedKeys(std::vector<int> keys, int* taken = nullptr) {
    // The queue is shared, so copies of the key source go on from the same place instead of
    // handing out the keys again.
    auto queue = std::make_shared<std::deque<int>>(keys.begin(), keys.end());
    return [queue, taken] {
        // The -1 is not counted in `taken`, so a test sees only real keys there.
        if (queue->empty()) return -1;
        if (taken != nullptr) ++*taken;
        const int key = queue->front();
        queue->pop_front();
        return key;
    };
}

struct TextCase {
    const char* input;
    const char* expected;
};

// The cut comes after the last backslash, or after the colon when there is only a drive; a bare
// file name gives an empty text.
TEST(HomeDirectory, KeepsTheTrailingBackslash) {
    const TextCase cases[] = {
        {"C:\\ZORBIN\\ZORBIN.EXE", "C:\\ZORBIN\\"},
        {"C:\\ZORBIN.EXE", "C:\\"},
        {"D:\\GAMES\\FRONT\\ZORBIN.EXE", "D:\\GAMES\\FRONT\\"},
        {"C:ZORBIN.EXE", "C:"},
        {"ZORBIN.EXE", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(homeDirectoryOf(c.input), c.expected) << c.input;
    // No fixed buffer: a path far beyond DOS's limits is split all the same.
    const std::string deep = "C:\\" + std::string(300, 'A') + "\\B\\ZORBIN.EXE";
    // The 10 characters taken off are "ZORBIN.EXE", so the backslash after "B" stays.
    EXPECT_EQ(homeDirectoryOf(deep), deep.substr(0, deep.size() - 10));
}

struct SplitCase {
    const char* line;
    std::vector<std::string> arguments;
};

// A "-" or "/" starts a new piece only at the beginning of the line or after a blank or tab, so
// "MY-MAP.WAD" stays whole. The blank stays at the end of the piece before it, and "-warp 1 1" is
// one piece because its numbers are no switches.
TEST(ArgumentSplit, CutsBeforeASwitchThatBeginsAWord) {
    const SplitCase cases[] = {
        {"@C:\\ZORBIN\\ZORBIN.RSP", {"@C:\\ZORBIN\\ZORBIN.RSP"}},
        {"@C:\\ZORB-IN\\ZORBIN.RSP", {"@C:\\ZORB-IN\\ZORBIN.RSP"}},
        {"C:\\WADS\\MY-MAP.WAD -x /y", {"C:\\WADS\\MY-MAP.WAD ", "-x ", "/y"}},
        {"-file C:\\WADS\\MY-MAP.WAD -warp 1 1", {"-file C:\\WADS\\MY-MAP.WAD ", "-warp 1 1"}},
        {"a -b -c", {"a ", "-b ", "-c"}},
        {"a-b/c", {"a-b/c"}},
        {"x\t-y", {"x\t", "-y"}},
        {"", {}},
        {"-", {"-"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitArgumentLine(c.line), c.arguments) << c.line;
        // The program gets its whole line back.
        std::string joined;
        // Joined with nothing between the pieces: a blank that was dropped or doubled by the split
        // would show here.
        for (const std::string& argument : c.arguments) joined += argument;
        EXPECT_EQ(joined, c.line);
    }
}

TEST(ArgumentSplit, CommandTailJoinsByOneBlank) {
    EXPECT_EQ(commandTailOf({"ZEMLOAD"}), "ZEMLOAD");
    EXPECT_EQ(commandTailOf({"ZEMLOAD", "-nosound", "X"}), "ZEMLOAD -nosound X");
    EXPECT_EQ(commandTailOf({}), "");
}

class DriverMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        for (const char* dir : {"ZORBIN", "DOOM", "DOS", "BIN"}) ASSERT_TRUE(machine.makeDirs(machine.hostPath('C', dir)));
        ASSERT_TRUE(machine.makeDirs(machine.hostPath('D', "WADS")));
    }
    std::string currentDirectory() {
        std::string directory;
        const int drive = dos::currentDrive();
        dos::currentDirectory(drive, directory);
        // Drive 0 is A, so C is 2. The directory arrives without drive and leading backslash; for
        // the root it is empty, which gives "C:\".
        return std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
    }

    // Two drives, C and D. The path has a blank after the semicolon and a backslash after BIN on
    // purpose: the search must still give "C:\BIN\TOOL.EXE".
    dos::testing::TempMachine machine{"CD", "path = C:\\DOS; C:\\BIN\\\n"};
};

TEST_F(DriverMachineTest, ChangingDirectoryTakesDriveAndDirectory) {
    // The cases run on from one another, so the third has to come back from D: to C: and the last
    // has to leave C: again.
    const TextCase cases[] = {
        {"C:\\ZORBIN\\", "C:\\ZORBIN"},
        {"d:\\WADS\\", "D:\\WADS"},
        {"C:\\", "C:\\"},
        {"C:\\DOOM", "C:\\DOOM"},
        {"D:\\", "D:\\"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(changeToDirectory(c.input), 0) << c.input;
        EXPECT_EQ(currentDirectory(), c.expected) << c.input;
    }
    // Sets a known place that is no root, so that the empty text can be seen to leave it alone.
    ASSERT_EQ(changeToDirectory("C:\\DOOM\\"), 0);
    EXPECT_EQ(changeToDirectory(""), 0);
    EXPECT_EQ(currentDirectory(), "C:\\DOOM") << "an empty text changes nothing";
    EXPECT_NE(changeToDirectory("C:\\MISSING\\"), 0);
}

TEST_F(DriverMachineTest, ProgramsAreFoundHereThenOnThePath) {
    machine.writeFile(machine.hostPath('C', "DOS/COMMAND.COM"), "#!/bin/sh\n");
    machine.writeFile(machine.hostPath('C', "BIN/TOOL.EXE"), "#!/bin/sh\n");
    machine.writeFile(machine.hostPath('C', "DOOM/DOOM.EXE"), "#!/bin/sh\n");
    // TOOL.EXE lies in both DOOM and BIN; which one is found depends on the current directory.
    machine.writeFile(machine.hostPath('C', "DOOM/TOOL.EXE"), "#!/bin/sh\n");
    ASSERT_EQ(changeToDirectory("C:\\DOOM\\"), 0);
    std::string found;
    EXPECT_TRUE(findProgram("DOOM.EXE", found));
    // A program in the current directory keeps the name as it was asked for, letter case included;
    // one from the path comes back with its full name.
    EXPECT_EQ(found, "DOOM.EXE");
    EXPECT_TRUE(findProgram("tool.exe", found));
    EXPECT_EQ(found, "tool.exe") << "the current directory comes before the path";
    EXPECT_TRUE(findProgram("COMMAND.COM", found));
    EXPECT_EQ(found, "C:\\DOS\\COMMAND.COM");
    ASSERT_EQ(changeToDirectory("C:\\ZORBIN\\"), 0);
    EXPECT_TRUE(findProgram("TOOL.EXE", found));
    EXPECT_EQ(found, "C:\\BIN\\TOOL.EXE");
    EXPECT_FALSE(findProgram("NONE.EXE", found));
    // COMMAND.COM does lie in C:\DOS, so a search by the bare name would find it.
    EXPECT_FALSE(findProgram("C:\\ZORBIN\\COMMAND.COM", found)) << "a name with a directory is not searched for";
    EXPECT_FALSE(findProgram("DOOM", found)) << "a directory is no program";
    EXPECT_FALSE(findProgram("", found));
}

// ---- the failure menu and the pause ------------------------------------------

TEST(FailureMenu, TakesOnlyTheDigitOfAnEntry) {
    struct Case {
        std::vector<int> keys;
        int16_t state;
        int keysTaken;
    };
    // State 2 starts the main program again and 1 ends the driver. Only the low byte of a key is
    // its character: 0x0231 has 0x31, "1", there. In the third row five keys are passed over
    // before "2" decides, hence 6 taken; in the fourth the "9" stays unread.
    const Case cases[] = {
        {{'1'}, 2, 1},
        {{'2'}, 1, 1},
        {{0x011B, '0', '3', 'x', 0x1C0D, '2'}, 1, 6},
        {{0x0231, '9'}, 2, 1},  // "1" with its scan code
        {{}, 1, 0},             // no input can come: end
        {{'q'}, 1, 1},
    };
    for (const Case& c : cases) {
        MemoryConsole console;
        int taken = 0;
        EXPECT_EQ(runFailureMenu(console.file(), "Zorbin", scriptedKeys(c.keys, &taken)), c.state);
        EXPECT_EQ(taken, c.keysTaken);
        // The menu appears once, however many keys were ignored.
        EXPECT_EQ(console.text(), "1.  Reload Zorbin\n2.  Exit to operating system\n\n");
    }
}

TEST(PausePrompt, WaitsForOneKeyAndEndsTheLine) {
    MemoryConsole console;
    int taken = 0;
    // The second key is there to show that the pause takes one key and no more.
    pauseForKey(console.file(), "Doomer", scriptedKeys({'a', 'b'}, &taken));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(console.text(), "[Pause Request] Press any key to return to Doomer...\n");
}

// ---- ZEM.INI -------------------------------------------------------------------

class DriverSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        // The settings are loaded by the bare name ZEM.INI, which is looked up in the current
        // directory; iniBytes() reads the same file in the root of C:.
        ASSERT_EQ(dos::changeDirectory("C:\\"), 0);
    }
    std::string iniBytes() const { return machine.readFile(machine.hostPath('C', "ZEM.INI")); }

    dos::testing::TempMachine machine{"C"};
};

// A new section is written after an empty line, even at the start of a new file.
const char* const defaultIni =
    "\r\n[Settings]\r\nWinCheck = False\r\nMainAppName = Zorbin\r\nMainAppExe = ZORBIN.BIN\r\n"
    "RunApp = 100\r\nRunAppPause = 101\r\nRunAppLoop = 102\r\nClearScreen = True\r\n";

TEST_F(DriverSettingsTest, AMissingFileGivesTheDefaultsAndIsWrittenWhole) {
    const DriverSettings settings = loadDriverSettings();
    EXPECT_EQ(settings.WinCheck, 0);
    EXPECT_EQ(settings.MainAppName, "Zorbin");
    EXPECT_EQ(settings.MainAppExe, "ZORBIN.BIN");
    EXPECT_EQ(settings.RunApp, 100);
    EXPECT_EQ(settings.RunAppPause, 101);
    EXPECT_EQ(settings.RunAppLoop, 102);
    EXPECT_EQ(settings.ClearScreen, 1);
    EXPECT_GT(saveDriverSettings(settings), 0);
    EXPECT_EQ(iniBytes(), defaultIni);
}

TEST_F(DriverSettingsTest, ValuesAreReadCutAndWrittenBackInPlace) {
    // The keys stand in another order than the driver writes them, two are missing and another
    // section follows, so the save has to keep places and add keys. Both texts are too long: 40
    // letters against 29, and 16 against 13, which cuts A to P down to A to M.
    machine.writeFile(machine.hostPath('C', "ZEM.INI"),
                      "; loader settings\r\n[Settings]\r\nRunApp=7\r\nClearScreen = no\r\nWinCheck = yes\r\n"
                      "MainAppName = " + std::string(40, 'N') + "\r\nMainAppExe = ABCDEFGHIJKLMNOP\r\n"
                      "\r\n[Other]\r\nKeep = me\r\n");
    const DriverSettings settings = loadDriverSettings();
    EXPECT_EQ(settings.RunApp, 7);
    EXPECT_EQ(settings.ClearScreen, 0);
    EXPECT_EQ(settings.WinCheck, 1);
    EXPECT_EQ(settings.MainAppName, std::string(29, 'N'));
    EXPECT_EQ(settings.MainAppExe, "ABCDEFGHIJKLM");
    EXPECT_GT(saveDriverSettings(settings), 0);
    // The text up to "=" is kept and the value follows after one blank, so "RunApp=7" becomes
    // "RunApp= 7". The missing keys go to the end of [Settings], before the empty line that parts
    // it from [Other].
    EXPECT_EQ(iniBytes(),
              "; loader settings\r\n[Settings]\r\nRunApp= 7\r\nClearScreen = False\r\nWinCheck = True\r\n"
              "MainAppName = " + std::string(29, 'N') + "\r\nMainAppExe = ABCDEFGHIJKLM\r\n"
              "RunAppPause = 101\r\nRunAppLoop = 102\r\n\r\n[Other]\r\nKeep = me\r\n");
}

}  // namespace
