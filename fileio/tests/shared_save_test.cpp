// Saves beside another program: the merge of a settings text with the file
// as another program saved it, the store's save that merges, temporary
// files of their own and the stale ones a killed program left, and the
// locks that make two programs take turns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "fileio/file_lock.h"
#include "fileio/ini_io.h"
#include "fileio/ini_merge.h"
#include "fileio/temporary_file.h"
#include "fileio/tests/temp_drive.h"
#include "platform/dos/dos.h"

namespace {

// ---- The merge, byte for byte -------------------------------------------

struct MergeCase {
    const char* name;
    const char* baseline;  // what this program read
    const char* mine;      // what it holds now
    const char* current;   // the file as the other program saved it
    const char* merged;
};

// Each row goes to mergeIniChanges as three texts and the whole result is compared, so blanks,
// line ends and the place of a new line count too. In the first row the baseline has Skill 2 and
// Mode 0, this side made Skill 4 and the other side made Mode 1. The result takes 4 from here and
// 1 from there.
TEST(IniMerge, OnlyWhatChangedHereGoesIntoTheOtherSave) {
    // The rows fix two ways of merging a section. When this side only changes or adds values, as
    // in [G], single keys are merged into the other text. When a key of the baseline is gone here,
    // as Map01 is once Map02 replaces it, the section is taken whole and the other program's Map05
    // goes with it.
    const MergeCase cases[] = {
        {"each program's own key survives", "[G]\r\nSkill = 2\r\nMode = 0\r\n",
         "[G]\r\nSkill = 4\r\nMode = 0\r\n", "[G]\r\nSkill = 2\r\nMode = 1\r\n",
         "[G]\r\nSkill = 4\r\nMode = 1\r\n"},
        {"a value written again unchanged is no change", "[G]\r\nSkill=2\r\n", "[G]\r\nSkill= 2\r\n",
         "[G]\r\nSkill = 3\r\n", "[G]\r\nSkill = 3\r\n"},
        {"both changed one key: this save's value", "[G]\r\nSkill = 2\r\n", "[G]\r\nSkill = 4\r\n",
         "[G]\r\nSkill = 3\r\n", "[G]\r\nSkill = 4\r\n"},
        {"a new key joins its section before the empty line", "[G]\r\nA = 1\r\n\r\n[H]\r\nB = 2\r\n",
         "[G]\r\nA = 1\r\nC = 3\r\n\r\n[H]\r\nB = 2\r\n", "[G]\r\nA = 5\r\n\r\n[H]\r\nB = 2\r\n",
         "[G]\r\nA = 5\r\nC = 3\r\n\r\n[H]\r\nB = 2\r\n"},
        {"a new section goes to the end", "[G]\r\nA = 1\r\n", "[G]\r\nA = 1\r\n\r\n[Map]\r\nMap01 = 0 0\r\n",
         "[G]\r\nA = 2\r\n", "[G]\r\nA = 2\r\n\r\n[Map]\r\nMap01 = 0 0\r\n"},
        {"a table written anew replaces theirs whole", "[G]\r\nA = 1\r\n\r\n[Map]\r\nMap01 = 0 0\r\n",
         "[G]\r\nA = 1\r\n\r\n[Map]\r\nMap02 = 1 1\r\n", "[G]\r\nA = 2\r\n\r\n[Map]\r\nMap01 = 0 0\r\nMap05 = 3 3\r\n",
         "[G]\r\nA = 2\r\n\r\n[Map]\r\nMap02 = 1 1\r\n"},
        {"a table left as it was keeps theirs", "[G]\r\nA = 1\r\n\r\n[Map]\r\nMap01 = 0 0\r\n",
         "[G]\r\nA = 2\r\n\r\n[Map]\r\nMap01 = 0 0\r\n", "[G]\r\nA = 1\r\n\r\n[Map]\r\nMap07 = 2 2\r\n",
         "[G]\r\nA = 2\r\n\r\n[Map]\r\nMap07 = 2 2\r\n"},
        {"a section dropped here goes", "[G]\r\nA = 1\r\n\r\n[Map]\r\nMap01 = 0 0\r\n", "[G]\r\nA = 1\r\n",
         "[G]\r\nA = 3\r\n\r\n[Map]\r\nMap01 = 0 0\r\n", "[G]\r\nA = 3\r\n\r\n"},
        {"comments and their other lines stay", "; mine\r\n[G]\r\nA = 1 ; one\r\n", "; mine\r\n[G]\r\nA = 1 ; one\r\n",
         "; theirs\r\n[G]\r\n; note\r\nA = 1 ; one\r\nB = 2\r\n", "; theirs\r\n[G]\r\n; note\r\nA = 1 ; one\r\nB = 2\r\n"},
        {"sections and keys compared without letter case", "[g]\r\nskill = 1\r\n", "[g]\r\nskill = 2\r\n",
         "[G]\r\nSKILL = 1\r\n", "[G]\r\nskill = 2\r\n"},
        {"a key that is only a prefix is another key", "[P]\r\nBob = 1\r\n", "[P]\r\nBob = 2\r\n",
         "[P]\r\nBobby = 7\r\nBob = 1\r\n", "[P]\r\nBobby = 7\r\nBob = 2\r\n"},
        {"a last line without its line end", "[G]\r\nA = 1", "[G]\r\nA = 1\r\nB = 2\r\n", "[G]\r\nA = 3",
         "[G]\r\nA = 3\r\nB = 2\r\n"},
        {"a missing file takes this program's text", "", "\r\n[G]\r\nA = 1\r\n", "", "\r\n[G]\r\nA = 1\r\n"},
    };
    for (const MergeCase& c : cases) {
        // All rows share one EXPECT_EQ, so the row's name has to be added to the failure message
        // to tell which one broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeIniChanges(c.baseline, c.mine, c.current), c.merged);
    }
}

// ---- IniIO's save --------------------------------------------------------

class SharedSaveTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a drive that was
    // not set up.
    void SetUp() override { ASSERT_TRUE(drive.ready()); }
    std::string dos(const std::string& name) const { return TempDrive::dosPath(name); }
    TempDrive drive;
};

TEST_F(SharedSaveTest, TwoStoresOfOneFileKeepBothChanges) {
    drive.write("ZORBIN.INI", "[GameSettings]\r\nSkill = 2\r\nGamePlay = 0\r\n");
    // Both stores are made and changed before either one saves. The second therefore still holds
    // Skill = 2 when the file already says 4, and only a merge at save time can keep the 4.
    IniIO first(dos("ZORBIN.INI").c_str());
    IniIO second(dos("ZORBIN.INI").c_str());
    first.writeInt("GameSettings", "Skill", 4);
    second.writeInt("GameSettings", "GamePlay", 1);
    EXPECT_GT(first.save(), 0);
    EXPECT_GT(second.save(), 0) << second.errorText();
    EXPECT_EQ(drive.read("ZORBIN.INI"), "[GameSettings]\r\nSkill = 4\r\nGamePlay = 1\r\n");
    // The merged text is what the second store now holds.
    EXPECT_EQ(second.text, drive.read("ZORBIN.INI"));
    // listing() puts a blank after every name, so the expected text ends with one.
    EXPECT_EQ(drive.listing(), "ZORBIN.INI ") << "no temporary file stays";
}

TEST_F(SharedSaveTest, AStoreOverTheTextReadEarlierCountsOnlyItsOwnChanges) {
    const std::string loaded = "[A]\r\nx = 1\r\ny = 1\r\n";
    // The file differs from the loaded text in y alone: 5 on disk, 1 in the text handed to the
    // store. That text is the baseline against which the store's changes are counted.
    drive.write("ZORBIN.INI", "[A]\r\nx = 1\r\ny = 5\r\n");  // saved by another since
    IniIO store(dos("ZORBIN.INI").c_str(), loaded);
    char value[8];
    store.readString("A", "y", value, "", 7);
    EXPECT_STREQ(value, "1") << "the text given, not the file";
    store.writeString("A", "x", "2");
    // This equals the baseline and so is no change, though the file has 5. A save that compared
    // with the file instead would take it for a change and put y back to 1.
    store.writeString("A", "y", "1");  // written again as loaded
    EXPECT_GT(store.save(), 0);
    EXPECT_EQ(drive.read("ZORBIN.INI"), "[A]\r\nx = 2\r\ny = 5\r\n");
}

// Tells a plain write from a merge. Writing x again turns "x=1" into "x= 1", which a merge would
// treat as unchanged and leave as "x=1" on disk. The added blank arrives in the file because
// nobody else changed it since it was read.
TEST_F(SharedSaveTest, AnUntouchedFileIsWrittenAsTheStoreHoldsIt) {
    drive.write("ZORBIN.INI", "[A]\r\nx=1\r\n");
    IniIO store(dos("ZORBIN.INI").c_str());
    store.writeString("A", "x", "1");
    EXPECT_GT(store.save(), 0);
    EXPECT_EQ(drive.read("ZORBIN.INI"), "[A]\r\nx= 1\r\n");
}

TEST_F(SharedSaveTest, EachSaveWritesATemporaryFileOfItsOwn) {
    // Another program's temporary file, still being written: not touched.
    drive.write("ZORBIN.$$$", "theirs");
    // This descriptor must stay open until the checks are done, since closing it would drop the
    // lock that marks the file as in use.
    int theirs = ::open(drive.host("ZORBIN.$$$").c_str(), O_RDWR);
    ASSERT_GE(theirs, 0);
    // The zeroed structure makes the region start at the beginning of the file, so with l_len 1
    // just the first byte is locked. An F_OFD_SETLK lock belongs to the open file and not to the
    // process, so it also stands against the store, which runs in this same process.
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_len = 1;
    ASSERT_EQ(::fcntl(theirs, F_OFD_SETLK, &region), 0);

    IniIO store(dos("ZORBIN.INI").c_str());
    store.writeString("A", "x", "1");
    EXPECT_GT(store.save(), 0) << store.errorText();
    EXPECT_EQ(drive.read("ZORBIN.$$$"), "theirs");
    // The save had to take another name of the series, and that file is gone again once the
    // settings file is in place.
    EXPECT_EQ(drive.listing(), "ZORBIN.$$$ ZORBIN.INI ");
    ::close(theirs);
}

TEST_F(SharedSaveTest, TemporaryNamesAndStaleFiles) {
    // Number 0 keeps the name as given. Higher numbers replace the extension with a dollar sign
    // and two digits, so 7 gives $07 and 99 gives $99, the last that fits three characters.
    EXPECT_EQ(temporaryName("C:\\ZORBIN\\ZORBIN.$$$", 0), "C:\\ZORBIN\\ZORBIN.$$$");
    EXPECT_EQ(temporaryName("C:\\ZORBIN\\ZORBIN.$$$", 7), "C:\\ZORBIN\\ZORBIN.$07");
    EXPECT_EQ(temporaryName("PWAD.TMP", 99), "PWAD.$99");
    EXPECT_EQ(iniTemporaryName("ZORBIN.INI"), "ZORBIN.$$$");
    // LONGNAMES has nine letters and is cut to the eight a DOS name may have.
    EXPECT_EQ(iniTemporaryName("C:\\DOOM\\LONGNAMES.INI"), "C:\\DOOM\\LONGNAME.$$$");

    // Left by killed programs: ZORBIN.$$$ and ZORBIN.$01; written now by a
    // running one: ZORBIN.$02 (its lock held); not of the series: ZORBIN.$AB.
    for (const char* name : {"ZORBIN.$$$", "ZORBIN.$01", "ZORBIN.$02", "ZORBIN.$AB"}) drive.write(name, "x");
    BasicFileIO running;
    ASSERT_EQ(running.open(dos("ZORBIN.$02").c_str(), BasicFileIO::modeReadWrite), 1);
    // The lock on the first byte is what marks a temporary file as being written. Removal goes by
    // that lock and not by the file's age or content.
    ASSERT_EQ(dos::lockRegion(running.handle, 0, 1), 0);
    // Two go, $$$ and $01. $02 is locked, and $AB has no digits after the dollar sign, so it is
    // never counted as one of the series.
    EXPECT_EQ(removeStaleTemporaries(dos("ZORBIN.$$$")), 2);
    EXPECT_EQ(drive.listing(), "ZORBIN.$02 ZORBIN.$AB ");
    running.close();
    // Closing the file ended its lock, so $02 now counts as left behind and is the one file
    // removed.
    EXPECT_EQ(removeStaleTemporaries(dos("ZORBIN.$$$")), 1);

    // A hundred taken names: the save says the directory is full of them.
    for (int i = 0; i < 100; ++i) drive.write(temporaryName("ZORBIN.$$$", i), "x");
    IniIO store(dos("ZORBIN.INI").c_str());
    store.writeString("A", "x", "1");
    // The save does not clear stale files by itself: all hundred names, 0 to 99, are taken, though
    // none is locked, and it fails. Removing them is a separate call.
    EXPECT_EQ(store.save(), -1);
    EXPECT_EQ(store.errorCode, dos::errAccessDenied);
    EXPECT_EQ(removeStaleTemporaries(dos("ZORBIN.$$$")), 100);
    // The failed save left the store usable, so the same object can save its text once names are
    // free.
    EXPECT_GT(store.save(), 0);

    // A series of one name: a file there is refused as taken.
    drive.write("PWAD.TMP", "x");
    BasicFileIO list;
    std::string name;
    // The last argument is the number of names to try. With 1 just PWAD.TMP itself is tried, and
    // an existing file there ends the attempt with 0 and errFileExists.
    EXPECT_EQ(createTemporary(list, dos("PWAD.TMP"), name, 1), 0);
    EXPECT_EQ(list.errorCode, dos::errFileExists);
    EXPECT_EQ(removeStaleTemporaries(dos("PWAD.TMP"), 1), 1);
    EXPECT_EQ(createTemporary(list, dos("PWAD.TMP"), name, 1), 1);
    EXPECT_EQ(name, dos("PWAD.TMP"));
    // list still has the new file open and so holds its lock, which is why nothing is removed.
    EXPECT_EQ(removeStaleTemporaries(dos("PWAD.TMP"), 1), 0) << "held while it is written";
    list.close();
}

TEST_F(SharedSaveTest, ALockIsHeldByOneHolderAtATime) {
    // All three locks live in one process, so the test also shows that a lock belongs to its
    // FileLock object and not to the process.
    FileLock first, second, other;
    EXPECT_EQ(first.acquire(dos("ZORBIN.LCK").c_str(), settingsLockSlot, false), 0);
    EXPECT_TRUE(first.held());
    // With false as the last argument a taken slot is reported as errLockViolation, and second
    // holds nothing afterwards.
    EXPECT_EQ(second.acquire(dos("ZORBIN.LCK").c_str(), settingsLockSlot, false), dos::errLockViolation);
    EXPECT_FALSE(second.held());
    // Another slot is another lock.
    EXPECT_EQ(other.acquire(dos("ZORBIN.LCK").c_str(), catalogueLockSlot, false), 0);
    first.release();
    EXPECT_EQ(second.acquire(dos("ZORBIN.LCK").c_str(), settingsLockSlot, false), 0);
    // A directory that cannot take the lock file: the DOS error, no lock.
    FileLock nowhere;
    EXPECT_EQ(nowhere.acquire("C:\\NODIR\\ZORBIN.LCK", 0, false), dos::errPathNotFound);
    EXPECT_FALSE(nowhere.held());
}

TEST_F(SharedSaveTest, ASaveWaitsForTheOneBeforeIt) {
    drive.write("ZORBIN.INI", "[A]\r\nx = 1\r\n");
    // The store takes its text before the fork, so its baseline has x = 1 and no y. The y = 9 the
    // child writes later can reach the result only through a merge.
    IniIO store(dos("ZORBIN.INI").c_str());
    // The same file as ZORBIN.LCK in the drive's host directory, which the child opens below.
    store.lockFileName = "C:\\ZORBIN.LCK";
    store.lockSlot = settingsLockSlot;
    store.writeString("A", "x", "2");
    // The lock is held by another process for a moment; the save waits.
    int child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(drive.host("ZORBIN.LCK").c_str(), O_RDWR | O_CREAT, 0644);
        struct flock region {};
        region.l_type = F_WRLCK;
        // A slot is a byte position in the lock file. The child must lock the very byte the store
        // will ask for, or the save would not wait.
        region.l_start = settingsLockSlot;
        region.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &region) != 0) _exit(1);
        ::write(fd, "", 0);
        // Tell the parent, then change the file while holding the lock.
        int marker = ::open(drive.host("HELD").c_str(), O_WRONLY | O_CREAT, 0644);
        ::close(marker);
        // The parent looks for HELD every 10 ms, so this pause gives its save ample time to start
        // and meet the lock before the file is changed.
        usleep(300 * 1000);
        int ini = ::open(drive.host("ZORBIN.INI").c_str(), O_WRONLY | O_TRUNC);
        const char text[] = "[A]\r\nx = 1\r\ny = 9\r\n";
        ::write(ini, text, sizeof text - 1);
        ::close(ini);
        // _exit skips the destructors, so the child does not delete the drive directory the parent
        // still uses. The end of the process also closes fd, which releases the lock and lets the
        // save go on.
        _exit(0);
    }
    while (!drive.exists("HELD")) usleep(10 * 1000);
    // HELD is made after the lock was taken, so the save starts while the child holds it.
    EXPECT_GT(store.save(), 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    // A save that had not waited would be done before the child rewrote the file, and the child's
    // x = 1 would stand here instead of 2.
    EXPECT_EQ(drive.read("ZORBIN.INI"), "[A]\r\nx = 2\r\ny = 9\r\n") << "saved after the other, with its change";
}

}  // namespace
