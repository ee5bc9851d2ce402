// The trashcan on a throw-away machine: trash file names, the header of a
// trash file, every refusal, and a process killed in the middle of a move.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/trashcan.h"
#include "app/ui/message_box_notices.h"
#include "fileio/basic_file_io.h"
#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/commands.h"
#include "platform/tui/msgbox.h"

namespace {

using dos::testing::TempMachine;

// The trashcan on C:, the PWADs on D:, so every move crosses drives.
constexpr const char* trashDir = "C:\\ZORBIN\\TRASH";
constexpr const char* wadDir = "D:\\WADS";

// Stands in for the clock through TrashCan::readDate. On this date names start with 050612,
// whatever day the tests run.
void fixedDate(int& year, int& month, int& day, int& weekday) {
    year = 1995;
    month = 6;
    day = 12;
    weekday = 1;
}

// Bytes that differ from chunk to chunk, so a misplaced chunk shows.
std::string pwadBytes(size_t size) {
    std::string bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes, and 32000 is a multiple of 256, so all chunks of that
    // size would look alike. Adding i / 32000 shifts each one: byte 8 is 56, byte 32008 is 57.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 32000) & 0xFF);
    if (size >= 4) std::memcpy(bytes.data(), "PWAD", 4);
    return bytes;
}

// Each test gets its own machine with an empty trashcan and an empty WADS directory. Message boxes
// are recorded in boxes and answered with reply.
struct TrashCanTest : ::testing::Test {
    TempMachine machine{"CD"};
    std::vector<std::string> boxes;
    uint16_t reply = tui::cmOK;

    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "ZORBIN/TRASH")));
        ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('D', "WADS")));
        installNotices(&messageBoxNotices());
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t) {
            boxes.push_back(text);
            return reply;
        });
    }
    // The handler holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { tui::setMessageBoxHandler(nullptr); }

    // Every trashcan made here has the fixed date. A test that wants to step into a move sets
    // stepHook on the result.
    TrashCan trashCan() {
        TrashCan can(trashDir);
        can.readDate = fixedDate;
        return can;
    }
    std::string wadHost(const std::string& name) { return machine.hostPath('D', "WADS/" + name); }
    std::string trashHost(const std::string& name) { return machine.hostPath('C', "ZORBIN/TRASH/" + name); }
    void writeWad(const std::string& name, const std::string& bytes) {
        // ASSERT_TRUE returns from this helper only, so a failed write marks the test as failed
        // but does not stop it.
        ASSERT_TRUE(TempMachine::writeFile(wadHost(name), bytes));
    }
    // The directory has to exist, since this iterator throws otherwise. The names are sorted
    // because a directory is listed in no fixed order.
    std::vector<std::string> trashFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(machine.hostPath('C', "ZORBIN/TRASH")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The PWAD's time and date words as the file layer gives them.
    void stampOf(const std::string& dosPath, uint16_t& time, uint16_t& date) {
        // Must be called before the move, as the PWAD is gone afterwards. The results go out by
        // reference because ASSERT_TRUE needs a function that returns nothing.
        BasicFileIO file;
        ASSERT_TRUE(file.open(dosPath.c_str(), BasicFileIO::modeReadOnly));
        ASSERT_TRUE(file.getTimeStamp(time, date));
        file.close();
    }
};

// The year part is the distance from 1990 brought into 0 to 99: 2090 gives 100 and so 00, 2107
// gives 117 and so 17, 1989 gives -1 and so 99, 1980 gives -10 and so 90. Names can therefore
// repeat after a hundred years.
TEST(TrashFileName, DatePartIsTheYearLess1990AndTheCounterIsUpperCaseHex) {
    struct Case {
        int year, month, day, counter;
        const char* name;
    } cases[] = {
        {1995, 6, 12, 0, "05061200.DTF"},   {1995, 6, 12, 1, "05061201.DTF"},
        {2000, 1, 1, 0x0A, "1001010A.DTF"}, {2026, 12, 31, 0xFE, "361231FE.DTF"},
        {2089, 7, 4, 0, "99070400.DTF"},
        // A clock past 2089 or before 1990 still gives two digits.
        {2090, 7, 4, 0, "00070400.DTF"},    {2107, 12, 31, 0xFE, "171231FE.DTF"},
        {1989, 1, 2, 3, "99010203.DTF"},    {1980, 1, 1, 0, "90010100.DTF"},
    };
    for (const Case& c : cases) {
        // A name takes 12 characters and a zero byte. The four extra bytes hold X, so a longer
        // year or counter that runs over would show.
        char name[trashNameSize + 4];
        std::memset(name, 'X', sizeof name);
        formatTrashFileName(name, c.year, c.month, c.day, c.counter);
        EXPECT_STREQ(name, c.name) << c.year << "-" << c.month << "-" << c.day << " #" << c.counter;
        EXPECT_EQ(name[trashNameSize], 'X') << "wrote past the 13 bytes for " << c.name;
    }
}

TEST_F(TrashCanTest, FirstUnusedNameOfTheDayWins) {
    TrashCan can = trashCan();
    char name[trashNameSize];
    ASSERT_TRUE(can.nextTrashFileName(name));
    EXPECT_STREQ(name, "05061200.DTF");

    ASSERT_TRUE(TempMachine::writeFile(trashHost("05061200.DTF"), "x"));
    // Asking for a name does not reserve it: the counter moves on only because a file of that name
    // now exists.
    ASSERT_TRUE(can.nextTrashFileName(name));
    EXPECT_STREQ(name, "05061201.DTF");

    // A hidden or read-only file of that name is taken too: the trash file
    // must never be created over it.
    ASSERT_TRUE(TempMachine::writeFile(trashHost(".05061201.DTF"), "x"));
    ASSERT_TRUE(TempMachine::writeFile(trashHost("05061201.DTF"), "x"));
    ::chmod(trashHost("05061201.DTF").c_str(), 0444);
    ASSERT_TRUE(can.nextTrashFileName(name));
    EXPECT_STREQ(name, "05061202.DTF");

    // The search starts at counter 0 each time, so the gap at 00 is taken before 02, although 01
    // is still in use.
    std::filesystem::remove(trashHost("05061200.DTF"));
    ASSERT_TRUE(can.nextTrashFileName(name));
    EXPECT_STREQ(name, "05061200.DTF");
}

TEST_F(TrashCanTest, MovedPwadLeavesItsDirectoryForAFileWithTheHeaderAndItsBytes) {
    // Over two chunks of the file layer, with an eight-character name.
    const std::string bytes = pwadBytes(70001);
    writeWad("LONGNAME.WAD", bytes);
    uint16_t time = 0, date = 0;
    // The stamp is read now, because the header must hold the PWAD's own time and not that of the
    // move.
    stampOf("D:\\WADS\\LONGNAME.WAD", time, date);

    TrashCan can = trashCan();
    ASSERT_TRUE(can.moveToTrash(wadDir, "LONGNAME.WAD"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(std::filesystem::exists(wadHost("LONGNAME.WAD")));

    ASSERT_EQ(trashFiles(), std::vector<std::string>{"05061200.DTF"});
    const std::string trash = TempMachine::readFile(trashHost("05061200.DTF"));
    ASSERT_EQ(trash.size(), bytes.size() + trashHeaderSize);
    EXPECT_EQ(trash.substr(0, 11), "ZORBINTRASH");
    // D:\WADS has seven characters, and the other 249 bytes of the field must be zero, not
    // leftovers from memory.
    EXPECT_EQ(trash.substr(11, 256), std::string(wadDir) + std::string(256 - 7, '\0'));
    // The name fills its 12 bytes; the time word behind it is intact.
    EXPECT_EQ(trash.substr(267, 12), "LONGNAME.WAD");
    // The time word lies at 267 + 12 = 279 and the date word at 281, both with the low byte first.
    EXPECT_EQ(uint8_t(trash[279]) | uint8_t(trash[280]) << 8, time);
    EXPECT_EQ(uint8_t(trash[281]) | uint8_t(trash[282]) << 8, date);
    EXPECT_TRUE(trash.substr(trashHeaderSize) == bytes) << "the PWAD's bytes changed on the way";
}

TEST_F(TrashCanTest, TwoTrashesOfOneDayCountUpAndAFreedNameIsTakenAgain) {
    TrashCan can = trashCan();
    for (const char* name : {"A.WAD", "B.WAD", "C.WAD"}) writeWad(name, pwadBytes(100));
    ASSERT_TRUE(can.moveToTrash(wadDir, "A.WAD"));
    ASSERT_TRUE(can.moveToTrash(wadDir, "B.WAD"));
    EXPECT_EQ(trashFiles(), (std::vector<std::string>{"05061200.DTF", "05061201.DTF"}));

    std::filesystem::remove(trashHost("05061200.DTF"));
    ASSERT_TRUE(can.moveToTrash(wadDir, "C.WAD"));
    // C.WAD takes the freed name 00 while B.WAD keeps 01. The name in the header tells which PWAD
    // the file holds, as the file name says nothing about it.
    EXPECT_EQ(TempMachine::readFile(trashHost("05061200.DTF")).substr(267, 5), "C.WAD");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TrashCanTest, MissingTrashcanIsMadeOnlyWhenTheUserSaysOK) {
    // remove deletes the directory only because it is empty at this point.
    std::filesystem::remove(machine.hostPath('C', "ZORBIN/TRASH"));
    writeWad("X.WAD", pwadBytes(500));
    const char* question = "Could not find Zorbins trashcan directory.  Create it?";

    reply = tui::cmCancel;
    EXPECT_FALSE(trashCan().moveToTrash(wadDir, "X.WAD"));
    EXPECT_EQ(boxes, std::vector<std::string>{question});
    EXPECT_FALSE(std::filesystem::exists(machine.hostPath('C', "ZORBIN/TRASH")));
    // After Cancel the PWAD must still have all its bytes, not merely exist.
    EXPECT_EQ(TempMachine::readFile(wadHost("X.WAD")), pwadBytes(500));

    boxes.clear();
    reply = tui::cmOK;
    // One call makes the directory and carries on with the move, so the user need not give the
    // command again.
    EXPECT_TRUE(trashCan().moveToTrash(wadDir, "X.WAD"));
    EXPECT_EQ(boxes, std::vector<std::string>{question});
    EXPECT_EQ(trashFiles(), std::vector<std::string>{"05061200.DTF"});
}

TEST_F(TrashCanTest, RefusalsLeaveThePwadAndNoTrashFile) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they fit a plain function pointer and get the fixture as
        // an argument instead.
        void (*prepare)(TrashCanTest& t);
        const char* message;
    } cases[] = {
        {"trashcan cannot be made",
         [](TrashCanTest& t) {
             // With a file named ZORBIN in the way, no directory can be made below it, even after
             // the user says OK.
             std::filesystem::remove_all(t.machine.hostPath('C', "ZORBIN"));
             TempMachine::writeFile(t.machine.hostPath('C', "ZORBIN"), "a file where the directory should be");
         },
         "Unable to create trashcan directory."},
        {"read-only PWAD", [](TrashCanTest& t) { ::chmod(t.wadHost("X.WAD").c_str(), 0444); },
         "Could not open requested pwad file.  Refresh your pwad list."},
        {"trashcan full",
         [](TrashCanTest& t) {
             char name[trashNameSize];
             for (int counter = 0; counter < trashNamesPerDay; ++counter) {
                 // The date has to match fixedDate, or the names filled here would not be the ones
                 // the move looks for. Empty files are enough, since it is the name that counts as
                 // taken.
                 formatTrashFileName(name, 1995, 6, 12, counter);
                 TempMachine::writeFile(t.trashHost(name), "");
             }
         },
         "Trashcan is full!  Try again tomorrow..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last round removed ZORBIN, so each case starts by making the trashcan again and
        // writing a new X.WAD.
        TempMachine::makeDirs(machine.hostPath('C', "ZORBIN/TRASH"));
        writeWad("X.WAD", pwadBytes(500));
        boxes.clear();
        c.prepare(*this);
        const bool hasTrashcan = std::filesystem::is_directory(machine.hostPath('C', "ZORBIN/TRASH"));
        // The files are listed after the preparation, so those that fill the trashcan belong to
        // the expected state. Without a directory trashFiles() would throw, hence the check.
        const auto before = hasTrashcan ? trashFiles() : std::vector<std::string>{};
        EXPECT_FALSE(trashCan().moveToTrash(wadDir, "X.WAD"));
        ASSERT_FALSE(boxes.empty());
        // Only the last box is compared, because a missing trashcan brings its question before the
        // refusal.
        EXPECT_EQ(boxes.back(), c.message);
        EXPECT_EQ(TempMachine::readFile(wadHost("X.WAD")), pwadBytes(500));
        if (hasTrashcan) {
            EXPECT_EQ(trashFiles(), before);
        }

        ::chmod(wadHost("X.WAD").c_str(), 0644);
        ::chmod(machine.hostPath('C', "ZORBIN/TRASH").c_str(), 0755);
        // ZORBIN may be a directory or, after the first case, a file. remove_all clears either one
        // for the next round.
        std::filesystem::remove_all(machine.hostPath('C', "ZORBIN"));
    }
}

TEST_F(TrashCanTest, TrashFileThatCannotBeCreatedLeavesThePwad) {
    // A trashcan whose path leaves no room in a DOS path for a file name.
    std::string host = machine.hostPath('C', std::string(8, 'D'));
    // Eight nested names give 3 + 8 + 7 * 9 = 74 characters, drive included. The path on the host
    // and the DOS path below must be built alike.
    for (int i = 0; i < 7; ++i) host += "/" + std::string(8, 'E');
    ASSERT_TRUE(TempMachine::makeDirs(host));
    std::string dosDir = "C:\\" + std::string(8, 'D');
    for (int i = 0; i < 7; ++i) dosDir += "\\" + std::string(8, 'E');
    // These two checks hold the length in the narrow range the test needs: the directory itself
    // still fits, but a backslash and a 12-character name added to it do not.
    ASSERT_LT(dosDir.size(), size_t(dos::maxPath));
    ASSERT_GE(dosDir.size() + 13, size_t(dos::maxPath));
    writeWad("X.WAD", pwadBytes(500));

    // trashCan() would use the usual directory, so this one is built by hand and needs the fixed
    // date set too.
    TrashCan can(dosDir.c_str());
    can.readDate = fixedDate;
    EXPECT_FALSE(can.moveToTrash(wadDir, "X.WAD"));
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Error creating trashcan file.  Make sure you are not running Zorbin from a CD."});
    EXPECT_EQ(TempMachine::readFile(wadHost("X.WAD")), pwadBytes(500));
    // The failed creation may leave nothing behind in the long directory either.
    EXPECT_TRUE(std::filesystem::is_empty(host));
}

TEST_F(TrashCanTest, PwadGoneSinceTheListWasMadeIsNamedWithItsPath) {
    // The trashcan exists from SetUp, so the missing PWAD is the first thing to go wrong and its
    // message is the only box.
    EXPECT_FALSE(trashCan().moveToTrash(wadDir, "GONE.WAD"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Could not find file [D:\\WADS\\GONE.WAD].  Refresh your pwad list."});
    EXPECT_TRUE(trashFiles().empty());
}

TEST_F(TrashCanTest, PwadLargerThanTheCappedFreeSpaceIsRefusedBeforeAnyCopy) {
    // Sparse: it takes no room, but is longer than DOS can ever report free.
    writeWad("HUGE.WAD", "PWAD");
    // The size is 648 bytes short of two gigabytes, so it still fits a signed 32-bit number.
    // truncate lengthens the file without writing data.
    ASSERT_EQ(::truncate(wadHost("HUGE.WAD").c_str(), 2147483000), 0);
    EXPECT_FALSE(trashCan().moveToTrash(wadDir, "HUGE.WAD"));
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "The drive that contains the trashcan does not contain enough free space to recieve the "
                         "pwad file."});
    EXPECT_TRUE(std::filesystem::exists(wadHost("HUGE.WAD")));
    // The refusal has to come before the trash file is created, so there is not even an empty one.
    EXPECT_TRUE(trashFiles().empty());
}

// The PWAD cut short by someone else while its first chunk is copied.
std::string shrinkingPwad;
// The hook is a plain function and cannot capture, so the path reaches it through shrinkingPwad.
void shrinkAfterFirstChunk(TrashStep step) {
    // An empty path means there is nothing to do. Clearing it after the cut makes the hook act
    // once, although it is called again for later steps.
    if (step == TrashStep::chunkCopied && !shrinkingPwad.empty()) {
        ::truncate(shrinkingPwad.c_str(), 40000);
        shrinkingPwad.clear();
    }
}

TEST_F(TrashCanTest, CopyThatFallsShortRemovesTheTrashFileAndKeepsThePwad) {
    writeWad("SHRINK.WAD", pwadBytes(100000));
    // The path must be set before the move starts. 100000 bytes take four chunks, so the cut at
    // 40000 falls into the second and the copy begins well before it runs short.
    shrinkingPwad = wadHost("SHRINK.WAD");
    TrashCan can = trashCan();
    can.stepHook = shrinkAfterFirstChunk;
    EXPECT_FALSE(can.moveToTrash(wadDir, "SHRINK.WAD"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Error copying pwad to trashcan.  Pwad NOT moved!"});
    // Only existence is checked, since the test itself shortened the PWAD.
    EXPECT_TRUE(std::filesystem::exists(wadHost("SHRINK.WAD")));
    EXPECT_TRUE(trashFiles().empty());
}

// ---- A move killed at each of its steps ------------------------------------

int killAtCall = 0;
// The dry run and the killing hook both count here, so it has to be set to 0 before each move.
int callsSoFar = 0;

void killAtChosenCall(TrashStep) {
    // The count goes up first, so 1 means the first step. SIGKILL cannot be caught: no destructor
    // or other clean-up in the process runs, and what is on disk at that moment is all that
    // remains.
    if (++callsSoFar == killAtCall) ::raise(SIGKILL);
}
void countCalls(TrashStep) { ++callsSoFar; }

TEST_F(TrashCanTest, KilledMidMoveLeavesThePwadOrACompleteTrashFile) {
    const std::string bytes = pwadBytes(100000);  // four chunks
    // A dry run counts the steps a whole move passes.
    writeWad("KILLME.WAD", bytes);
    {
        TrashCan can = trashCan();
        can.stepHook = countCalls;
        callsSoFar = 0;
        ASSERT_TRUE(can.moveToTrash(wadDir, "KILLME.WAD"));
    }
    // The count is taken from a real move, so the loop below covers each step without a list of
    // its own.
    const int steps = callsSoFar;
    // 1 + 1 + 4 + 1 + 1 + 1 = 9. A step added to or dropped from the move fails here first and
    // asks for a look at the loop.
    ASSERT_EQ(steps, 9);  // created, header, four chunks, synced, closed, deleted

    for (int kill = 1; kill <= steps; ++kill) {
        SCOPED_TRACE("killed at step " + std::to_string(kill));
        // Emptying the trashcan makes sure this round's file gets counter 00 again, the name
        // looked for below, and that no file from an earlier round passes for it.
        std::filesystem::remove_all(machine.hostPath('C', "ZORBIN/TRASH"));
        TempMachine::makeDirs(machine.hostPath('C', "ZORBIN/TRASH"));
        // The dry run deleted the PWAD, so it is written anew for every round.
        writeWad("KILLME.WAD", bytes);

        // The move runs in a child, so the kill does not end the test program. The child sets its
        // own copies of the counters, and the parent's stay as they were.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TrashCan can = trashCan();
            can.stepHook = killAtChosenCall;
            killAtCall = kill;
            callsSoFar = 0;
            can.moveToTrash(wadDir, "KILLME.WAD");
            ::_exit(3);  // not killed: a step was missed
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that came to the end leaves with 3 and no signal, so this check stops the test
        // when the chosen step was not reached.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        const bool pwadIntact = TempMachine::readFile(wadHost("KILLME.WAD")) == bytes;
        const std::string trash = TempMachine::readFile(trashHost("05061200.DTF"));
        // The trash file counts as complete only with the right length, the mark at its start and
        // every byte of the PWAD behind the header. A copy cut off halfway fails on the length.
        const bool trashComplete = trash.size() == bytes.size() + trashHeaderSize &&
                                   trash.compare(0, 11, "ZORBINTRASH") == 0 &&
                                   trash.compare(trashHeaderSize, std::string::npos, bytes) == 0;
        // Up to the deletion the PWAD itself must be whole, whatever state the trash file is in.
        // After it the trash file has to be.
        EXPECT_TRUE(pwadIntact || trashComplete);
        // Once the PWAD is gone its only copy is in the trashcan, so deletion may come only after
        // the trash file is fully written.
        if (!std::filesystem::exists(wadHost("KILLME.WAD"))) {
            EXPECT_TRUE(trashComplete);
        }
    }
}

}  // namespace
