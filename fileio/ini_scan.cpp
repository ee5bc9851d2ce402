// The scanning rules of the INI store.
#include "fileio/ini_scan.h"

#include "platform/text/text.h"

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

size_t lineEnd(std::string_view text, size_t from) {
    size_t feed = text.find('\n', from);
    return feed == std::string_view::npos ? text.size() : feed;
}

namespace {

// The first `wanted` from `from` to the end of its line; text.size() when
// the line holds none. The search never looks past the line end, so a scan
// of every line stays linear in the text's size.
size_t findOnLine(std::string_view text, size_t from, char wanted) {
    size_t end = lineEnd(text, from);
    size_t at = text.substr(0, end).find(wanted, from);
    return at == std::string_view::npos ? text.size() : at;
}

// The "]" closing the header whose "[" is at `open`: the first "]" after it
// on the same line; text.size() when the line holds none.
size_t headerClose(std::string_view text, size_t open) {
    return findOnLine(text, open, ']');
}

}  // namespace

size_t findHeader(std::string_view text, size_t from) {
    for (size_t line = lineStart(text, from); line < text.size(); line = nextLine(text, line)) {
        size_t first = skip(text, line, blanks, false);
        if (first >= from && first < text.size() && text[first] == '[' &&
            headerClose(text, first) < text.size())
            return first;
    }
    return text.size();
}

bool startsWithName(std::string_view text, size_t pos, std::string_view name) {
    return pos <= text.size() && text::startsWithIgnoringCase(text.substr(pos), name);
}

SectionHit findSection(std::string_view text, std::string_view name) {
    size_t header = 0;
    size_t pos = 0;
    for (;;) {
        size_t open = findHeader(text, pos);
        if (open >= text.size()) return {text.size(), header, false};
        header = open;
        size_t close = headerClose(text, open);
        // The name lies between the "[" (and blanks after it) and the "]".
        size_t nameStart = skip(text, open, "[ \t", false);
        size_t nameLength = close - nameStart;
        size_t body = skip(text, close, "]\r\n\t ", true);
        if (nameLength <= maxSectionName && name.size() <= nameLength && startsWithName(text, nameStart, name))
            return {body, header, true};
        pos = body;
    }
}

size_t bodyEnd(std::string_view text, size_t body) {
    return findHeader(text, body);
}

size_t equalsOnLine(std::string_view text, size_t entry) {
    return findOnLine(text, entry, '=');
}

namespace {

// The first entry line of the body whose key text (from `pos` to its "=")
// `matches`; the corruption rule is that of every key search.
template <class Matches>
KeyHit findEntry(std::string_view text, size_t body, Matches matches) {
    size_t end = bodyEnd(text, body);
    size_t lastEquals = text.rfind('=');
    size_t pos = body;
    for (;;) {
        pos = skip(text, pos, whiteSpace, true);
        if (pos >= end) return {text.size(), false};
        if (lastEquals == std::string_view::npos || lastEquals < pos) return {text.size(), true};
        // The key must stand before the "=" of its own line.
        size_t equals = equalsOnLine(text, pos);
        if (equals < text.size() && matches(pos, equals)) return {pos, false};
        pos = nextLine(text, pos);
    }
}

}  // namespace

KeyHit findKey(std::string_view text, size_t body, std::string_view key) {
    return findEntry(text, body, [&](size_t pos, size_t equals) {
        return key.size() <= equals - pos && startsWithName(text, pos, key);
    });
}

KeyHit findExactKey(std::string_view text, size_t body, std::string_view key) {
    return findEntry(text, body, [&](size_t pos, size_t equals) {
        return text::equalsIgnoringCase(text::trimEnd(text.substr(pos, equals - pos)), key);
    });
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
