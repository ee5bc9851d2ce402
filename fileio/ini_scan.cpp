// The scanning rules of the INI store.
#include "fileio/ini_scan.h"

#include <cctype>

namespace iniscan {

namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view whiteSpace = " \t\r\n";

bool contains(std::string_view set, char c) {
    return set.find(c) != std::string_view::npos;
}

}  // namespace

size_t nextLine(std::string_view text, size_t from) {
    size_t feed = text.find('\n', from);
    return feed == std::string_view::npos ? text.size() : feed + 1;
}

size_t skip(std::string_view text, size_t from, std::string_view set, bool honourComments) {
    size_t pos = from;
    while (pos < text.size()) {
        char c = text[pos];
        if (honourComments && c == ';')
            pos = nextLine(text, pos);
        else if (contains(set, c))
            ++pos;
        else
            break;
    }
    return pos;
}

size_t find(std::string_view text, size_t from, char wanted, bool honourComments) {
    size_t pos = from;
    while (pos < text.size()) {
        char c = text[pos];
        if (c == wanted) return pos;
        if (honourComments && c == ';')
            pos = nextLine(text, pos);
        else
            ++pos;
    }
    return text.size();
}

size_t lineStart(std::string_view text, size_t pos) {
    size_t feed = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    if (pos == 0 || feed == std::string_view::npos) return 0;
    return feed + 1;
}

size_t findHeader(std::string_view text, size_t from) {
    size_t pos = find(text, from, '[', true);
    while (pos < text.size()) {
        size_t start = lineStart(text, pos);
        if (skip(text, start, blanks, false) == pos) return pos;
        // A "[" inside a value: the rest of its line may hold a comment.
        pos = find(text, pos + 1, '[', true);
    }
    return text.size();
}

bool startsWithName(std::string_view text, size_t pos, std::string_view name) {
    if (pos > text.size() || text.size() - pos < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        auto a = static_cast<unsigned char>(text[pos + i]);
        auto b = static_cast<unsigned char>(name[i]);
        if (std::toupper(a) != std::toupper(b)) return false;
    }
    return true;
}

SectionHit findSection(std::string_view text, std::string_view name) {
    SectionHit hit{text.size(), 0};
    size_t pos = 0;
    for (;;) {
        size_t open = findHeader(text, pos);
        if (open >= text.size()) return {text.size(), hit.header};
        hit.header = open;
        size_t nameStart = skip(text, open, "[ \t", true);
        if (nameStart >= text.size()) return {text.size(), hit.header};
        size_t close = find(text, nameStart, ']', false);
        // An unclosed or over-long header ends the search here.
        if (close >= text.size() || close - nameStart > maxSectionName)
            return {text.size(), hit.header};
        size_t body = skip(text, close, "]\r\n\t ", true);
        if (startsWithName(text, nameStart, name)) return {body, hit.header};
        pos = body;
    }
}

size_t bodyEnd(std::string_view text, size_t body) {
    return findHeader(text, body);
}

KeyHit findKey(std::string_view text, size_t body, std::string_view key) {
    size_t end = bodyEnd(text, body);
    size_t pos = body;
    for (;;) {
        pos = skip(text, pos, whiteSpace, true);
        if (pos >= end) return {text.size(), false};
        size_t equals = find(text, pos, '=', false);
        if (equals >= text.size()) return {text.size(), true};
        if (startsWithName(text, pos, key)) return {pos, false};
        pos = nextLine(text, equals);
    }
}

Value valueAt(std::string_view text, size_t entry, size_t max) {
    size_t equals = find(text, entry, '=', false);
    if (equals >= text.size()) return {{}, 0};
    size_t start = skip(text, equals + 1, blanks, false);
    size_t stop = start;
    while (stop < text.size() && stop - start < max && text[stop] != ';' && text[stop] != '\n')
        ++stop;
    size_t raw = stop - start;
    while (stop > start && contains(" \t\r", text[stop - 1])) --stop;
    return {text.substr(start, stop - start), raw};
}

}  // namespace iniscan
