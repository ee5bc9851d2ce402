/*
 * Turns DOS path text into a drive number and a list of components, and such a list back into
 * text. Both parse functions cut the input at its first zero byte, refuse it when empty or too
 * long, take off the drive with splitDrive and pass the rest to parseDirectoryText. That starts
 * from the root or from the drive's current directory in machineState, and applyComponents then
 * pushes and pops parts. Nothing here checks that a component exists.
 */
#include "platform/dos/dos_path.h"

#include <algorithm>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/machine_state.h"
#include "platform/text/text.h"

namespace dos {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The drive a path names and the text after "X:".
int splitDrive(std::string_view text, int& drive, std::string_view& rest) {
    if (text.size() >= 2 && text[1] == ':') {
        const char letter = text::upper(text[0]);
        if (letter < 'A' || letter > 'Z') return errInvalidDrive;
        drive = letter - 'A';
        rest = text.substr(2);
    } else {
        drive = machineState().currentDrive;
        rest = text;
    }
    return isMappedDrive(drive) ? errNone : errInvalidDrive;
}

void applyComponents(std::string_view rest, std::vector<std::string>& parts) {
    size_t start = 0;
    // The bound is inclusive because start may equal the size after a trailing separator; that
    // last part is empty and skipped. "A\..\B" pushes A, pops it and leaves B, while ".." at the
    // root changes nothing.
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::string_view part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
}

// Length of formatDosPath(drive, parts), without making it.
size_t formattedLength(const std::vector<std::string>& parts) {
    // Two characters for "X:", then a backslash and the name for each part: {"A", "BC"} gives 2 +
    // 2 + 3 = 7. The root has its own backslash, hence 3.
    size_t length = 2;
    for (const std::string& part : parts) length += 1 + part.size();
    return parts.empty() ? 3 : length;
}

int parseDirectoryText(int drive, std::string_view rest, DosPath& path) {
    path.drive = drive;
    bool absolute = !rest.empty() && isSeparator(rest[0]);
    if (absolute) {
        path.parts.clear();
    } else {
        // The drive is used as an index, so it must have passed splitDrive first.
        path.parts = machineState().currentDirs[drive];
    }
    path.parts.reserve(path.parts.size() + static_cast<size_t>(std::count_if(rest.begin(), rest.end(), isSeparator)) + 1);
    applyComponents(rest, path.parts);
    // Checked again after resolving, since a short relative text can grow past the limit once the
    // current directory is put before it.
    if (formattedLength(path.parts) > static_cast<size_t>(maxPath - 1)) return errPathNotFound;
    return errNone;
}

// C strings end at the first zero byte; so do the paths made from them.
std::string_view cutAtZero(const std::string& text) {
    // The view points into the caller's string, which must outlive it.
    return std::string_view(text).substr(0, text.find('\0'));
}

}  // namespace

int parseDosPath(const std::string& given, DosPath& path) {
    std::string_view text = cutAtZero(given);
    if (text.empty()) return errPathNotFound;
    if (text.size() > static_cast<size_t>(maxPath - 1)) return errPathNotFound;
    int drive = 0;
    std::string_view rest;
    int error = splitDrive(text, drive, rest);
    if (error != errNone) return error;
    return parseDirectoryText(drive, rest, path);
}

int parseDosPattern(const std::string& given, DosPath& directory, std::string& lastComponent) {
    std::string_view text = cutAtZero(given);
    if (text.empty()) return errPathNotFound;
    if (text.size() > static_cast<size_t>(maxPath - 1)) return errPathNotFound;
    int drive = 0;
    std::string_view rest;
    int error = splitDrive(text, drive, rest);
    if (error != errNone) return error;
    // For "C:\A\*.WAD" the rest is "\A\*.WAD" and cut stops at 3: the pattern is "*.WAD" and the
    // directory "\A\". Without a separator cut reaches 0, and the empty directory text means the
    // drive's current directory.
    size_t cut = rest.size();
    while (cut > 0 && !isSeparator(rest[cut - 1])) --cut;
    lastComponent = rest.substr(cut);
    return parseDirectoryText(drive, rest.substr(0, cut), directory);
}

std::string formatDosPath(int drive, const std::vector<std::string>& parts) {
    std::string text;
    text += static_cast<char>('A' + drive);
    text += ':';
    if (parts.empty()) return text + "\\";
    for (const std::string& part : parts) text += "\\" + part;
    return text;
}

}  // namespace dos
