// BasicFileIO: error recording, transfers in chunks, copying, time stamps.
#include "fileio/basic_file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileio/batch_file_io.h"
#include "fileio/buffered_file_io.h"
#include "fileio/ini_io.h"
#include "fileio/tests/temp_drive.h"
#include "platform/dos/dos.h"

namespace {

// The text that goes with error 1001. Several tests compare it whole, so a change of its wording
// in the class must be made here too.
const std::string notOpenMessage = "BasicFileIO: Attempt to manipulate/close an unopened file.";

// Bytes that show up a chunk copied from or to the wrong place. With i * 7 alone they would repeat
// every 256, and the 32000 of a full chunk is 125 * 256, so the first chunks would be identical.
// The i / 251 term breaks this: byte 0 is 0, byte 32000 is 224127 & 0xFF = 127.
std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Logs the counts asked of read and write: the huge transfers call these
// slots, so the log shows their chunks.
class LoggingFileIO : public BasicFileIO {
public:
    int16_t read(void* buffer, uint16_t count) override {
        // Logged before the call, so the log holds the count asked for, not the count the file
        // could give.
        reads.push_back(count);
        return BasicFileIO::read(buffer, count);
    }
    int16_t write(const void* buffer, uint16_t count) override {
        // Logged before the limit cuts the count: with writeLimit 1000 a first chunk still shows
        // as 32000, while 1000 bytes are passed on.
        writes.push_back(count);
        if (writeLimit >= 0 && count > writeLimit) count = static_cast<uint16_t>(writeLimit);
        return BasicFileIO::write(buffer, count);
    }
    std::vector<int> reads, writes;
    int writeLimit = -1;  // >= 0: every write stores at most this much, as on a full disk
};

// gtest builds a new fixture, and with it a new TempDrive, for each test. The ASSERT in SetUp
// keeps the test body from running when the drive is not ready.
class BasicFileIOTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ready()); }
    TempDrive drive;
};

TEST_F(BasicFileIOTest, NewObjectIsClosedWithoutError) {
    BasicFileIO file;
    EXPECT_EQ(file.handle, -1);
    EXPECT_EQ(file.errorCode, 0);
    EXPECT_STREQ(file.errorText(), "");
}

TEST_F(BasicFileIOTest, CloseOnClosedObjectRecordsNotOpen) {
    BasicFileIO file;
    file.close();
    EXPECT_EQ(file.errorCode, 1001);
    EXPECT_EQ(std::string(file.errorText()), notOpenMessage);
    EXPECT_EQ(file.handle, -1);
}

// The failure value is -1 and not 0, because 0 is a valid result: nothing transferred, or position
// 0.
TEST_F(BasicFileIOTest, EveryTransferOnAClosedFileFailsWithNotOpen) {
    char data[16] = {};
    struct Case {
        const char* name;
        // A lambda without captures converts to this pointer type only when the return types
        // agree. read and write return int16_t, so their lambdas name int32_t; the others already
        // return it.
        int32_t (*run)(BasicFileIO&, char*);
    };
    const Case cases[] = {
        {"read", [](BasicFileIO& f, char* b) -> int32_t { return f.read(b, 4); }},
        {"write", [](BasicFileIO& f, char* b) -> int32_t { return f.write(b, 4); }},
        {"readHuge", [](BasicFileIO& f, char* b) { return f.readHuge(b, 4); }},
        {"writeHuge", [](BasicFileIO& f, char* b) { return f.writeHuge(b, 4); }},
        {"seek", [](BasicFileIO& f, char*) { return f.seek(0, BasicFileIO::seekStart); }},
        {"tell", [](BasicFileIO& f, char*) { return f.tell(); }},
        {"copyTo", [](BasicFileIO& f, char*) {
             // Both files are closed here; the error is looked for on f, the source.
             BasicFileIO other;
             return f.copyTo(other, 4, -1, -1);
         }},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that the 1001 left by one call cannot pass for the result
        // of the next.
        BasicFileIO file;
        EXPECT_EQ(c.run(file, data), -1) << c.name;
        EXPECT_EQ(file.errorCode, 1001) << c.name;
        EXPECT_EQ(std::string(file.errorText()), notOpenMessage) << c.name;
    }
}

// The refused open must leave the handle as it was: were it replaced, the first file could no
// longer be read or closed through this object.
TEST_F(BasicFileIOTest, SecondOpenFailsAndLeavesTheFileUsable) {
    drive.write("A.DAT", "abcdef");
    drive.write("B.DAT", "xyz");
    BasicFileIO file;
    ASSERT_EQ(file.open(TempDrive::dosPath("A.DAT").c_str(), BasicFileIO::modeReadWrite), 1);
    int16_t handle = file.handle;
    EXPECT_EQ(file.open(TempDrive::dosPath("B.DAT").c_str(), BasicFileIO::modeReadWrite), 0);
    EXPECT_EQ(file.errorCode, 1002);
    EXPECT_EQ(std::string(file.errorText()), "BasicFileIO: Attempt to open a file the is already opened.");
    EXPECT_EQ(file.handle, handle);
    // Zeroed and longer than the six bytes read, so the string compared below has its terminator.
    char data[8] = {};
    EXPECT_EQ(file.read(data, 6), 6);
    EXPECT_STREQ(data, "abcdef");
    EXPECT_EQ(file.errorCode, 0);  // the successful read cleared it
    file.close();
}

// A DOS failure is kept under its own number, here 2, and the message is the class prefix followed
// by the DOS text for that number. The handle stays -1, so the same object can be opened again.
TEST_F(BasicFileIOTest, FailedOpenRecordsTheDosErrorAndALaterSuccessClearsIt) {
    drive.write("HERE.DAT", "1");
    BasicFileIO file;
    EXPECT_EQ(file.open(TempDrive::dosPath("MISSING.DAT").c_str(), BasicFileIO::modeReadWrite), 0);
    EXPECT_EQ(file.handle, -1);
    EXPECT_EQ(file.errorCode, dos::errFileNotFound);
    EXPECT_EQ(std::string(file.errorText()), std::string("BasicFileIO: ") + dos::errorMessage(2));
    EXPECT_EQ(file.open(TempDrive::dosPath("HERE.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    EXPECT_EQ(file.errorCode, 0);
    EXPECT_STREQ(file.errorText(), "");
    file.close();
}

TEST_F(BasicFileIOTest, ReadOnlyFileCannotBeOpenedForWriting) {
    drive.write("RO.DAT", "keep");
    drive.setMode("RO.DAT", 0444);
    BasicFileIO file;
    EXPECT_EQ(file.open(TempDrive::dosPath("RO.DAT").c_str(), BasicFileIO::modeReadWrite), 0);
    EXPECT_EQ(file.errorCode, dos::errAccessDenied);
    // Creating over an existing file would normally empty it, hence the check below that the
    // refused call left the content alone.
    EXPECT_EQ(file.open(TempDrive::dosPath("RO.DAT").c_str(), BasicFileIO::modeCreate), 0);
    EXPECT_EQ(drive.read("RO.DAT"), "keep");
    EXPECT_EQ(file.open(TempDrive::dosPath("RO.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    file.close();
}

// 1001 to 1003 have their own texts, 1004 and 1010 share the one for an unknown error, and 5 takes
// its text from the DOS messages.
TEST_F(BasicFileIOTest, ErrorTextsByCode) {
    const struct {
        int16_t code;
        std::string message;
    } cases[] = {
        {1001, "BasicFileIO: Attempt to manipulate/close an unopened file."},
        {1002, "BasicFileIO: Attempt to open a file the is already opened."},
        {1003, "BasicFileIO: Memory allocation error."},
        {1004, "BasicFileIO: Unknown file IO error."},
        {1010, "BasicFileIO: Unknown file IO error."},
        {5, std::string("BasicFileIO: ") + dos::errorMessage(5)},
    };
    for (const auto& c : cases) {
        BasicFileIO file;
        file.setError(c.code);
        EXPECT_EQ(file.errorCode, c.code);
        char copy[BasicFileIO::messageSize];
        // Filled with x, so a buffer that errorText left untouched cannot pass for the message.
        std::memset(copy, 'x', sizeof copy);
        EXPECT_EQ(std::string(file.errorText(copy)), c.message) << c.code;
        EXPECT_EQ(std::string(copy), c.message) << c.code;
        file.clearError();
        EXPECT_EQ(file.errorCode, 0);
        EXPECT_STREQ(file.errorText(), "");
    }
}

TEST_F(BasicFileIOTest, MessagePrefixIsTheClassName) {
    BasicFileIO basic;
    BufferedFileIO buffered;
    BatchFileIO batch("C:\\X.BAT", 0, 500);
    IniIO ini("C:\\NONE.INI");
    BasicFileIO* files[] = {&basic, &buffered, &batch, &ini};
    const char* prefixes[] = {"BasicFileIO: ", "BasicFileIO: ", "BasicFileIO: ", "IniIO: "};
    for (int i = 0; i < 4; ++i) {
        // Closing an object with no open file records an error, which gives errorText a message
        // whose prefix can be checked.
        files[i]->close();
        // With position 0, rfind can match at index 0 only, so this tests that the message starts
        // with the prefix.
        EXPECT_EQ(std::string(files[i]->errorText()).rfind(prefixes[i], 0), 0u) << files[i]->errorText();
    }
}

// The second request of 32000 gets the remaining 18000 bytes. That short read ends the loop, so
// the last 6000 of the 70000 are not asked for.
TEST_F(BasicFileIOTest, ReadHugeStopsAtTheEndOfTheFile) {
    std::string content = pattern(50000);
    drive.write("BIG.DAT", content);
    LoggingFileIO file;
    ASSERT_EQ(file.open(TempDrive::dosPath("BIG.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    std::vector<char> data(70000, '\x55');
    EXPECT_EQ(file.readHuge(data.data(), 70000), 50000);
    EXPECT_EQ(file.reads, (std::vector<int>{32000, 32000}));
    EXPECT_EQ(std::string(data.data(), 50000), content);
    EXPECT_EQ(data[50000], '\x55');  // nothing written past what was read
    file.close();
}

TEST_F(BasicFileIOTest, WriteHugeWritesInChunks) {
    std::string content = pattern(70000);
    LoggingFileIO file;
    ASSERT_EQ(file.open(TempDrive::dosPath("OUT.DAT").c_str(), BasicFileIO::modeCreate), 1);
    EXPECT_EQ(file.writeHuge(content.data(), 70000), 70000);
    EXPECT_EQ(file.writes, (std::vector<int>{32000, 32000, 6000}));
    EXPECT_EQ(file.tell(), 70000);
    file.close();
    EXPECT_EQ(drive.read("OUT.DAT"), content);
}

// The first request of 32000 stores 1000 bytes. writeHuge returns that smaller count and does not
// try again, so a caller finds a full disk by comparing the result with the count it gave.
TEST_F(BasicFileIOTest, WriteHugeStopsAtAShortWrite) {
    std::string content = pattern(70000);
    LoggingFileIO file;
    file.writeLimit = 1000;
    ASSERT_EQ(file.open(TempDrive::dosPath("OUT.DAT").c_str(), BasicFileIO::modeCreate), 1);
    EXPECT_EQ(file.writeHuge(content.data(), 70000), 1000);
    EXPECT_EQ(file.writes.size(), 1u);
    file.close();
}

// On ten bytes the end is position 10, and four back from there is 6. tell must report the
// position without moving it.
TEST_F(BasicFileIOTest, SeekAndTell) {
    drive.write("S.DAT", "0123456789");
    BasicFileIO file;
    ASSERT_EQ(file.open(TempDrive::dosPath("S.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    EXPECT_EQ(file.seek(0, BasicFileIO::seekEnd), 10);
    EXPECT_EQ(file.seek(-4, BasicFileIO::seekCurrent), 6);
    EXPECT_EQ(file.tell(), 6);
    EXPECT_EQ(file.seek(2, BasicFileIO::seekStart), 2);
    char c = 0;
    EXPECT_EQ(file.read(&c, 1), 1);
    EXPECT_EQ(c, '2');
    file.close();
}

// Copies from a source of 40000 pattern bytes into a file of 20 dashes; dashes left over show
// which part of the destination was not written. The destination logs its writes, so the chunk
// sizes can be checked.
class CopyToTest : public BasicFileIOTest {
protected:
    void SetUp() override {
        BasicFileIOTest::SetUp();
        content = pattern(40000);
        drive.write("SRC.DAT", content);
        drive.write("DST.DAT", std::string(20, '-'));
        ASSERT_EQ(source.open(TempDrive::dosPath("SRC.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
        ASSERT_EQ(destination.open(TempDrive::dosPath("DST.DAT").c_str(), BasicFileIO::modeReadWrite), 1);
    }
    // Some tests have closed the destination already, to read the file back. A second close just
    // records 1001, so it does no harm here.
    void TearDown() override {
        source.close();
        destination.close();
    }
    std::string content;
    BasicFileIO source;
    LoggingFileIO destination;
};

TEST_F(CopyToTest, CountZeroCopiesNothing) {
    EXPECT_EQ(source.copyTo(destination, 0, 0, 0), 0);
    EXPECT_TRUE(destination.writes.empty());
    destination.close();
    EXPECT_EQ(drive.read("DST.DAT"), std::string(20, '-'));
}

// The arguments are the count, the source position and the destination position. The 35000 bytes
// go out as 32000 and 3000; the first five dashes stay and the other 15 are overwritten.
TEST_F(CopyToTest, CopiesFromAndToTheGivenPositions) {
    EXPECT_EQ(source.copyTo(destination, 35000, 100, 5), 35000);
    EXPECT_EQ(destination.writes, (std::vector<int>{32000, 3000}));
    destination.close();
    EXPECT_EQ(drive.read("DST.DAT"), std::string(5, '-') + content.substr(100, 35000));
}

// -1 means no seek: the copy starts at byte 10 of the source and appends after the 20 dashes.
TEST_F(CopyToTest, NegativePositionsCopyFromWhereTheFilesStand) {
    source.seek(10, BasicFileIO::seekStart);
    destination.seek(0, BasicFileIO::seekEnd);
    EXPECT_EQ(source.copyTo(destination, 4, -1, -1), 4);
    destination.close();
    EXPECT_EQ(drive.read("DST.DAT"), std::string(20, '-') + content.substr(10, 4));
}

// From 39000 the source has 1000 bytes left. Running out of source is no error, unlike a short
// write.
TEST_F(CopyToTest, SourceEndingEarlyGivesTheSmallerCount) {
    EXPECT_EQ(source.copyTo(destination, 70000, 39000, 0), 1000);
    EXPECT_EQ(source.errorCode, 0);
    EXPECT_EQ(destination.writes, (std::vector<int>{1000}));
    destination.close();
    EXPECT_EQ(drive.read("DST.DAT"), content.substr(39000, 1000));
}

// The result is -1 and not the 100 bytes stored, and the error is recorded on the source, the
// object whose method was called.
TEST_F(CopyToTest, ShortWriteIsAFailure) {
    destination.writeLimit = 100;
    EXPECT_EQ(source.copyTo(destination, 5000, 0, 0), -1);
    EXPECT_EQ(source.errorCode, dos::errDiskFull);
}

TEST_F(CopyToTest, ClosedDestinationRecordsNotOpenOnTheSource) {
    destination.close();
    EXPECT_EQ(source.copyTo(destination, 10, 0, 0), -1);
    EXPECT_EQ(source.errorCode, 1001);
}

TEST(BasicFileIOFullDisk, CopyToAFullDiskFails) {
    SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs for a full-disk test";
    TempDrive full(disk.dir);
    ASSERT_TRUE(full.ready());
    // Written before the disk is filled, while there is still room for it.
    full.write("SRC.DAT", pattern(40000));
    disk.fill();
    BasicFileIO source, destination;
    ASSERT_EQ(source.open(TempDrive::dosPath("SRC.DAT").c_str(), BasicFileIO::modeReadOnly), 1);
    ASSERT_EQ(destination.open(TempDrive::dosPath("OUT.DAT").c_str(), BasicFileIO::modeCreate), 1);
    EXPECT_EQ(source.copyTo(destination, 40000, 0, 0), -1);
    // Either code is accepted for a write that finds no room.
    EXPECT_TRUE(source.errorCode == dos::errDiskFull || source.errorCode == dos::errWriteFault)
        << source.errorCode;
    source.close();
    destination.close();
}

// The stamp's date keeps the year from bit 10, where the DOS date has it from bit 9. For 17 May
// 2020 that is 40 << 10 | 5 << 5 | 17 = 41137, against 20657 in DOS form. The time is passed
// through unchanged; DOS counts seconds in twos, so even seconds are used.
TEST_F(BasicFileIOTest, TimeStampMovesTheYearUpOneBit) {
    drive.write("T.DAT", "x");
    BasicFileIO file;
    ASSERT_EQ(file.open(TempDrive::dosPath("T.DAT").c_str(), BasicFileIO::modeReadWrite), 1);
    uint16_t dosTime = dos::packTime(12, 34, 56);
    uint16_t dosDate = dos::packDate(2020, 5, 17);
    ASSERT_EQ(dos::setFileTime(file.handle, dosTime, dosDate), 0);
    uint16_t time = 0, date = 0;
    EXPECT_EQ(file.getTimeStamp(time, date), 1);
    EXPECT_EQ(time, dosTime);
    EXPECT_EQ(date, (2020 - 1980) << 10 | 5 << 5 | 17);

    uint16_t newDate = (1999 - 1980) << 10 | 12 << 5 | 31;
    EXPECT_EQ(file.setTimeStamp(dos::packTime(23, 59, 58), newDate), 1);
    uint16_t backTime = 0, backDate = 0;
    // Read through the DOS layer, not getTimeStamp, so that the same mistake in both directions
    // could not cancel out.
    ASSERT_EQ(dos::getFileTime(file.handle, backTime, backDate), 0);
    EXPECT_EQ(backDate, dos::packDate(1999, 12, 31));
    EXPECT_EQ(backTime, dos::packTime(23, 59, 58));
    EXPECT_EQ(file.getTimeStamp(time, date), 1);
    EXPECT_EQ(date, newDate);
    file.close();
}

// Above bit 10 a 16-bit date has six bits for the year, so 63, or 2043, is the highest. 2050 would
// need 70 and is held at 63; month and day are kept.
TEST_F(BasicFileIOTest, TimeStampYearsAfter2043AreHeldAs2043) {
    drive.write("T.DAT", "x");
    BasicFileIO file;
    ASSERT_EQ(file.open(TempDrive::dosPath("T.DAT").c_str(), BasicFileIO::modeReadWrite), 1);
    ASSERT_EQ(dos::setFileTime(file.handle, 0, dos::packDate(2050, 3, 4)), 0);
    uint16_t time = 0, date = 0;
    EXPECT_EQ(file.getTimeStamp(time, date), 1);
    EXPECT_EQ(date, 63 << 10 | 3 << 5 | 4);
    file.close();
}

}  // namespace
