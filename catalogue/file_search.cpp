#include "catalogue/file_search.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

#include "platform/text/text.h"

namespace {

// Longest DOS path without its terminating zero.
constexpr size_t longestPath = dos::maxPath - 1;

}  // namespace

int16_t TFileSearch::search(const char* directory, const char* pattern) {
    std::string path = directory;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += pattern;

    int16_t count = 0;
    dos::FindData found;
    // Attribute 0: ordinary files only.
    for (int rc = dos::findFirst(path, 0, found); rc == 0; rc = dos::findNext(found)) {
        if (found.attrib & dos::attrDirectory) continue;
        if (count < INT16_MAX) ++count;
        if (onFile(directory, found) == -1) return -1;
    }
    return count;
}

int16_t TFileSearch::onFile(const char*, const dos::FindData&) { return 0; }

bool TDirSearch::worthWalking(const std::string& subdirectory, const dos::TreeScan::Subdirectory& identity) {
    if (!identity.isLink) return true;
    auto [walked, first] = linkedWalks.emplace(std::make_pair(identity.device, identity.inode), subdirectory.size());
    if (first) return true;
    if (subdirectory.size() >= walked->second) return false;
    walked->second = subdirectory.size();
    return true;
}

int16_t TDirSearch::search(const char* directory, const char* pattern) {
    // The outermost call starts a new walk; the links it met are forgotten
    // when it returns.
    struct Depth {
        TDirSearch& walk;
        explicit Depth(TDirSearch& walk) : walk(walk) { ++walk.walkDepth; }
        ~Depth() {
            if (--walk.walkDepth == 0) walk.linkedWalks.clear();
        }
    } depth(*this);

    std::string dir = directory;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    if (dir.size() > longestPath) return 0;

    onDirectory(dir.c_str());
    dos::TreeScan scan;
    if (scan.start(dir) != 0) return 0;
    return walkDirectory(scan, dir, pattern);
}

int16_t TDirSearch::walkDirectory(dos::TreeScan& scan, const std::string& dir, const char* pattern) {
    // The subdirectories are taken before any handler runs, and the files
    // exactly as TFileSearch::search hands them out. Hidden directories are
    // the user's own business and stay out of every search; "." and ".."
    // would walk in circles. A pattern naming a path of its own is looked
    // for by findFirst, as TFileSearch::search does.
    const std::vector<dos::TreeScan::Subdirectory> subdirectories = scan.subdirectories();
    bool patternFits = dir.size() + 1 + std::strlen(pattern) <= longestPath;
    if (patternFits && std::strpbrk(pattern, "\\/:") == nullptr) {
        dos::FindData file;
        for (int rc = scan.firstFile(pattern, opensFiles, file); rc == 0; rc = scan.nextFile(file)) {
            if (onFile(dir.c_str(), file) == -1) return -1;
        }
    } else if (patternFits) {
        dos::FindData files;
        for (int rc = dos::findFirst(dir + '\\' + pattern, 0, files); rc == 0; rc = dos::findNext(files)) {
            if (onFile(dir.c_str(), files) == -1) return -1;
        }
    }
    for (size_t i = 0; i < subdirectories.size(); ++i) {
        std::string subdirectory = dir + '\\' + subdirectories[i].name;
        if (subdirectory.size() > longestPath || !worthWalking(subdirectory, subdirectories[i])) continue;
        onDirectory(subdirectory.c_str());
        if (scan.enter(i) != 0) continue;
        int16_t rc = walkDirectory(scan, subdirectory, pattern);
        scan.leave();
        if (rc == -1) return -1;
    }
    return 0;
}

void TDirSearch::onDirectory(const char*) {}

TDriveSearch::TDriveSearch(const char* rootDir) {
    text::copyField(this->rootDir, sizeof this->rootDir, rootDir != nullptr && *rootDir ? rootDir : "\\");
}

namespace {

// True when the directory a drive's walk starts at can be listed: an empty
// one can, an unmapped drive, a missing directory, a file or a directory
// the user may not read cannot.
bool listable(std::string start) {
    if (!start.empty() && start.back() == '\\') start.pop_back();
    dos::FindData probe;
    int rc = dos::findFirst(start + "\\*.*", dos::attrDirectory | dos::attrHidden | dos::attrSystem, probe);
    return rc == dos::errNone || rc == dos::errNoMoreFiles;
}

}  // namespace

int16_t TDriveSearch::search(const char* drives, const char* pattern) {
    unsearchedDrives.clear();
    searchedDrives = 0;
    // " :" and the root directory; the drive letter goes in front.
    std::string start = std::string(" :") + rootDir;
    std::string seen;
    for (const char* d = drives; *d; ++d) {
        const char letter = text::upper(*d);
        if ((driveFlags & skipFloppies) && (letter == 'A' || letter == 'B')) continue;
        // "CC" would list every PWAD of C: twice.
        if (seen.find(letter) != std::string::npos) continue;
        seen += letter;
        start[0] = letter;
        onDrive(letter);
        // The walk of a drive that cannot be listed finds nothing, and the
        // caller hears which drives those were.
        if (listable(start)) {
            ++searchedDrives;
        } else {
            unsearchedDrives += letter;
        }
        if (TDirSearch::search(start.c_str(), pattern) == -1) return -1;
    }
    return 0;
}

std::string unsearchedDrivesMessage(const std::string& drives) {
    std::string text = "Drive(s) ";
    for (size_t i = 0; i < drives.size(); ++i) {
        if (i > 0) text += ", ";
        text += drives[i];
        text += ':';
    }
    return text + " could not be searched.";
}

void TDriveSearch::onDrive(char) {}

void showScanningDrive(CatalogueView* view, char letter) {
    if (view == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "Scanning Drive:  %c", letter);
    view->setPwadDetail(text, CatalogueView::dirLine);
}

TAutoSearch::TAutoSearch(const char* targetName, CatalogueView* view, const char* rootDir)
    : TDriveSearch(rootDir), targetName(targetName), view(view) {
    driveFlags = skipFloppies;
}

int16_t TAutoSearch::search(const char* drives, const char*) {
    foundDir[0] = '\0';
    return TDriveSearch::search(drives, targetName);
}

int16_t TAutoSearch::onFile(const char* directory, const dos::FindData& file) {
    if (strcasecmp(file.name, targetName) != 0) return 0;
    text::copyField(foundDir, sizeof foundDir, directory);
    return -1;
}

void TAutoSearch::onDirectory(const char* directory) {
    if (view != nullptr) view->setPwadDetail(directory, CatalogueView::infoLine);
}

void TAutoSearch::onDrive(char letter) { showScanningDrive(view, letter); }
