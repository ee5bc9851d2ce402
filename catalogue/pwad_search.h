// TPwadSearch: the drive scan that writes PWAD.LST.
//
// Every matching file (the Rescan Drives command passes "*.WAD") that is a
// PWAD with maps of the chosen game is written to the list: its directory
// line (once per directory), its PWAD line and one line per map, in walk
// order. ZORBIN.WAD, the system's own combined WAD, is never listed.
//
// The list is written to PWAD.TMP beside it, created by this scan alone
// (one a killed scan left is removed first), every write checked, and replaces PWAD.LST only once it is complete, so a failed scan
// never leaves a half-written list behind. A scan that finds nothing
// deletes PWAD.LST; one that could search none of its drives keeps it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/catalogue_view.h"
#include "catalogue/file_search.h"
#include "catalogue/wad_file_io.h"
#include "fileio/basic_file_io.h"

// The first name of the scan's temporary files (temporary_file.h).
inline constexpr const char* pwadTemporaryName = "PWAD.TMP";

class TPwadSearch : public TDriveSearch {
public:
    static constexpr int lastDirSize = 94;

    // `game` is the DoomMode setting (0 DOOM, 1 DOOM II); `view`, which may
    // be null, shows the progress; `rootDir` is the RootDir setting. Drives
    // A and B are never scanned.
    TPwadSearch(int16_t game, CatalogueView* view, const char* rootDir = "\\");
    ~TPwadSearch() override;

    // Slot 0. The scan of `drives` for `pattern`. Returns the number of
    // PWADs written (at most 32767; totalFound counts on), 0 when the list
    // could not be created (no scan takes place) or no drive could be
    // searched (the old PWAD.LST stays), or -1 when writing it failed part
    // way (the old PWAD.LST then stays as it was). listError holds the file
    // error of either failure; unsearchedDrives names the drives that could
    // not be searched.
    int16_t search(const char* drives, const char* pattern) override;
    // Slot 1. Adds one PWAD to the list. Returns -1 when the list is not
    // open or a write failed, else 0 (files that are no PWAD, hold no maps
    // of the game, are empty, or hold a map with a lump that does not lie
    // inside the file are passed over).
    int16_t onFile(const char* directory, const dos::FindData& file) override;
    // Slot 2. Shows the directory on the second detail line.
    void onDirectory(const char* directory) override;
    // Slot 3. Shows "Scanning Drive:  X" on the first detail line.
    void onDrive(char letter) override;

    BasicFileIO listFile;                  // the new list while search runs
    const char* listName = "PWAD.LST";
    const char* tempName = pwadTemporaryName;     // first name of the temporary files
    std::string tempFile;                  // the one this scan writes
    char lastDir[lastDirSize] = {};        // directory of the last directory line
    int16_t foundCount = 0;
    int32_t totalFound = 0;                // PWADs written, not capped
    int16_t game;
    std::unique_ptr<WadFileIO> wad;        // reader for every file of the scan
    CatalogueView* view;
    // Error code and message of a list that could not be written; 0 and
    // empty after a scan that wrote its list.
    int16_t listError = 0;
    char listErrorText[BasicFileIO::messageSize] = {};

private:
    // Sends the pending lines to the list file; false (list closed and
    // deleted, listError set) when a write fails.
    bool flushPending();
    void failList();

    std::string pending;  // lines not yet written
};
