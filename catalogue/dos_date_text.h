// Date and time texts of the PWAD list and the PWAD information line.
//
//   date  "DD-Mon-YY"   day in two digits, "Jan".."Dec", the year in two
//                       digits for 1980 to 2079: 05-Jan-95, 25-Dec-26 (2026);
//                       from 2080 on the year less 1900: 05-Jan-180 (2080)
//   time  "HH:MMam"     12-hour clock, the hour right-aligned in two places
//                       ("12" for hour 0), minutes in two digits, "am"/"pm":
//                       15:04 is " 3:04pm", 00:30 is "12:30am"
//
// The words are the DOS packed forms: date = (year - 1980) << 9 | month << 5
// | day, time = hour << 11 | minute << 5 | second / 2. Two year digits read
// as 19NN for 80-99 and 20NN for 00-79; three digits, as older lists wrote
// every year from 2000 on, are the year less 1900. Every DOS year, 1980 to
// 2107, reads back. The seconds are not part of the time text and read
// back as 0.
#pragma once

#include <cstdint>

// Room for the longest texts with their terminators ("31-Dec-207", "12:59pm").
constexpr int dosDateTextSize = 12;
constexpr int dosTimeTextSize = 8;

// The three-letter month names, index 0 = January.
extern const char* const monthNames[12];

// Writes the text of a DOS packed date into `text`. A month outside 1..12
// (a damaged word) is shown as the nearest valid month. Returns `text`.
const char* formatDosDate(uint16_t date, char (&text)[dosDateTextSize]);
// Writes the text of a DOS packed time into `text`; returns `text`.
const char* formatDosTime(uint16_t time, char (&text)[dosTimeTextSize]);

// The DOS packed date of a date text. The day is characters 1-2, the month
// characters 4-6 (exact letter case; an unknown name counts as December),
// the year every digit from character 8 on: two digits are 19NN for 80-99
// and 20NN for 00-79, three are 1900 plus the number. Fields out of range are clamped (day 1..31, year
// 1980..2107), so the result is always a valid word. Never fails.
uint16_t parseDosDate(const char* text);
// The DOS packed time of a time text: the hour before the ":" (one or two
// digits, leading blanks skipped), the two minute digits after it, and
// "pm" for the afternoon (12am is hour 0, 12pm stays 12). Out-of-range
// fields are clamped. Never fails.
uint16_t parseDosTime(const char* text);
