// Walking DOS paths through the host tree, directory by directory.
#include <unordered_map>


#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/lru_map.h"
#include "platform/dos/machine_state.h"
#include "platform/dos/short_name.h"
#include "platform/text/text.h"

namespace dos {

std::string newHostName(const std::string& dosName) {
    std::string upper = text::upper(dosName);
    size_t dot = upper.find('.');
    std::string base = upper.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : upper.substr(dot + 1);
    if (base.size() > 8) base.resize(8);
    if (extension.size() > 3) extension.resize(3);
    std::string name = extension.empty() ? base : base + "." + extension;
    return isValidShortName(name) ? name : std::string();
}

std::string DirectoryView::dosPrefix() const {
    std::string prefix;
    prefix += static_cast<char>('A' + drive);
    prefix += ':';
    for (const std::string& part : dosParts) prefix += "\\" + part;
    return prefix;
}

bool DirectoryView::shows(const ListedEntry& entry) const {
    // Too long for DOS: it could be listed but never opened.
    if (prefixLength + 1 + entry.shortName.size() > static_cast<size_t>(maxPath - 1)) return false;
    if (!(entry.isSymlink && entry.isDirectory)) return true;
    // A link back to a directory on the way here, or to a host ancestor of
    // this directory, would only repeat the tree.
    for (const auto& [device, inode] : chain) {
        if (device == entry.device && inode == entry.inode) return false;
    }
    std::string target = realHostPath(joinHostPath(hostPath, entry.hostName));
    std::string here = realHostPath(hostPath);
    if (target.empty() || here.empty()) return false;
    std::string rest;
    return !hostPathWithin(here, target, rest);
}

int DirectoryView::find(const std::string& dosName, bool* byShortName) const {
    int index = listing->find(dosName, byShortName);
    if (index < 0) {
        // DOS cuts an over-long name to 8.3 before it looks, so a file
        // created as "LONGFILENAME.TXT" is found again by that name.
        std::string cut = newHostName(dosName);
        if (!cut.empty() && cut != text::upper(dosName)) index = listing->find(cut);
    }
    if (index < 0 || !shows(listing->entries[static_cast<size_t>(index)])) return -1;
    return index;
}

int openDriveRoot(int drive, DirectoryView& view) {
    if (!isMappedDrive(drive)) return errInvalidDrive;
    view = DirectoryView();
    view.drive = drive;
    view.hostPath = machineState().roots[drive];
    if (listDirectory(view.hostPath, view.listing, &view.hostStatus) != errNone) return errPathNotFound;
    view.chain.emplace_back(view.listing->device, view.listing->inode);
    return errNone;
}

int enterDirectory(DirectoryView& view, const ListedEntry& entry) {
    if (!entry.isDirectory) return errPathNotFound;
    std::string hostPath = joinHostPath(view.hostPath, entry.hostName);
    std::shared_ptr<const Listing> listing;
    struct stat status {};
    if (listDirectory(hostPath, listing, &status) != errNone) return errPathNotFound;
    view.hostPath = hostPath;
    view.hostStatus = status;
    view.dosParts.push_back(entry.shortName);
    view.prefixLength += 1 + entry.shortName.size();
    view.chain.emplace_back(listing->device, listing->inode);
    view.listing = listing;
    return errNone;
}

namespace {

// Directories reached before by DOS names exactly as DOS shows them. Such a
// walk cannot lead elsewhere while its directories exist (short names stay
// with their files), so it is trusted after one look at the last directory:
// the same host path must still be the same directory.
// The least recently used walk is let go first.
constexpr size_t walkLimit = 8192;
LruMap<std::string, DirectoryView> walks(walkLimit);

std::string walkKey(const DosPath& path, size_t count) {
    std::string key(1, static_cast<char>('A' + path.drive));
    key.reserve(static_cast<size_t>(maxPath));
    for (size_t i = 0; i < count; ++i) {
        key += '\\';
        key += path.parts[i];
    }
    return key;
}

bool reuseWalk(const std::string& key, DirectoryView& view) {
    const DirectoryView* known = walks.find(key);
    if (known == nullptr) return false;
    std::shared_ptr<const Listing> listing;
    struct stat status {};
    const DirectoryView& walk = *known;
    if (listDirectory(walk.hostPath, listing, &status) != errNone || listing->device != walk.chain.back().first ||
        listing->inode != walk.chain.back().second) {
        walks.erase(key);
        return false;
    }
    view = walk;
    view.listing = listing;
    view.hostStatus = status;
    return true;
}

}  // namespace

void forgetWalks() { walks.clear(); }

bool recallEntry(const DosPath& path, std::string& hostPath, const ListedEntry*& entry,
                 std::shared_ptr<const Listing>& listing) {
    if (path.parts.size() < 2 || !isMappedDrive(path.drive)) return false;
    const DirectoryView* known = walks.find(walkKey(path, path.parts.size() - 1));
    if (known == nullptr) return false;
    const DirectoryView& walk = *known;
    listing = heldListing(walk.chain.back().first, walk.chain.back().second);
    if (!listing) return false;
    bool byShortName = false;
    int index = listing->find(path.parts.back(), &byShortName);
    if (index < 0 || !byShortName) return false;
    entry = &listing->entries[static_cast<size_t>(index)];
    if (!walk.shows(*entry)) return false;
    hostPath = joinHostPath(walk.hostPath, entry->hostName);
    return true;
}

bool recallFile(const DosPath& path, std::string& hostPath, const ListedEntry*& entry,
                std::shared_ptr<const Listing>& listing) {
    return recallEntry(path, hostPath, entry, listing) && !entry->isDirectory && !entry->isSymlink;
}

int walkToDirectory(const DosPath& path, size_t count, DirectoryView& view) {
    if (!isMappedDrive(path.drive)) return errInvalidDrive;
    std::string key;
    if (count > 0) {
        key = walkKey(path, count);
        if (reuseWalk(key, view)) return errNone;
    }
    int error = openDriveRoot(path.drive, view);
    if (error != errNone) return error;
    bool stable = true;
    for (size_t i = 0; i < count; ++i) {
        bool byShortName = false;
        int index = view.find(path.parts[i], &byShortName);
        if (index < 0) return errPathNotFound;
        stable = stable && byShortName;
        const ListedEntry entry = view.listing->entries[static_cast<size_t>(index)];
        if (enterDirectory(view, entry) != errNone) return errPathNotFound;
    }
    if (count > 0 && stable) {
        DirectoryView& remembered = walks.obtain(key);
        remembered = view;
        remembered.listing = nullptr;  // taken afresh on every reuse
    }
    return errNone;
}

}  // namespace dos
