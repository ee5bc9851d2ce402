// Small text helpers shared by every layer: letter case, blanks, words and
// the fixed-size text fields of records.
//
// Letter case is that of the 26 ASCII letters only: DOS names, commands,
// keys and options fold those, and every other byte stays as it is whatever
// the host's locale says of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string upper(std::string_view s);
std::string lower(std::string_view s);

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view s, std::string_view prefix);

// Blank and tab: what separates words on command lines, in settings files
// and in lists.
inline constexpr std::string_view blanks = " \t";
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// `s` without the characters of `set` at both ends, at its start, or at its
// end. The result points into `s`.
std::string_view trim(std::string_view s, std::string_view set = blanks);
std::string_view trimStart(std::string_view s, std::string_view set = blanks);
std::string_view trimEnd(std::string_view s, std::string_view set = blanks);

// The words of `s`: the runs between characters of `separators`, in order;
// there are no empty words.
std::vector<std::string> splitWords(std::string_view s, std::string_view separators = blanks);

// Copies `from` into a zero-terminated field of `size` bytes, cut to
// size - 1 characters, the rest of the field zero (records are compared and
// written byte for byte). A null `from` is the empty text; `from` may lie
// in the field itself. Nothing happens when `size` is 0.
void copyField(char* field, size_t size, std::string_view from);
void copyField(char* field, size_t size, const char* from);
template <size_t N>
void copyField(char (&field)[N], const char* from) {
    copyField(field, N, from);
}

// The text of a field of `size` bytes: up to its terminator, and never past
// its last byte but one even when the terminator is lost.
std::string_view fieldText(const char* field, size_t size);

}  // namespace text
