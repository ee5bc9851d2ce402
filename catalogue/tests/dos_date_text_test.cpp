/*
 * Checks the conversion between packed DOS date and time words and the text form used in PWAD
 * lines. Words built with dos::packDate or dos::packTime are formatted into a caller's buffer and
 * parsed back, so each direction is held to the other as well as to fixed texts. The parser
 * accepts more than the formatter writes: three-digit years before 2080, a time without its
 * leading blank, and damaged text, which still has to give a valid word.
 */
#include "catalogue/dos_date_text.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace {

struct TimeCase {
    int hour, minute;
    const char* text;
};

TEST(DosTimeText, FormatsTwelveHourClockAndReadsBack) {
    const TimeCase cases[] = {
        {15, 4, " 3:04pm"}, {0, 30, "12:30am"}, {12, 30, "12:30pm"}, {9, 5, " 9:05am"},
        {23, 59, "11:59pm"}, {11, 0, "11:00am"}, {13, 0, " 1:00pm"}, {0, 0, "12:00am"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        char text[dosTimeTextSize];
        // Seconds are 0 because the text has no place for them; with others the comparison of the
        // parsed word below would fail.
        uint16_t word = dos::packTime(c.hour, c.minute, 0);
        EXPECT_STREQ(formatDosTime(word, text), c.text);
        EXPECT_EQ(parseDosTime(c.text), word);
        // In a PWAD line the word scan drops the leading blank.
        EXPECT_EQ(parseDosTime(c.text[0] == ' ' ? c.text + 1 : c.text), word);
    }
}

TEST(DosTimeText, SecondsAreNotPartOfTheText) {
    char text[dosTimeTextSize];
    EXPECT_STREQ(formatDosTime(dos::packTime(15, 4, 58), text), " 3:04pm");
    EXPECT_EQ(parseDosTime(text), dos::packTime(15, 4, 0));
}

TEST(DosDateText, EveryDosYearRoundTrips) {
    for (int year = 1980; year <= 2107; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // month * 2 gives days 2 to 24, which exist in every month, while still varying the
            // day field.
            uint16_t word = dos::packDate(year, month, month * 2);
            char text[dosDateTextSize];
            formatDosDate(word, text);
            ASSERT_EQ(parseDosDate(text), word) << year << "-" << month << " as " << text;
        }
    }
}

struct DateCase {
    const char* text;
    int year, month, day;
};

TEST(DosDateText, TwoDigitYearsAndTheOlderThreeDigitForm) {
    // Two digits from 80 to 99 mean 19xx and 00 to 79 mean 20xx, while three digits count from
    // 1900, so 126 is 2026. 29-Feb-99 is kept although 1999 has no such day.
    const DateCase cases[] = {
        {"05-Jan-95", 1995, 1, 5},   {"31-Dec-80", 1980, 12, 31}, {"29-Feb-99", 1999, 2, 29},
        {"05-Jan-00", 2000, 1, 5},   {"25-Dec-26", 2026, 12, 25}, {"31-Dec-79", 2079, 12, 31},
        {"05-Jan-100", 2000, 1, 5},  {"14-Jul-105", 2005, 7, 14}, {"25-Dec-126", 2026, 12, 25},
        {"01-Jan-180", 2080, 1, 1},  {"31-Dec-207", 2107, 12, 31},
        {"01-Xyz-95", 1995, 12, 1},  // an unknown month counts as December
        {"01-jan-95", 1995, 12, 1},  // month names are compared in exact case
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDosDate(c.text), dos::packDate(c.year, c.month, c.day));
    }
    char text[dosDateTextSize];
    EXPECT_STREQ(formatDosDate(dos::packDate(1995, 1, 5), text), "05-Jan-95");
    EXPECT_STREQ(formatDosDate(dos::packDate(2005, 1, 5), text), "05-Jan-05");
    EXPECT_STREQ(formatDosDate(dos::packDate(2026, 12, 25), text), "25-Dec-26");
    EXPECT_STREQ(formatDosDate(dos::packDate(2079, 12, 31), text), "31-Dec-79");
    // Two digits cannot tell 2080 from 1980: the last DOS years keep three.
    EXPECT_STREQ(formatDosDate(dos::packDate(2080, 1, 1), text), "01-Jan-180");
    EXPECT_STREQ(formatDosDate(dos::packDate(2107, 12, 31), text), "31-Dec-207");
}

TEST(DosDateText, DamagedTextsGiveValidWords) {
    // Nothing readable: day clamped to 1, December, the earliest year.
    EXPECT_EQ(parseDosDate(""), dos::packDate(1980, 12, 1));
    EXPECT_EQ(parseDosDate("99-Mar-95"), dos::packDate(1995, 3, 31));
    // The number of year digits picks the rule, not the value: 50 is 2050, but 050 is 1900 + 50.
    EXPECT_EQ(parseDosDate("05-Mar-50"), dos::packDate(2050, 3, 5));
    EXPECT_EQ(parseDosDate("05-Mar-050"), dos::packDate(1980, 3, 5));  // 1950: before DOS
    // A damaged month field still formats to a real month name.
    char text[dosDateTextSize];
    // Year bits of 15 are 1980 + 15 = 1995. Month 0 is raised to January and month 15 lowered to
    // December.
    EXPECT_STREQ(formatDosDate(static_cast<uint16_t>(15 << 9 | 0 << 5 | 3), text), "03-Jan-95");
    EXPECT_STREQ(formatDosDate(static_cast<uint16_t>(15 << 9 | 15 << 5 | 3), text), "03-Dec-95");
}

}  // namespace
