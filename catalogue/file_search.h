// The search family: walks DOS directories and drives on the DOS machine and
// hands every file that matches a pattern to a virtual handler.
//
//   TFileSearch   one directory
//   TDirSearch    a directory tree, depth first: a directory's own files
//                 before its subdirectories, subdirectories in the order DOS
//                 lists them; hidden directories and "." / ".." never entered
//   TDriveSearch  the trees of a list of drives, in the order given
//   TAutoSearch   finds the first directory holding one named file
//
// Paths are DOS paths. A directory is reported without a trailing
// backslash: "C:" for a drive's root, "C:\DOOM\WADS" below it. Paths never
// exceed what DOS allows (dos::maxPath); a longer one is not walked.
// Handlers return 0 to go on or -1 to stop the whole search.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "catalogue/catalogue_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/tree_scan.h"

class TFileSearch {
public:
    virtual ~TFileSearch() = default;

    // Slot 0. Calls onFile for each ordinary file (no directories, hidden
    // or system files) in `directory` that matches `pattern`, in the order
    // DOS lists them. Returns the number of matching files (at most 32767),
    // or -1 when onFile asked to stop.
    virtual int16_t search(const char* directory, const char* pattern);
    // Slot 1. Called with the directory as given to search and the file's
    // find record. Returns 0 to go on, -1 to stop. This one returns 0.
    virtual int16_t onFile(const char* directory, const dos::FindData& file);
};

class TDirSearch : public TFileSearch {
public:
    // Slot 0. Walks the tree below `directory` (one trailing backslash is
    // removed first, so "C:\" becomes "C:"): onDirectory, then onFile for
    // the directory's files exactly as TFileSearch::search hands them out,
    // then each subdirectory in turn. Only the matching files and the
    // subdirectories are looked at on the host. A directory that symbolic
    // links lead to is walked through a link once in a walk, and again only
    // by a shorter path (where more of its tree fits DOS's path length):
    // links from many places to one directory would otherwise multiply the
    // walk past any end. Returns 0, or -1 when a handler asked to stop.
    int16_t search(const char* directory, const char* pattern) override;
    // Slot 2. Called for each directory before its files. Does nothing here.
    virtual void onDirectory(const char* directory);

protected:
    // Set by a search whose onFile opens the files it is handed for
    // reading by their DOS paths: the walk then looks at each by opening
    // it, and the handler's open takes that open file.
    bool opensFiles = false;

private:
    // False when `subdirectory` is reached through a link to a directory
    // already walked through a link by a path at most as long.
    bool worthWalking(const std::string& subdirectory, const dos::TreeScan::Subdirectory& identity);
    // The walk below `dir`, where `scan` stands; onDirectory was called.
    int16_t walkDirectory(dos::TreeScan& scan, const std::string& dir, const char* pattern);

    // Host directories walked through links in the current walk, with the
    // length of the shortest path they were walked by.
    std::map<std::pair<uint64_t, uint64_t>, size_t> linkedWalks;
    int walkDepth = 0;
};

class TDriveSearch : public TDirSearch {
public:
    // Bit 0 of driveFlags: drives A and B are skipped.
    static constexpr int16_t skipFloppies = 1;

    // `rootDir` is the RootDir setting: the directory on each drive where
    // the walk starts ("\" for the root, the default; an empty text counts
    // as the root). The text is copied.
    explicit TDriveSearch(const char* rootDir = "\\");

    // Slot 0. For each letter of `drives` in turn (upper-cased; A and B
    // skipped when driveFlags asks; a letter given twice searched once):
    // onDrive, then the walk of the tree that starts at the letter, ":" and
    // the root directory. A drive whose start directory cannot be listed
    // (not mapped, mapped to a missing directory or a file, unreadable)
    // contributes nothing, and its letter goes into unsearchedDrives.
    // Returns 0, or -1 when a handler asked to stop.
    int16_t search(const char* drives, const char* pattern) override;
    // Slot 3. Called before each drive's walk. Does nothing here.
    virtual void onDrive(char letter);

    int16_t driveFlags = 0;
    char rootDir[dos::maxPath] = {};
    // After search: the letters of the drives that could not be searched,
    // in the order given, and how many drives were walked.
    std::string unsearchedDrives;
    int16_t searchedDrives = 0;
};

// "Drive(s) D:, E: could not be searched." for the letters of `drives`.
std::string unsearchedDrivesMessage(const std::string& drives);

class TAutoSearch : public TDriveSearch {
public:
    static constexpr int foundDirSize = 128;

    // `targetName` is the file name to find (not owned, must outlive the
    // object); `view`, which may be null, shows the progress. Skips A and B.
    TAutoSearch(const char* targetName, CatalogueView* view, const char* rootDir = "\\");

    // Slot 0. Empties foundDir and walks the drives looking for the target
    // name (the pattern argument is not used). Afterwards a non-empty
    // foundDir names the first directory, in drive order and then walk
    // order, that holds the file. Returns -1 when it was found, else 0.
    int16_t search(const char* drives, const char* pattern) override;
    // Slot 1. A file whose name equals the target, letter case ignored:
    // its directory goes into foundDir and the search stops.
    int16_t onFile(const char* directory, const dos::FindData& file) override;
    // Slot 2. Shows the directory on the second detail line.
    void onDirectory(const char* directory) override;
    // Slot 3. Shows "Scanning Drive:  X" on the first detail line.
    void onDrive(char letter) override;

    char foundDir[foundDirSize] = {};
    const char* targetName;
    CatalogueView* view;
};

// Shows "Scanning Drive:  X" on the first detail line of `view` (if any).
void showScanningDrive(CatalogueView* view, char letter);
