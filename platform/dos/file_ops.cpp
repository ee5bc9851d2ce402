// Deleting, renaming and replacing files, directories, attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/dos/attributes.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_errors.h"
#include "platform/dos/machine_state.h"

namespace dos {
namespace {

// Follows symbolic links, so the answer is about the file a link leads to. When stat fails the
// result is false, and the caller goes on to its own host call.
bool isReadOnlyHost(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

// Makes a rename or a new entry durable: the directory itself is synced.
void syncDirectory(const std::string& hostDir) {
    // Best effort: the rename has already happened by now, so a failure to open or sync is not
    // reported.
    int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without ever replacing an existing target.
int renameNoReplace(const std::string& from, const std::string& to) {
    // The host tests for the target and renames in one step, so a file that appears after the
    // caller resolved the path is still not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return errNone;
    if (errno == EEXIST) return errAccessDenied;
    if (errno != EINVAL && errno != ENOSYS) return dosErrorFromErrno(errno);
    // A file system without the no-replace flag: check, then rename.
    struct stat info {};
    // lstat and not stat, so that a symbolic link leading nowhere also counts as an existing
    // target.
    if (::lstat(to.c_str(), &info) == 0) return errAccessDenied;
    return ::rename(from.c_str(), to.c_str()) == 0 ? errNone : dosErrorFromErrno(errno);
}

// Also true for a directory above the current one: {"A"} matches a current directory of {"A", "B"}
// because only the leading parts are compared. Short names are used since changeDirectory stores
// those. The root must be ruled out before the call, as the entry is read here.
bool isCurrentDirectoryOfAnyDrive(const ResolvedPath& resolved) {
    const MachineState& state = machineState();
    std::vector<std::string> parts = resolved.parent.dosParts;
    parts.push_back(resolved.entry().shortName);
    const std::vector<std::string>& current = state.currentDirs[resolved.parent.drive];
    return current.size() >= parts.size() && std::equal(parts.begin(), parts.end(), current.begin());
}

}  // namespace

int remove(const std::string& dosPath) {
    ResolvedPath resolved;
    int error = resolveExisting(dosPath, resolved);
    if (error != errNone) return error;
    if (resolved.isRoot || resolved.entry().isDirectory) return errAccessDenied;
    // DOS refuses to delete a read-only file.
    if (isReadOnlyHost(resolved.hostPath)) return errAccessDenied;
    if (::unlink(resolved.hostPath.c_str()) != 0) return dosErrorFromErrno(errno);
    // Done only once the host call has succeeded, because until then the directory still has the
    // entry.
    forgetListing(resolved.parent.hostPath);
    return errNone;
}

int rename(const std::string& from, const std::string& to) {
    ResolvedPath source;
    int error = resolveExisting(from, source);
    if (error != errNone) return error;
    if (source.isRoot) return errAccessDenied;
    ResolvedPath target;
    error = resolveTarget(to, target);
    // A target that does not exist yet is normal here, so a not-found error from resolving it is
    // reported as a bad path.
    if (error != errNone) return error == errFileNotFound ? errPathNotFound : error;
    if (source.parent.drive != target.parent.drive) return errNotSameDevice;
    // As DOS: an existing target is refused, never replaced.
    if (target.isRoot || target.index >= 0) return errAccessDenied;
    // The check above relied on the resolved path; this call repeats it at the moment of the
    // rename.
    error = renameNoReplace(source.hostPath, target.hostPath);
    if (error != errNone) return error;
    forgetListing(source.parent.hostPath);
    // One directory lost a name and the other gained one, so both listings are dropped, even when
    // they are the same directory.
    forgetListing(target.parent.hostPath);
    syncDirectory(target.parent.hostPath);
    return errNone;
}

// Moves the source over the target, or simply to the new name when no target exists. Unlike
// rename, it refuses a directory as source and accepts an existing file as target, unless that
// file is read-only.
int replace(const std::string& sourcePath, const std::string& targetPath) {
    ResolvedPath source;
    int error = resolveExisting(sourcePath, source);
    if (error != errNone) return error;
    if (source.isRoot || source.entry().isDirectory) return errAccessDenied;
    ResolvedPath target;
    error = resolveTarget(targetPath, target);
    if (error != errNone) return error;
    if (target.isRoot) return errAccessDenied;
    if (source.parent.drive != target.parent.drive) return errNotSameDevice;
    if (target.index >= 0) {
        if (target.entry().isDirectory) return errAccessDenied;
        struct stat info {};
        // Its mode serves twice: for the read-only test and, masked to the permission bits, for
        // the source file. A mode of 0100644 becomes 0644, without the file type.
        if (::stat(target.hostPath.c_str(), &info) != 0) return dosErrorFromErrno(errno);
        if ((info.st_mode & S_IWUSR) == 0) return errAccessDenied;
        // The new file takes the old one's permissions before it takes its place.
        if (::chmod(source.hostPath.c_str(), info.st_mode & 07777) != 0) return dosErrorFromErrno(errno);
    }
    // The host swaps the name in one step, so another process opening the target finds either the
    // old file or the new one.
    if (::rename(source.hostPath.c_str(), target.hostPath.c_str()) != 0) return dosErrorFromErrno(errno);
    forgetListing(source.parent.hostPath);
    forgetListing(target.parent.hostPath);
    syncDirectory(target.parent.hostPath);
    return errNone;
}

int makeDirectory(const std::string& dosPath) {
    ResolvedPath resolved;
    int error = resolveTarget(dosPath, resolved);
    if (error != errNone) return error;
    if (resolved.isRoot || resolved.index >= 0) return errAccessDenied;
    // The process umask takes bits away from 0777: with 022 the directory gets 0755.
    if (::mkdir(resolved.hostPath.c_str(), 0777) != 0) return dosErrorFromErrno(errno);
    forgetListing(resolved.parent.hostPath);
    return errNone;
}

int removeDirectory(const std::string& dosPath) {
    ResolvedPath resolved;
    int error = resolveExisting(dosPath, resolved);
    // A missing directory is a path error to DOS callers, as in changeDirectory; naming a file
    // gives the same error below.
    if (error == errFileNotFound) return errPathNotFound;
    if (error != errNone) return error;
    if (resolved.isRoot) return errAccessDenied;
    if (!resolved.entry().isDirectory) return errPathNotFound;
    if (isCurrentDirectoryOfAnyDrive(resolved)) return errRemoveCurrentDir;
    if (resolved.entry().isSymlink) return errAccessDenied;  // the link's target is not ours to remove
    // The host refuses a directory that still has entries, and that error is passed on translated.
    if (::rmdir(resolved.hostPath.c_str()) != 0) return dosErrorFromErrno(errno);
    forgetListing(resolved.parent.hostPath);
    return errNone;
}

int getAttributes(const std::string& dosPath, uint8_t& attributes) {
    ResolvedPath resolved;
    int error = resolveExisting(dosPath, resolved);
    if (error != errNone) return error;
    attributes = 0;
    // The root has no entry in a parent listing to take a host name from, so its attributes are
    // fixed.
    if (resolved.isRoot) {
        attributes = attrDirectory;
        return errNone;
    }
    // Read afresh from the host and through links, so a linked file shows the attributes of its
    // target under the link's own name.
    struct stat info {};
    if (::stat(resolved.hostPath.c_str(), &info) != 0) return dosErrorFromErrno(errno);
    attributes = attributesOf(resolved.entry().hostName, info);
    return errNone;
}

}  // namespace dos
