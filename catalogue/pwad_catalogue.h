// The PWAD catalogue in memory: the PWADs of PWAD.LST with their maps.
//
// The catalogue is process-wide and is rebuilt from nothing by every
// loadCatalogue. It keeps the file's order; the lists of the main window
// sort their own rows. Records and their texts stay valid until the next
// loadCatalogue or freeCatalogue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue_view.h"
#include "catalogue/pwad_list_format.h"

struct PwadMapEntry {
    int32_t mapSize = 0;             // total size of the map's lumps
    char name[mapNameMax + 1] = {};  // "E1M1", "MAP01"
    PwadMapEntry* next = nullptr;    // next map of the same PWAD, file order
};

struct PwadEntry {
    int16_t dirIndex = 0;            // index in pwadDirs of its directory
    uint16_t fileDate = 0;           // DOS packed date
    uint16_t fileTime = 0;           // DOS packed time
    uint32_t fileSize = 0;           // bytes
    char name[pwadNameMax + 1] = {}; // file name without ".WAD"
    PwadEntry* next = nullptr;
    PwadMapEntry* maps = nullptr;    // first map, owned
};

// Most PWAD lines read from the list; later ones are not read.
constexpr int16_t pwadLimit = 1000;
// Most directory lines read (dirIndex is 16-bit); more make the list corrupt.
constexpr int16_t pwadDirLimit = INT16_MAX;

// The directories of the list, in file order.
extern std::vector<std::string> pwadDirs;
extern int16_t pwadDirCount;
// The PWADs, in file order.
extern PwadEntry* pwadCatalogue;
extern int16_t pwadCount;

// The texts loadCatalogue shows through CatalogueView::showInformation.
extern const char* const noPwadsMessage;
extern const char* const corruptListMessage;
// The second detail line after a rescan that found more PWADs than the
// catalogue takes (the first says how many were found).
extern const char* const pwadLimitNotice;
// What rescanCatalogue shows when another program is rescanning the drives
// of this directory, and what it adds when no drive could be searched.
extern const char* const scanBusyMessage;
extern const char* const oldListKeptMessage;

// Discards the catalogue and reads PWAD.LST from the current directory
// (opened for reading only: a write-protected list loads too).
// A missing list shows noPwadsMessage; a malformed line (a name too long,
// a map line before any PWAD line, a line before any directory line, one
// longer than listLineMax, a PWAD without a map line, a zero byte, a line
// cut short) shows corruptListMessage and ends the reading with what was
// read so far kept. Reading stops without a message at the 1001st PWAD
// line. `view` may be null. Returns pwadCount.
int16_t loadCatalogue(CatalogueView* view);
// Releases every record and empties the catalogue.
void freeCatalogue();
// A number that changes whenever the catalogue's records are released (by
// freeCatalogue, and so by every load): a pointer into the catalogue taken
// under another number no longer points at a record.
uint32_t catalogueGeneration();

// The entry whose name is this very text (the lists hold the catalogue's
// own name pointers; the identity is compared, not the characters), or null.
PwadEntry* findPwad(const char* name);
// The entry whose name equals `name` (characters compared), or null.
PwadEntry* findPwadNamed(const char* name);
// The map of PWAD `pwadName` (looked up as findPwad does) whose name
// matches `mapName` over 4 characters when it begins with "E", over 5
// otherwise; the first such map, or null.
PwadMapEntry* findMap(const char* pwadName, const char* mapName);

// The directory of an entry ("" when its index is out of range).
const char* pwadDirectory(const PwadEntry& entry);
// The full DOS path of an entry's file, "%s\%s.WAD" (directory, name).
std::string pwadFullPath(const PwadEntry& entry);

// The scan and reload of Rescan Drives: scans `drives` for PWADs of `game`
// from `rootDir` into PWAD.LST (TPwadSearch) and reloads the catalogue.
// Holds the catalogue's slot of ZORBIN.LCK (file_lock.h) meanwhile; when
// another program holds it, shows scanBusyMessage, scans nothing, reloads
// the list as it stands and returns rescanBusy. Drives that could not be
// searched are named in an information message (with oldListKeptMessage
// when none could be, and the old list stays). A scan that found more
// PWADs than the catalogue takes says so on the detail lines: "PWADs
// Found: %ld" with them all, and pwadLimitNotice.
// Returns what the scan returned: the PWADs found, or -1 when the list
// could not be written (the old list is then loaded again). When the list
// could not be created or written and `listError` is not null, the file
// error's message goes there (BasicFileIO::messageSize bytes); it is
// emptied otherwise. Showing it is the caller's choice.
constexpr int16_t rescanBusy = -2;
int16_t rescanCatalogue(int16_t game, const char* drives, const char* rootDir,
                        CatalogueView* view, char* listError = nullptr);
