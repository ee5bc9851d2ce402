// Reads a PWAD.LST as text, on its own terms (not through the catalogue's
// reader), and compares what it lists with what a collection must give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/hardening/scale/scale_collection.h"

namespace scale {

struct ListedPwad {
    std::string directory;  // the directory line it stands under
    std::string name;       // without ".WAD"
    uint32_t size = 0;
    uint16_t date = 0;  // DOS packed, read back from the texts
    uint16_t time = 0;
    std::vector<ExpectedMap> maps;

    std::string fullPath() const { return directory + "\\" + name + ".WAD"; }
};

struct ListFile {
    std::vector<std::string> directories;  // in file order
    std::vector<ListedPwad> pwads;         // in file order
    size_t longestLine = 0;                // without CR LF
    std::vector<std::string> problems;     // lines this reader could not take
};

// Parses the text of a PWAD.LST.
ListFile readListFile(const std::string& text);

// The DOS path a scan lists `file` by: its own dosPath, or the one the DOS
// view of the current machine gives its host path (aliases); empty when
// the DOS view has none.
std::string listedPathOf(const CollectionFile& file);

// Compares the list with the files that must be listed: every one listed
// once, under its DOS path, with its size, date, time and maps, and
// nothing else. Returns the differences, at most `limit` of them, each
// with the file's note; empty when the list is as it must be.
std::vector<std::string> compareList(const ListFile& list, const std::vector<const CollectionFile*>& expected,
                                     size_t limit = 20);

// The text of a host file; empty when it cannot be read.
std::string readHostFile(const std::string& path);

}  // namespace scale
