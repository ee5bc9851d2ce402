/*
 * Searches the host for source ports and IWAD files. The directory lists are built from
 * environment variables followed by fixed places, and their order is the order of precedence in
 * the searches that take them. findIwads keeps the files identifyIwad accepts, and preferredIwad
 * then chooses one of them for a game.
 */
#include "platform/gameport/setup_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/gameport/port_profile.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

// The port names looked for, in the order they are offered.
const char* const knownPortNames[] = {"chocolate-doom", "crispy-doom", "dsda-doom", "prboom-plus"};

// Empty parts are dropped, so "a::b" gives "a" and "b", and an empty text gives no parts.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::vector<std::string> portSearchDirectories() {
    std::vector<std::string> directories = splitAt(environment("PATH"), ':');
    directories.push_back("/usr/games");
    directories.push_back("/usr/local/games");
    return directories;
}

std::vector<std::string> findKnownPorts(const std::vector<std::string>& directories) {
    std::vector<std::string> found;
    // Names form the outer loop, so the result follows knownPortNames, with at most one path for
    // each name: the one in the earliest directory.
    for (const char* name : knownPortNames) {
        for (const std::string& directory : directories) {
            std::string path = directory + "/" + name;
            if (isExecutableFile(path)) {
                found.push_back(path);
                break;
            }
        }
    }
    return found;
}

std::vector<std::string> iwadSearchDirectories() {
    std::vector<std::string> directories;
    if (!environment("DOOMWADDIR").empty()) directories.push_back(environment("DOOMWADDIR"));
    for (const std::string& entry : splitAt(environment("DOOMWADPATH"), ':')) directories.push_back(entry);
    if (!environment("HOME").empty()) directories.push_back(environment("HOME") + "/.local/share/games/doom");
    directories.push_back("/usr/local/share/games/doom");
    directories.push_back("/usr/share/games/doom");
    return directories;
}

std::vector<FoundIwad> findIwads(const std::vector<std::string>& directories) {
    std::vector<FoundIwad> found;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& directory : directories) {
        DIR* dir = ::opendir(directory.c_str());
        // A directory that is missing or cannot be opened is passed over without an error.
        if (dir == nullptr) continue;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // The length test leaves out a file called just ".wad".
            if (name.size() > 4 && text::equalsIgnoringCase(name.substr(name.size() - 4), ".wad")) names.push_back(name);
        }
        ::closedir(dir);
        // readdir promises no order; sorting makes the result the same on each run.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            FoundIwad iwad;
            iwad.path = directory + "/" + name;
            struct stat info {};
            if (::stat(iwad.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            // Device and inode identify the file itself, so one reached through a link or a
            // repeated directory is listed once, under the first path found.
            if (!seen.insert({info.st_dev, info.st_ino}).second) continue;
            if (identifyIwad(iwad.path, iwad.identity) == IwadCheck::ok) found.push_back(iwad);
        }
    }
    return found;
}

namespace {

// Lower ranks are preferred for their game.
int preferenceRank(IwadKind kind) {
    static const IwadKind order[] = {
        IwadKind::ultimateDoom, IwadKind::doomRegistered, IwadKind::doomShareware, IwadKind::freedoom1,
        IwadKind::doom2,        IwadKind::tnt,            IwadKind::plutonia,      IwadKind::freedoom2,
        IwadKind::freedm,
    };
    for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i) {
        if (order[i] == kind) return static_cast<int>(i);
    }
    // A kind not in the list ranks behind those in it, but can still be chosen when nothing better
    // is found.
    return 100;
}

}  // namespace

// The result points into `found` and is valid only while that vector is unchanged; it is nullptr
// when no IWAD belongs to the game.
const FoundIwad* preferredIwad(const std::vector<FoundIwad>& found, Game game) {
    const FoundIwad* best = nullptr;
    for (const FoundIwad& iwad : found) {
        if (iwad.identity.game != game) continue;
        // The strict comparison keeps the earlier file on equal ranks. With freedoom2 (rank 7)
        // found before doom2 (rank 4), doom2 replaces it.
        if (best == nullptr || preferenceRank(iwad.identity.kind) < preferenceRank(best->identity.kind)) best = &iwad;
    }
    return best;
}

}  // namespace gameport
