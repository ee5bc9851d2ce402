// A depth-first walk of a DOS directory tree, for scans of whole drives.
// Each directory on the way stays open on the host; a subdirectory is
// opened relative to the one holding it and listed once, giving its files
// and its subdirectories together, and an entry is looked at on the host
// only when the walk hands it out. What it hands out is what findFirst
// lists for the same directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

class TreeScan {
public:
    // A subdirectory as findFirst("*.*", attrDirectory, attrDirectory) lists
    // it: "." and "..", and hidden ones, left out.
    struct Subdirectory {
        std::string name;    // 8.3 name
        bool isLink = false; // reached through a symbolic link
        uint64_t device = 0; // of the directory itself, links followed
        uint64_t inode = 0;
    };

    TreeScan();
    ~TreeScan();
    TreeScan(const TreeScan&) = delete;
    TreeScan& operator=(const TreeScan&) = delete;

    // Starts at the directory DOS path `dosDirectory` names ("C:" for a
    // drive's root). Returns 0, or the error findFirst would give.
    int start(const std::string& dosDirectory);
    // Into subdirectory `index` of subdirectories(). Returns 0, or
    // errPathNotFound when it is gone or no directory now.
    int enter(size_t index);
    // Back to the directory entered from.
    void leave();

    // The subdirectories of the current directory, in the order DOS lists
    // them. Valid until the next enter or leave.
    const std::vector<Subdirectory>& subdirectories() const;

    // The files of the current directory that findFirst(pattern, 0) lists,
    // in its order, each looked at on the host as it is handed out (an
    // entry gone by then is passed over). With `opening` each is opened to
    // be looked at and stays open until the next call: an open for reading
    // of exactly the DOS path the current directory and its name make
    // (as prefix() + "\" + name) then takes that file at no cost. Returns 0
    // with the first in `data` (no snapshot for findNext), errNoMoreFiles
    // when there is none.
    int firstFile(const std::string& pattern, bool opening, FindData& data);
    int nextFile(FindData& data);

    // The DOS path of the current directory ("C:", "C:\A\B").
    std::string prefix() const;

private:
    struct Frame;
    int takeFile(FindData& data);
    std::vector<std::unique_ptr<Frame>> frames_;
    std::vector<size_t> wanted_;  // entries of the current listing still to hand out
    size_t nextWanted_ = 0;
    bool opening_ = false;
};

}  // namespace dos
