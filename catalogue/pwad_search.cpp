#include "catalogue/pwad_search.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "catalogue/pwad_list_format.h"
#include "fileio/temporary_file.h"

namespace {

// Lines are collected and written in blocks of about this size.
constexpr size_t writeBlock = 16384;

// True when every lump of every map lies inside a file of `fileSize`
// bytes. A map whose lumps run past the end (a cut download) or have a
// negative position or size (a damaged directory) can be neither played
// nor copied, so such a file is not listed.
bool mapLumpsInside(const WadMap* maps, uint32_t fileSize) {
    for (const WadMap* map = maps; map != nullptr; map = map->next) {
        if (map->lumpsEnd < 0 || map->lumpsEnd > int64_t(fileSize)) return false;
    }
    return true;
}

}  // namespace

TPwadSearch::TPwadSearch(int16_t game, CatalogueView* view, const char* rootDir)
    : TDriveSearch(rootDir), game(game), view(view) {
    driveFlags = skipFloppies;
    opensFiles = true;
}

TPwadSearch::~TPwadSearch() {
    if (listFile.handle != -1) listFile.close();
}

void TPwadSearch::failList() {
    listError = listFile.errorCode;
    listFile.errorText(listErrorText);
    if (listFile.handle != -1) listFile.close();
    if (!tempFile.empty()) dos::remove(tempFile);
    pending.clear();
}

bool TPwadSearch::flushPending() {
    size_t done = 0;
    while (done < pending.size()) {
        size_t chunk = pending.size() - done;
        if (chunk > size_t(BasicFileIO::hugeChunk)) chunk = BasicFileIO::hugeChunk;
        int16_t written = listFile.write(pending.data() + done, static_cast<uint16_t>(chunk));
        if (written != static_cast<int16_t>(chunk)) {
            // A short write is a full disk.
            if (written >= 0) listFile.setError(dos::errDiskFull);
            failList();
            return false;
        }
        done += chunk;
    }
    pending.clear();
    return true;
}

int16_t TPwadSearch::search(const char* drives, const char* pattern) {
    listName = "PWAD.LST";
    foundCount = 0;
    totalFound = 0;
    lastDir[0] = '\0';
    listError = 0;
    listErrorText[0] = '\0';
    pending.clear();
    tempFile.clear();
    // One name: a rescan holds the catalogue's lock (rescanCatalogue), so a
    // PWAD.TMP nobody holds is one a killed scan left.
    removeStaleTemporaries(tempName, 1);
    if (!createTemporary(listFile, tempName, tempFile, 1)) {
        listError = listFile.errorCode;
        listFile.errorText(listErrorText);
        return 0;
    }

    wad = std::make_unique<WadFileIO>("PWAD");
    TDriveSearch::search(drives, pattern);
    wad.reset();
    if (listFile.handle == -1) return -1;  // a write failed: the old list stays

    // Not one drive could be searched: nothing is known, the old list stays.
    if (searchedDrives == 0 && !unsearchedDrives.empty()) {
        listFile.close();
        dos::remove(tempFile);
        return 0;
    }
    if (foundCount == 0 && view != nullptr) {
        view->setPwadDetail("No PWADs found!", CatalogueView::dirLine);
        view->setPwadDetail("Refresh PWAD list using other drives...", CatalogueView::infoLine);
    }
    if (!flushPending()) return -1;

    if (foundCount == 0) {
        listFile.close();
        dos::remove(tempFile);
        dos::remove(listName);
        return 0;
    }
    // The data reaches the disk before the old list goes.
    int rc = dos::commit(listFile.handle);
    if (rc != 0) {
        listFile.setError(static_cast<int16_t>(rc));
        failList();
        return -1;
    }
    // Renamed while still open and locked, so that a start of another front
    // end never takes it for a stale file in between.
    rc = dos::replace(tempFile, listName);
    if (rc != 0) {
        listFile.setError(static_cast<int16_t>(rc));
        failList();
        return -1;
    }
    listFile.close();
    return foundCount;
}

int16_t TPwadSearch::onFile(const char* directory, const dos::FindData& file) {
    if (listFile.handle == -1) return -1;
    if (file.size == 0) return 0;
    if (strcasecmp(file.name, "ZORBIN.WAD") == 0) return 0;
    // The list stores the name without ".WAD" and rebuilds the path from
    // it, so only files named *.WAD can be listed.
    size_t nameLength = std::strlen(file.name);
    if (nameLength < 5 || nameLength - 4 > size_t(pwadNameMax) ||
        strcasecmp(file.name + nameLength - 4, ".WAD") != 0) return 0;

    char path[dos::maxPath + 16];
    size_t directoryLength = std::strlen(directory);
    if (directoryLength + 1 + nameLength >= sizeof path) return 0;
    std::memcpy(path, directory, directoryLength);
    path[directoryLength] = '\\';
    std::memcpy(path + directoryLength + 1, file.name, nameLength + 1);
    wad->sizeHint = file.size > uint32_t(INT32_MAX) ? 0 : int32_t(file.size);
    if (!wad->openWad(path, BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) return 0;
    wad->close();

    WadMap* maps = wad->scanMaps(game);
    if (maps == nullptr) return 0;
    if (!mapLumpsInside(maps, file.size)) {
        wad->freeMaps();
        return 0;
    }

    if (std::strcmp(directory, lastDir) != 0) {
        appendDirectoryLine(pending, directory);
        std::snprintf(lastDir, sizeof lastDir, "%s", directory);
    }
    char name[pwadNameMax + 1] = {};
    std::memcpy(name, file.name, nameLength - 4);
    appendPwadLine(pending, name, file.size, file.date, file.time);
    for (WadMap* map = maps; map != nullptr; map = map->next)
        appendMapLine(pending, map->name, map->totalSize);
    wad->freeMaps();

    if (pending.size() >= writeBlock && !flushPending()) return -1;

    if (foundCount < INT16_MAX) ++foundCount;
    ++totalFound;
    if (view != nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "PWADs Found: %ld", static_cast<long>(totalFound));
        view->setPwadDetail(text, CatalogueView::dirLine);
    }
    return 0;
}

void TPwadSearch::onDirectory(const char* directory) {
    if (view != nullptr) view->setPwadDetail(directory, CatalogueView::infoLine);
}

void TPwadSearch::onDrive(char letter) { showScanningDrive(view, letter); }
