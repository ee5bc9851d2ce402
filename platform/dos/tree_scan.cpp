/*
 * Walks a DOS directory tree depth first on a stack of frames, each with an open host directory,
 * its listing and its subdirectories. start resolves a DOS path and pushes the first frame, enter
 * opens a child relative to the top frame and pushes it, and leave pops. firstFile collects the
 * matching entries of the top listing, and takeFile hands them out one by one for it and nextFile,
 * looking at each on the host. When opening, the file stays held for a DOS open that may follow,
 * until the next step drops it. Changing directory discards the collected entries, so firstFile
 * must be called again afterwards.
 */
#include "platform/dos/tree_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/find_record.h"
#include "platform/dos/held_file.h"
#include "platform/dos/host_path.h"
#include "platform/dos/listing.h"
#include "platform/dos/short_name.h"

namespace dos {

// One directory on the walk's path. It owns its descriptor and closes it when destroyed, so it
// can't be copied: two copies would close the same number twice.
struct TreeScan::Frame {
    DirectoryView view;
    std::string dosPrefix;
    int fd = -1;
    // Runs parallel to subdirectoryEntries: if the listing holds A.WAD and then PLAIN, PLAIN is
    // subdirectory 0 and its entry index is 1. enter needs that index to get back to the host
    // name.
    std::vector<Subdirectory> subdirectories;
    std::vector<size_t> subdirectoryEntries;  // index in the listing of each

    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() {
        if (fd >= 0) ::close(fd);
    }

    // The subdirectories as findFirst("*.*", attrDirectory, attrDirectory)
    // lists them, without "." and ".." and hidden ones.
    void collectSubdirectories() {
        const std::vector<ListedEntry>& entries = view.listing->entries;
        for (size_t i = 0; i < entries.size(); ++i) {
            const ListedEntry& entry = entries[i];
            // The test for a leading dot covers "." and ".." as well as hidden names.
            if (!entry.isDirectory || entry.hostName[0] == '.' || !view.shows(entry)) continue;
            subdirectories.push_back(Subdirectory{entry.shortName, entry.isSymlink, entry.device, entry.inode});
            subdirectoryEntries.push_back(i);
        }
    }
};

namespace {

// O_DIRECTORY makes the open fail if the name is no longer a directory, and O_CLOEXEC keeps the
// descriptor out of programs started during a walk. An open interrupted by a signal is tried
// again.
int openDirectoryAt(int parentFd, const char* name) {
    int fd;
    do {
        fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

TreeScan::TreeScan() = default;

TreeScan::~TreeScan() {
    // The held file belongs to no frame, so clearing the frames would not let go of it.
    dropHeldFile();
    frames_.clear();
}

int TreeScan::start(const std::string& dosDirectory) {
    dropHeldFile();
    frames_.clear();
    wanted_.clear();
    // Resolved as findFirst resolves the directory of a pattern in it.
    DosPath path;
    std::string rest;
    // Adding a pattern makes "C:" into "C:\*.*", which names the root of the drive and not its
    // current directory.
    int error = parseDosPattern(dosDirectory + "\\*.*", path, rest);
    if (error != errNone) return error;
    auto frame = std::make_unique<Frame>();
    error = walkToDirectory(path, path.parts.size(), frame->view);
    if (error != errNone) return error;
    frame->fd = openDirectoryAt(AT_FDCWD, frame->view.hostPath.c_str());
    if (frame->fd < 0) return errPathNotFound;
    std::shared_ptr<const Listing> listing;
    struct stat status {};
    // The path was resolved first and opened by name afterwards, so another directory could have
    // taken its place in between. Device and inode must match the last link of the resolved chain,
    // or the view would describe one directory and the listing another.
    if (listOpenDirectory(frame->fd, frame->view.hostPath, listing, &status) != errNone ||
        listing->device != frame->view.chain.back().first || listing->inode != frame->view.chain.back().second) {
        return errPathNotFound;
    }
    frame->view.listing = listing;
    frame->view.hostStatus = status;
    frame->dosPrefix = frame->view.dosPrefix();
    frame->collectSubdirectories();
    // Pushed only when everything has succeeded. An earlier return destroys the frame, which
    // closes its descriptor, and leaves the scan without a current directory.
    frames_.push_back(std::move(frame));
    return errNone;
}

// A failure leaves the current directory as it was, but the files still to be handed out and the
// held file are already gone.
int TreeScan::enter(size_t index) {
    dropHeldFile();
    wanted_.clear();
    if (frames_.empty()) return errPathNotFound;
    const Frame& current = *frames_.back();
    if (index >= current.subdirectoryEntries.size()) return errPathNotFound;
    const ListedEntry& entry = current.view.listing->entries[current.subdirectoryEntries[index]];
    auto frame = std::make_unique<Frame>();
    // Opened from the parent's descriptor by host name, so the path above isn't resolved again and
    // the walk stays in the tree it opened.
    frame->fd = openDirectoryAt(current.fd, entry.hostName.c_str());
    if (frame->fd < 0) return errPathNotFound;
    std::string hostPath = joinHostPath(current.view.hostPath, entry.hostName);
    std::shared_ptr<const Listing> listing;
    struct stat status {};
    if (listOpenDirectory(frame->fd, hostPath, listing, &status) != errNone) return errPathNotFound;
    DirectoryView& view = frame->view;
    view.drive = current.view.drive;
    view.hostPath = std::move(hostPath);
    view.dosParts = current.view.dosParts;
    view.dosParts.push_back(entry.shortName);
    view.chain = current.view.chain;
    // Taken from the directory actually opened, so for a symbolic link this is the identity of its
    // target.
    view.chain.emplace_back(listing->device, listing->inode);
    // The added 1 is for the backslash: entering INNER lengthens the prefix by six.
    view.prefixLength = current.view.prefixLength + 1 + entry.shortName.size();
    view.listing = std::move(listing);
    view.hostStatus = status;
    frame->dosPrefix = current.dosPrefix + "\\" + entry.shortName;
    frame->collectSubdirectories();
    frames_.push_back(std::move(frame));
    return errNone;
}

// Leaving the starting directory empties the stack; another leave does nothing.
void TreeScan::leave() {
    dropHeldFile();
    wanted_.clear();
    if (!frames_.empty()) frames_.pop_back();
}

const std::vector<TreeScan::Subdirectory>& TreeScan::subdirectories() const {
    // A shared empty list gives the returned reference something to refer to when there is no
    // current directory.
    static const std::vector<Subdirectory> none;
    return frames_.empty() ? none : frames_.back()->subdirectories;
}

std::string TreeScan::prefix() const { return frames_.empty() ? std::string() : frames_.back()->dosPrefix; }

int TreeScan::firstFile(const std::string& pattern, bool opening, FindData& data) {
    dropHeldFile();
    data = FindData();
    wanted_.clear();
    nextWanted_ = 0;
    opening_ = opening;
    if (frames_.empty() || pattern.empty()) return errNoMoreFiles;
    const Frame& frame = *frames_.back();
    // As findFirst with attribute mask 0: the listing tells directories and
    // hidden names apart, so those are never looked at.
    const WildcardPattern matcher(pattern);
    // Only indexes are collected here, without a look at the host, so a scan that stops early has
    // no cost for the remaining files.
    const std::vector<ListedEntry>& entries = frame.view.listing->entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListedEntry& entry = entries[i];
        if (entry.isDirectory || entry.hostName[0] == '.' || !matcher.matches(entry.shortName)) continue;
        if (frame.view.shows(entry)) wanted_.push_back(i);
    }
    return takeFile(data);
}

int TreeScan::nextFile(FindData& data) {
    dropHeldFile();
    return takeFile(data);
}

// Goes on until an entry can be handed out. The position moves on before the entry is looked at,
// so one that fails is passed over and not tried again.
int TreeScan::takeFile(FindData& data) {
    if (frames_.empty()) return errNoMoreFiles;
    const Frame& frame = *frames_.back();
    const std::vector<ListedEntry>& entries = frame.view.listing->entries;
    while (nextWanted_ < wanted_.size()) {
        const ListedEntry& entry = entries[wanted_[nextWanted_++]];
        struct stat info {};
        bool looked = false;
        if (opening_) {
            // The status comes from the open itself; the file stays open for
            // the handler. A file that cannot be opened is looked at all the
            // same, as findFirst would.
            int fd;
            do {
                // Without O_NONBLOCK, opening a named pipe would wait for a writer and stop the
                // scan. O_NOCTTY keeps a terminal device from becoming the process's controlling
                // terminal.
                fd = ::openat(frame.fd, entry.hostName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            } while (fd < 0 && errno == EINTR);
            if (fd >= 0) {
                looked = fstat(fd, &info) == 0;
                // Only a regular file is held. Anything else is closed at once, but its status
                // still counts, so it isn't looked at a second time.
                if (looked && S_ISREG(info.st_mode)) {
                    // The descriptor passes to the holder under the full DOS path, such as
                    // "C:\A.WAD", and is no longer closed here.
                    holdOpenedFile(frame.dosPrefix + "\\" + entry.shortName, fd);
                } else {
                    ::close(fd);
                }
            }
        }
        // Links are followed, so a link without a target fails here and is skipped like a deleted
        // file.
        if (!looked && fstatat(frame.fd, entry.hostName.c_str(), &info, 0) != 0) continue;  // gone
        FindRecord record = makeFindRecord(entry.hostName, entry.shortName, info);
        // The listing may be older than this look: a name listed as a file can be a directory by
        // now. The mask is therefore applied again to the fresh attributes, and a file held for a
        // rejected entry is let go.
        if (!passesMask(record.attrib, 0)) {
            dropHeldFile();
            continue;
        }
        fillFindData(record, data);
        return errNone;
    }
    return errNoMoreFiles;
}

}  // namespace dos
