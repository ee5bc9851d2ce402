// Handles and file operations through the DOS view.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// Gives each test its own machine with drives C and D, so files made by one test are not seen by
// the next.
class FilesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a machine that could not be
    // selected.
    void SetUp() override { ASSERT_EQ(machine.useResult(), 0); }

    // Reads from the handle's current position, not from the start, and leaves it at the end. A
    // read error ends the loop just as the end of the file does, so callers compare the text they
    // get.
    std::string readAll(int handle) {
        std::string content;
        // Small on purpose of the loop: content longer than seven bytes needs several reads, which
        // also checks that the position advances between them.
        char buffer[7];
        uint32_t done = 0;
        while (dos::read(handle, buffer, sizeof buffer, done) == 0 && done > 0) content.append(buffer, done);
        return content;
    }
    TempMachine machine{"CD"};
};

TEST_F(FilesTest, CreateWriteSeekReadClose) {
    int handle = -1;
    ASSERT_EQ(dos::create("C:\\zorbin.ini", handle), 0);
    // DOS programs start with handles 0 to 4 taken by the standard devices, so files begin at 5.
    EXPECT_GE(handle, 5);
    uint32_t done = 0;
    ASSERT_EQ(dos::write(handle, "[Zorbin]\r\n", 10, done), 0);
    EXPECT_EQ(done, 10u);
    int32_t position = -1;
    ASSERT_EQ(dos::seek(handle, 1, dos::seekSet, position), 0);
    EXPECT_EQ(position, 1);
    // After the seek to 1 the opening bracket is skipped and nine bytes remain, read as seven and
    // then two.
    EXPECT_EQ(readAll(handle), "Zorbin]\r\n");
    ASSERT_EQ(dos::seek(handle, -2, dos::seekEnd, position), 0);
    // The file has ten bytes, so two back from the end is 8.
    EXPECT_EQ(position, 8);
    ASSERT_EQ(dos::commit(handle), 0);
    ASSERT_EQ(dos::close(handle), 0);
    EXPECT_EQ(dos::close(handle), dos::errInvalidHandle);
    // The name was given in lower case, but the new host file bears the upper-case form.
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "ZORBIN.INI")), "[Zorbin]\r\n");

    // Create again truncates; the name found without regard to case.
    ASSERT_EQ(dos::create("C:\\ZORBIN.INI", handle), 0);
    ASSERT_EQ(dos::close(handle), 0);
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "ZORBIN.INI")), "");
}

TEST_F(FilesTest, ASeekBeyondA32BitPositionIsRefusedAndLeavesThePositionAlone) {
    // A sparse file longer than a 32-bit position can say.
    std::string host = machine.hostPath('C', "HUGE.DAT");
    ASSERT_TRUE(TempMachine::writeFile(host, ""));
    // truncate extends the file without writing data. Its length lies above 2147483647, the
    // largest signed 32-bit position.
    ASSERT_EQ(truncate(host.c_str(), 3000000000LL), 0);
    int handle = -1;
    ASSERT_EQ(dos::open("C:\\HUGE.DAT", dos::openRead, handle), 0);
    int32_t position = -1;
    ASSERT_EQ(dos::seek(handle, 2000000000, dos::seekSet, position), 0);
    struct Case {
        int32_t offset;
        // From 2000000000 these lead to 2200000000, 3000000000 and 2999999900, all too large. The
        // last two show that the resulting position counts, not the size of the offset.
        int origin;
    } refused[] = {{200000000, dos::seekCur}, {0, dos::seekEnd}, {-100, dos::seekEnd}};
    for (const Case& c : refused) {
        EXPECT_EQ(dos::seek(handle, c.offset, c.origin, position), dos::errInvalidFunction) << c.offset;
        // A seek by 0 from the current position reads the position back without moving it.
        ASSERT_EQ(dos::seek(handle, 0, dos::seekCur, position), 0);
        EXPECT_EQ(position, 2000000000) << c.offset;
    }
    // A position before the start of the file is refused in the same way.
    EXPECT_EQ(dos::seek(handle, -1, dos::seekSet, position), dos::errInvalidFunction);
    ASSERT_EQ(dos::seek(handle, 0, dos::seekCur, position), 0);
    EXPECT_EQ(position, 2000000000);
    // A relative seek that stays in range still works after the refusals.
    EXPECT_EQ(dos::seek(handle, 100, dos::seekCur, position), 0);
    EXPECT_EQ(position, 2000000100);
    dos::close(handle);
}

// What reading a DOS path gives: its text, or the open's error.
std::string readThrough(const std::string& dosPath) {
    // An error becomes text of its own, so that a failed open can be compared like content when
    // two runs are set side by side.
    int handle = -1;
    int error = dos::open(dosPath, dos::openRead, handle);
    if (error != 0) return "error " + std::to_string(error);
    std::string content;
    char buffer[64];
    uint32_t done = 0;
    while (dos::read(handle, buffer, sizeof buffer, done) == 0 && done > 0) content.append(buffer, done);
    dos::close(handle);
    return content;
}

TEST_F(FilesTest, AnOpenAfterAChangeReadsWhatAFreshResolutionReads) {
    // Each case has a directory of its own, so a change made for one does not touch the listing
    // held for another.
    struct Case {
        const char* dir;
        const char* dosName;
        std::vector<std::pair<const char*, const char*>> files;  // host name, content
        std::function<void(const std::string& dir)> change;
        const char* expected;  // nullptr: whatever a fresh resolution gives
    };
    // The assertion sits in a lambda returning void, as gtest's fatal assertions require. A
    // failure leaves only the lambda, not the test.
    auto write = [](const std::string& path, const char* text) { ASSERT_TRUE(TempMachine::writeFile(path, text)); };
    std::vector<Case> cases = {
        {"SAME", "F.WAD", {{"F.WAD", "one"}}, [](const std::string&) {}, "one"},
        {"OVER", "F.WAD", {{"F.WAD", "old"}},
         [&](const std::string& dir) {
             // The rename puts a different file under an unchanged name, so knowing the name alone
             // is not enough to find stale data.
             write(dir + "/NEW.TMP", "renamed over");
             ASSERT_EQ(::rename((dir + "/NEW.TMP").c_str(), (dir + "/F.WAD").c_str()), 0);
         },
         "renamed over"},
        {"AGAIN", "F.WAD", {{"F.WAD", "old"}},
         [&](const std::string& dir) {
             // The host may give the new file the inode number of the old one, so an equal inode
             // does not prove that it is the same file.
             ASSERT_EQ(unlink((dir + "/F.WAD").c_str()), 0);
             write(dir + "/F.WAD", "made again");
         },
         "made again"},
        {"AGAINLNG", "LONGNA~1.WAD", {{"Long Name.wad", "old"}},
         [&](const std::string& dir) {
             // As in the case before, but reached through an alias, which must still lead to the
             // file made anew under the same host name.
             ASSERT_EQ(unlink((dir + "/Long Name.wad").c_str()), 0);
             write(dir + "/Long Name.wad", "made again");
         },
         nullptr},
        {"REWRITE", "F.WAD", {{"F.WAD", "old"}}, [&](const std::string& dir) { write(dir + "/F.WAD", "rewritten"); },
         "rewritten"},
        {"GONE", "F.WAD", {{"F.WAD", "old"}},
         [](const std::string& dir) { ASSERT_EQ(unlink((dir + "/F.WAD").c_str()), 0); }, nullptr},
        {"SWAP", "LONGNA~1.WAD", {{"Long Name.wad", "long"}, {"Other Name.wad", "other"}},
         [](const std::string& dir) {
             // A third name is needed for the exchange. Afterwards both host names exist as
             // before, but each leads to the other's content.
             ASSERT_EQ(::rename((dir + "/Long Name.wad").c_str(), (dir + "/swap").c_str()), 0);
             ASSERT_EQ(::rename((dir + "/Other Name.wad").c_str(), (dir + "/Long Name.wad").c_str()), 0);
             ASSERT_EQ(::rename((dir + "/swap").c_str(), (dir + "/Other Name.wad").c_str()), 0);
         },
         nullptr},
        {"CASE", "F.WAD", {{"F.WAD", "upper"}},
         [&](const std::string& dir) {
             // The DOS name stays F.WAD while the host name behind it changes case, so a
             // remembered host path would no longer exist on a case-sensitive host.
             ASSERT_EQ(unlink((dir + "/F.WAD").c_str()), 0);
             write(dir + "/f.wad", "lower");
         },
         nullptr},
    };
    auto dosPath = [](const Case& c) { return std::string("C:\\") + c.dir + "\\" + c.dosName; };
    for (const Case& c : cases) {
        for (const auto& [name, text] : c.files) write(machine.hostPath('C', std::string(c.dir) + "/" + name), text);
    }
    // Listings are trusted without a look only once the changes before
    // them lie a time-stamp step back.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (const Case& c : cases) {
        dos::FindData found;
        // Listing the directory and then opening the file puts both through the DOS layer before
        // the change, so there is something to remember.
        ASSERT_EQ(dos::findFirst(std::string("C:\\") + c.dir + "\\*.*", 0, found), 0) << c.dir;
        EXPECT_EQ(readThrough(dosPath(c)), c.files.front().second) << c.dir;
    }
    std::vector<std::string> afterChange;
    for (const Case& c : cases) {
        // The read follows the change at once, with no new listing asked for in between. The
        // results are kept until all the cases have run.
        c.change(machine.hostPath('C', c.dir));
        afterChange.push_back(readThrough(dosPath(c)));
    }
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);  // nothing remembered
    for (size_t i = 0; i < cases.size(); ++i) {
        // Reading again after the machine was selected anew gives the reference value. A fixed
        // expectation is checked as well where the case has one.
        EXPECT_EQ(afterChange[i], readThrough(dosPath(cases[i]))) << cases[i].dir;
        if (cases[i].expected != nullptr) {
            EXPECT_EQ(afterChange[i], cases[i].expected) << cases[i].dir;
        }
    }
}

TEST_F(FilesTest, OverLongNamesAreCutToEightDotThreeBothWays) {
    int handle = -1;
    // Base and extension are cut separately: longfilename to eight characters and text to three,
    // giving LONGFILE.TEX. Opening and removing cut in the same way, so the long spelling keeps
    // finding the file.
    ASSERT_EQ(dos::create("C:\\longfilename.text", handle), 0);
    dos::close(handle);
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "LONGFILE.TEX")), "");
    ASSERT_EQ(dos::open("C:\\LONGFILENAME.TEXT", dos::openRead, handle), 0);
    dos::close(handle);
    EXPECT_EQ(dos::remove("C:\\LongFileName.Text"), 0);
}

TEST_F(FilesTest, OpenModesAreEnforced) {
    TempMachine::writeFile(machine.hostPath('C', "data.bin"), "abc");
    int handle = -1;
    uint32_t done = 0;
    ASSERT_EQ(dos::open("C:\\DATA.BIN", dos::openRead, handle), 0);
    // The mode given to open limits the handle: a write through a read handle is refused, and the
    // content read next is unchanged.
    EXPECT_EQ(dos::write(handle, "x", 1, done), dos::errAccessDenied);
    EXPECT_EQ(readAll(handle), "abc");
    dos::close(handle);
    ASSERT_EQ(dos::open("C:\\DATA.BIN", dos::openWrite, handle), 0);
    char byte;
    EXPECT_EQ(dos::read(handle, &byte, 1, done), dos::errAccessDenied);
    dos::close(handle);
    // 7 is none of the three access modes used in these tests and is refused before it can matter
    // that the file exists.
    EXPECT_EQ(dos::open("C:\\DATA.BIN", 7, handle), dos::errInvalidFunction);
    // Three kinds of absence give three errors: the file in an existing directory, a directory on
    // the way, and a drive the machine does not have.
    EXPECT_EQ(dos::open("C:\\NOSUCH.BIN", dos::openRead, handle), dos::errFileNotFound);
    EXPECT_EQ(dos::open("C:\\NODIR\\DATA.BIN", dos::openRead, handle), dos::errPathNotFound);
    EXPECT_EQ(dos::open("Q:\\DATA.BIN", dos::openRead, handle), dos::errInvalidDrive);
    TempMachine::makeDirs(machine.hostPath('C', "SUB"));
    // A directory is found but cannot be opened as a file, so the error is not "file not found".
    EXPECT_EQ(dos::open("C:\\SUB", dos::openRead, handle), dos::errAccessDenied);
    // Numbers above and below the range of open handles must be refused, not used as an index.
    EXPECT_EQ(dos::read(99, &byte, 1, done), dos::errInvalidHandle);
    EXPECT_EQ(dos::read(-1, &byte, 1, done), dos::errInvalidHandle);
}

TEST_F(FilesTest, ReadOnlyFilesAreRefusedForWritingEvenForRoot) {
    std::string host = machine.hostPath('C', "LOCKED.WAD");
    TempMachine::writeFile(host, "keep");
    // The host lets root write whatever the permission bits say, so the refusals below must come
    // from the DOS layer looking at the mode itself.
    ASSERT_EQ(chmod(host.c_str(), 0444), 0);
    int handle = -1;
    EXPECT_EQ(dos::open("C:\\LOCKED.WAD", dos::openWrite, handle), dos::errAccessDenied);
    EXPECT_EQ(dos::open("C:\\LOCKED.WAD", dos::openReadWrite, handle), dos::errAccessDenied);
    EXPECT_EQ(dos::create("C:\\LOCKED.WAD", handle), dos::errAccessDenied);
    EXPECT_EQ(dos::remove("C:\\LOCKED.WAD"), dos::errAccessDenied);
    uint8_t attributes = 0;
    ASSERT_EQ(dos::getAttributes("C:\\LOCKED.WAD", attributes), 0);
    EXPECT_EQ(attributes, dos::attrReadOnly);
    // Reading stays allowed, and the content shows that the refused create did not truncate the
    // file.
    ASSERT_EQ(dos::open("C:\\LOCKED.WAD", dos::openRead, handle), 0);
    dos::close(handle);
    EXPECT_EQ(TempMachine::readFile(host), "keep");
}

TEST_F(FilesTest, TooManyOpenFiles) {
    TempMachine::writeFile(machine.hostPath('C', "ONE.TXT"), "1");
    std::vector<int> handles;
    int handle = -1;
    int result = 0;
    // The bound keeps the loop finite should no limit on open files be met. Reaching it would
    // leave `result` at 0 and fail the check below.
    while ((result = dos::open("C:\\ONE.TXT", dos::openRead, handle)) == 0 && handles.size() < 1000) {
        handles.push_back(handle);
    }
    EXPECT_EQ(result, dos::errTooManyOpenFiles);
    EXPECT_GT(handles.size(), 100u);
    // The handles are all given back, so the next open can show that their numbers are used again
    // from the lowest.
    for (int h : handles) EXPECT_EQ(dos::close(h), 0);
    ASSERT_EQ(dos::open("C:\\ONE.TXT", dos::openRead, handle), 0);
    EXPECT_EQ(handle, 5);  // the lowest free handle again
    dos::close(handle);
}

TEST_F(FilesTest, FileTimesRoundTripInTwoSecondSteps) {
    int handle = -1;
    ASSERT_EQ(dos::create("C:\\STAMP.TXT", handle), 0);
    // 13:45:07 is stored with 7 / 2 = 3 in the seconds field, which reads back as 6. The date has
    // no such loss.
    uint16_t time = dos::packTime(13, 45, 7);
    uint16_t date = dos::packDate(1994, 12, 10);
    ASSERT_EQ(dos::setFileTime(handle, time, date), 0);
    uint16_t gotTime = 0, gotDate = 0;
    ASSERT_EQ(dos::getFileTime(handle, gotTime, gotDate), 0);
    EXPECT_EQ(gotTime, dos::packTime(13, 45, 6));
    EXPECT_EQ(gotDate, date);
    dos::close(handle);
    EXPECT_EQ(dos::getFileTime(handle, gotTime, gotDate), dos::errInvalidHandle);
}

TEST_F(FilesTest, RenameRefusesAnExistingTarget) {
    TempMachine::writeFile(machine.hostPath('C', "A.TXT"), "a");
    TempMachine::writeFile(machine.hostPath('C', "B.TXT"), "b");
    TempMachine::makeDirs(machine.hostPath('C', "SUB"));
    // Unlike replace, rename never overwrites. The second attempt spells the target in lower case,
    // which must find the same B.TXT.
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\B.TXT"), dos::errAccessDenied);
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\b.txt"), dos::errAccessDenied);
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "B.TXT")), "b");
    ASSERT_EQ(dos::rename("C:\\A.TXT", "C:\\SUB\\moved.txt"), 0);
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "SUB/MOVED.TXT")), "a");
    // The source moved to SUB above, so it is now missing itself. The next line has a valid source
    // but a missing target directory.
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\C.TXT"), dos::errFileNotFound);
    EXPECT_EQ(dos::rename("C:\\B.TXT", "C:\\NODIR\\C.TXT"), dos::errPathNotFound);
    // D is a drive of this machine, so the refusal is about crossing drives and not about an
    // unknown one.
    EXPECT_EQ(dos::rename("C:\\B.TXT", "D:\\C.TXT"), dos::errNotSameDevice);
    ASSERT_EQ(dos::rename("C:\\SUB", "C:\\SUB2"), 0);
    std::string host;
    // The file is reached through the directory's new name, so nothing held under the old name may
    // stand in the way.
    EXPECT_EQ(dos::resolvePath("C:\\SUB2\\MOVED.TXT", host), 0);
}

TEST_F(FilesTest, ReplaceKeepsTheTargetsPermissions) {
    std::string target = machine.hostPath('C', "PWAD.LST");
    TempMachine::writeFile(target, "old");
    // The two files get different modes, so that the check below can tell whose permissions the
    // result carries.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    TempMachine::writeFile(machine.hostPath('C', "PWAD.$$$"), "new");
    ASSERT_EQ(chmod(machine.hostPath('C', "PWAD.$$$").c_str(), 0600), 0);
    ASSERT_EQ(dos::replace("C:\\PWAD.$$$", "C:\\PWAD.LST"), 0);
    EXPECT_EQ(TempMachine::readFile(target), "new");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions with the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::string host;
    // The source is moved, not copied: its name is gone afterwards.
    EXPECT_EQ(dos::resolvePath("C:\\PWAD.$$$", host), dos::errFileNotFound);

    // A missing target is simply created.
    TempMachine::writeFile(machine.hostPath('C', "X.TMP"), "x");
    ASSERT_EQ(dos::replace("C:\\X.TMP", "C:\\X.DAT"), 0);
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "X.DAT")), "x");
}

TEST_F(FilesTest, ReplaceLeavesAReadOnlyTargetAlone) {
    std::string target = machine.hostPath('C', "KEEP.LST");
    TempMachine::writeFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    TempMachine::writeFile(machine.hostPath('C', "KEEP.$$$"), "new");
    // The refusal must come before anything is moved: both files keep their names and contents.
    EXPECT_EQ(dos::replace("C:\\KEEP.$$$", "C:\\KEEP.LST"), dos::errAccessDenied);
    EXPECT_EQ(TempMachine::readFile(target), "old");
    EXPECT_EQ(TempMachine::readFile(machine.hostPath('C', "KEEP.$$$")), "new");
}

TEST_F(FilesTest, RemoveAndDirectories) {
    ASSERT_EQ(dos::makeDirectory("C:\\trash"), 0);
    struct stat info {};
    ASSERT_EQ(stat(machine.hostPath('C', "TRASH").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // An existing directory gives "access denied", while a missing parent gives "path not found".
    EXPECT_EQ(dos::makeDirectory("C:\\TRASH"), dos::errAccessDenied);
    EXPECT_EQ(dos::makeDirectory("C:\\NODIR\\SUB"), dos::errPathNotFound);
    int handle = -1;
    ASSERT_EQ(dos::create("C:\\TRASH\\X.DTF", handle), 0);
    dos::close(handle);
    EXPECT_EQ(dos::removeDirectory("C:\\TRASH"), dos::errAccessDenied);  // not empty
    // remove is for files only; a directory is refused even though its name is found.
    EXPECT_EQ(dos::remove("C:\\TRASH"), dos::errAccessDenied);
    ASSERT_EQ(dos::remove("C:\\TRASH\\X.DTF"), 0);
    EXPECT_EQ(dos::remove("C:\\TRASH\\X.DTF"), dos::errFileNotFound);
    ASSERT_EQ(dos::changeDirectory("C:\\TRASH"), 0);
    // The directory is empty by now, so being the current one is the only reason left for
    // refusing. Changing to the root lifts it.
    EXPECT_EQ(dos::removeDirectory("C:\\TRASH"), dos::errRemoveCurrentDir);
    ASSERT_EQ(dos::changeDirectory("C:\\"), 0);
    EXPECT_EQ(dos::removeDirectory("C:\\TRASH"), 0);
    // A missing directory is reported as a missing path, where remove reports a missing file.
    EXPECT_EQ(dos::removeDirectory("C:\\TRASH"), dos::errPathNotFound);
}

TEST_F(FilesTest, AttributesOfDirectoriesAndHiddenFiles) {
    TempMachine::writeFile(machine.hostPath('C', ".hidden"), "h");
    TempMachine::makeDirs(machine.hostPath('C', "DIR"));
    TempMachine::writeFile(machine.hostPath('C', "PLAIN.TXT"), "p");
    // The hidden file is reached in two ways. Its alias drops the leading dot, and HIDDEN with
    // "~1" fills exactly eight characters; its host name is accepted as well. The root has no
    // directory entry but must still report as a directory.
    struct Case {
        const char* path;
        uint8_t expected;
    } cases[] = {
        {"C:\\HIDDEN~1", dos::attrHidden},
        {"C:\\.hidden", dos::attrHidden},
        {"C:\\DIR", dos::attrDirectory},
        {"C:\\PLAIN.TXT", 0},
        {"C:\\", dos::attrDirectory},
    };
    for (const Case& c : cases) {
        // Starts with all bits set, so that the expected 0 of the plain file has to be written by
        // the call.
        uint8_t attributes = 0xFF;
        EXPECT_EQ(dos::getAttributes(c.path, attributes), 0) << c.path;
        EXPECT_EQ(attributes, c.expected) << c.path;
    }
}

TEST(ErrorMessages, KnownAndUnknownNumbers) {
    EXPECT_STREQ(dos::errorMessage(2), "File not found");
    EXPECT_STREQ(dos::errorMessage(3), "Path not found");
    EXPECT_STREQ(dos::errorMessage(5), "Access denied");
    EXPECT_STREQ(dos::errorMessage(15), "Invalid drive");
    EXPECT_STREQ(dos::errorMessage(18), "No more files");
    // A number without a text of its own still gives a usable string, not a null pointer.
    EXPECT_STREQ(dos::errorMessage(12345), "Unknown error");
}

}  // namespace
