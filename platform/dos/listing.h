// Listings of host directories as DOS sees them: every regular file and
// directory (symbolic links followed) with its 8.3 short name.
//
// Listings are cached by the host directory's device and inode and are
// trusted while its modification and status-change times are unchanged
// (the second also moves when a tool such as tar puts an old modification
// time back). A listing read within moments of the directory's last change
// is read again on next use, since a second change in the same clock tick
// would not move the time stamps.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dos {

struct ListedEntry {
    std::string hostName;
    std::string shortName;
    bool isDirectory = false;
    bool isSymlink = false;
    // False for a directory the host's listing named as one (no link): its
    // device and inode then come from the listing itself (the parent's
    // device and the entry's inode number), which a mount point does not
    // share with what is mounted there. Looked at on the host when needed.
    bool identityKnown = true;
    uint64_t device = 0;  // of the entry itself, links followed
    uint64_t inode = 0;
};

struct Listing {
    uint64_t device = 0;
    uint64_t inode = 0;
    struct timespec listedAt {};  // when the host directory was read
    std::vector<ListedEntry> entries;  // sorted by short name

    // Index of the entry a DOS name stands for, -1 when none; names with
    // wildcards match nothing. In order: the short name exactly as DOS shows
    // it (so what a find listed always opens the same entry), the exact
    // host name (an exact match wins among case twins), the short name in
    // any case, the host name in any case. `byShortName` tells whether the
    // first rule matched: such a match cannot move to another entry while
    // this one exists, since short names stay with their files.
    int find(const std::string& dosName, bool* byShortName = nullptr) const;
    // Index of the entry with exactly this host name; -1 when none.
    int findHostName(const std::string& hostName) const;

private:
    int findShortName(const std::string& shortName) const;
    // The host name indexes, built by the first look-up that needs them:
    // a walk through a directory asks only for short names.
    void buildHostIndexes() const;
    mutable bool hostIndexed = false;
    mutable std::unordered_map<std::string, size_t> byHostName;
    mutable std::unordered_map<std::string, size_t> byUpperHostName;  // first in host order
};

// The listing of host directory `hostDir`. Returns 0, errPathNotFound when
// it is no directory, or errAccessDenied when it cannot be read. When
// `dirStat` is given it receives the directory's status as taken for this
// call (fresh, never from the cache).
int listDirectory(const std::string& hostDir, std::shared_ptr<const Listing>& listing,
                  struct stat* dirStat = nullptr);

// As listDirectory, for host directory `hostDir` already open as `dirFd`
// (which stays open and whose status the call takes with fstat): a walk
// that holds its directories open lists each without a path look-up.
int listOpenDirectory(int dirFd, const std::string& hostDir, std::shared_ptr<const Listing>& listing,
                      struct stat* dirStat = nullptr);

// The listing of host directory (device, inode) as last read, without any
// look at the host; null when none is held or it was read too close to a
// change of the directory. For callers that check on the host what they
// take from it.
std::shared_ptr<const Listing> heldListing(uint64_t device, uint64_t inode);

// True when status change time `changed` lies a full time-stamp step
// before `listing` was read: whatever had that status then was seen by it.
bool settledBefore(const struct timespec& changed, const Listing& listing);

// Drops cached listings (after the DOS view changed a directory itself, or
// when another machine is installed).
void forgetListing(const std::string& hostDir);
void forgetAllListings();

}  // namespace dos
