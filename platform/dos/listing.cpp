#include "platform/dos/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>

#include "platform/dos/alias_store.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_errors.h"
#include "platform/dos/short_name.h"

namespace dos {

namespace {

struct CacheSlot {
    std::shared_ptr<const Listing> listing;
    struct timespec modified {};
    struct timespec changed {};  // status change: moves even when a tool puts the old mtime back
    bool racy = false;
};

using CacheKey = std::pair<uint64_t, uint64_t>;
std::map<CacheKey, CacheSlot> cache;
constexpr size_t cacheLimit = 8192;

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// A listing taken less than one time-stamp step after the directory's
// last change may miss a change made in that same step.
bool isRacy(const struct timespec& modified, const struct timespec& listedAt) {
    int64_t step = modified.tv_nsec == 0 ? 2000000000LL : 50000000LL;
    return nanoseconds(modified) + step >= nanoseconds(listedAt);
}

bool wildcardIn(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::shared_ptr<Listing> readListing(int dirFd, const struct stat& dirStat) {
    auto listing = std::make_shared<Listing>();
    listing->device = dirStat.st_dev;
    listing->inode = dirStat.st_ino;
    DIR* dir = fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return nullptr;
    }
    std::vector<ListedEntry> found;
    while (struct dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        ListedEntry entry;
        entry.hostName = name;
        entry.isSymlink = item->d_type == DT_LNK;
        if (item->d_type == DT_REG) {
            entry.device = dirStat.st_dev;
            entry.inode = item->d_ino;
        } else {
            // Directories, links and unknown kinds need a look at what they are.
            struct stat target {};
            if (fstatat(dirfd(dir), item->d_name, &target, 0) != 0) continue;  // dangling link
            if (S_ISDIR(target.st_mode)) {
                entry.isDirectory = true;
            } else if (!S_ISREG(target.st_mode)) {
                continue;  // DOS knows only files and directories
            }
            if (item->d_type == DT_UNKNOWN) {
                struct stat self {};
                entry.isSymlink = fstatat(dirfd(dir), item->d_name, &self, AT_SYMLINK_NOFOLLOW) == 0 &&
                                  S_ISLNK(self.st_mode);
            }
            entry.device = target.st_dev;
            entry.inode = target.st_ino;
        }
        found.push_back(std::move(entry));
    }
    closedir(dir);

    // Short names are given in host name order, so the same directory
    // always gets the same aliases.
    std::sort(found.begin(), found.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.hostName < b.hostName; });
    std::vector<std::string> hostNames;
    hostNames.reserve(found.size());
    for (const ListedEntry& entry : found) hostNames.push_back(entry.hostName);
    std::vector<std::string> shortNames;
    giveShortNames(machineDir(), dirStat.st_dev, dirStat.st_ino, hostNames, shortNames);
    for (size_t i = 0; i < found.size(); ++i) found[i].shortName = shortNames[i];

    std::stable_sort(found.begin(), found.end(),
                     [](const ListedEntry& a, const ListedEntry& b) { return a.shortName < b.shortName; });
    listing->entries = std::move(found);
    std::vector<std::pair<std::string, size_t>> byHost;
    for (size_t i = 0; i < listing->entries.size(); ++i) {
        const ListedEntry& entry = listing->entries[i];
        listing->byHostName.emplace(entry.hostName, i);
        listing->byShortName.emplace(entry.shortName, i);
        byHost.emplace_back(entry.hostName, i);
    }
    // Among case twins matched without regard to case, the first in host
    // name order answers.
    std::sort(byHost.begin(), byHost.end());
    for (const auto& [hostName, index] : byHost) listing->byUpperHostName.emplace(upperAscii(hostName), index);
    return listing;
}

}  // namespace

int Listing::find(const std::string& dosName, bool* exactShortName) const {
    if (exactShortName != nullptr) *exactShortName = false;
    if (dosName.empty() || wildcardIn(dosName)) return -1;
    auto shown = byShortName.find(dosName);
    if (shown != byShortName.end()) {
        if (exactShortName != nullptr) *exactShortName = true;
        return static_cast<int>(shown->second);
    }
    auto exact = byHostName.find(dosName);
    if (exact != byHostName.end()) return static_cast<int>(exact->second);
    std::string upper = upperAscii(dosName);
    auto byShort = byShortName.find(upper);
    if (byShort != byShortName.end()) return static_cast<int>(byShort->second);
    auto anyCase = byUpperHostName.find(upper);
    if (anyCase != byUpperHostName.end()) return static_cast<int>(anyCase->second);
    return -1;
}

int listDirectory(const std::string& hostDir, std::shared_ptr<const Listing>& listing, struct stat* statusOut) {
    // The cache is checked with a stat; the directory is opened only when
    // it has to be read.
    struct stat dirStat {};
    if (::stat(hostDir.c_str(), &dirStat) != 0) {
        int error = dosErrorFromErrno(errno);
        return error == errFileNotFound ? errPathNotFound : error;
    }
    if (!S_ISDIR(dirStat.st_mode)) return errPathNotFound;
    CacheKey key{dirStat.st_dev, dirStat.st_ino};
    auto slot = cache.find(key);
    if (slot != cache.end() && !slot->second.racy &&
        nanoseconds(slot->second.modified) == nanoseconds(dirStat.st_mtim) &&
        nanoseconds(slot->second.changed) == nanoseconds(dirStat.st_ctim)) {
        listing = slot->second.listing;
        if (statusOut != nullptr) *statusOut = dirStat;
        return errNone;
    }
    struct timespec listedAt {};
    clock_gettime(CLOCK_REALTIME, &listedAt);
    int dirFd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        int error = dosErrorFromErrno(errno);
        return error == errFileNotFound ? errPathNotFound : error;
    }
    // Keyed and dated by what was opened, in case it changed since the stat.
    if (fstat(dirFd, &dirStat) != 0) {
        ::close(dirFd);
        return errPathNotFound;
    }
    key = CacheKey{dirStat.st_dev, dirStat.st_ino};
    std::shared_ptr<Listing> fresh = readListing(dirFd, dirStat);
    if (!fresh) return errAccessDenied;
    fresh->listedAt = listedAt;
    if (cache.size() >= cacheLimit) cache.clear();
    CacheSlot& stored = cache[key];
    stored.listing = fresh;
    stored.modified = dirStat.st_mtim;
    stored.changed = dirStat.st_ctim;
    stored.racy = isRacy(dirStat.st_ctim, listedAt);
    listing = fresh;
    if (statusOut != nullptr) *statusOut = dirStat;
    return errNone;
}

std::shared_ptr<const Listing> heldListing(uint64_t device, uint64_t inode) {
    auto slot = cache.find(CacheKey{device, inode});
    if (slot == cache.end() || slot->second.racy) return nullptr;
    return slot->second.listing;
}

bool settledBefore(const struct timespec& changed, const Listing& listing) {
    return !isRacy(changed, listing.listedAt);
}

void forgetListing(const std::string& hostDir) {
    struct stat dirStat {};
    if (::stat(hostDir.c_str(), &dirStat) == 0) cache.erase(CacheKey{dirStat.st_dev, dirStat.st_ino});
}

void forgetAllListings() { cache.clear(); }

}  // namespace dos
