// The scanning rules of the INI store, on a text held in memory.
//
// Two rules are shared by every search: skipping a set of characters and
// finding one character. Where comments are honoured, a ";" makes the scan
// jump past the end of its line and go on.
//
// The text is read line by line: a section header is a line whose first
// character (after blanks and tabs) is "[" and that holds a "]" after it; the
// name runs from the "[" and the blanks after it to that "]". A "[" inside a
// value (a chat macro) is part of the value, and a line with a "[" but no "]"
// is no header. An entry is a line holding its key and its "=": no search
// for a name or a key runs past the end of a line.
//
// Positions are indexes into the text; "not found" is the text's size.
#pragma once

#include <cstddef>
#include <string_view>

namespace iniscan {

// The position of the first character not in `set` at or after `from`.
size_t skip(std::string_view text, size_t from, std::string_view set, bool honourComments);
// The position of the first `wanted` at or after `from`; text.size() if none.
size_t find(std::string_view text, size_t from, char wanted, bool honourComments);
// The position just past the line feed ending the line that holds `from`.
size_t nextLine(std::string_view text, size_t from);
// The position of the line feed ending the line that holds `from`, or
// text.size() for the last line.
size_t lineEnd(std::string_view text, size_t from);
// The "[" of the first section header at or after `from`; text.size() if none.
size_t findHeader(std::string_view text, size_t from);
// Where the line holding `pos` begins.
size_t lineStart(std::string_view text, size_t pos);

// Whether the text at `pos` begins with `name`, letter case ignored.
bool startsWithName(std::string_view text, size_t pos, std::string_view name);

// A section search: `found` tells whether the section is there, `body` is
// where its entries begin (text.size() when it is missing, and also for a
// section whose header is the last line of the text), `header` the "[" of the
// last header examined.
struct SectionHit {
    size_t body;
    size_t header;
    bool found;
};
// Longest section name a header may hold before its "]": a header with a
// longer name is never matched, and the search goes on after it.
constexpr size_t maxSectionName = 256;
SectionHit findSection(std::string_view text, std::string_view name);

// A key search within the body starting at `body`: the first line whose
// text before its "=" begins with `key`. A line without "=" is passed over;
// when no "=" follows anywhere in the text, the file is corrupted.
struct KeyHit {
    size_t entry;    // first character of the entry; text.size() when missing
    bool corrupted;  // an entry without any "=" after it
};
KeyHit findKey(std::string_view text, size_t body, std::string_view key);
// The same search for the line whose whole key, trailing blanks and tabs
// aside, is `key` (letter case ignored): "Bob" finds no "Bobby".
KeyHit findExactKey(std::string_view text, size_t body, std::string_view key);

// Where the body starting at `body` ends: the next header or the text's end.
size_t bodyEnd(std::string_view text, size_t body);

// Where the "=" of the entry line starting at `entry` stands; text.size()
// when that line holds none.
size_t equalsOnLine(std::string_view text, size_t entry);

// The value of the entry at `entry` (whose "=" is known to exist): the text
// after "=" and the blanks and tabs that follow it, up to ";" or line feed,
// at most `max` characters. `raw` is how many characters were taken before
// trailing blanks, tabs and carriage returns were cut (0 means the value
// is empty).
struct Value {
    std::string_view text;
    size_t raw;
};
Value valueAt(std::string_view text, size_t entry, size_t max);

}  // namespace iniscan
