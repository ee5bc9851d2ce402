// dir DOSPATH: one line an entry,
//   "%-12s %c%c%c %10u %04d-%02d-%02d %02d:%02d:%02d"
// name, attributes D/H/R (or "-"), size, date and time.
#include <cstdio>
#include <string>

#include "dosmachine/commands.h"
#include "platform/dos/dos.h"

namespace dosmachine {
namespace {

// In a DOS search these bits add directories, hidden and system entries to the plain files;
// read-only files match without being asked for.
constexpr uint8_t everything = dos::attrDirectory | dos::attrHidden | dos::attrSystem;

void printEntry(const dos::FindData& data) {
    auto flag = [&](uint8_t bit, char letter) { return (data.attrib & bit) ? letter : '-'; };
    // The date packs years since 1980, month and day into 7, 4 and 5 bits; the time counts seconds
    // in twos. So 0x5022 and 0x1882 print as 2020-01-02 03:04:04.
    std::printf("%-12s %c%c%c %10u %04d-%02d-%02d %02d:%02d:%02d\n", data.name, flag(dos::attrDirectory, 'D'),
                flag(dos::attrHidden, 'H'), flag(dos::attrReadOnly, 'R'), static_cast<unsigned>(data.size),
                1980 + (data.date >> 9), (data.date >> 5) & 0x0F, data.date & 0x1F, data.time >> 11,
                (data.time >> 5) & 0x3F, (data.time & 0x1F) * 2);
}

bool hasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

}  // namespace

int runDir(const Arguments& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dosmachine dir DOSPATH\n");
        return 2;
    }
    std::string pattern = args[0];
    uint8_t attributes = 0;
    if (!hasWildcards(pattern)) {
        int error = dos::getAttributes(pattern, attributes);
        if (error != dos::errNone) {
            printDosError(error);
            return 1;
        }
        // A directory lists its entries; a file lists itself.
        if (attributes & dos::attrDirectory) {
            char last = pattern.back();
            // "C:\WADS" becomes "C:\WADS\*.*" and "C:\" becomes "C:\*.*". A bare "C:" gets no
            // backslash, since that would name the root instead of the drive's current directory.
            pattern += (last == '\\' || last == '/' || last == ':') ? "*.*" : "\\*.*";
        }
    }
    dos::FindData data;
    int error = dos::findFirst(pattern, everything, data);
    // For a wildcard pattern attributes is still 0, so a pattern without matches is reported as an
    // error.
    if (error == dos::errNoMoreFiles && (attributes & dos::attrDirectory)) return 0;  // an empty directory
    if (error != dos::errNone) {
        printDosError(error);
        return 1;
    }
    // findFirst has already filled data, so printing comes before findNext.
    do {
        printEntry(data);
    } while (dos::findNext(data) == dos::errNone);
    return 0;
}

}  // namespace dosmachine
