#include "platform/dos/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>

#include "platform/dos/alias_store.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_errors.h"
#include "platform/dos/lru_map.h"
#include "platform/dos/short_name.h"
#include "platform/text/text.h"

namespace dos {

namespace {

struct CacheSlot {
    std::shared_ptr<const Listing> listing;
    struct timespec modified {};
    struct timespec changed {};  // status change: moves even when a tool puts the old mtime back
    bool racy = false;
};

using CacheKey = std::pair<uint64_t, uint64_t>;
struct CacheKeyHash {
    size_t operator()(const CacheKey& key) const { return std::hash<uint64_t>()(key.first * 0x9E3779B97F4A7C15ULL ^ key.second); }
};
// Listings held, the least recently used let go first; bounded in number
// and in entries, so a drive of many directories keeps most of its tree
// and a directory of a hundred thousand files does not hold memory forever.
constexpr size_t cacheLimit = 65536;
constexpr size_t cacheEntryLimit = 1 << 20;
LruMap<CacheKey, CacheSlot, CacheKeyHash>& cache() {
    static LruMap<CacheKey, CacheSlot, CacheKeyHash> listings(cacheLimit);
    return listings;
}
size_t cachedEntries = 0;

void dropFromCache(const CacheKey& key) {
    if (const CacheSlot* slot = cache().peek(key)) {
        if (slot->listing) cachedEntries -= slot->listing->entries.size();
        cache().erase(key);
    }
}

void storeInCache(const CacheKey& key, CacheSlot slot) {
    dropFromCache(key);
    size_t entries = slot.listing->entries.size();
    while (const CacheSlot* oldest = cache().oldest()) {
        if (cachedEntries + entries <= cacheEntryLimit && cache().size() < cacheLimit) break;
        if (oldest->listing) cachedEntries -= oldest->listing->entries.size();
        cache().evictOldest();
    }
    cachedEntries += entries;
    cache().obtain(key) = std::move(slot);
}

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// A listing taken less than one time-stamp step after the directory's
// last change may miss a change made in that same step.
bool isRacy(const struct timespec& modified, const struct timespec& listedAt) {
    int64_t step = modified.tv_nsec == 0 ? 2000000000LL : 50000000LL;
    return nanoseconds(modified) + step >= nanoseconds(listedAt);
}

bool wildcardIn(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The entries of the open directory `dirFd`, read with getdents64 straight
// into a buffer (no directory stream, whose set-up looks at the
// descriptor twice more). Regular files and directories the host names as
// such are taken as they are; links and unknown kinds are looked at. False
// when the directory cannot be read.
bool readEntries(int dirFd, const struct stat& dirStat, std::vector<ListedEntry>& found) {
    alignas(8) static char buffer[65536];
    for (;;) {
        ssize_t got = getdents64(dirFd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        for (ssize_t at = 0; at < got;) {
            const auto* item = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += item->d_reclen;
            const char* name = item->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            ListedEntry entry;
            entry.hostName = name;
            entry.isSymlink = item->d_type == DT_LNK;
            if (item->d_type == DT_REG) {
                entry.device = dirStat.st_dev;
                entry.inode = item->d_ino;
            } else if (item->d_type == DT_DIR) {
                entry.isDirectory = true;
                entry.identityKnown = false;
                entry.device = dirStat.st_dev;
                entry.inode = item->d_ino;
            } else {
                // Links and unknown kinds need a look at what they are.
                struct stat target {};
                if (fstatat(dirFd, name, &target, 0) != 0) continue;  // dangling link
                if (S_ISDIR(target.st_mode)) {
                    entry.isDirectory = true;
                } else if (!S_ISREG(target.st_mode)) {
                    continue;  // DOS knows only files and directories
                }
                if (item->d_type == DT_UNKNOWN) {
                    struct stat self {};
                    entry.isSymlink =
                        fstatat(dirFd, name, &self, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(self.st_mode);
                }
                entry.device = target.st_dev;
                entry.inode = target.st_ino;
            }
            found.push_back(std::move(entry));
        }
    }
}

std::shared_ptr<Listing> readListing(int dirFd, const struct stat& dirStat) {
    auto listing = std::make_shared<Listing>();
    listing->device = dirStat.st_dev;
    listing->inode = dirStat.st_ino;
    std::vector<ListedEntry> found;
    if (!readEntries(dirFd, dirStat, found)) return nullptr;

    // Short names are given in host name order, so the same directory
    // always gets the same aliases.
    std::sort(found.begin(), found.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.hostName < b.hostName; });
    std::vector<std::string> hostNames;
    hostNames.reserve(found.size());
    for (const ListedEntry& entry : found) hostNames.push_back(entry.hostName);
    std::vector<std::string> shortNames;
    giveShortNames(machineDir(), dirStat.st_dev, dirStat.st_ino, hostNames, shortNames);
    for (size_t i = 0; i < found.size(); ++i) found[i].shortName = std::move(shortNames[i]);

    // Short names are distinct within a directory: the order is total.
    std::sort(found.begin(), found.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.shortName < b.shortName; });
    listing->entries = std::move(found);
    return listing;
}

// The listing of `dirFd` whose status is `dirStat`: the cached one while the
// directory's time stamps are unchanged, else read afresh.
int listWithStatus(int dirFd, const struct stat& dirStat, std::shared_ptr<const Listing>& listing) {
    CacheKey key{dirStat.st_dev, dirStat.st_ino};
    if (CacheSlot* slot = cache().find(key)) {
        if (!slot->racy && nanoseconds(slot->modified) == nanoseconds(dirStat.st_mtim) &&
            nanoseconds(slot->changed) == nanoseconds(dirStat.st_ctim)) {
            listing = slot->listing;
            return errNone;
        }
    }
    struct timespec listedAt {};
    clock_gettime(CLOCK_REALTIME, &listedAt);
    std::shared_ptr<Listing> fresh = readListing(dirFd, dirStat);
    if (!fresh) return errAccessDenied;
    fresh->listedAt = listedAt;
    CacheSlot stored;
    stored.listing = fresh;
    stored.modified = dirStat.st_mtim;
    stored.changed = dirStat.st_ctim;
    stored.racy = isRacy(dirStat.st_ctim, listedAt);
    storeInCache(key, std::move(stored));
    listing = fresh;
    return errNone;
}

}  // namespace

int Listing::findShortName(const std::string& shortName) const {
    auto found = std::lower_bound(entries.begin(), entries.end(), shortName,
                                  [](const ListedEntry& entry, const std::string& name) { return entry.shortName < name; });
    if (found == entries.end() || found->shortName != shortName) return -1;
    return static_cast<int>(found - entries.begin());
}

void Listing::buildHostIndexes() const {
    if (hostIndexed) return;
    hostIndexed = true;
    std::vector<std::pair<std::string, size_t>> byHost;
    byHost.reserve(entries.size());
    byHostName.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        byHostName.emplace(entries[i].hostName, i);
        byHost.emplace_back(entries[i].hostName, i);
    }
    // Among case twins matched without regard to case, the first in host
    // name order answers.
    std::sort(byHost.begin(), byHost.end());
    for (const auto& [hostName, index] : byHost) byUpperHostName.emplace(text::upper(hostName), index);
}

int Listing::findHostName(const std::string& hostName) const {
    buildHostIndexes();
    auto exact = byHostName.find(hostName);
    return exact == byHostName.end() ? -1 : static_cast<int>(exact->second);
}

int Listing::find(const std::string& dosName, bool* exactShortName) const {
    if (exactShortName != nullptr) *exactShortName = false;
    if (dosName.empty() || wildcardIn(dosName)) return -1;
    int shown = findShortName(dosName);
    if (shown >= 0) {
        if (exactShortName != nullptr) *exactShortName = true;
        return shown;
    }
    int exact = findHostName(dosName);
    if (exact >= 0) return exact;
    std::string upper = text::upper(dosName);
    int byShort = findShortName(upper);
    if (byShort >= 0) return byShort;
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
    if (const CacheSlot* slot = cache().peek(CacheKey{dirStat.st_dev, dirStat.st_ino})) {
        if (!slot->racy && nanoseconds(slot->modified) == nanoseconds(dirStat.st_mtim) &&
            nanoseconds(slot->changed) == nanoseconds(dirStat.st_ctim)) {
            cache().find(CacheKey{dirStat.st_dev, dirStat.st_ino});
            listing = slot->listing;
            if (statusOut != nullptr) *statusOut = dirStat;
            return errNone;
        }
    }
    int dirFd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        int error = dosErrorFromErrno(errno);
        return error == errFileNotFound ? errPathNotFound : error;
    }
    int error = listOpenDirectory(dirFd, hostDir, listing, statusOut);
    ::close(dirFd);
    return error;
}

int listOpenDirectory(int dirFd, const std::string&, std::shared_ptr<const Listing>& listing, struct stat* statusOut) {
    // Keyed and dated by what is open, in case the path changed since.
    struct stat dirStat {};
    if (fstat(dirFd, &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) return errPathNotFound;
    int error = listWithStatus(dirFd, dirStat, listing);
    if (error == errNone && statusOut != nullptr) *statusOut = dirStat;
    return error;
}

std::shared_ptr<const Listing> heldListing(uint64_t device, uint64_t inode) {
    const CacheSlot* slot = cache().peek(CacheKey{device, inode});
    if (slot == nullptr || slot->racy) return nullptr;
    return slot->listing;
}

bool settledBefore(const struct timespec& changed, const Listing& listing) {
    return !isRacy(changed, listing.listedAt);
}

void forgetListing(const std::string& hostDir) {
    struct stat dirStat {};
    if (::stat(hostDir.c_str(), &dirStat) == 0) dropFromCache(CacheKey{dirStat.st_dev, dirStat.st_ino});
}

void forgetAllListings() {
    cache().clear();
    cachedEntries = 0;
}

}  // namespace dos
