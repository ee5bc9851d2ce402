// DOS file handles over host file descriptors. Handles 0 to 2 are the
// standard input, output and error; files get the lowest free handle from
// 5 up, as DOS gives them (3 and 4 are DOS's AUX and PRN, absent here).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/listing.h"
#include "platform/dos/dos.h"
#include "platform/dos/held_file.h"
#include "platform/dos/host_errors.h"
#include "platform/dos/packed_time.h"

namespace dos {
namespace {

constexpr int firstFileHandle = 5;
constexpr int handleCount = 255;  // the most a DOS process table can hold

struct HandleSlot {
    int fd = -1;
    int mode = openRead;
};

HandleSlot* handleTable() {
    static HandleSlot table[handleCount] = {{0, openRead}, {1, openWrite}, {2, openWrite}};
    return table;
}

HandleSlot* slotOf(int handle) {
    if (handle < 0 || handle >= handleCount) return nullptr;
    HandleSlot* slot = &handleTable()[handle];
    return slot->fd < 0 ? nullptr : slot;
}

int freeHandle() {
    for (int handle = firstFileHandle; handle < handleCount; ++handle) {
        if (handleTable()[handle].fd < 0) return handle;
    }
    return -1;
}

int hostFlags(int mode) {
    switch (mode) {
        case openRead: return O_RDONLY;
        case openWrite: return O_WRONLY;
        case openReadWrite: return O_RDWR;
        default: return -1;
    }
}

// Read-only as DOS emulators show it: the owner's write bit is clear.
bool isReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

enum OpenCheck {
    checkRegular,          // refuse anything but a regular file
    checkRegularWritable,  // ... and a read-only one
    knownRegular,          // a fresh listing just showed a regular file there
};

// Opens a host file for a handle. A read-only file (owner write bit clear)
// is refused by our own check, not the host's, since root could write it
// anyway; opening for writing without O_TRUNC changes nothing, so checking
// after the open is safe. A file a fresh listing showed as a regular file
// (no link) needs no second look: replacing it would have changed the
// directory, and the listing with it.
int openHost(const std::string& hostPath, int flags, int mode, OpenCheck check, int& handle) {
    int slot = freeHandle();
    if (slot < 0) return errTooManyOpenFiles;
    int fd;
    do {
        fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return dosErrorFromErrno(errno);
    struct stat info {};
    if (check != knownRegular &&
        (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (check == checkRegularWritable && isReadOnly(info)))) {
        ::close(fd);
        return errAccessDenied;
    }
    handleTable()[slot] = HandleSlot{fd, mode};
    handle = slot;
    return errNone;
}

// Opens for reading a file that an earlier walk resolved, without walking
// again: the host file is opened at once and kept only when it is still
// the very file the listing showed (same device and inode, a regular file)
// and its status has not changed since that listing was read. Then the
// DOS name still stands for it, since short names stay with their files;
// a file renamed, replaced, linked or written since has a newer status
// change time. False (nothing open) when the path must be resolved afresh.
bool openRecalled(const std::string& dosPath, int& handle) {
    DosPath path;
    if (parseDosPath(dosPath, path) != errNone) return false;
    std::string hostPath;
    const ListedEntry* entry = nullptr;
    std::shared_ptr<const Listing> listing;
    if (!recallFile(path, hostPath, entry, listing)) return false;
    int slot = freeHandle();
    if (slot < 0) return false;
    int fd;
    do {
        fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != entry->device ||
        info.st_ino != entry->inode || !settledBefore(info.st_ctim, *listing)) {
        ::close(fd);
        return false;
    }
    handleTable()[slot] = HandleSlot{fd, openRead};
    handle = slot;
    return true;
}

struct HeldFile {
    std::string dosPath;
    int fd = -1;
};
HeldFile held;

// The held file as a new handle, when `dosPath` is the path it was held as.
bool takeHeldFile(const std::string& dosPath, int& handle) {
    if (held.fd < 0 || dosPath != held.dosPath) return false;
    int slot = freeHandle();
    if (slot < 0) return false;
    handleTable()[slot] = HandleSlot{held.fd, openRead};
    held.fd = -1;
    handle = slot;
    return true;
}

}  // namespace

void holdOpenedFile(std::string dosPath, int fd) {
    dropHeldFile();
    held.dosPath = std::move(dosPath);
    held.fd = fd;
}

void dropHeldFile() {
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
}

int open(const std::string& dosPath, int mode, int& handle) {
    int flags = hostFlags(mode);
    if (flags < 0) return errInvalidFunction;
    if (mode == openRead && (takeHeldFile(dosPath, handle) || openRecalled(dosPath, handle))) return errNone;
    ResolvedPath resolved;
    int error = resolveExisting(dosPath, resolved);
    if (error != errNone) return error;
    if (resolved.isRoot || resolved.entry().isDirectory) return errAccessDenied;
    const ListedEntry& entry = resolved.entry();
    OpenCheck check = mode != openRead ? checkRegularWritable : entry.isSymlink ? checkRegular : knownRegular;
    return openHost(resolved.hostPath, flags, mode, check, handle);
}

int create(const std::string& dosPath, int& handle) {
    ResolvedPath resolved;
    int error = resolveTarget(dosPath, resolved);
    if (error != errNone) return error;
    if (resolved.isRoot) return errAccessDenied;
    if (resolved.index >= 0) {
        if (resolved.entry().isDirectory) return errAccessDenied;
        struct stat info {};
        if (::stat(resolved.hostPath.c_str(), &info) == 0 && isReadOnly(info)) return errAccessDenied;
    }
    error = openHost(resolved.hostPath, O_RDWR | O_CREAT | O_TRUNC, openReadWrite, checkRegular, handle);
    if (error == errNone && resolved.index < 0) forgetListing(resolved.parent.hostPath);
    return error;
}

int createNew(const std::string& dosPath, int& handle) {
    ResolvedPath resolved;
    int error = resolveTarget(dosPath, resolved);
    if (error != errNone) return error;
    if (resolved.isRoot) return errAccessDenied;
    if (resolved.index >= 0) return errFileExists;
    // O_EXCL settles a race with another process creating the same name.
    error = openHost(resolved.hostPath, O_RDWR | O_CREAT | O_EXCL, openReadWrite, checkRegular, handle);
    if (error == errNone) forgetListing(resolved.parent.hostPath);
    return error;
}

int lockRegion(int handle, uint32_t offset, uint32_t length, bool wait) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr || slot->fd <= 2) return errInvalidHandle;
    if (slot->mode == openRead) return errAccessDenied;
    // Open file description locks: held by the handle, not the process, so
    // two handles of one program exclude each other as two programs do.
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(offset);
    region.l_len = static_cast<off_t>(length);
    int result;
    do {
        result = ::fcntl(slot->fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &region);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return errNone;
    if (errno == EAGAIN || errno == EACCES) return errLockViolation;
    return dosErrorFromErrno(errno);
}

int unlockRegion(int handle, uint32_t offset, uint32_t length) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr || slot->fd <= 2) return errInvalidHandle;
    struct flock region {};
    region.l_type = F_UNLCK;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(offset);
    region.l_len = static_cast<off_t>(length);
    return ::fcntl(slot->fd, F_OFD_SETLK, &region) == 0 ? errNone : dosErrorFromErrno(errno);
}

int close(int handle) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    int fd = slot->fd;
    slot->fd = -1;
    if (fd <= 2) return errNone;  // the standard streams stay open on the host
    return ::close(fd) == 0 || errno == EINTR ? errNone : dosErrorFromErrno(errno);
}

int read(int handle, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    if (slot->mode == openWrite) return errAccessDenied;
    size_t wanted = count > static_cast<uint32_t>(SSIZE_MAX) ? SSIZE_MAX : count;
    ssize_t got;
    do {
        got = ::read(slot->fd, buffer, wanted);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return dosErrorFromErrno(errno);
    done = static_cast<uint32_t>(got);
    return errNone;
}

int write(int handle, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    if (slot->mode == openRead) return errAccessDenied;
    // A zero count writes nothing. (DOS would cut the file at the current
    // position instead; no caller here wants that, and doing it by accident
    // would lose data.)
    if (count == 0) return errNone;
    const char* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t put = ::write(slot->fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            // Part written already: a short count, as DOS reports a full disk.
            if (done > 0) return errNone;
            return dosErrorFromErrno(errno);
        }
        if (put == 0) break;
        done += static_cast<uint32_t>(put);
    }
    return errNone;
}

int readAt(int handle, uint32_t position, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    if (slot->mode == openWrite) return errAccessDenied;
    char* bytes = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t got = ::pread(slot->fd, bytes + done, count - done, off_t(position) + off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return done > 0 ? errNone : dosErrorFromErrno(errno);
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return errNone;
}

int copyData(int fromHandle, int toHandle, uint32_t count, void* buffer, uint32_t bufferSize, uint32_t& done) {
    done = 0;
    HandleSlot* from = slotOf(fromHandle);
    HandleSlot* to = slotOf(toHandle);
    if (from == nullptr || to == nullptr) return errInvalidHandle;
    if (from->mode == openWrite || to->mode == openRead) return errAccessDenied;
    // The host's own copy first: no bytes pass through this process. Files
    // it cannot copy between (other file systems, pipes, devices) go on by
    // reads and writes from where it stopped.
    bool hostCopies = true;
    while (done < count && hostCopies) {
        ssize_t copied = ::copy_file_range(from->fd, nullptr, to->fd, nullptr, count - done, 0);
        if (copied > 0) {
            done += static_cast<uint32_t>(copied);
        } else if (copied == 0) {
            return errNone;  // the source ended
        } else if (errno == EINTR) {
            continue;
        } else if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
            return errDiskFull;
        } else if (errno == EIO) {
            return errWriteFault;
        } else {
            hostCopies = false;
        }
    }
    if (bufferSize == 0 || buffer == nullptr) return done < count ? errNotEnoughMemory : errNone;
    char* bytes = static_cast<char*>(buffer);
    while (done < count) {
        size_t wanted = std::min<size_t>(bufferSize, count - done);
        ssize_t got = ::read(from->fd, bytes, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return dosErrorFromErrno(errno);
        if (got == 0) return errNone;
        size_t put = 0;
        while (put < static_cast<size_t>(got)) {
            ssize_t written = ::write(to->fd, bytes + put, static_cast<size_t>(got) - put);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0 && errno != ENOSPC && errno != EDQUOT && errno != EFBIG) {
                done += static_cast<uint32_t>(put);
                return dosErrorFromErrno(errno);
            }
            if (written <= 0) {
                done += static_cast<uint32_t>(put);
                return errDiskFull;
            }
            put += static_cast<size_t>(written);
        }
        done += static_cast<uint32_t>(got);
    }
    return errNone;
}

int seek(int handle, int32_t offset, int origin, int32_t& newPosition) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    int whence = origin == seekSet ? SEEK_SET : origin == seekCur ? SEEK_CUR : origin == seekEnd ? SEEK_END : -1;
    if (whence < 0) return errInvalidFunction;
    // From the start, a 32-bit offset always lands where a 32-bit position
    // can say. From here or from the end it may land beyond: then it is
    // refused, and the file left where it was.
    off_t before = whence == SEEK_END ? ::lseek(slot->fd, 0, SEEK_CUR) : 0;
    off_t position = ::lseek(slot->fd, offset, whence);
    if (position < 0) return errInvalidFunction;
    if (position > INT32_MAX) {
        ::lseek(slot->fd, whence == SEEK_CUR ? position - offset : before, SEEK_SET);
        return errInvalidFunction;
    }
    newPosition = static_cast<int32_t>(position);
    return errNone;
}

int commit(int handle) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    if (slot->fd <= 2) return errNone;
    return ::fsync(slot->fd) == 0 ? errNone : errWriteFault;
}

int getFileTime(int handle, uint16_t& time, uint16_t& date) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    struct stat info {};
    if (fstat(slot->fd, &info) != 0) return errInvalidHandle;
    packHostTime(info.st_mtime, time, date);
    return errNone;
}

int setFileTime(int handle, uint16_t time, uint16_t date) {
    HandleSlot* slot = slotOf(handle);
    if (slot == nullptr) return errInvalidHandle;
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(unpackHostTime(time, date)), 0}};
    return futimens(slot->fd, times) == 0 ? errNone : dosErrorFromErrno(errno);
}

}  // namespace dos
