// Setting keys in MACHINE.CFG text while keeping every other byte of it.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/dos/machine_state.h"

namespace dos {
namespace {

// The carriage return counts as blank, so a CR LF line gives the same key as an LF line; the line
// feed does not count.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string lowerTrimmed(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && isBlank(text[first])) ++first;
    size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) --last;
    std::string out = text.substr(first, last - first);
    // The cast matters for bytes above 127: std::tolower is undefined for a negative char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The key a line sets ("" for blank lines, comments and lines without "=").
std::string keyOfLine(const std::string& line) {
    // Trimmed first, so an indented "#" still marks a comment. A blank line keeps its line feed
    // here but has no "=", so it gives "" as well.
    std::string content = lowerTrimmed(line);
    if (content.empty() || content[0] == '#') return {};
    size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : lowerTrimmed(line.substr(0, equals));
}

// Where a comment begins in a line's value part (a "#" at its start or
// after a blank, outside double quotes), or npos.
size_t commentIn(const std::string& rest) {
    size_t first = 0;
    while (first < rest.size() && isBlank(rest[first])) ++first;
    // A closed quoted value is stepped over: in ' "a #b" # note' only the second "#" is found.
    // Without a closing quote the scan starts at the quote itself, as parseValue does.
    if (first < rest.size() && rest[first] == '"') {
        size_t close = rest.find('"', first + 1);
        if (close != std::string::npos) first = close + 1;
    }
    for (size_t i = first; i < rest.size(); ++i) {
        if (rest[i] == '#' && (i == 0 || isBlank(rest[i - 1]))) return i;
    }
    return std::string::npos;
}

// The value as MACHINE.CFG writes it: quoted when it would not read back.
std::string written(const std::string& value) {
    // The parser itself decides: " x" reads back as "x" and so gets quotes. The quoted form is not
    // tested, so the value must have passed fitsMachineConfig first.
    MachineConfig probe = parseMachineConfig("k = " + value + "\n");
    if (probe.value("k") == value) return value;
    return '"' + value + '"';
}

}  // namespace

// Edits a list of lines and joins it only after every change has passed, so a refused change
// leaves `updated` untouched. Changes apply in order: a key given twice ends with its later value.
bool setMachineConfigKeys(const std::string& text, const std::vector<std::pair<std::string, std::string>>& changes,
                          std::string& updated, std::string& error) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed ends at the last character, so no element of lines is
        // empty and back() below is valid.
        if (end == std::string::npos) end = text.size() - 1;
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    for (const auto& [name, value] : changes) {
        const std::string key = lowerTrimmed(name);
        // The parser stores drive and path settings outside config.keys. An "=" in a name would
        // move the split between key and value.
        if (key.empty() || key.find_first_of("=#") != std::string::npos || key == "path" ||
            key.rfind("drive ", 0) == 0) {
            error = "\"" + name + "\" is not a key that can be set";
            return false;
        }
        if (!fitsMachineConfig(value)) {
            error = "the value of " + key + " cannot be written in MACHINE.CFG";
            return false;
        }
        int last = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The parser lets a later line overwrite an earlier one, so the last match is the line
            // whose value counts.
            if (keyOfLine(lines[i]) == key) last = static_cast<int>(i);
        }
        if (last < 0) {
            // A last line without its line end gets one before ours.
            if (!lines.empty() && lines.back().back() != '\n') lines.back() += '\n';
            lines.push_back(key + " = " + written(value) + "\n");
            continue;
        }
        std::string& line = lines[static_cast<size_t>(last)];
        size_t equals = line.find('=');
        std::string ending;
        std::string body = line;
        // The line end is set aside so that the new value or the kept comment goes before it, and
        // CR LF stays CR LF.
        if (!body.empty() && body.back() == '\n') {
            ending = "\n";
            body.pop_back();
            if (!body.empty() && body.back() == '\r') {
                ending = "\r\n";
                body.pop_back();
            }
        }
        std::string rest = body.substr(equals + 1);
        size_t comment = commentIn(rest);
        std::string tail = comment == std::string::npos ? std::string() : "  " + rest.substr(comment);
        // The key keeps its spelling: "Net.Role=host # x" set to "join" becomes "Net.Role= join  #
        // x".
        line = body.substr(0, equals + 1) + " " + written(value) + tail + ending;
    }
    updated.clear();
    for (const std::string& line : lines) updated += line;
    return true;
}

int writeMachineConfigKeys(const std::vector<std::pair<std::string, std::string>>& changes, std::string& error) {
    MachineState& state = machineState();
    if (!state.present) {
        error = "no machine is in use";
        return errPathNotFound;
    }
    const std::string path = state.dir + "/MACHINE.CFG";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return errFileNotFound;
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::string updated;
    // A refused change returns here, before any file is written.
    if (!setMachineConfigKeys(text.str(), changes, updated, error)) return errAccessDenied;
    // The temporary file lies in the same directory, so rename can replace the old file in one
    // step.
    const std::string temporary = path + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << updated;
    // Closing flushes the buffer, so the test below also sees a write that fails only now.
    out.close();
    if (!out || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which may change errno.
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return errWriteFault;
    }
    // Only keys changed: drives, path and the current directories stay.
    state.config.keys = parseMachineConfig(updated).keys;
    return errNone;
}

}  // namespace dos
