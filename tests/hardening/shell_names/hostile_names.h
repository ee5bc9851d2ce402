// Host file and directory names full of shell syntax, for the tests that
// prove nothing on the road from the DOS view to a started program ever
// hands a name to a shell.
//
// Every name that embeds a command would, if a shell ever ran it, create a
// canary file: "$CANARY.<tag>", where the test sets CANARY to an absolute
// path in its own temporary directory (its environment reaches every
// program started below it). canaries() lists the ones that appeared.
//
// The names hold ";", "$(...)", backquotes, "&", "|", "%PATH%" and "%1",
// single and double quotes, blanks, line feeds, ">" and "<", "*" and "?", "#",
// and leading "-". Some are valid 8.3 names (DOS shows them as they are,
// shell syntax and all: "%1", "$(ID)", "A&B.WAD"), the others reach DOS
// as 8.3 aliases.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "wadmaker/wad_maker.h"

namespace shellnames {

// The program directories, relative to the root of drive C:.
inline const char* const frontEndDir = "zorbin; $(touch $CANARY-f) & x";
inline const char* const gameDir = "doom `touch $CANARY.g` | x";
inline const char* const editorDir = "edit \"$(touch $CANARY.e)\" 'q' %PATH%";

// The PWADs, relative to the root of drive C:, each in a directory with a
// name of the same kind.
inline const std::vector<std::string>& pwadPaths() {
    static const std::vector<std::string> paths = {
        "wads; touch $CANARY.d1 %1/$(touch $CANARY.p1).wad",
        "wads; touch $CANARY.d1 %1/-rf x >$CANARY.d2 <y/`touch $CANARY.p2`.wad",
        "wads; touch $CANARY.d1 %1/-rf x >$CANARY.d2 <y/a&b.wad",
        "%1/x|touch $CANARY.p3|.wad",
        "%1/%path%.wad",
        "$(id)/-rf.wad",
        "$(id)/'q' #x.wad",
        "$(id)/\"q\" 'r' *?.wad",
        "new\ntouch $CANARY.d3\n/y;touch $CANARY.p4;.wad",
        "new\ntouch $CANARY.d3\n/&touch $CANARY.p5&.wad",
    };
    return paths;
}

// A small PWAD with one DOOM map whose bytes are its own: the lump "NOTE"
// holds `note`, so a copy of another PWAD never passes for it.
inline std::string pwadBytes(const std::string& note) {
    return wadmaker::WadBuilder().map("E1M1").lump("NOTE", note).bytes();
}

// True for the name a canary gets: "canary" and its tag, or the tag alone
// (".p1", "-f"), which a shell that lost CANARY would have made in its
// working directory.
inline bool isCanaryName(const std::string& name) {
    if (name.rfind("canary", 0) == 0) return true;
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (name.size() == 2 || (name.size() == 3 && digit(name[2]))) && (name[0] == '.' || name[0] == '-') &&
           lower(name[1]);
}

// Canary files that appeared anywhere below `root`.
inline std::vector<std::string> canaries(const std::string& root) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (isCanaryName(it->path().filename().string())) found.push_back(it->path().string());
    }
    return found;
}

// The DOS path of a host path inside the current machine (8.3 aliases
// given as the machine gives them); empty when it lies outside.
inline std::string dosPathOf(const std::string& hostPath) {
    std::string dosPath;
    return dos::hostToDosPath(hostPath, dosPath) == dos::errNone ? dosPath : std::string();
}

// The last component of a DOS path.
inline std::string dosName(const std::string& dosPath) { return dosPath.substr(dosPath.rfind('\\') + 1); }
// A DOS path without its last component.
inline std::string dosParent(const std::string& dosPath) { return dosPath.substr(0, dosPath.rfind('\\')); }

// A host program of the machine: `from` copied to `to` with its run bits.
inline bool installProgram(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), error);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error && ::chmod(to.c_str(), 0755) == 0;
}

// The zero-separated record the argument recorder leaves: its working
// directory first, then argv[0], argv[1], ...
inline std::vector<std::string> splitRecord(const std::string& record) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find('\0', start);
        if (end == std::string::npos) end = record.size();
        parts.push_back(record.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace shellnames
