#include "platform/gameport/iwad_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dos/host_path.h"

namespace gameport {
namespace {

namespace fs = std::filesystem;

// Lower ranks are preferred for their game.
int rankOf(IwadKind kind) {
    static const IwadKind order[] = {
        IwadKind::ultimateDoom, IwadKind::doomRegistered, IwadKind::doomShareware, IwadKind::freedoom1,
        IwadKind::doom2,        IwadKind::tnt,            IwadKind::plutonia,      IwadKind::freedoom2,
        IwadKind::freedm,
    };
    for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i) {
        if (order[i] == kind) return static_cast<int>(i);
    }
    return 100;
}

void addFolder(std::vector<std::string>& folders, const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return;
    const std::string normal = dos::normalizeHostPath(folder);
    if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
}

// A quick look at the header: most WADs in a player's folders are PWADs.
bool saysIwad(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4];
    return in.read(magic, sizeof magic) && std::memcmp(magic, "IWAD", 4) == 0;
}

}  // namespace

std::vector<std::string> portWadFolders() {
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("DOOMWADDIR")) addFolder(folders, dir);
    if (const char* path = std::getenv("DOOMWADPATH")) {
        std::string entries = path;
        size_t start = 0;
        while (start <= entries.size()) {
            size_t end = entries.find(':', start);
            if (end == std::string::npos) end = entries.size();
            addFolder(folders, entries.substr(start, end - start));
            start = end + 1;
        }
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        addFolder(folders, std::string(home) + "/.local/share/games/doom");
    }
    addFolder(folders, "/usr/local/share/games/doom");
    addFolder(folders, "/usr/share/games/doom");
    return folders;
}

std::vector<FoundIwad> findIwads(const std::vector<std::string>& folders) {
    std::vector<FoundIwad> found;
    for (const std::string& folder : folders) {
        std::error_code error;
        std::vector<std::string> files;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code statError;
            if (it->is_regular_file(statError)) files.push_back(it->path().string());
        }
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            FoundIwad iwad;
            iwad.path = file;
            if (saysIwad(file) && identifyIwad(file, iwad.identity) == IwadCheck::ok) found.push_back(iwad);
        }
    }
    return found;
}

const FoundIwad* preferredIwad(const std::vector<FoundIwad>& found, Game game) {
    const FoundIwad* best = nullptr;
    for (const FoundIwad& iwad : found) {
        if (iwad.identity.game != game) continue;
        if (best == nullptr || rankOf(iwad.identity.kind) < rankOf(best->identity.kind)) best = &iwad;
    }
    return best;
}

}  // namespace gameport
