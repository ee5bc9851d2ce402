#include "catalogue/pwad_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "catalogue/pwad_search.h"
#include "fileio/basic_file_io.h"
#include "fileio/file_lock.h"
#include "platform/dos/dos.h"

std::vector<std::string> pwadDirs;
int16_t pwadDirCount = 0;
PwadEntry* pwadCatalogue = nullptr;
int16_t pwadCount = 0;

const char* const noPwadsMessage = "No PWAD files were found on the requested drive(s).";
const char* const corruptListMessage =
    "PWAD list file is corrupted.  Select File/Refresh and rebuild.";

namespace {
uint32_t generation = 0;
}  // namespace

uint32_t catalogueGeneration() { return generation; }

const char* const scanBusyMessage =
    "Another front end is rescanning the drives. Try again when it has finished.";
const char* const oldListKeptMessage = " The old PWAD list is kept.";

const char* const pwadLimitNotice = "The PWAD list holds the first 1000.";

void freeCatalogue() {
    ++generation;
    while (pwadCatalogue != nullptr) {
        PwadEntry* entry = pwadCatalogue;
        pwadCatalogue = entry->next;
        while (entry->maps != nullptr) {
            PwadMapEntry* map = entry->maps;
            entry->maps = map->next;
            delete map;
        }
        delete entry;
    }
    pwadCount = 0;
    pwadDirs.clear();
    pwadDirCount = 0;
}

namespace {

enum class LineResult { ok, corrupt, stop };

// Reads the lines of an open list into the catalogue.
class ListReader {
public:
    LineResult take(char* line) {
        ListLineKind kind = classifyListLine(line);
        // Every PWAD the scan lists has a map line: one without any was cut
        // off there.
        if (kind != lineMap && !pwadComplete()) return LineResult::corrupt;
        switch (kind) {
        case lineDirectory:
            if (pwadDirCount >= pwadDirLimit) return LineResult::corrupt;
            // The walk's path: the drive alone or the drive and "\".
            if (line[2] != '\0' && line[2] != '\\') return LineResult::corrupt;
            pwadDirs.emplace_back(line);
            ++pwadDirCount;
            return LineResult::ok;
        case lineMap:
            if (pwadDirCount == 0 || current == nullptr) return LineResult::corrupt;
            return takeMap(line);
        case linePwad:
            if (pwadDirCount == 0) return LineResult::corrupt;
            return takePwad(line);
        }
        return LineResult::corrupt;
    }

    // False while the last PWAD read has no map line yet.
    bool pwadComplete() const { return current == nullptr || current->maps != nullptr; }

private:
    LineResult takeMap(const char* line) {
        MapLine parsed;
        if (!parseMapLine(line, parsed)) return LineResult::corrupt;
        PwadMapEntry* map = new (std::nothrow) PwadMapEntry;
        if (map == nullptr) return LineResult::stop;
        map->mapSize = parsed.mapSize;
        std::memcpy(map->name, parsed.name, sizeof map->name);
        (lastMap ? lastMap->next : current->maps) = map;
        lastMap = map;
        return LineResult::ok;
    }

    LineResult takePwad(const char* line) {
        // The 1001st PWAD is not read; the 1000th keeps its maps.
        if (pwadCount >= pwadLimit) return LineResult::stop;
        PwadLine parsed;
        if (!parsePwadLine(line, parsed)) return LineResult::corrupt;
        PwadEntry* entry = new (std::nothrow) PwadEntry;
        if (entry == nullptr) return LineResult::stop;
        entry->dirIndex = static_cast<int16_t>(pwadDirCount - 1);
        entry->fileDate = parsed.fileDate;
        entry->fileTime = parsed.fileTime;
        entry->fileSize = parsed.fileSize;
        std::memcpy(entry->name, parsed.name, sizeof entry->name);
        (current ? current->next : pwadCatalogue) = entry;
        current = entry;
        lastMap = nullptr;
        ++pwadCount;
        return LineResult::ok;
    }

    PwadEntry* current = nullptr;
    PwadMapEntry* lastMap = nullptr;
};

// The whole list in memory, read in one piece (a list larger than the
// piece reads on in pieces of that size). False when the file cannot be
// opened or its first read fails.
bool readWholeList(const char* name, std::string& text) {
    // Room for any list of pwadLimit PWADs with all their maps in one read.
    constexpr int32_t pieceLimit = 4 << 20;
    BasicFileIO list;
    if (!list.open(name, BasicFileIO::modeReadOnly)) return false;
    int32_t length = list.seek(0, BasicFileIO::seekEnd);
    if (length < 0 || list.seek(0, BasicFileIO::seekStart) != 0) length = 0;
    // One byte more than the file holds shows its end in the same read.
    uint32_t piece = uint32_t(std::min(std::max(length, int32_t(4096) - 1), pieceLimit - 1)) + 1;
    bool first = true;
    for (;;) {
        size_t before = text.size();
        text.resize(before + piece);
        uint32_t done = 0;
        int rc = dos::read(list.handle, text.data() + before, piece, done);
        text.resize(before + (rc == 0 ? done : 0));
        if (rc != 0 && first) {
            list.close();
            return false;
        }
        first = false;
        if (rc != 0 || done == 0) break;
    }
    list.close();
    return true;
}

}  // namespace

int16_t loadCatalogue(CatalogueView* view) {
    freeCatalogue();
    std::string text;
    if (!readWholeList("PWAD.LST", text)) {
        if (view != nullptr) view->showInformation(noPwadsMessage);
        return 0;
    }

    // Lines end at a line feed; carriage returns are dropped. A zero byte
    // makes the list corrupt: two scans writing one file leave runs of them.
    ListReader reader;
    char line[listLineMax + 1];
    size_t at = 0;
    bool corrupt = false;
    bool stopped = false;
    while (at < text.size()) {
        size_t length = 0;
        bool tooLong = false;
        bool zero = false;
        for (; at < text.size(); ++at) {
            char c = text[at];
            if (c == '\0') {
                zero = true;
                break;
            }
            if (c == '\r') continue;
            if (c == '\n') {
                ++at;
                break;
            }
            if (length < size_t(listLineMax)) line[length] = c;
            else tooLong = true;
            ++length;
        }
        line[tooLong ? 0 : length] = '\0';
        LineResult result = tooLong || zero ? LineResult::corrupt : reader.take(line);
        if (result == LineResult::stop) {
            stopped = true;
            break;
        }
        if (result == LineResult::corrupt) {
            corrupt = true;
            break;
        }
    }
    // A list that ends with a PWAD line was cut off after it.
    if (!corrupt && !stopped && !reader.pwadComplete()) corrupt = true;
    if (corrupt && view != nullptr) view->showInformation(corruptListMessage);
    return pwadCount;
}

PwadEntry* findPwad(const char* name) {
    for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next)
        if (entry->name == name) return entry;
    return nullptr;
}

PwadEntry* findPwadNamed(const char* name) {
    for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next)
        if (std::strcmp(entry->name, name) == 0) return entry;
    return nullptr;
}

PwadMapEntry* findMap(const char* pwadName, const char* mapName) {
    PwadEntry* entry = findPwad(pwadName);
    if (entry == nullptr) return nullptr;
    size_t compared = mapName[0] == 'E' ? 4 : 5;
    for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next)
        if (std::strncmp(map->name, mapName, compared) == 0) return map;
    return nullptr;
}

const char* pwadDirectory(const PwadEntry& entry) {
    if (entry.dirIndex < 0 || entry.dirIndex >= pwadDirCount) return "";
    return pwadDirs[size_t(entry.dirIndex)].c_str();
}

std::string pwadFullPath(const PwadEntry& entry) {
    return std::string(pwadDirectory(entry)) + '\\' + entry.name + ".WAD";
}

int16_t rescanCatalogue(int16_t game, const char* drives, const char* rootDir,
                        CatalogueView* view, char* listError) {
    if (listError != nullptr) listError[0] = '\0';
    // One rescan at a time in a directory: two would each replace the list
    // the other is writing. The lock is held until the new list is read.
    FileLock lock;
    if (lock.acquire(frontEndLockName, catalogueLockSlot, false) == dos::errLockViolation) {
        if (view != nullptr) view->showInformation(scanBusyMessage);
        loadCatalogue(view);
        return rescanBusy;
    }
    TPwadSearch scan(game, view, rootDir);
    int16_t found = scan.search(drives, "*.WAD");
    if (listError != nullptr) std::memcpy(listError, scan.listErrorText, sizeof scan.listErrorText);
    if (!scan.unsearchedDrives.empty() && view != nullptr) {
        std::string text = unsearchedDrivesMessage(scan.unsearchedDrives);
        if (scan.searchedDrives == 0) text += oldListKeptMessage;
        view->showInformation(text.c_str());
    }
    loadCatalogue(view);
    // The catalogue takes the first 1000: beside the scan's count of all it
    // found, the detail lines say so.
    if (scan.totalFound > pwadCount && pwadCount >= pwadLimit && view != nullptr) {
        char found[32];
        std::snprintf(found, sizeof found, "PWADs Found: %ld", static_cast<long>(scan.totalFound));
        view->setPwadDetail(found, CatalogueView::dirLine);
        view->setPwadDetail(pwadLimitNotice, CatalogueView::infoLine);
    }
    return found;
}
