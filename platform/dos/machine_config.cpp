// MACHINE.CFG text: "key = value" lines. A "#" at the start of a line or
// after a blank begins a comment, so host paths may still hold "#" inside a
// name. A value in double quotes is taken literally up to the closing quote
// (used for values with leading blanks or a " #" inside).
#include <sstream>

#include "platform/dos/machine.h"
#include "platform/text/text.h"

namespace dos {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Blanks here include the carriage return, so that a MACHINE.CFG written
// on DOS reads the same.
std::string trim(std::string_view s) { return std::string(text::trim(s, " \t\r")); }

// The value part of a line (after "="): quoted or up to a comment.
std::string parseValue(const std::string& rest) {
    std::string text = trim(rest);
    if (!text.empty() && text[0] == '"') {
        size_t close = text.find('"', 1);
        if (close != std::string::npos) return text.substr(1, close - 1);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || isBlank(text[i - 1]))) return trim(text.substr(0, i));
    }
    return text;
}

// Drive letter of a key "drive X"; -1 when the key names no drive.
int driveOfKey(const std::string& lowerKey) {
    if (lowerKey.rfind("drive", 0) != 0) return -1;
    std::string letter = trim(lowerKey.substr(5));
    if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') return -1;
    if (lowerKey.size() > 5 && !isBlank(lowerKey[5])) return -1;
    return letter[0] - 'a';
}

std::string formatValue(const std::string& value) {
    bool needsQuotes = !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                          value.front() == '"' || value.front() == '#');
    for (size_t i = 1; i < value.size() && !needsQuotes; ++i) {
        needsQuotes = value[i] == '#' && isBlank(value[i - 1]);
    }
    if (needsQuotes && value.find('"') == std::string::npos) return '"' + value + '"';
    return value;
}

}  // namespace

std::string MachineConfig::value(const std::string& key, const std::string& fallback) const {
    auto found = keys.find(text::lower(key));
    return found == keys.end() ? fallback : found->second;
}

bool fitsMachineConfig(const std::string& value) {
    return value.find('\n') == std::string::npos && parseValue(formatValue(value)) == value;
}

MachineConfig parseMachineConfig(const std::string& text) {
    MachineConfig config;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string content = trim(line);
        if (content.empty() || content[0] == '#') continue;
        size_t equals = content.find('=');
        if (equals == std::string::npos) continue;
        std::string key = text::lower(trim(content.substr(0, equals)));
        if (key.empty()) continue;
        std::string value = parseValue(content.substr(equals + 1));
        int drive = driveOfKey(key);
        if (drive >= 0) {
            config.drives[drive] = value;
        } else if (key == "path") {
            config.path = value;
        } else if (key.rfind("drive", 0) == 0 && key.size() > 5 && isBlank(key[5])) {
            continue;  // "drive" with something that is no letter
        } else {
            config.keys[key] = value;
        }
    }
    return config;
}

std::string setMachineConfigValue(const std::string& text, const std::string& key, const std::string& value) {
    const std::string wanted = text::lower(trim(key));
    const int wantedDrive = driveOfKey(wanted);
    // Where each line starts, and which one sets the key last.
    size_t found = std::string::npos;
    size_t foundEnd = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string content = trim(text.substr(start, end - start));
        if (!content.empty() && content.back() == '\n') content = trim(content.substr(0, content.size() - 1));
        size_t equals = content.find('=');
        if (!content.empty() && content[0] != '#' && equals != std::string::npos) {
            std::string lineKey = text::lower(trim(content.substr(0, equals)));
            int drive = driveOfKey(lineKey);
            if (wantedDrive >= 0 ? drive == wantedDrive : lineKey == wanted) {
                found = start;
                foundEnd = end;
            }
        }
        start = end;
    }
    std::string name = wantedDrive >= 0 ? std::string("drive ") + static_cast<char>('A' + wantedDrive) : wanted;
    std::string line = name + " = " + formatValue(value);
    if (found == std::string::npos) {
        std::string result = text;
        if (!result.empty() && result.back() != '\n') result += '\n';
        return result + line + '\n';
    }
    // The line keeps its own line end (a CR LF stays one).
    std::string ending = text.compare(foundEnd >= 2 ? foundEnd - 2 : 0, 2, "\r\n") == 0 ? "\r\n"
                         : foundEnd > found && text[foundEnd - 1] == '\n'               ? "\n"
                                                                                        : "";
    return text.substr(0, found) + line + ending + text.substr(foundEnd);
}

std::string formatMachineConfig(const MachineConfig& config) {
    std::string text;
    for (int drive = 0; drive < 26; ++drive) {
        if (config.drives[drive].empty()) continue;
        text += "drive ";
        text += static_cast<char>('A' + drive);
        text += " = " + formatValue(config.drives[drive]) + "\n";
    }
    if (!config.path.empty()) text += "path = " + formatValue(config.path) + "\n";
    for (const auto& [key, value] : config.keys) text += key + " = " + formatValue(value) + "\n";
    return text;
}

}  // namespace dos
