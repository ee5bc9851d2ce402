// Find first / find next. The search takes a snapshot of the matching
// entries at findFirst, so it holds nothing open and may be dropped at any
// point (DOS has no find-close); findNext walks the snapshot.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dos/attributes.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/short_name.h"

namespace dos {

struct FindData::Snapshot {
    struct Record {
        uint8_t attrib;
        uint16_t time;
        uint16_t date;
        uint32_t size;
        std::string name;
    };
    std::vector<Record> records;
};

namespace {

using Record = FindData::Snapshot::Record;

// Hidden, system and directory entries come only when asked for.
bool passesMask(uint8_t attributes, uint8_t mask) {
    uint8_t filtering = attributes & (attrHidden | attrSystem | attrDirectory);
    return (filtering & ~mask) == 0;
}

// The record of one entry; `dirFd` is the open directory holding `name`
// (or -1, then `name` is a full host path).
bool makeRecord(int dirFd, const std::string& name, const std::string& hostName, const std::string& shortName,
                Record& record) {
    struct stat info {};
    if (fstatat(dirFd < 0 ? AT_FDCWD : dirFd, name.c_str(), &info, 0) != 0) return false;
    record.attrib = attributesOf(hostName, info);
    packHostTime(info.st_mtime, record.time, record.date);
    record.size = S_ISDIR(info.st_mode) ? 0
                  : info.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu
                                                : static_cast<uint32_t>(info.st_size);
    record.name = shortName;
    return true;
}

// The host directory holding `path` ("/" for a directory in the root).
std::string parentDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::string("/");
    return path.substr(0, slash);
}

void fill(FindData& data) {
    const Record& record = data.snapshot->records[data.next];
    data.attrib = record.attrib;
    data.time = record.time;
    data.date = record.date;
    data.size = record.size;
    std::snprintf(data.name, sizeof data.name, "%s", record.name.c_str());
    ++data.next;
}

}  // namespace

int findFirst(const std::string& pattern, uint8_t attrMask, FindData& data) {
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

    auto snapshot = std::make_shared<FindData::Snapshot>();
    // "." and ".." stand at the head of every subdirectory, as in DOS.
    if (!directory.parts.empty() && (attrMask & attrDirectory)) {
        const std::string parentHost = parentDirectory(view.hostPath);
        for (const char* dots : {".", ".."}) {
            Record record;
            const std::string& host = dots[1] == '.' ? parentHost : view.hostPath;
            if (wildcardMatchName(namePattern, dots) && makeRecord(-1, host, "", dots, record)) {
                snapshot->records.push_back(record);
            }
        }
    }
    // Entries are looked at through the directory, not by full path each;
    // the directory is closed again before findFirst returns.
    int dirFd = ::open(view.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const ListedEntry& entry : view.listing->entries) {
        if (!wildcardMatchName(namePattern, entry.shortName) || !view.shows(entry)) continue;
        uint8_t expected = entry.isDirectory ? attrDirectory : 0;
        if (entry.hostName[0] == '.') expected |= attrHidden;
        if (!passesMask(expected, attrMask)) continue;
        Record record;
        const std::string name = dirFd < 0 ? joinHostPath(view.hostPath, entry.hostName) : entry.hostName;
        if (!makeRecord(dirFd, name, entry.hostName, entry.shortName, record)) {
            continue;  // gone since the listing was taken
        }
        if (passesMask(record.attrib, attrMask)) snapshot->records.push_back(record);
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
