/*
 * Pins the text of the PWAD list from both sides, writing and reading. The writers append to one
 * string that is compared byte for byte, spaces and CR LF included. The parsers get hand-written
 * lines and report a malformed one by returning false. Telling the kind of a line is tested apart
 * from parsing, because a line can have a kind and still be refused.
 */
#include "catalogue/pwad_list_format.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/dos/dos.h"

namespace {

TEST(PwadListFormat, LinesAreWrittenInTheirExactForms) {
    std::string out;
    appendDirectoryLine(out, "C:\\DOOM\\WADS");
    // The hour is padded to two columns with a space: 15:04 becomes " 3:04pm", which leaves two
    // blanks after the date, while 10:30 below leaves one.
    appendPwadLine(out, "MYMAPS", 123456, dos::packDate(1995, 1, 5), dos::packTime(15, 4, 0));
    appendMapLine(out, "E1M1", 45678);
    appendPwadLine(out, "NEW", 7, dos::packDate(2024, 12, 31), dos::packTime(10, 30, 0));
    appendMapLine(out, "MAP01", 0);
    EXPECT_EQ(out,
              "C:\\DOOM\\WADS\r\n"
              "MYMAPS 123456 05-Jan-95  3:04pm\r\n"
              ">E1M1 45678\r\n"
              "NEW 7 31-Dec-24 10:30am\r\n"
              ">MAP01 0\r\n");
}

TEST(PwadListFormat, NumbersAtTheEndsOfTheirRanges) {
    std::string out;
    // Midnight has hour 0 but must print as 12:00am. The size needs all 32 bits unsigned, while
    // the map sizes below are signed.
    appendPwadLine(out, "BIG", 4294967295u, dos::packDate(1980, 1, 1), dos::packTime(0, 0, 0));
    appendMapLine(out, "E1M1", INT32_MAX);
    appendMapLine(out, "E1M2", -1);  // a damaged WAD's sizes may add up past 31 bits
    appendMapLine(out, "E1M3", INT32_MIN);
    EXPECT_EQ(out,
              "BIG 4294967295 01-Jan-80 12:00am\r\n"
              ">E1M1 2147483647\r\n"
              ">E1M2 -1\r\n"
              ">E1M3 -2147483648\r\n");
}

TEST(PwadListFormat, LineKinds) {
    EXPECT_EQ(classifyListLine("D:"), lineDirectory);
    EXPECT_EQ(classifyListLine("C:\\WADS"), lineDirectory);
    EXPECT_EQ(classifyListLine(">E1M1 10"), lineMap);
    EXPECT_EQ(classifyListLine("FOO 1 05-Jan-95 3:04pm"), linePwad);
    // An empty line counts as a PWAD line, so it is parsePwadLine that has to refuse it.
    EXPECT_EQ(classifyListLine(""), linePwad);
}

TEST(PwadListFormat, PwadLineReadsBack) {
    PwadLine line;
    ASSERT_TRUE(parsePwadLine("MYMAPS 123456 05-Jan-95  3:04pm", line));
    EXPECT_STREQ(line.name, "MYMAPS");
    EXPECT_EQ(line.fileSize, 123456u);
    EXPECT_EQ(line.fileDate, dos::packDate(1995, 1, 5));
    EXPECT_EQ(line.fileTime, dos::packTime(15, 4, 0));

    // The year counts on from 1900 even with three digits: 105 gives 2005. 12:30am must come back
    // as hour 0, not 12.
    ASSERT_TRUE(parsePwadLine("BIG 4294967295 14-Jul-105 12:30am", line));
    EXPECT_EQ(line.fileSize, 4294967295u);
    EXPECT_EQ(line.fileDate, dos::packDate(2005, 7, 14));
    EXPECT_EQ(line.fileTime, dos::packTime(0, 30, 0));
    // An older list wrote sizes as signed numbers: the same bits come back.
    ASSERT_TRUE(parsePwadLine("OLD -1 14-Jul-95 12:30am", line));
    EXPECT_EQ(line.fileSize, 0xFFFFFFFFu);
}

TEST(PwadListFormat, MalformedLinesAreRefused) {
    const char* pwadLines[] = {
        "NINECHARS 10 05-Jan-95 3:04pm",  // name of nine characters
        "FOO 10 05-Jan-95",                // no time
        "FOO",                             // nothing after the name
        "",                                // empty
        "FOO 1x 05-Jan-95 3:04pm",         // size is not a number
        "FOO 99999999999 05-Jan-95 3:04pm",  // size beyond 32 bits
    };
    for (const char* text : pwadLines) {
        SCOPED_TRACE(text);
        PwadLine line;
        EXPECT_FALSE(parsePwadLine(text, line));
    }
    // In order: a name of seven characters, a blank where the name should begin, no size, a size
    // in letters, the mark alone, and no mark.
    const char* mapLines[] = {">MAP0123 10", "> E1M1 10", ">E1M1", ">E1M1 ten", ">", "E1M1 10"};
    for (const char* text : mapLines) {
        SCOPED_TRACE(text);
        MapLine line;
        EXPECT_FALSE(parseMapLine(text, line));
    }
    MapLine map;
    // Six characters still fit, one fewer than the name refused above.
    ASSERT_TRUE(parseMapLine(">MAP012 77", map));
    EXPECT_STREQ(map.name, "MAP012");
    EXPECT_EQ(map.mapSize, 77);
}

}  // namespace
