// A large, hostile collection of WAD files for rescan tests, written
// straight into a drive's host directory (plain POSIX calls, one open and
// one write a file, no program started per file).
//
// What it holds, under the drive's root:
//   BULK    most of the 20,000 *.WAD files in two levels of directories:
//           DOOM and DOOM II PWADs, IWADs, files that are no WAD, empty
//           and damaged ones; plain 8.3 names, lower and mixed case,
//           host names up to 255 bytes, names that collide in 8.3 form,
//           case twins, blanks, dots, characters DOS forbids, UTF-8
//   DEEP    two chains of directories nested past DOS's path length, one
//           with 8.3 names, one with 250-byte host names (its host path
//           far past the host's own PATH_MAX), a PWAD at every level, and
//           files on both sides of the 79-character limit
//   LINKS   links to directories: to a sibling, to the directory itself,
//           to its parent, to the drive's root, two directories linking
//           to each other, two links naming each other, dangling links,
//           a link to a file, a ladder of 2^36 link paths
//   BROKEN  zero-length and truncated WADs (header only, directory cut,
//           lump past the end), damaged counts and offsets, IWADs,
//           files named *.WAD that are no WAD, a directory named *.WAD,
//           ZORBIN.WAD, hidden files and directories
//   HUGE    WADs of 20,000 lumps, one with a map among them; sparse
//           WADs of 2 and 5 GB, one claiming 134 million lumps
//   LOCKED  a directory of mode 000, one that can be listed but not
//           entered, and unreadable files: root reads them, others not
//
// Every file of the collection is described by a CollectionFile: what a
// scan of DOOM or DOOM II must list of it, and with which DOS path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scale {

// Longest DOS path a scan may list (80 with the terminating zero).
constexpr size_t dosPathLimit = 79;

struct ExpectedMap {
    std::string name;       // "E1M1", "MAP01"
    int32_t totalSize = 0;  // sum of its lumps' sizes
};

struct CollectionFile {
    std::string hostPath;  // absolute host path (a link's own path for a link)
    // The DOS path a scan shows it by, when every component is a plain 8.3
    // name (upper case); empty when a component gets an alias.
    std::string dosPath;
    // Length of the DOS path it is shown by (aliases included): the scan
    // lists it only when this is at most dosPathLimit.
    size_t dosLength = 0;
    // The game (0 DOOM, 1 DOOM II) whose scan must list it; -1: never.
    int game = -1;
    std::vector<ExpectedMap> maps;  // what the list must give, in order
    uint32_t size = 0;
    uint16_t date = 0;  // DOS packed, from the host time stamp (local time)
    uint16_t time = 0;
    // Out of reach for an unprivileged user: in a directory it cannot list
    // or enter, or a file it cannot read.
    bool lockedForOthers = false;
    // What is special about it, for messages ("header only", "255-byte name").
    std::string note;
};

struct CollectionOptions {
    // *.WAD files in all; the bulk fills what the special parts leave.
    int wadFiles = 20000;
    // Groups of seven directories the bulk is spread over (350 directories
    // by default; 1,500 groups pass the DOS view's cache of 8,192 listings).
    int bulkGroups = 50;
};

struct Collection {
    std::vector<CollectionFile> files;  // every *.WAD file and link made
    int directories = 0;                // directories made
    int wadFiles = 0;                   // *.WAD names made (links included)
    std::string error;                  // empty when everything was written

    // The files a scan of `game` must list, as root (`unprivileged` false)
    // or as an ordinary user.
    std::vector<const CollectionFile*> expected(int game, bool unprivileged) const;
};

// Writes the collection below host directory `driveRoot` (which must exist
// and be empty). On failure `error` says what could not be made.
Collection generateCollection(const std::string& driveRoot, const CollectionOptions& options = {});

// One directory FLAT below `driveRoot` holding `count` PWADs whose long
// host names all begin alike ("Collision Set Member 00000.wad" ...), so
// that their aliases run from ~1 into five digits.
Collection generateCollidingNames(const std::string& driveRoot, int count);

// Removes a host tree, however deep (no path longer than one name is ever
// built), making locked directories accessible first. True when it is gone.
bool removeTree(const std::string& hostPath);

}  // namespace scale
