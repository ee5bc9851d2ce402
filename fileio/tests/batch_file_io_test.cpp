// BatchFileIO: collected lines, capacity, and the flush results.
#include "fileio/batch_file_io.h"

#include <gtest/gtest.h>

#include <string>

#include "fileio/tests/temp_drive.h"
#include "platform/dos/dos.h"

namespace {

const std::string batName = "ZORB-IN.BAT";

class BatchFileIOTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ready()); }
    // The DOS form of the name, for BatchFileIO; the drive's own helpers take the bare name.
    std::string path() const { return TempDrive::dosPath(batName); }
    TempDrive drive;
};

// The second argument chooses the echo line: 0 for off, 1 for on. The second flush writes 10 bytes
// over a file of 11, so a byte left from the old file would show.
TEST_F(BatchFileIOTest, NewBatchFlushedAtOnceHoldsTheEchoLine) {
    BatchFileIO off(path().c_str(), 0, 500);
    EXPECT_EQ(off.flush(), batchWritten);
    EXPECT_EQ(drive.read(batName), "@echo off\r\n");
    EXPECT_EQ(drive.read(batName).size(), 11u);
    BatchFileIO on(path().c_str(), 1, 500);
    EXPECT_EQ(on.flush(), batchWritten);
    EXPECT_EQ(drive.read(batName), "@echo on\r\n");
}

TEST_F(BatchFileIOTest, LinesAreFormattedAndEndedWithCrLf) {
    BatchFileIO batch(path().c_str(), 0, 500);
    // The result counts the formatted text without its CR LF, while length includes it: 11 + 2 =
    // 13 for this line and 32 + 2 = 34 for the last.
    EXPECT_EQ(batch.addLine("cd %s", "C:\\DOOM2"), 11);
    EXPECT_EQ(batch.addLine("%s", ""), 0);  // nothing formatted: no empty line
    EXPECT_EQ(batch.addLine("DOOM.EXE @%s%c%d", "C:\\ZORBIN\\ZORBIN.RSP", ' ', 7), 32);
    EXPECT_EQ(batch.length, 11 + 13 + 34);
    EXPECT_EQ(batch.flush(), batchWritten);
    EXPECT_EQ(drive.read(batName), "@echo off\r\ncd C:\\DOOM2\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP 7\r\n");
    // The text stays collected: a second flush writes the same file again.
    EXPECT_EQ(batch.flush(), batchWritten);
    batch.reset();
    EXPECT_EQ(batch.flush(), batchWritten);
    EXPECT_EQ(drive.read(batName), "@echo off\r\n");
}

TEST_F(BatchFileIOTest, ALineThatDoesNotFitFailsTheBatch) {
    // 11 bytes of first line, then room for 8 more and the terminator.
    BatchFileIO batch(path().c_str(), 0, 20);
    EXPECT_EQ(batch.addLine("%s", "abcdef"), 6);  // 6 + CR LF = 8: fits exactly
    EXPECT_EQ(batch.length, 19);
    EXPECT_EQ(batch.addLine("%s", "x"), 0);  // 1 + CR LF would pass the end
    EXPECT_EQ(batch.length, 19);
    EXPECT_EQ(batch.lineBuffer[19], '\0');
    drive.write(batName, "old batch\r\n");
    // One refused line makes the whole flush fail before the file is touched, so an incomplete
    // batch does not replace the old one.
    EXPECT_EQ(batch.flush(), batchShortWrite);
    EXPECT_EQ(drive.read(batName), "old batch\r\n");  // nothing written
    // reset clears the failure along with the lines, leaving the echo line alone.
    batch.reset();
    EXPECT_EQ(batch.flush(), batchWritten);
    EXPECT_EQ(drive.read(batName), "@echo off\r\n");
}

// The line needs 1005 characters and is dropped whole, not cut: length stays at the 11 of the echo
// line.
TEST_F(BatchFileIOTest, ALongLineNeverRunsPastTheCapacity) {
    std::string longLine(1000, 'L');
    BatchFileIO batch(path().c_str(), 0, 500);
    EXPECT_EQ(batch.addLine("echo %s", longLine.c_str()), 0);
    EXPECT_EQ(batch.length, 11);
    EXPECT_EQ(batch.flush(), batchShortWrite);
    EXPECT_FALSE(drive.exists(batName));
}

TEST_F(BatchFileIOTest, ReadOnlyFileCannotBeCreated) {
    drive.write(batName, "keep\r\n");
    drive.setMode(batName, 0444);
    BatchFileIO batch(path().c_str(), 0, 500);
    EXPECT_EQ(batch.flush(), batchCannotCreate);
    EXPECT_EQ(drive.read(batName), "keep\r\n");
}

// The constructor does not report a bad path; the failure comes out at flush.
TEST_F(BatchFileIOTest, MissingDirectoryCannotBeCreated) {
    BatchFileIO batch("C:\\NODIR\\X.BAT", 0, 500);
    EXPECT_EQ(batch.flush(), batchCannotCreate);
}

// Capacity 0 leaves no buffer. addLine must cope with the null pointer, and flush must return
// before it creates a file.
TEST_F(BatchFileIOTest, NoLineBufferGivesMinusThree) {
    BatchFileIO batch(path().c_str(), 0, 0);
    EXPECT_EQ(batch.lineBuffer, nullptr);
    EXPECT_EQ(batch.addLine("cd %s", "x"), 0);
    EXPECT_EQ(batch.flush(), batchNoMemory);
    EXPECT_FALSE(drive.exists(batName));
}

// A plain TEST, because the drive has to lie on the small disk and not where the fixture puts it.
// The file can be created but its bytes find no room, which gives the same result as a line that
// did not fit.
TEST(BatchFileIOFullDisk, FlushOnAFullDiskGivesMinusTwo) {
    SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs for a full-disk test";
    TempDrive drive(disk.dir);
    ASSERT_TRUE(drive.ready());
    disk.fill();
    BatchFileIO batch(TempDrive::dosPath(batName).c_str(), 0, 500);
    batch.addLine("cd %s", "C:\\DOOM");
    EXPECT_EQ(batch.flush(), batchShortWrite);
}

}  // namespace
