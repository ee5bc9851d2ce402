// Small file systems of a test's own: a size-limited tmpfs mounted on a
// directory and filled almost to the brim on demand, and a read-only view of
// a directory (a bind mount remounted read-only, which refuses root too).
// Both unmount when they go, lazily when the mount is still busy.
//
//   SmallDisk disk(dir, 1 << 20);
//   if (!disk.mounted()) GTEST_SKIP() << SmallDisk::skipReason;
//   disk.leaveFree(0);    // the next byte written to a new block fails
//   disk.freeFiller();    // room again
//
// Mounting needs root; tests skip with skipReason when it fails.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace diskfault {

inline void unmount(const std::string& directory) {
    if (::umount2(directory.c_str(), 0) != 0) ::umount2(directory.c_str(), MNT_DETACH);
}

class SmallDisk {
public:
    static constexpr const char* skipReason = "needs root to mount a small tmpfs";
    // The filler's host name on the disk: no DOS program looks for it.
    static constexpr const char* fillerName = "FILLER.DAT";

    // Mounts a tmpfs of `bytes` (rounded up to whole blocks) on `directory`,
    // which must exist and should be empty.
    SmallDisk(const std::string& directory, uint64_t bytes) : directory_(directory) {
        if (::geteuid() != 0) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) unmount(directory_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& directory() const { return directory_; }

    // Bytes a new file can still take (whole free blocks).
    uint64_t freeBytes() const {
        struct statvfs info {};
        if (::statvfs(directory_.c_str(), &info) != 0) return 0;
        return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    }
    uint64_t blockSize() const {
        struct statvfs info {};
        if (::statvfs(directory_.c_str(), &info) != 0) return 4096;
        return info.f_frsize;
    }

    // Fills the disk with the filler file so that `bytes` stay free, rounded
    // down to whole blocks: a write that needs more than that cannot finish.
    // A filler already there is replaced. False when the filler could not
    // be written as sized.
    bool leaveFree(uint64_t bytes) {
        freeFiller();
        const uint64_t free = freeBytes();
        const uint64_t size = free > bytes ? free - bytes : 0;
        const int fd = ::open(fillerPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const std::vector<char> block(1 << 16, 'F');
        uint64_t written = 0;
        while (written < size) {
            const uint64_t chunk = size - written < block.size() ? size - written : block.size();
            const ssize_t put = ::write(fd, block.data(), chunk);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            written += static_cast<uint64_t>(put);
        }
        ::close(fd);
        return written == size;
    }
    // Removes the filler: the space it took is free again.
    void freeFiller() { ::unlink(fillerPath().c_str()); }

    // Remounts the disk read-only (true) or writable again (false): while
    // read-only, even root can create, change or delete nothing on it.
    bool setReadOnly(bool readOnly) {
        if (!mounted_) return false;
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", directory_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

private:
    std::string fillerPath() const { return directory_ + "/" + fillerName; }

    std::string directory_;
    bool mounted_ = false;
};

// `directory` made read-only in place for as long as the object lives: even
// root cannot create, change or delete anything below it.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(const std::string& directory) : directory_(directory) {
        if (::geteuid() != 0) return;
        if (::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        bound_ = true;
        readOnly_ =
            ::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyDirectory() {
        if (bound_) unmount(directory_);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    static constexpr const char* skipReason = "needs root to remount a directory read-only";
    bool active() const { return readOnly_; }

private:
    std::string directory_;
    bool bound_ = false;
    bool readOnly_ = false;
};

}  // namespace diskfault
