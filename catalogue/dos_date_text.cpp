#include "catalogue/dos_date_text.h"

#include <cstring>

const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

int clampTo(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Reads the decimal digits at `text`, at most `maxDigits` of them; `count`
// gets how many were read.
int readDigits(const char* text, int maxDigits, int& count) {
    int value = 0;
    count = 0;
    while (count < maxDigits && text[count] >= '0' && text[count] <= '9') {
        value = value * 10 + (text[count] - '0');
        ++count;
    }
    return value;
}

// Two decimal digits of `value` (0 to 99) at `out`, the first one `lead`
// when it would be a leading zero; returns the position after them. Texts
// are built by hand: a rescan writes thousands of them.
char* putTwoDigits(char* out, int value, char lead) {
    *out++ = value >= 10 ? static_cast<char>('0' + value / 10) : lead;
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

}  // namespace

const char* formatDosDate(uint16_t date, char (&text)[dosDateTextSize]) {
    int day = date & 0x1F;
    int month = clampTo((date >> 5) & 0x0F, 1, 12);
    int yearSince1900 = (date >> 9) + 80;  // 80 to 207
    char* out = putTwoDigits(text, day, '0');
    *out++ = '-';
    std::memcpy(out, monthNames[month - 1], 3);
    out += 3;
    *out++ = '-';
    // Two digits cover 1980 to 2079; later years keep the three-digit form
    // (the year less 1900), so every DOS date still reads back.
    if (yearSince1900 >= 180) *out++ = static_cast<char>('0' + yearSince1900 / 100);
    out = putTwoDigits(out, yearSince1900 % 100, '0');
    *out = '\0';
    return text;
}

const char* formatDosTime(uint16_t time, char (&text)[dosTimeTextSize]) {
    int hour = clampTo(time >> 11, 0, 23);
    int minute = clampTo((time >> 5) & 0x3F, 0, 59);
    int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    char* out = putTwoDigits(text, clockHour, ' ');
    *out++ = ':';
    out = putTwoDigits(out, minute, '0');
    *out++ = hour < 12 ? 'a' : 'p';
    *out++ = 'm';
    *out = '\0';
    return text;
}

uint16_t parseDosDate(const char* text) {
    size_t length = std::strlen(text);
    int digits = 0;
    int day = readDigits(text, 2, digits);

    int month = 12;  // an unknown month name counts as December
    if (length >= 6) {
        for (int i = 0; i < 12; ++i) {
            if (std::strncmp(text + 3, monthNames[i], 3) == 0) {
                month = i + 1;
                break;
            }
        }
    }

    int year = length > 7 ? readDigits(text + 7, 3, digits) : 0;
    // Three digits are the year less 1900 (the form older lists hold, and
    // the one written from 2080 on); two digits are 1980 to 2079.
    if (digits == 0) year = 1980;  // no year at all: the earliest
    else if (digits == 3) year += 1900;
    else year += year >= 80 ? 1900 : 2000;
    int yearField = clampTo(year - 1980, 0, 127);
    return static_cast<uint16_t>(yearField << 9 | month << 5 | clampTo(day, 1, 31));
}

uint16_t parseDosTime(const char* text) {
    while (*text == ' ') ++text;
    int digits = 0;
    int hour = readDigits(text, 2, digits);
    const char* rest = text + digits;
    int minute = 0;
    if (*rest == ':') {
        ++rest;
        minute = readDigits(rest, 2, digits);
        rest += digits;
    }
    bool afternoon = std::strncmp(rest, "pm", 2) == 0;
    if (hour == 12) hour = afternoon ? 12 : 0;
    else if (afternoon && hour < 12) hour += 12;
    hour = clampTo(hour, 0, 23);
    minute = clampTo(minute, 0, 59);
    return static_cast<uint16_t>(hour << 11 | minute << 5);
}
