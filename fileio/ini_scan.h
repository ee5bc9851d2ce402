// The scanning rules of the INI store, on a text held in memory.
//
// Two rules are shared by every search: skipping a set of characters and
// finding one character. Where comments are honoured, a ";" makes the scan
// jump past the end of its line and go on. A section header starts with a
// "[" that stands first on its line (after blanks and tabs) outside a
// comment: a "[" inside a value (a chat macro) is part of the value.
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
// The "[" of the first section header at or after `from`; text.size() if none.
size_t findHeader(std::string_view text, size_t from);
// Where the line holding `pos` begins.
size_t lineStart(std::string_view text, size_t pos);

// Whether the text at `pos` begins with `name`, letter case ignored.
bool startsWithName(std::string_view text, size_t pos, std::string_view name);

// A section search: `body` is where the section's entries begin (text.size()
// when the section is missing), `header` the "[" of the last header examined.
struct SectionHit {
    size_t body;
    size_t header;
};
// Longest section name a header may hold before its "]".
constexpr size_t maxSectionName = 256;
SectionHit findSection(std::string_view text, std::string_view name);

// A key search within the body starting at `body`.
struct KeyHit {
    size_t entry;    // first character of the entry; text.size() when missing
    bool corrupted;  // an entry without any "=" after it
};
KeyHit findKey(std::string_view text, size_t body, std::string_view key);

// Where the body starting at `body` ends: the next header or the text's end.
size_t bodyEnd(std::string_view text, size_t body);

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
