/*
 * Implements the text helpers on string views. Case folding and comparison rest on the
 * one-character upper and lower, which keeps them independent of the locale. The trim functions
 * return views into the caller's text, valid only as long as that text, while splitWords returns
 * copies. The field functions keep one byte of each field for the terminator.
 */
#include "platform/text/text.h"

#include <cstring>

namespace text {

std::string upper(std::string_view s) {
    std::string result(s);
    for (char& c : result) c = upper(c);
    return result;
}

std::string lower(std::string_view s) {
    std::string result(s);
    for (char& c : result) c = lower(c);
    return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // With equal lengths, the prefix check covers the whole text.
    return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    // This check keeps s[i] in range below; an empty prefix passes and matches any text.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (upper(s[i]) != upper(prefix[i])) return false;
    }
    return true;
}

std::string_view trimStart(std::string_view s, std::string_view set) {
    const size_t first = s.find_first_not_of(set);
    // If every character is in the set, the result is an empty view that still points into s.
    return first == std::string_view::npos ? s.substr(s.size()) : s.substr(first);
}

std::string_view trimEnd(std::string_view s, std::string_view set) {
    const size_t last = s.find_last_not_of(set);
    return last == std::string_view::npos ? s.substr(0, 0) : s.substr(0, last + 1);
}

std::string_view trim(std::string_view s, std::string_view set) { return trimEnd(trimStart(s, set), set); }

std::vector<std::string> splitWords(std::string_view s, std::string_view separators) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t start = s.find_first_not_of(separators, pos);
        if (start == std::string_view::npos) break;
        size_t end = s.find_first_of(separators, start);
        if (end == std::string_view::npos) end = s.size();
        words.emplace_back(s.substr(start, end - start));
        // The end is a separator or the end of s, and the next search skips whole runs of
        // separators, so ";;" yields no empty word.
        pos = end;
    }
    return words;
}

void copyField(char* field, size_t size, std::string_view from) {
    if (size == 0) return;
    // At most size - 1 characters, so the memset below always writes a terminator: 8 characters
    // into 6 bytes give length 5.
    const size_t length = from.size() < size - 1 ? from.size() : size - 1;
    // memmove, because the source may overlap the field; clearing the rest must wait until after
    // it, as the source may lie there. An empty view may hold a null pointer, hence the check.
    if (length > 0) std::memmove(field, from.data(), length);
    std::memset(field + length, 0, size - length);
}

void copyField(char* field, size_t size, const char* from) {
    // Must come before size - 1, which would wrap around to a huge limit for strnlen.
    if (size == 0) return;
    copyField(field, size, from == nullptr ? std::string_view() : std::string_view(from, strnlen(from, size - 1)));
}

std::string_view fieldText(const char* field, size_t size) {
    return size == 0 ? std::string_view() : std::string_view(field, strnlen(field, size - 1));
}

}  // namespace text
