// BufferedFileIO: bytes and lines through the 1024-byte buffer.
#include "fileio/buffered_file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/tests/temp_drive.h"
#include "platform/dos/dos.h"

namespace {

// Reads small files on a temporary drive through the buffered reader and checks the bytes and
// lines it gives together with its public state. A test body runs once the drive is ready;
// openWith then writes the content and opens it, and lines drains the file with getLine until that
// gives null. One reader serves a whole test, so a test that opens several files closes each
// before the next: an open on a reader that already holds a file is refused with 1002.
class BufferedFileIOTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ready()); }

    // Opens a file holding `content`.
    void openWith(const std::string& content) {
        drive.write("T.TXT", content);
        // A failed ASSERT returns from this helper only; the calling test still runs on.
        ASSERT_EQ(file.open(TempDrive::dosPath("T.TXT").c_str(), BasicFileIO::modeReadWrite), 1);
    }
    // Every line getLine gives with a buffer of `size` bytes.
    std::vector<std::string> lines(int16_t size) {
        std::vector<std::string> all;
        // Eight spare bytes of 0x7F follow the `size` bytes getLine may use. The first of them is
        // checked after each line, so a terminator stored one place too far shows.
        std::vector<char> line(static_cast<size_t>(size) + 8, '\x7F');
        while (char* got = file.getLine(line.data(), size)) {
            EXPECT_EQ(got, line.data());
            all.emplace_back(got);
            EXPECT_EQ(line[static_cast<size_t>(size)], '\x7F') << "wrote past the buffer";
        }
        return all;
    }

    TempDrive drive;
    BufferedFileIO file;
};

TEST_F(BufferedFileIOTest, OpenFillsTheBufferAndCloseReleasesIt) {
    openWith(std::string(3000, 'a'));
    EXPECT_NE(file.buffer, nullptr);
    // The open itself reads the first 1024 of the 3000 bytes, before any getChar.
    EXPECT_EQ(file.filled, 1024);
    EXPECT_EQ(file.position, 0);
    file.close();
    EXPECT_EQ(file.buffer, nullptr);
    EXPECT_EQ(file.handle, -1);
}

TEST_F(BufferedFileIOTest, FailedOpenHoldsNoBuffer) {
    EXPECT_EQ(file.open(TempDrive::dosPath("NONE.TXT").c_str(), BasicFileIO::modeReadWrite), 0);
    EXPECT_EQ(file.buffer, nullptr);
    EXPECT_EQ(file.errorCode, dos::errFileNotFound);
}

TEST_F(BufferedFileIOTest, SecondOpenKeepsTheFileAndItsBuffer) {
    openWith("abc");
    EXPECT_EQ(file.getChar(), 'a');
    EXPECT_EQ(file.open(TempDrive::dosPath("T.TXT").c_str(), BasicFileIO::modeReadWrite), 0);
    EXPECT_EQ(file.errorCode, 1002);
    // The refused open leaves the position alone, so reading goes on after the 'a' in spite of the
    // error code.
    EXPECT_EQ(file.getChar(), 'b');
    file.close();
}

TEST_F(BufferedFileIOTest, GetCharAtTheEndKeepsReturningZero) {
    openWith("xy\xff");
    EXPECT_EQ(file.getChar(), 'x');
    EXPECT_EQ(file.getChar(), 'y');
    // Byte 0xFF must come back as 255, apart from the -1 that a closed file gives.
    EXPECT_EQ(file.getChar(), 255);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.getChar(), 0);
    file.close();
    EXPECT_EQ(file.getChar(), -1);
    EXPECT_EQ(file.errorCode, 1001);
}

TEST_F(BufferedFileIOTest, ZeroByteEndsTheLineAsTheEndOfTheFileWould) {
    // The length 6 is needed: built from the bare literal, the string would end at the zero byte.
    openWith(std::string("ab\0cd\n", 6));
    char line[80];
    ASSERT_NE(file.getLine(line, 80), nullptr);
    EXPECT_STREQ(line, "ab");  // no line feed: it ended as at the end of a file
    file.close();
}

TEST_F(BufferedFileIOTest, LineEndsAndCarriageReturns) {
    const struct {
        const char* content;
        int16_t stripCR;
        std::vector<std::string> expected;
    } cases[] = {
        {"abc\r\n", 1, {"abc\n"}},
        {"abc\r\n", 0, {"abc\r\n"}},
        {"one\ntwo", 0, {"one\n", "two"}},  // the last line has no line feed
        {"\n\nx\n", 0, {"\n", "\n", "x\n"}},
        {"\r\r\n", 1, {"\n"}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        openWith(c.content);
        file.stripCR = c.stripCR;
        EXPECT_EQ(lines(80), c.expected) << c.content;
        file.close();
    }
}

TEST_F(BufferedFileIOTest, LongLineComesBackInPieces) {
    openWith("abcdefghij\nk\n");
    // A size of 5 leaves room for four characters and the terminator, so the ten letters come as 4
    // + 4 + 2, the last piece with its line feed.
    EXPECT_EQ(lines(5), (std::vector<std::string>{"abcd", "efgh", "ij\n", "k\n"}));
    file.close();
}

TEST_F(BufferedFileIOTest, TooSmallLineBufferGivesNothing) {
    openWith("abc\n");
    char line[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(file.getLine(line, 1), nullptr);
    EXPECT_EQ(line[0], 'z');
    EXPECT_EQ(file.getLine(nullptr, 10), nullptr);
    file.close();
}

TEST_F(BufferedFileIOTest, LinesAcrossBufferRefillsReadWhole) {
    std::string content;
    for (int i = 0; i < 400; ++i) content += "line " + std::to_string(i) + "\r\n";
    ASSERT_GT(content.size(), 3u * 1024);
    openWith(content);
    std::string back;
    for (const std::string& line : lines(100)) back += line;
    EXPECT_EQ(back, content);
    file.close();
}

}  // namespace
