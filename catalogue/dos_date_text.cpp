#include "catalogue/dos_date_text.h"

#include <cstdio>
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

}  // namespace

const char* formatDosDate(uint16_t date, char (&text)[dosDateTextSize]) {
    int day = date & 0x1F;
    int month = clampTo((date >> 5) & 0x0F, 1, 12);
    int yearSince1900 = (date >> 9) + 80;
    std::snprintf(text, sizeof text, "%02d-%s-%02d", day, monthNames[month - 1], yearSince1900);
    return text;
}

const char* formatDosTime(uint16_t time, char (&text)[dosTimeTextSize]) {
    int hour = clampTo(time >> 11, 0, 23);
    int minute = clampTo((time >> 5) & 0x3F, 0, 59);
    int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, sizeof text, "%2d:%02d%s", clockHour, minute, hour < 12 ? "am" : "pm");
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

    int yearSince1900 = length > 7 ? readDigits(text + 7, 3, digits) : 0;
    // Two digits are the old form (19xx), three the form from 2000 on:
    // both are the year less 1900.
    int yearField = clampTo(yearSince1900 - 80, 0, 127);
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
