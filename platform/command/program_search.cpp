// Program look-up through the current directory and the machine's PATH.
#include "platform/command/program_search.h"

#include <vector>

#include "platform/command/command_line.h"
#include "platform/command/file_names.h"
#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/text/text.h"

namespace command {
namespace {

// The extensions DOS can start, in the order it tries them.
constexpr const char* startableExtensions[] = {"COM", "EXE", "BAT"};

bool isStartableExtension(const std::string& upperExtension) {
    for (const char* extension : startableExtensions) {
        if (upperExtension == extension) return true;
    }
    return false;
}

// The directories to look in: the current one, then the PATH's.
std::vector<std::string> searchDirectories() {
    // The empty entry is the current directory: put before a candidate it leaves the bare,
    // relative name.
    std::vector<std::string> directories{""};
    const std::string& path = dos::machineConfig().path;
    size_t start = 0;
    // Empty pieces are skipped. For "A;;B" the pieces start at 0, 2 and 3; the last has no
    // semicolon, so end becomes 4, start becomes 5 and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string entry(text::trim(std::string_view(path).substr(start, end - start)));
        if (!entry.empty()) directories.push_back(withSeparator(entry));
        start = end + 1;
    }
    return directories;
}

// A failed look-up counts as no file, and a directory that happens to be called TOOL.COM is not
// taken for a program.
bool isFile(const std::string& dosPath) {
    uint8_t attributes = 0;
    return dos::getAttributes(dosPath, attributes) == dos::errNone && (attributes & dos::attrDirectory) == 0;
}

}  // namespace

bool findProgram(const std::string& word, FoundProgram& found) {
    if (word.empty() || hasWildcards(word)) return false;
    std::string directory = directoryPart(word);
    std::string name = namePart(word);
    if (name.empty()) return false;

    std::vector<std::string> candidates;
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        // A name with a dot is never extended: "NOTES.TXT" fails here and is not tried as
        // "NOTES.TXT.COM". A trailing dot leaves an empty extension and fails too.
        if (!isStartableExtension(text::upper(std::string_view(name).substr(dot + 1)))) return false;
        candidates.push_back(name);
    } else {
        for (const char* extension : startableExtensions) candidates.push_back(name + "." + extension);
    }

    std::vector<std::string> directories = directory.empty() ? searchDirectories() : std::vector<std::string>{directory};
    // Directories form the outer loop, so TOOL.BAT in the current directory wins over TOOL.COM in
    // a PATH directory; the extension order only decides within one directory.
    for (const std::string& place : directories) {
        for (const std::string& candidate : candidates) {
            std::string dosPath = place + candidate;
            if (!isFile(dosPath)) continue;
            if (dos::fullPath(dosPath, found.dosPath) != dos::errNone) continue;
            std::string upper = text::upper(candidate);
            found.isBatch = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".BAT") == 0;
            return true;
        }
    }
    return false;
}

}  // namespace command
