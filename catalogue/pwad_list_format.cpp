#include "catalogue/pwad_list_format.h"

#include <charconv>
#include <cstring>

#include "catalogue/dos_date_text.h"
#include "platform/text/text.h"

namespace {

struct Word {
    const char* start = nullptr;
    size_t length = 0;
};

// The next blank-separated word at or after `cursor`; length 0 at the end.
Word nextWord(const char*& cursor) {
    while (text::isBlank(*cursor)) ++cursor;
    Word word{cursor, 0};
    while (*cursor && !text::isBlank(*cursor)) ++cursor;
    word.length = size_t(cursor - word.start);
    return word;
}

// A 32-bit decimal number: -2147483648 to 4294967295 (sizes written by
// older lists as signed values read back to the same bits).
bool parseSize(Word word, uint32_t& value) {
    if (word.length == 0 || word.length > 11) return false;
    const char* p = word.start;
    const char* end = word.start + word.length;
    bool negative = *p == '-';
    if (negative) ++p;
    if (p == end) return false;
    int64_t number = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        number = number * 10 + (*p - '0');
    }
    if (negative) number = -number;
    if (number < INT32_MIN || number > int64_t(UINT32_MAX)) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// Copies a word into a name field of `max` characters; false when it does
// not fit or is empty.
bool copyName(Word word, char* name, size_t max) {
    if (word.length == 0 || word.length > max) return false;
    std::memcpy(name, word.start, word.length);
    name[word.length] = '\0';
    return true;
}

// Decimal digits of `value`, with a "-" for a negative one. Lines are
// built by hand: a rescan writes tens of thousands of them.
void appendNumber(std::string& out, int64_t value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;  // 24 characters hold every 64-bit number
    out.append(digits, end);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The shape of a date text: two digits, "-", three letters, "-", two or
// three digits (the year field plus 80).
bool isDateWord(Word word) {
    const char* w = word.start;
    if (word.length != 9 && word.length != 10) return false;
    if (!isDigit(w[0]) || !isDigit(w[1]) || w[2] != '-' || w[6] != '-') return false;
    if (!isLetter(w[3]) || !isLetter(w[4]) || !isLetter(w[5])) return false;
    for (size_t i = 7; i < word.length; ++i)
        if (!isDigit(w[i])) return false;
    return true;
}

// The shape of a time text without its leading blank: one or two digits,
// ":", two digits, "am" or "pm".
bool isTimeWord(Word word) {
    const char* w = word.start;
    size_t hour = word.length == 6 ? 1 : word.length == 7 ? 2 : 0;
    if (hour == 0) return false;
    for (size_t i = 0; i < hour; ++i)
        if (!isDigit(w[i])) return false;
    if (w[hour] != ':' || !isDigit(w[hour + 1]) || !isDigit(w[hour + 2])) return false;
    return (w[hour + 3] == 'a' || w[hour + 3] == 'p') && w[hour + 4] == 'm';
}

}  // namespace

ListLineKind classifyListLine(const char* line) {
    if (line[0] != '\0' && line[1] == ':') return lineDirectory;
    if (line[0] == '>') return lineMap;
    return linePwad;
}

void appendDirectoryLine(std::string& out, const char* directory) {
    out += directory;
    out += "\r\n";
}

void appendPwadLine(std::string& out, const char* name, uint32_t fileSize, uint16_t date,
                    uint16_t time) {
    char dateText[dosDateTextSize];
    char timeText[dosTimeTextSize];
    out += name;
    out += ' ';
    appendNumber(out, fileSize);
    out += ' ';
    out += formatDosDate(date, dateText);
    out += ' ';
    out += formatDosTime(time, timeText);
    out += "\r\n";
}

void appendMapLine(std::string& out, const char* mapName, int32_t mapSize) {
    out += '>';
    out += mapName;
    out += ' ';
    appendNumber(out, mapSize);
    out += "\r\n";
}

bool parsePwadLine(const char* line, PwadLine& out) {
    const char* cursor = line;
    Word name = nextWord(cursor);
    Word size = nextWord(cursor);
    Word date = nextWord(cursor);
    Word time = nextWord(cursor);
    // Four words of their shapes and nothing after them: a line cut short
    // or joined with another is no PWAD line.
    Word rest = nextWord(cursor);
    if (!copyName(name, out.name, pwadNameMax) || !parseSize(size, out.fileSize) || !isDateWord(date) ||
        !isTimeWord(time) || rest.length != 0)
        return false;
    // Dates and times are short; longer words are cut, as the parsers only
    // look at their first characters.
    char dateText[dosDateTextSize] = {};
    char timeText[dosTimeTextSize + 4] = {};
    std::memcpy(dateText, date.start, date.length < sizeof dateText ? date.length : sizeof dateText - 1);
    std::memcpy(timeText, time.start, time.length < sizeof timeText ? time.length : sizeof timeText - 1);
    out.fileDate = parseDosDate(dateText);
    out.fileTime = parseDosTime(timeText);
    return true;
}

bool parseMapLine(const char* line, MapLine& out) {
    if (line[0] != '>') return false;
    const char* cursor = line + 1;
    // The name follows the ">" directly.
    if (text::isBlank(*cursor)) return false;
    Word name = nextWord(cursor);
    Word size = nextWord(cursor);
    Word rest = nextWord(cursor);
    uint32_t value = 0;
    if (!copyName(name, out.name, mapNameMax) || !parseSize(size, value) || rest.length != 0) return false;
    out.mapSize = static_cast<int32_t>(value);
    return true;
}
