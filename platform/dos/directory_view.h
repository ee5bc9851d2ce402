// Walking DOS paths through the host tree. A DirectoryView is one host
// directory reached by a DOS path, together with the directories it was
// reached through, so that a symbolic link back to one of them is not
// listed (it would only repeat the tree) and no entry is listed whose DOS
// path would be longer than DOS allows.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/listing.h"

namespace dos {

struct DirectoryView {
    int drive = -1;
    std::string hostPath;
    std::vector<std::string> dosParts;  // short names from the root
    std::vector<std::pair<uint64_t, uint64_t>> chain;  // device and inode, root first
    std::shared_ptr<const Listing> listing;
    struct stat hostStatus {};  // of hostPath, taken when the listing was checked
    size_t prefixLength = 2;  // of dosPrefix()

    // "C:" for the root, "C:\A\B" below it: the prefix of entry paths.
    std::string dosPrefix() const;
    // True when `entry` appears in this directory as DOS shows it.
    bool shows(const ListedEntry& entry) const;
    // Index of the visible entry a DOS name stands for; -1 when none.
    // `byShortName` as for Listing::find.
    int find(const std::string& dosName, bool* byShortName = nullptr) const;
};

// The host name a new file or directory of DOS name `dosName` gets: upper
// case, cut to 8.3 as DOS cuts over-long names. Empty when DOS does not
// allow the name.
std::string newHostName(const std::string& dosName);

// The root directory of a drive. errInvalidDrive for an unmapped drive,
// errPathNotFound when the drive's host directory is missing.
int openDriveRoot(int drive, DirectoryView& view);

// Moves `view` into its subdirectory `entry` (which it shows).
int enterDirectory(DirectoryView& view, const ListedEntry& entry);

// Forgets the directories remembered by walkToDirectory (another machine).
void forgetWalks();

// The directory named by the first `count` components of `path`.
// errPathNotFound when one is missing or not a directory.
int walkToDirectory(const DosPath& path, size_t count, DirectoryView& view);

// What earlier walks say DOS path `path` names, from the listings held and
// without any look at the host. True only when the directory holding it
// was reached before by names exactly as DOS shows them and its last
// component is such a name of a regular file (no link) shown there; then
// `hostPath`, `entry` (in `listing`) and `listing` are set. The listing
// may be out of date: the caller checks the host file itself.
bool recallFile(const DosPath& path, std::string& hostPath, const ListedEntry*& entry,
                std::shared_ptr<const Listing>& listing);
// As recallFile, for an entry of any kind (directories and links too).
bool recallEntry(const DosPath& path, std::string& hostPath, const ListedEntry*& entry,
                 std::shared_ptr<const Listing>& listing);

// What a DOS path names: the directory holding it and its entry there, or
// the drive root itself.
struct ResolvedPath {
    DirectoryView parent;   // for the root: the root's own view
    int index = -1;         // entry in parent.listing; -1 for the root or a new name
    bool isRoot = false;
    std::string lastName;   // last component as given
    std::string hostPath;

    const ListedEntry& entry() const { return parent.listing->entries[static_cast<size_t>(index)]; }
};

// Resolves an existing file or directory. errFileNotFound when only the
// last component is missing.
int resolveExisting(const std::string& dosPath, ResolvedPath& resolved);
// As resolveExisting, but a missing last component is no error: index is
// -1 and hostPath is where a new entry of that name would go.
int resolveTarget(const std::string& dosPath, ResolvedPath& resolved);

}  // namespace dos
