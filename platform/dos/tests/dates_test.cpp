/*
 * Checks how calendar dates and host times are packed into 16-bit DOS fields, and that the clock
 * returns values within their ranges. Expected values are built from shifts where the layout
 * itself is tested, and from the packing functions elsewhere. Host times are made from local
 * calendar fields, so the results do not depend on the time zone of the machine running the tests.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/dos/dos.h"

namespace {

int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    // struct tm counts years from 1900 and months from 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

TEST(Dates, PackedFields) {
    // Seconds are stored halved in five bits, so 7 becomes 3.
    EXPECT_EQ(dos::packTime(13, 45, 7), (13 << 11) | (45 << 5) | 3);
    EXPECT_EQ(dos::packDate(1994, 12, 10), ((1994 - 1980) << 9) | (12 << 5) | 10);
    EXPECT_EQ(dos::packDate(1980, 1, 1), (1 << 5) | 1);
}

TEST(Dates, HostTimesAreClampedToTheDosRange) {
    // The year field has seven bits counted from 1980, so 1980 + 127 = 2107 is the last year. The
    // cases sit on both sides of each end, and around 2044, where the field reaches 64 and sets
    // the top bit.
    struct Case {
        int year, month, day, hour, minute, second;
        uint16_t date, time;
    } cases[] = {
        {1975, 6, 15, 12, 0, 0, dos::packDate(1980, 1, 1), dos::packTime(0, 0, 0)},
        {1980, 1, 1, 0, 0, 1, dos::packDate(1980, 1, 1), dos::packTime(0, 0, 0)},
        {2043, 12, 31, 23, 59, 59, static_cast<uint16_t>((63 << 9) | (12 << 5) | 31), dos::packTime(23, 59, 58)},
        {2044, 1, 1, 0, 0, 0, static_cast<uint16_t>((64 << 9) | (1 << 5) | 1), dos::packTime(0, 0, 0)},
        {2107, 12, 31, 23, 59, 59, static_cast<uint16_t>((127 << 9) | (12 << 5) | 31), dos::packTime(23, 59, 58)},
        {2108, 3, 1, 10, 0, 0, static_cast<uint16_t>((127 << 9) | (12 << 5) | 31), dos::packTime(23, 59, 58)},
    };
    for (const Case& c : cases) {
        uint16_t time = 0, date = 0;
        dos::packHostTime(localSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second), time, date);
        EXPECT_EQ(date, c.date) << c.year;
        EXPECT_EQ(time, c.time) << c.year;
    }
    // packDate alone clamps too, never wrapping into the wrong year.
    EXPECT_EQ(dos::packDate(1979, 12, 31), dos::packDate(1980, 1, 1));
    EXPECT_EQ(dos::packDate(2200, 5, 5), dos::packDate(2107, 12, 31));
    uint16_t time = 0, date = 0;
    // A time this large has a year that does not fit the int in struct tm, yet it must still end
    // at the last date.
    dos::packHostTime(INT64_MAX / 2, time, date);
    EXPECT_EQ(date, dos::packDate(2107, 12, 31));
}

TEST(Dates, ClockGivesPlausibleValues) {
    int year, month, day, weekday, hour, minute, second, hundredths;
    dos::getDate(year, month, day, weekday);
    dos::getTime(hour, minute, second, hundredths);
    EXPECT_GE(year, 2020);
    EXPECT_TRUE(month >= 1 && month <= 12);
    EXPECT_TRUE(day >= 1 && day <= 31);
    EXPECT_TRUE(weekday >= 0 && weekday <= 6);
    EXPECT_TRUE(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59);
    // 60 leaves room for a leap second.
    EXPECT_TRUE(second >= 0 && second <= 60 && hundredths >= 0 && hundredths <= 99);
}

}  // namespace
