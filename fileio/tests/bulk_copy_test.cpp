// BulkCopy: the copy of runs of bytes between open files.
#include "fileio/bulk_copy.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fileio/basic_file_io.h"
#include "fileio/tests/temp_drive.h"
#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

// Copies runs of bytes from one open file to another and checks the returned count, the positions
// of both files, the error code and the bytes that arrive. The fixture opens a patterned source
// and a destination that already holds four bytes, placed at its end, so copied data must follow
// the old content. Two further tests build their own drives, one to copy between two file systems
// and one to run out of disk space. Errors are read from the source file, whichever side failed.
std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    // As 13 is odd, i * 13 takes 256 different byte values before it repeats, and i / 509 shifts
    // the sequence as it goes on. A block taken from the wrong place therefore differs: byte 0 is
    // 0, while byte 65536 is 128.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    return bytes;
}

class BulkCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(drive.ready());
        // The runs of the first test, gaps included, end at 2 * bufferSize + 75035, so this
        // content covers them only while bufferSize is at least 62690.
        content = pattern(3 * BulkCopy::bufferSize + 12345);
        drive.write("SRC.DAT", content);
        drive.write("DST.DAT", "head");
        ASSERT_EQ(source.open(TempDrive::dosPath("SRC.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
        ASSERT_EQ(destination.open(TempDrive::dosPath("DST.DAT").c_str(), BasicFileIO::modeReadWrite), 1);
        ASSERT_EQ(destination.seek(0, BasicFileIO::seekEnd), 4);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, and some tests close the destination
        // themselves, so either file may be closed already.
        if (source.handle != -1) source.close();
        if (destination.handle != -1) destination.close();
    }

    TempDrive drive;
    std::string content;
    BasicFileIO source;
    BasicFileIO destination;
    BulkCopy copier;
};

TEST_F(BulkCopyTest, RunsOfManySizesArriveWhereBothFilesStand) {
    // Runs from nothing to several buffers, one after another with one
    // copier, and the files' positions moved on by each.
    const int32_t runs[] = {0, 1, 15, 70000, int32_t(BulkCopy::bufferSize), int32_t(BulkCopy::bufferSize) + 1, 5000};
    std::string expected = "head";
    int32_t at = 0;
    for (int32_t run : runs) {
        ASSERT_EQ(source.seek(at, BasicFileIO::seekStart), at);
        EXPECT_EQ(copier.copy(source, destination, run), run) << run;
        EXPECT_EQ(source.errorCode, 0);
        EXPECT_EQ(source.tell(), at + run);
        expected += content.substr(size_t(at), size_t(run));
        // The starts come out as 0, 3, 7 and 25 for the first four runs. The source is set by seek
        // each time, while the destination is never moved and must stand right after the previous
        // run.
        at += run + 3;  // a gap between runs, as between lumps
    }
    EXPECT_EQ(destination.tell(), int32_t(expected.size()));
    destination.close();
    EXPECT_EQ(drive.read("DST.DAT"), expected);
}

TEST_F(BulkCopyTest, ASourceEndingEarlyGivesTheSmallerCountAndNoError) {
    ASSERT_EQ(source.seek(int32_t(content.size()) - 100, BasicFileIO::seekStart), int32_t(content.size()) - 100);
    EXPECT_EQ(copier.copy(source, destination, 5000), 100);
    EXPECT_EQ(source.errorCode, 0);
    // With the source now at its end, a further copy gives 0 and not -1.
    EXPECT_EQ(copier.copy(source, destination, 5000), 0);
    destination.close();
    EXPECT_EQ(drive.read("DST.DAT"), "head" + content.substr(content.size() - 100));
}

TEST_F(BulkCopyTest, ClosedFilesAndAReadOnlyDestinationFail) {
    BasicFileIO readOnly;
    ASSERT_EQ(readOnly.open(TempDrive::dosPath("DST.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    EXPECT_EQ(copier.copy(source, readOnly, 10), -1);
    // The destination refuses the write, yet the code is stored in the source.
    EXPECT_EQ(source.errorCode, dos::errAccessDenied);
    readOnly.close();
    EXPECT_EQ(copier.copy(source, readOnly, 10), -1);
    EXPECT_EQ(source.errorCode, 1001);
}

TEST(BulkCopyAcrossFileSystems, FilesTheHostCannotCopyBetweenGoThroughTheBuffer) {
    // C: on the disk of /tmp, D: on the memory file system of /dev/shm: a
    // copy between two file systems of different kinds is one the host
    // refuses to make by itself.
    struct stat shm {}, tmp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat("/tmp", &tmp) != 0 || shm.st_dev == tmp.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    }
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char made[] = "/dev/shm/zorbin-copy-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    dos::testing::TempMachine machine("C", std::string("drive D = ") + made + "\n");
    ASSERT_EQ(machine.useResult(), 0);
    std::string content = pattern(2 * BulkCopy::bufferSize + 777);
    ASSERT_TRUE(dos::testing::TempMachine::writeFile(machine.hostPath('C', "SRC.DAT"), content));
    BasicFileIO source, destination;
    ASSERT_EQ(source.open("C:\\SRC.DAT", BasicFileIO::modeReadOnly), 1);
    ASSERT_EQ(destination.open("D:\\OUT.DAT", BasicFileIO::modeCreate), 1);
    BulkCopy copier;
    ASSERT_EQ(source.seek(5, BasicFileIO::seekStart), 5);
    // Reading starts at byte 5 but the full size is asked for, so the count stops five short at
    // the end of the source.
    EXPECT_EQ(copier.copy(source, destination, int32_t(content.size())), int32_t(content.size()) - 5);
    EXPECT_EQ(source.errorCode, 0);
    source.close();
    destination.close();
    EXPECT_EQ(dos::testing::TempMachine::readFile(std::string(made) + "/OUT.DAT"), content.substr(5));
    std::filesystem::remove_all(made);
}

TEST(BulkCopyFullDisk, AShortWriteIsAFullDisk) {
    SmallTmpfs disk("size=256k");
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs for a full-disk test";
    TempDrive full(disk.dir);
    ASSERT_TRUE(full.ready());
    full.write("SRC.DAT", pattern(100000));
    disk.fill();
    // The source was written before the disk was filled. Freeing 40000 bytes lets part of the
    // 100000 go through, and the copy must still give -1, not the part count that a source ending
    // early gives.
    disk.release(40000);
    BasicFileIO source, destination;
    ASSERT_EQ(source.open(TempDrive::dosPath("SRC.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    ASSERT_EQ(destination.open(TempDrive::dosPath("OUT.DAT").c_str(), BasicFileIO::modeCreate), 1);
    BulkCopy copier;
    EXPECT_EQ(copier.copy(source, destination, 100000), -1);
    EXPECT_EQ(source.errorCode, dos::errDiskFull);
    source.close();
    destination.close();
}

}  // namespace
