// Drives, current drive and directories, free space.
#include <sys/statvfs.h>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/machine_state.h"

namespace dos {
namespace {

// DOS reports free space in 16-bit fields: at most 65535 clusters of 64
// sectors of 512 bytes. Capping there keeps 32-bit sums from wrapping.
constexpr uint64_t freeSpaceCap = 65535ULL * 64 * 512;

}  // namespace

bool driveMapped(int drive) { return isMappedDrive(drive); }

int currentDrive() { return machineState().currentDrive; }

int setCurrentDrive(int drive) {
    if (!isMappedDrive(drive)) return errInvalidDrive;
    machineState().currentDrive = drive;
    return errNone;
}

int currentDirectory(int drive, std::string& directory) {
    if (!isMappedDrive(drive)) return errInvalidDrive;
    directory.clear();
    for (const std::string& part : machineState().currentDirs[drive]) {
        if (!directory.empty()) directory += '\\';
        directory += part;
    }
    return errNone;
}

int changeDirectory(const std::string& dosPath) {
    ResolvedPath resolved;
    int error = resolveExisting(dosPath, resolved);
    if (error == errFileNotFound) return errPathNotFound;
    if (error != errNone) return error;
    DirectoryView& view = resolved.parent;
    if (!resolved.isRoot) {
        const ListedEntry entry = resolved.entry();
        if (!entry.isDirectory || enterDirectory(view, entry) != errNone) return errPathNotFound;
    }
    // Kept by short names, as DOS shows the current directory.
    machineState().currentDirs[view.drive] = view.dosParts;
    return errNone;
}

int freeSpace(int drive, uint32_t& bytes) {
    if (!isMappedDrive(drive)) return errInvalidDrive;
    struct statvfs info {};
    if (::statvfs(machineState().roots[drive].c_str(), &info) != 0) return errInvalidDrive;
    uint64_t available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    bytes = static_cast<uint32_t>(available > freeSpaceCap ? freeSpaceCap : available);
    return errNone;
}

}  // namespace dos
