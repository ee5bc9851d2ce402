// DOS paths to host paths and back.
#include <sys/stat.h>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/host_path.h"
#include "platform/dos/machine_state.h"
#include "platform/dos/short_name.h"
#include "platform/text/text.h"

namespace dos {
namespace {

// Walks to the directory holding the last component and looks it up;
// index stays -1 when it is not there.
int locate(const std::string& dosPath, ResolvedPath& resolved) {
    // A path that does not parse returns before the reset below, so the caller's `resolved` then
    // keeps its old contents.
    DosPath path;
    int error = parseDosPath(dosPath, path);
    if (error != errNone) return error;
    resolved = ResolvedPath();
    // No parts means the drive's root, which has no entry in any directory. The root itself
    // becomes `parent`, and isRoot tells callers that the index of -1 does not mean "missing".
    if (path.parts.empty()) {
        error = openDriveRoot(path.drive, resolved.parent);
        if (error != errNone) return error;
        resolved.isRoot = true;
        resolved.hostPath = resolved.parent.hostPath;
        return errNone;
    }
    // The size is at least 1 here, so the subtraction cannot wrap. For C:\A\B\F.WAD the walk
    // enters A and B, and F.WAD is looked up in B.
    error = walkToDirectory(path, path.parts.size() - 1, resolved.parent);
    if (error != errNone) return error;
    resolved.lastName = path.parts.back();
    resolved.index = resolved.parent.find(resolved.lastName);
    // The path takes the host's own spelling from the entry, not the DOS name that was asked for.
    // On a miss it stays empty, which resolveTarget fills in.
    if (resolved.index >= 0) resolved.hostPath = joinHostPath(resolved.parent.hostPath, resolved.entry().hostName);
    return errNone;
}

}  // namespace

// Accepts a last component that does not exist yet and makes up the host path it would get. The
// directories before it must exist.
int resolveTarget(const std::string& dosPath, ResolvedPath& resolved) {
    int error = locate(dosPath, resolved);
    if (error != errNone || resolved.isRoot || resolved.index >= 0) return error;
    std::string name = newHostName(resolved.lastName);
    if (name.empty()) return errPathNotFound;
    DirectoryView& parent = resolved.parent;
    // The sum is the directory's DOS path, one backslash and the new name, which together may take
    // at most maxPath - 1 characters.
    if (parent.dosPrefix().size() + 1 + name.size() > static_cast<size_t>(maxPath - 1)) return errPathNotFound;
    resolved.hostPath = joinHostPath(parent.hostPath, name);
    return errNone;
}

// Separates the two kinds of absence: a failed walk passes on locate's error, a missing last
// component gives errFileNotFound.
int resolveExisting(const std::string& dosPath, ResolvedPath& resolved) {
    int error = locate(dosPath, resolved);
    if (error != errNone) return error;
    if (!resolved.isRoot && resolved.index < 0) return errFileNotFound;
    return errNone;
}

// Works on the text alone once the path is parsed: the last component is not looked up, so it need
// not exist.
int fullPath(const std::string& dosPath, std::string& absolute) {
    DosPath path;
    int error = parseDosPath(dosPath, path);
    if (error != errNone) return error;
    absolute = text::upper(formatDosPath(path.drive, path.parts));
    return errNone;
}

int resolvePath(const std::string& dosPath, std::string& hostPath) {
    ResolvedPath resolved;
    int error = resolveExisting(dosPath, resolved);
    if (error != errNone) return error;
    hostPath = resolved.hostPath;
    return errNone;
}

namespace {

// The device and inode of a directory the listing took from the host's
// directory entry: a mount point has those of what is mounted there.
void lookAtDirectory(const std::string& hostPath, DirectoryIdentity& identity) {
    // stat follows a symbolic link, so the identity is that of the directory it leads to. On
    // failure `identity` keeps what the caller put there.
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) return;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
}

}  // namespace

int directoryIdentity(const std::string& dosPath, DirectoryIdentity& identity) {
    identity = DirectoryIdentity();
    // A directory walk asks about the subdirectories of the directory it
    // has just listed: the listing held for it answers without a look at
    // the host.
    DosPath path;
    std::string hostPath;
    const ListedEntry* recalled = nullptr;
    // Not read below: it holds the listing while `recalled` is in use.
    std::shared_ptr<const Listing> listing;
    // When parsing or recalling fails, the full resolution below decides the result.
    if (parseDosPath(dosPath, path) == errNone && recallEntry(path, hostPath, recalled, listing)) {
        if (!recalled->isDirectory) return errPathNotFound;
        identity.device = recalled->device;
        identity.inode = recalled->inode;
        identity.isLink = recalled->isSymlink;
        // This comes after the assignments because a successful look overwrites the device and
        // inode taken from the listing.
        if (!recalled->identityKnown) lookAtDirectory(hostPath, identity);
        return errNone;
    }
    ResolvedPath resolved;
    if (resolveExisting(dosPath, resolved) != errNone) return errPathNotFound;
    // The root has no entry to read, so its identity comes from its own listing.
    if (resolved.isRoot) {
        identity.device = resolved.parent.listing->device;
        identity.inode = resolved.parent.listing->inode;
        return errNone;
    }
    const ListedEntry& entry = resolved.entry();
    if (!entry.isDirectory) return errPathNotFound;
    identity.device = entry.device;
    identity.inode = entry.inode;
    identity.isLink = entry.isSymlink;
    if (!entry.identityKnown) lookAtDirectory(resolved.hostPath, identity);
    return errNone;
}

int resolveForCreate(const std::string& dosPath, std::string& hostPath) {
    ResolvedPath resolved;
    int error = resolveTarget(dosPath, resolved);
    if (error != errNone) return error;
    hostPath = resolved.hostPath;
    return errNone;
}

namespace {

// The drive whose host directory holds `path`, the longest one winning;
// -1 when none. `real` compares with the drives' directories with their
// links resolved (for a path that is itself resolved, such as getcwd's).
int driveHolding(const std::string& path, bool real, std::string& rest) {
    const MachineState& state = machineState();
    int bestDrive = -1;
    size_t bestLength = 0;
    for (int drive = 0; drive < 26; ++drive) {
        if (state.roots[drive].empty()) continue;
        std::string root = real ? realHostPath(state.roots[drive]) : state.roots[drive];
        std::string below;
        if (root.empty() || !hostPathWithin(path, root, below)) continue;
        // Only a strictly longer root replaces the best one, so equal roots go to the earlier
        // letter. With C at /g and D at /g/dos, /g/dos/x goes to D, since 6 is more than 2.
        if (bestDrive < 0 || root.size() > bestLength) {
            bestDrive = drive;
            bestLength = root.size();
            rest = below;
        }
    }
    return bestDrive;
}

}  // namespace

int hostToDosPath(const std::string& hostPath, std::string& dosPath) {
    if (!machineState().present) return errPathNotFound;
    std::string path = normalizeHostPath(hostPath);
    std::string bestRest;
    int bestDrive = driveHolding(path, false, bestRest);
    // Resolved roots are tried only when no root holds the path as it is spelt.
    if (bestDrive < 0) bestDrive = driveHolding(path, true, bestRest);
    if (bestDrive < 0) return errPathNotFound;
    DirectoryView view;
    if (openDriveRoot(bestDrive, view) != errNone) return errPathNotFound;
    size_t start = 0;
    // An empty rest skips the loop and gives the drive's root.
    while (start < bestRest.size()) {
        size_t end = bestRest.find('/', start);
        if (end == std::string::npos) end = bestRest.size();
        std::string name = bestRest.substr(start, end - start);
        bool last = end == bestRest.size();
        start = end + 1;
        int exact = view.listing->findHostName(name);
        if (exact < 0 || !view.shows(view.listing->entries[static_cast<size_t>(exact)])) {
            return errPathNotFound;
        }
        // Copied, since enterDirectory changes `view`, through which the entry was reached.
        const ListedEntry entry = view.listing->entries[static_cast<size_t>(exact)];
        // The last component may be a file, so it is not entered; its name and the separator are
        // added to the view here.
        if (last) {
            view.dosParts.push_back(entry.shortName);
            view.prefixLength += 1 + entry.shortName.size();
        } else if (enterDirectory(view, entry) != errNone) {
            return errPathNotFound;
        }
    }
    dosPath = formatDosPath(bestDrive, view.dosParts);
    if (dosPath.size() > static_cast<size_t>(maxPath - 1)) return errPathNotFound;
    return errNone;
}

}  // namespace dos
