// Finding the program a command word names, as DOS does: with its own
// extension, or trying ".COM", ".EXE" and ".BAT" in that order; in the
// directory the word names, else in the current directory and then in each
// directory of the machine's PATH.
#pragma once

#include <string>

namespace command {

struct FoundProgram {
    std::string dosPath;  // full DOS path of the file ("C:\ZORBIN\ZORB-IN.BAT")
    bool isBatch = false; // a ".BAT" file, run by the interpreter itself
};

// True with `found` filled when `word` names an existing program or batch
// file. A word with wildcards, an extension other than the three, or no
// such file is not found. A word with a drive or directory is looked up
// there only.
bool findProgram(const std::string& word, FoundProgram& found);

}  // namespace command
