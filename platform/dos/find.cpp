// Find first / find next. The search takes a snapshot of the matching
// entries at findFirst, so it holds nothing open and may be dropped at any
// point (DOS has no find-close); findNext walks the snapshot.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/dos/attributes.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/find_record.h"
#include "platform/dos/host_path.h"
#include "platform/dos/short_name.h"

namespace dos {

FindRecord makeFindRecord(const std::string& hostName, const std::string& shortName, const struct stat& info) {
    FindRecord record;
    record.attrib = attributesOf(hostName, info);
    packHostTime(info.st_mtime, record.time, record.date);
    record.size = S_ISDIR(info.st_mode) ? 0
                  : info.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu
                                                : static_cast<uint32_t>(info.st_size);
    record.name = shortName;
    return record;
}

void fillFindData(const FindRecord& record, FindData& data) {
    data.attrib = record.attrib;
    data.time = record.time;
    data.date = record.date;
    data.size = record.size;
    size_t length = std::min(record.name.size(), sizeof data.name - 1);
    std::memcpy(data.name, record.name.data(), length);
    data.name[length] = '\0';
}

namespace {

using Record = FindRecord;

Record makeRecord(const std::string& hostName, const std::string& shortName, const struct stat& info) {
    return makeFindRecord(hostName, shortName, info);
}

// The host directory holding `path` ("/" for a directory in the root).
std::string parentDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::string("/");
    return path.substr(0, slash);
}

// The status of the directory ".." stands for: the one `view` was reached
// through. Looked up beside the open directory (`dirFd`, or -1) when that
// is the same directory (no link on the way), else by its host path.
bool parentStatus(const DirectoryView& view, int dirFd, struct stat& info) {
    const auto& [device, inode] = view.chain[view.chain.size() - 2];
    if (dirFd >= 0 && fstatat(dirFd, "..", &info, 0) == 0 && info.st_dev == device && info.st_ino == inode) {
        return true;
    }
    return ::stat(parentDirectory(view.hostPath).c_str(), &info) == 0;
}

void fill(FindData& data) {
    fillFindData(data.snapshot->records[data.next], data);
    ++data.next;
}

}  // namespace

int findFirst(const std::string& pattern, uint8_t attrMask, FindData& data) {
    return findFirst(pattern, attrMask, 0, data);
}

int findFirst(const std::string& pattern, uint8_t attrMask, uint8_t requiredAttributes, FindData& data) {
    data = FindData();
    DosPath directory;
    std::string namePattern;
    int error = parseDosPattern(pattern, directory, namePattern);
    if (error != errNone) return error;
    DirectoryView view;
    error = walkToDirectory(directory, directory.parts.size(), view);
    if (error != errNone) return error;
    // A search for the volume label alone: these drives have none.
    if (attrMask == attrVolume || namePattern.empty()) return errNoMoreFiles;

    // Which entries need a look at their status: the listing already tells
    // directories and hidden names apart, so entries the mask or the
    // required attributes exclude on that alone are never looked at.
    const WildcardPattern matcher(namePattern);
    std::vector<const ListedEntry*> wanted;
    for (const ListedEntry& entry : view.listing->entries) {
        if (!matcher.matches(entry.shortName)) continue;
        uint8_t expected = entry.isDirectory ? attrDirectory : 0;
        if (entry.hostName[0] == '.') expected |= attrHidden;
        if (!passesMask(expected, attrMask) || !hasAll(expected | attrReadOnly, requiredAttributes)) continue;
        if (view.shows(entry)) wanted.push_back(&entry);
    }
    bool dots = !directory.parts.empty() && (attrMask & attrDirectory) &&
                hasAll(attrDirectory | attrReadOnly, requiredAttributes);
    bool dot = dots && matcher.matches(".");
    bool dotDot = dots && matcher.matches("..");

    // Several entries are looked at through the directory, not by full
    // path each; the directory is closed again before findFirst returns.
    // For one or two entries (or ".." alone), looks by path cost less than
    // opening and closing the directory.
    constexpr size_t entriesWorthOpening = 3;
    int dirFd = -1;
    if (wanted.size() >= entriesWorthOpening) dirFd = ::open(view.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    auto snapshot = std::make_shared<FindData::Snapshot>();
    snapshot->records.reserve(wanted.size() + 2);
    // "." and ".." stand at the head of every subdirectory, as in DOS. The
    // directory's own status was taken when its listing was checked.
    struct stat info {};
    if (dot && hasAll(attributesOf("", view.hostStatus), requiredAttributes)) {
        snapshot->records.push_back(makeRecord("", ".", view.hostStatus));
    }
    if (dotDot && parentStatus(view, dirFd, info) && hasAll(attributesOf("", info), requiredAttributes)) {
        snapshot->records.push_back(makeRecord("", "..", info));
    }
    for (const ListedEntry* entry : wanted) {
        bool looked = dirFd >= 0 ? fstatat(dirFd, entry->hostName.c_str(), &info, 0) == 0
                                 : ::stat(joinHostPath(view.hostPath, entry->hostName).c_str(), &info) == 0;
        if (!looked) continue;  // gone since the listing was taken
        Record record = makeRecord(entry->hostName, entry->shortName, info);
        if (passesMask(record.attrib, attrMask) && hasAll(record.attrib, requiredAttributes)) {
            snapshot->records.push_back(std::move(record));
        }
    }
    if (dirFd >= 0) ::close(dirFd);
    if (snapshot->records.empty()) return errNoMoreFiles;
    data.snapshot = snapshot;
    fill(data);
    return errNone;
}

int findNext(FindData& data) {
    if (!data.snapshot || data.next >= data.snapshot->records.size()) return errNoMoreFiles;
    fill(data);
    return errNone;
}

}  // namespace dos
