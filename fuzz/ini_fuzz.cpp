// Fuzz target: a settings file read and edited through IniIO.
//
// Input: the file text, optionally followed by a zero byte and fields
// separated by zero bytes: a section name, a key name and a value. The text
// is read with fixed names, the fuzzed names and the names the text itself
// holds; then values are written, a section deleted, the text saved and
// loaded again, and the saved text must read back as it was written.
#include <cstring>
#include <string>
#include <vector>

#include "fileio/ini_io.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

constexpr const char* iniDosName = "C:\\FUZZ.INI";
constexpr const char* iniHostName = "FUZZ.INI";
constexpr int guardBytes = 8;
constexpr char guard = '\x5A';

// readString into a buffer with a guard after its max + 1 bytes: the read
// must stay inside and give a terminated text of the length it returns.
std::string readChecked(IniIO& ini, const char* section, const char* key, const char* fallback,
                        int16_t max) {
    std::vector<char> out(size_t(max) + 1 + guardBytes, guard);
    int16_t length = ini.readString(section, key, out.data(), fallback, max);
    for (int i = 0; i < guardBytes; ++i)
        check(out[size_t(max) + 1 + size_t(i)] == guard, "readString wrote past its buffer");
    check(length >= 0 && length <= max, "readString length out of range");
    if (key != nullptr) {
        check(std::strlen(out.data()) == size_t(length), "readString length differs from its text");
        return std::string(out.data(), size_t(length));
    }
    // A key list: texts each ended by a zero byte, closed by one more.
    size_t at = 0, listed = 0;
    while (at < size_t(max) + 1 && out[at] != '\0') {
        size_t len = strnlen(out.data() + at, size_t(max) + 1 - at);
        check(at + len < size_t(max) + 1, "key list not terminated inside its buffer");
        listed += len;
        at += len + 1;
    }
    (void)listed;
    return {};
}

// The section names of the text: what follows a "[" first on a line.
std::vector<std::string> sectionsOf(const std::string& text, size_t most) {
    std::vector<std::string> names;
    size_t line = 0;
    while (line < text.size() && names.size() < most) {
        size_t end = text.find('\n', line);
        if (end == std::string::npos) end = text.size();
        size_t at = text.find_first_not_of(" \t", line);
        if (at < end && text[at] == '[') {
            size_t close = text.find(']', at);
            if (close > end) close = end;
            names.push_back(text.substr(at + 1, close - at - 1));
        }
        line = end + 1;
    }
    return names;
}

// The keys a key list holds.
std::vector<std::string> keysOf(IniIO& ini, const char* section) {
    std::vector<char> out(256, '\0');
    ini.readString(section, nullptr, out.data(), "", 255);
    std::vector<std::string> keys;
    for (size_t at = 0; at < 255 && out[at] != '\0' && keys.size() < 8;) {
        std::string key(out.data() + at);
        keys.push_back(key);
        at += key.size() + 1;
    }
    return keys;
}

void readEverything(IniIO& ini, const std::vector<std::string>& sections, const std::string& extraKey) {
    for (const std::string& section : sections) {
        std::vector<std::string> keys = keysOf(ini, section.c_str());
        keys.push_back("Key");
        keys.push_back(extraKey);
        readChecked(ini, section.c_str(), nullptr, "none", 255);
        readChecked(ini, section.c_str(), nullptr, "none", 3);
        for (const std::string& key : keys) {
            readChecked(ini, section.c_str(), key.c_str(), "default", 79);
            readChecked(ini, section.c_str(), key.c_str(), nullptr, 2);
            readChecked(ini, section.c_str(), key.c_str(), "", 0);
            ini.readInt(section.c_str(), key.c_str(), -7);
            int16_t flag = ini.readBool(section.c_str(), key.c_str(), 5);
            check(flag == 0 || flag == 1 || flag == 5, "readBool gave neither 0, 1 nor the default");
        }
    }
}

// A value that reads back as written: no comment, line end or zero byte,
// no blanks at its ends, not empty.
std::string plainValue(const std::string& text) {
    std::string value;
    for (char c : text) {
        if (value.size() >= 60) break;
        if (c != ';' && c != '\r' && c != '\n' && c != '\0' && c != '\t') value += c;
    }
    size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return "v";
    size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

// The header lines of the text: "[" first on the line (after blanks and
// tabs) and a "]" after it on that line.
size_t headerCount(const std::string& text) {
    size_t count = 0;
    for (const std::string& line : splitFields(text, '\n', text.size() + 1)) {
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '[' && line.find(']', first) != std::string::npos)
            ++count;
    }
    return count;
}

// Whether the text holds the header line "[name]" (blanks and tabs allowed
// before the "[" and after it).
bool hasHeaderLine(const std::string& text, const std::string& name) {
    for (const std::string& line : splitFields(text, '\n', text.size() + 1)) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] != '[') continue;
        size_t at = line.find_first_not_of(" \t", first + 1);
        if (at != std::string::npos && line.compare(at, name.size() + 1, name + "]") == 0) return true;
    }
    return false;
}

void writeAndCheck(IniIO& ini, const std::string& section, const std::string& key, const std::string& value) {
    if (ini.writeString(section.c_str(), key.c_str(), value.c_str()) == 1) {
        std::string read = readChecked(ini, section.c_str(), key.c_str(), "", 255);
        check(read == value, "written value does not read back: [" + section + "] " + key + " = '" + value +
                                 "' reads '" + read + "' from text '" + ini.text + "'");
    }
    if (ini.writeInt(section.c_str(), key.c_str(), -12345) == 1)
        check(ini.readInt(section.c_str(), key.c_str(), 0) == -12345, "written number does not read back");
    for (int16_t style = 0; style < 2; ++style) {
        if (ini.writeBool(section.c_str(), key.c_str(), 1, style) == 1)
            check(ini.readBool(section.c_str(), key.c_str(), 0) == 1, "written flag does not read back");
        if (ini.writeBool(section.c_str(), key.c_str(), 0, style) == 1)
            check(ini.readBool(section.c_str(), key.c_str(), 1) == 0, "written flag does not read back");
    }
}

}  // namespace

int iniTarget(const uint8_t* data, size_t size) {
    if (!machineReady()) return 0;
    std::vector<std::string> fields = splitFields(asText(data, size), '\0', 4);
    const std::string& text = fields[0];
    std::string fuzzSection = fields.size() > 1 ? fields[1] : "";
    std::string fuzzKey = fields.size() > 2 ? fields[2] : "";
    std::string fuzzValue = fields.size() > 3 ? fields[3] : "";
    if (!writeHostFile(iniHostName, text)) return 0;

    std::vector<std::string> sections = {"General", "ZORBIN", "", fuzzSection};
    for (const std::string& name : sectionsOf(text, 6)) sections.push_back(name);

    std::string savedText;
    bool hadText = false;
    bool saved = false;
    {
        IniIO ini(iniDosName);
        hadText = ini.hasText;
        readEverything(ini, sections, fuzzKey);

        // Names that a section header and an entry line can carry.
        std::string section = plainName(fuzzSection, 20);
        if (section.empty()) section = "Fuzz";
        std::string key = plainName(fuzzKey, 20);
        if (key.empty()) key = "Entry";
        writeAndCheck(ini, section, key, plainValue(fuzzValue));
        std::vector<std::string> found = sectionsOf(text, 2);
        for (const std::string& name : found) {
            std::string plain = plainName(name, 20);
            if (plain.empty()) continue;
            // A section that is there takes the entry: no second header.
            bool present = plain == name && hasHeaderLine(ini.text, plain);
            size_t headers = headerCount(ini.text);
            writeAndCheck(ini, plain, key, plainValue(fuzzValue + "x"));
            if (present)
                check(headerCount(ini.text) == headers, "a write into section '" + plain +
                                                            "' added a header: text '" + ini.text + "'");
        }
        // Raw fuzzed names must be refused or stored, never break the text.
        ini.writeString(fuzzSection.c_str(), fuzzKey.c_str(), fuzzValue.c_str());
        if (!found.empty()) ini.writeString(found[0].c_str(), nullptr, nullptr);
        ini.writeString("Fuzz", nullptr, nullptr);
        readEverything(ini, {section, "Fuzz"}, key);

        int32_t written = ini.save();
        check(written >= -1, "save gave an impossible result");
        saved = written >= 0;
        savedText = ini.text;
        if (written > 0) {
            std::string onDisk;
            check(readHostFile(iniHostName, onDisk) && onDisk == ini.text, "saved file differs from the text");
        }
        check(ini.save() <= 0 || !ini.hasText, "second save wrote again");
    }
    if (hadText && saved) {
        IniIO again(iniDosName);
        check(again.text == savedText, "reloaded text differs from the saved text");
    }
    removeHostFile(iniHostName);
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::iniTarget(data, size); }
#endif
