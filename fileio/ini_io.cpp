// IniIO: loading, reading and editing the settings text.
#include "fileio/ini_io.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "fileio/ini_scan.h"
#include "platform/text/text.h"

namespace {

std::string_view orEmpty(const char* s) {
    // Building a string_view from a null pointer is undefined, so null becomes an empty view.
    // Otherwise the view borrows `s` and must not outlive it.
    return s == nullptr ? std::string_view() : std::string_view(s);
}

// Copies at most `max` characters of `source` and a terminator into `out`.
int16_t copyLimited(char* out, std::string_view source, int16_t max) {
    // A negative max counts as 0, since the cast would turn it into a huge limit. The terminator
    // can land on out[max], so `out` needs max + 1 bytes.
    size_t n = max < 0 ? 0 : std::min(source.size(), static_cast<size_t>(max));
    if (n > 0) std::memcpy(out, source.data(), n);
    out[n] = '\0';
    return static_cast<int16_t>(n);
}

// "%d"-style reading of a signed 16-bit number: blanks, a sign, digits.
int16_t parseInt16(std::string_view value) {
    size_t pos = 0;
    while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < value.size() && (value[pos] == '-' || value[pos] == '+')) negative = value[pos++] == '-';
    long number = 0;
    for (; pos < value.size() && std::isdigit(static_cast<unsigned char>(value[pos])); ++pos) {
        number = number * 10 + (value[pos] - '0');
        // The cap is 32768, not 32767, so that -32768 stays reachable: "-40000" is held at 32768
        // and negated to -32768, while "40000" is held there too and cut to 32767 below.
        if (number > 32768) number = 32768;  // saturate instead of wrapping
    }
    if (negative) number = -number;
    if (number > INT16_MAX) number = INT16_MAX;
    return static_cast<int16_t>(number);
}

}  // namespace

IniIO::IniIO(const char* name) {
    text::copyField(fileName, sizeof fileName, name);
    if (!open(fileName, modeReadWrite)) {
        // Missing or read-only: an empty text that the first save creates.
        clearError();
        hasText = true;
        return;
    }
    int32_t size = seek(0, seekEnd);
    // The size is checked before anything is allocated for it, and the position must go back to
    // the start because finding the size left it at the end.
    bool readable = size >= 0 && static_cast<size_t>(size) <= maxTextSize && seek(0, seekStart) == 0;
    if (readable) {
        text.assign(static_cast<size_t>(size), '\0');
        readable = readHuge(text.data(), size) == size;
    }
    // A zero byte makes it no settings text; saving it back would cut it.
    if (readable && text.find('\0') != std::string::npos) readable = false;
    BasicFileIO::close();
    hasText = readable;
    if (!hasText) text.clear();
    // The baseline for save: a file that differs from this copy was changed by another program,
    // and this store's own changes are worked out against it.
    loadedText = text;
}

IniIO::IniIO(const char* name, const std::string& loaded) : text(loaded), loadedText(loaded) {
    std::snprintf(fileName, sizeof fileName, "%s", name == nullptr ? "" : name);
    // A refused text clears only `text`; loadedText may stay filled, because save returns at once
    // while hasText is false.
    hasText = loaded.size() <= maxTextSize && loaded.find('\0') == std::string::npos;
    if (!hasText) text.clear();
}

IniIO::~IniIO() {
    save();
}

void IniIO::setError(int16_t code) {
    if (code == iniErrCorrupted)
        recordMessage(code, "Ini file is corrupted.");
    else if (code > iniErrCorrupted && code <= 1019)
        recordMessage(code, "Unknown error.");
    else
        BasicFileIO::setError(code);
}

const char* IniIO::className() {
    return "IniIO";
}

int16_t IniIO::readString(const char* section, const char* key, char* out, const char* defaultValue,
                          int16_t max, KeyMatch match) {
    if (out == nullptr) return 0;
    std::string_view fallback = orEmpty(defaultValue);
    bool usable = errorCode == 0 && hasText;
    iniscan::SectionHit hit{text.size(), lastSection, false};
    if (usable) {
        hit = iniscan::findSection(text, orEmpty(section));
        lastSection = hit.header;
    }
    bool found = usable && hit.found;
    if (key == nullptr) {
        if (found) return listKeys(hit.body, out, max);
        // A missing section gives the default as a list of one.
        if (max < 1) return 0;
        // Two bytes are set aside for the text's own zero byte and the one closing the list: with
        // max 10 the default is cut to 8 characters. With max 1 only a single zero byte fits.
        int16_t n = copyLimited(out, fallback, static_cast<int16_t>(max >= 2 ? max - 2 : 0));
        if (n + 1 < max) out[n + 1] = '\0';
        return n;
    }
    if (!found) return copyLimited(out, fallback, max);
    iniscan::KeyHit entry = findKey(hit.body, key, match);
    if (entry.corrupted) setError(iniErrCorrupted);
    // A key that was not found shows as a position at or past the end of the text. After a
    // corrupted entry the recorded error makes later reads give their defaults too.
    if (entry.corrupted || entry.entry >= text.size()) return copyLimited(out, fallback, max);
    iniscan::Value value = iniscan::valueAt(text, entry.entry, max < 0 ? 0 : static_cast<size_t>(max));
    // The raw length decides, not the trimmed text: a value can trim to "" with raw above zero,
    // and then "" is returned instead of the default.
    if (value.raw == 0) return copyLimited(out, fallback, max);
    return copyLimited(out, value.text, max);
}

int16_t IniIO::listKeys(size_t body, char* out, int16_t max) {
    std::string_view all(text);
    size_t end = iniscan::bodyEnd(all, body);
    size_t lastEquals = all.rfind('=');
    size_t used = 1;  // the list's closing zero byte
    int16_t characters = 0;
    size_t pos = body;
    for (;;) {
        pos = iniscan::skip(all, pos, " \t\r\n", true);
        if (pos >= end) break;
        // With no "=" left anywhere in the text, this line cannot be an entry. Keys copied so far
        // stay, and the list is still closed after the loop.
        if (lastEquals == std::string_view::npos || lastEquals < pos) {
            setError(iniErrCorrupted);
            break;
        }
        // A line without its own "=" is no entry.
        size_t equals = iniscan::equalsOnLine(all, pos);
        if (equals >= all.size()) {
            pos = iniscan::nextLine(all, pos);
            continue;
        }
        std::string_view name = all.substr(pos, equals - pos);
        name = text::trimEnd(name);
        // `used` includes the closing zero byte, so writing starts at used - 1. For keys "Ab" and
        // "Cde" with max 8, used goes 1, 4, 8 and both fit, the last zero byte landing on out[7];
        // with max 7 the list stops after "Ab".
        if (max < 0 || used + name.size() + 1 > static_cast<size_t>(max)) break;
        std::memcpy(out + used - 1, name.data(), name.size());
        out[used - 1 + name.size()] = '\0';
        used += name.size() + 1;
        characters = static_cast<int16_t>(characters + name.size());
        pos = iniscan::nextLine(all, equals);
    }
    if (max >= 1) out[used - 1] = '\0';
    return characters;
}

int16_t IniIO::readInt(const char* section, const char* key, int16_t defaultValue) {
    if (errorCode != 0 || !hasText) return defaultValue;
    char value[256];
    // The empty default makes length 0 cover a missing key, an empty value and a recorded error
    // alike. The limit of 255 leaves room for the terminator.
    if (readString(section, key, value, "", 255) == 0 || errorCode != 0) return defaultValue;
    return parseInt16(value);
}

int16_t IniIO::readBool(const char* section, const char* key, int16_t defaultValue) {
    char value[80];
    readString(section, key, value, "", 79);
    std::string_view v(value);
    // The words must be the whole value, but for digits the first character is enough: "10" gives
    // 1 and "0.5" gives 0. An empty value matches neither test and falls through to the default.
    if (text::equalsIgnoringCase(v, "YES") || text::equalsIgnoringCase(v, "TRUE") || v.starts_with('1')) return 1;
    if (text::equalsIgnoringCase(v, "NO") || text::equalsIgnoringCase(v, "FALSE") || v.starts_with('0')) return 0;
    return defaultValue;
}

iniscan::KeyHit IniIO::findKey(size_t body, std::string_view key, KeyMatch match) const {
    return match == KeyMatch::exact ? iniscan::findExactKey(text, body, key) : iniscan::findKey(text, body, key);
}

bool IniIO::fits(size_t growth) const {
    // `growth` is only the net increase in bytes. Callers must ask before they change the text, so
    // that a refused write leaves it untouched.
    return text.size() + growth <= maxTextSize;
}

int16_t IniIO::writeString(const char* section, const char* key, const char* valueText, KeyMatch match) {
    if (errorCode != 0 || !hasText) return 0;
    std::string_view value = orEmpty(valueText);
    iniscan::SectionHit hit = iniscan::findSection(text, orEmpty(section));
    lastSection = hit.header;
    if (!hit.found) {
        // The section to delete does not exist, so the request already holds and counts as done.
        if (key == nullptr) return 1;
        return appendSection(orEmpty(section), key, value) ? 1 : 0;
    }
    if (key == nullptr) {
        deleteSection(hit.header);
        return 1;
    }
    // Under the prefix match a write to "Serial" can land on an earlier "SerialPort", whose key is
    // kept and whose value changes. Callers with keys that begin alike need KeyMatch::exact.
    iniscan::KeyHit entry = findKey(hit.body, key, match);
    if (entry.corrupted) {
        setError(iniErrCorrupted);
        return 0;
    }
    bool done = entry.entry >= text.size() ? insertEntry(hit.body, key, value)
                                           : replaceValue(entry.entry, value);
    return done ? 1 : 0;
}

bool IniIO::appendSection(std::string_view section, std::string_view key, std::string_view value) {
    // Header and entry are each a line of at most maxFormatted characters.
    std::string header = std::string("[").append(section).append("]\r\n");
    // The " = " and the line end take 5 characters of the limit, leaving 250 for key and value
    // together.
    std::string entry = std::string(key) + " = " + std::string(value) + "\r\n";
    if (header.size() > maxFormatted || entry.size() > maxFormatted) return false;
    // A blank line separates sections, unless the text already ends with one.
    size_t n = text.size();
    // The test looks for a line end followed by a bare CR LF. If the last line has no line end,
    // the added "\r\n" only finishes it, which still puts the header on a line of its own.
    bool endsWithEmptyLine = n >= 3 && text[n - 3] == '\n' && text[n - 1] == '\n';
    std::string addition = (endsWithEmptyLine ? "" : "\r\n") + header + entry;
    if (!fits(addition.size())) return false;
    text += addition;
    modified = 1;
    return true;
}

bool IniIO::insertEntry(size_t body, std::string_view key, std::string_view value) {
    std::string entry = std::string(key) + " = " + std::string(value) + "\r\n";
    if (entry.size() > maxFormatted) return false;
    size_t next = iniscan::bodyEnd(text, body);
    size_t at = text.size();
    if (next < text.size()) {
        // Before the empty line that separates the next section, if any.
        at = iniscan::lineStart(text, next);
        // In "[A]\r\nx = 1\r\n\r\n[B]" the header [B] starts at 14 and text[11] is a line feed, so
        // the entry goes in at 12, right after "x = 1". Only one empty line is stepped over.
        if (at >= 3 && text[at - 3] == '\n') at -= 2;
    } else if (at > 0 && text[at - 1] != '\n') {
        // The last line has no line end: the new entry must not join it.
        entry.insert(0, "\r\n");
    }
    if (!fits(entry.size())) return false;
    text.insert(at, entry);
    modified = 1;
    return true;
}

bool IniIO::replaceValue(size_t entry, std::string_view value) {
    std::string replacement = std::string(" ").append(value).append("\r\n");
    if (replacement.size() > maxFormatted) return false;
    size_t equals = iniscan::find(text, entry, '=', false);
    if (equals >= text.size()) {
        setError(iniErrCorrupted);
        return false;
    }
    size_t lineEnd = iniscan::nextLine(text, equals);
    // The old part runs from after the "=" to the next line, so a comment behind the value and the
    // line end go with it. For "Port = 80\r\n" it is 11 - 6 = 5 bytes; " 8080\r\n" has 7, a growth
    // of 2.
    size_t oldLength = lineEnd - (equals + 1);
    // The sizes are compared first because they are unsigned: for a shorter value the difference
    // would wrap to a huge growth and be refused.
    if (replacement.size() > oldLength && !fits(replacement.size() - oldLength)) return false;
    text.replace(equals + 1, oldLength, replacement);
    modified = 1;
    return true;
}

void IniIO::deleteSection(size_t header) {
    // The search starts one past this section's own "[", or it would find the same header again
    // and nothing would be erased.
    size_t next = iniscan::findHeader(text, header + 1);
    // Whole lines go: from the header's line to the next header's line.
    size_t start = iniscan::lineStart(text, header);
    size_t stop = next < text.size() ? iniscan::lineStart(text, next) : text.size();
    text.erase(start, stop - start);
    modified = 1;
}

int16_t IniIO::writeInt(const char* section, const char* key, int16_t value) {
    // The longest number, "-32768", takes 7 bytes with its terminator.
    char number[8];
    std::snprintf(number, sizeof number, "%d", value);
    return writeString(section, key, number);
}

int16_t IniIO::writeBool(const char* section, const char* key, int16_t flag, int16_t style) {
    const char* word = style ? (flag ? "True" : "False") : (flag ? "Yes" : "No");
    return writeString(section, key, word);
}
