// dir: a directory listing in DOS's layout.
//
//    Volume in drive C has no label
//    Directory of C:\ZORBIN
//
//   .            <DIR>        12-24-26  1:31a
//   ZORBIN   EXE        12,345 12-24-26  1:31a
//           1 file(s)         12,345 bytes
//                          1,234,567 bytes free
#include <cstdio>

#include "platform/command/builtins.h"
#include "platform/command/command_line.h"
#include "platform/command/file_names.h"
#include "platform/command/interpreter.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

// 1234567 -> "1,234,567".
std::string withThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come, this one included, are a multiple of
        // three: the seven digits of 1234567 get one before index 1 and one before index 4. The
        // test for i > 0 keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string entryLine(const dos::FindData& entry) {
    std::string name = entry.name;
    std::string base = name, extension;
    size_t dot = name.find('.');
    // "." and ".." have no extension.
    if (dot != std::string::npos && dot > 0) {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
    bool isDirectory = (entry.attrib & dos::attrDirectory) != 0;
    std::string size = isDirectory ? "<DIR>" : withThousands(entry.size);
    // A DOS date packs the day in bits 0-4, the month in bits 5-8 and the years since 1980 above
    // them. 5D98h gives day 24, month 12 and 46 years, so 2026, shown as 26.
    int month = entry.date >> 5 & 0x0F, day = entry.date & 0x1F, year = (1980 + (entry.date >> 9)) % 100;
    // The hour is the top five bits and the minute the next six; the low five bits hold the
    // seconds in steps of two, which the listing leaves out.
    int hour = entry.time >> 11, minute = entry.time >> 5 & 0x3F;
    // Hours 0 and 12 both show as 12 and hour 13 as 1; the letter at the end of the row tells the
    // halves of the day apart.
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char line[96];
    // Sizes right-aligned, "<DIR>" at the left of the same column.
    std::snprintf(line, sizeof line, isDirectory ? "%-8s %-3s %-13s %02d-%02d-%02d %2d:%02d%c\n"
                                                 : "%-8s %-3s %13s %02d-%02d-%02d %2d:%02d%c\n",
                  base.c_str(), extension.c_str(), size.c_str(), month, day, year, hour12, minute,
                  hour < 12 ? 'a' : 'p');
    return line;
}

// The pattern dir lists for its argument: everything in a directory, "NAME.*"
// for a bare name without an extension.
std::string listingPattern(const std::string& argument) {
    if (argument.empty()) return "*.*";
    uint8_t attributes = 0;
    // The wildcard test comes first, so attributes are only asked for a plain name. A directory
    // lists its contents, not its own entry.
    if (!hasWildcards(argument) && dos::getAttributes(argument, attributes) == dos::errNone &&
        (attributes & dos::attrDirectory) != 0) {
        return withSeparator(argument) + "*.*";
    }
    std::string name = namePart(argument);
    // An argument that ends in "\" or ":" and was not taken as a directory above still means
    // everything there: "C:" becomes "C:*.*".
    if (name.empty()) return argument + "*.*";
    if (name.find('.') == std::string::npos) return argument + ".*";
    return argument;
}

}  // namespace

void dirCommand(CommandInterpreter& interpreter, const std::string& tail) {
    // Switches (/W, /P) change only the layout in DOS; the listing is the same.
    std::string argument, rest = tail;
    // Each turn takes one argument off the front of `rest`, which serves as both input and output,
    // until nothing is left.
    for (;;) {
        std::string next = firstArgument(rest, rest);
        if (next.empty()) break;
        // The first word that is no switch is the one listed; later ones are dropped without a
        // message, so "dir /w A B" lists A.
        if (next[0] != '/' && argument.empty()) argument = next;
    }
    std::string pattern = listingPattern(argument);
    std::string fullPattern;
    int error = dos::fullPath(pattern, fullPattern);
    // Only a bad drive stops here. After other errors the listing goes on, and the code below
    // copes with an empty fullPattern.
    if (error == dos::errInvalidDrive) {
        interpreter.print(std::string(dos::errorMessage(dos::errInvalidDrive)) + "\n");
        return;
    }
    std::string directory = directoryPart(fullPattern);
    // "C:\ZORBIN\" loses its last backslash for the heading, while a root such as "C:\" has just
    // three characters and keeps it.
    if (directory.size() > 3 && directory.back() == '\\') directory.pop_back();
    interpreter.print(std::string(" Volume in drive ") + (fullPattern.empty() ? '?' : fullPattern[0]) +
                      " has no label\n Directory of " + directory + "\n\n");

    dos::FindData entry;
    int listed = 0, files = 0;
    uint64_t bytes = 0;
    // The attribute adds directories to the ordinary files. The search uses the pattern as built
    // from the argument; the full path serves the heading and the drive letter.
    for (int next = dos::findFirst(pattern, dos::attrDirectory, entry); next == dos::errNone;
         next = dos::findNext(entry)) {
        interpreter.print(entryLine(entry));
        // Directories count here but not in `files`, so a listing of subdirectories alone ends
        // with "0 file(s)" and not with "File not found".
        ++listed;
        if ((entry.attrib & dos::attrDirectory) == 0) {
            ++files;
            bytes += entry.size;
        }
    }
    if (listed == 0) {
        interpreter.print("File not found\n");
        return;
    }
    char summary[128];
    uint32_t free = 0;
    // Drives are numbered from 0 for A, so "C" gives 2. Without a full path the current drive is
    // asked.
    dos::freeSpace(fullPattern.empty() ? dos::currentDrive() : fullPattern[0] - 'A', free);
    std::snprintf(summary, sizeof summary, "%9d file(s) %14s bytes\n%24s bytes free\n", files,
                  withThousands(bytes).c_str(), withThousands(free).c_str());
    interpreter.print(summary);
}

}  // namespace command
