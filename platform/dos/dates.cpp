// DOS packed dates and times, and the clock.
//
// Packed time: hour << 11 | minute << 5 | second / 2 (two-second steps).
// Packed date: (year - 1980) << 9 | month << 5 | day, so only the years
// 1980 to 2107 exist; host times outside are clamped to the nearest date
// that does, rather than wrapped into a wrong one.
#include <sys/time.h>

#include <algorithm>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/dos/packed_time.h"

namespace dos {
namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = 2107;

}  // namespace

uint16_t packTime(int hour, int minute, int second) {
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

uint16_t packDate(int year, int month, int day) {
    // A date outside the representable years becomes the first or last day
    // DOS can show, so that it still sorts before or after every other.
    if (year < firstYear) {
        year = firstYear;
        month = 1;
        day = 1;
    } else if (year > lastYear) {
        year = lastYear;
        month = 12;
        day = 31;
    }
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    return static_cast<uint16_t>((year - firstYear) << 9 | month << 5 | day);
}

void packHostTime(int64_t hostSeconds, uint16_t& time, uint16_t& date) {
    time_t seconds = static_cast<time_t>(hostSeconds);
    struct tm local {};
    if (localtime_r(&seconds, &local) == nullptr) {
        // Beyond what the host calendar handles: the far end of DOS's range.
        bool past = hostSeconds < 0;
        time = past ? packTime(0, 0, 0) : packTime(23, 59, 58);
        date = past ? packDate(firstYear, 1, 1) : packDate(lastYear, 12, 31);
        return;
    }
    int year = local.tm_year + 1900;
    if (year < firstYear) {
        time = packTime(0, 0, 0);
        date = packDate(firstYear, 1, 1);
    } else if (year > lastYear) {
        time = packTime(23, 59, 58);
        date = packDate(lastYear, 12, 31);
    } else {
        time = packTime(local.tm_hour, local.tm_min, local.tm_sec);
        date = packDate(year, local.tm_mon + 1, local.tm_mday);
    }
}

void getDate(int& year, int& month, int& day, int& weekday) {
    time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    weekday = local.tm_wday;
}

void getTime(int& hour, int& minute, int& second, int& hundredths) {
    struct timeval now {};
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    struct tm local {};
    localtime_r(&seconds, &local);
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    hundredths = static_cast<int>(now.tv_usec / 10000);
}

int64_t unpackHostTime(uint16_t time, uint16_t date) {
    struct tm local {};
    local.tm_year = (date >> 9) + firstYear - 1900;
    local.tm_mon = std::clamp((date >> 5) & 0x0F, 1, 12) - 1;
    local.tm_mday = std::clamp(date & 0x1F, 1, 31);
    local.tm_hour = std::min(time >> 11, 23);
    local.tm_min = std::min((time >> 5) & 0x3F, 59);
    local.tm_sec = std::min((time & 0x1F) * 2, 59);
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

}  // namespace dos
