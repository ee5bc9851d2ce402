// IniIO::save: writes the text back without ever leaving a partly written
// file, and without losing what another program saved meanwhile. The file
// is read again (under the lock when one is named); when it no longer holds
// the text this store was loaded from, this store's changes are merged into
// it. The result goes to a temporary file of this save's own beside the
// settings file, is forced to the disk, and only then replaces the old file
// in one step; a full disk or a crash leaves the old file whole.
#include <cstdio>
#include <string>

#include "fileio/file_lock.h"
#include "fileio/ini_io.h"
#include "fileio/ini_merge.h"
#include "fileio/temporary_file.h"
#include "platform/dos/dos.h"

namespace {

// The first name of the temporary files for `path`: its own base name (at
// most 8 characters) with the extension "$$$".
std::string firstTemporaryName(const std::string& path) {
    size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::string directory = path.substr(0, nameStart);
    std::string base = path.substr(nameStart, path.find('.', nameStart) - nameStart);
    if (base.size() > 8) base.resize(8);
    if (base.empty()) base = "INI";
    return directory + base + ".$$$";
}

// The whole file as it stands. 0 with `content` filled; otherwise the DOS
// error of the failed open or read. `usable` tells whether it is a text the
// store could hold (no zero byte, not too big) and so can be merged with.
int readWhole(const char* path, std::string& content, bool& usable) {
    int handle = -1;
    int rc = dos::open(path, dos::openRead, handle);
    if (rc != 0) return rc;
    content.clear();
    char block[8192];
    for (;;) {
        uint32_t done = 0;
        rc = dos::read(handle, block, sizeof block, done);
        if (rc != 0 || done == 0) break;
        content.append(block, done);
        if (content.size() > IniIO::maxTextSize) break;
    }
    dos::close(handle);
    usable = content.size() <= IniIO::maxTextSize && content.find('\0') == std::string::npos;
    return rc;
}

}  // namespace

std::string iniTemporaryName(const char* settingsFile) { return firstTemporaryName(settingsFile); }

int32_t IniIO::save() {
    if (!hasText || !modified) return 0;
    // An error recorded before the save still makes the store inert after it.
    int16_t earlierCode = errorCode;
    char earlierMessage[messageSize];
    errorText(earlierMessage);

    auto fail = [&](int16_t code, const std::string& temporary) -> int32_t {
        if (handle != -1) BasicFileIO::close();
        if (!temporary.empty()) dos::remove(temporary);
        setError(code);
        return -1;
    };

    FileLock lock;
    if (lockFileName != nullptr) lock.acquire(lockFileName, lockSlot, true);

    uint8_t attributes = 0;
    int exists = dos::getAttributes(fileName, attributes);
    if (exists == 0 && (attributes & (dos::attrReadOnly | dos::attrDirectory)))
        return fail(dos::errAccessDenied, {});
    // A file there that cannot be read was never loaded into this text:
    // replacing it would put defaults in place of settings nobody has seen.
    // Refused as a read-only one is, so that the caller reports it.
    std::string current;
    bool mergeable = false;
    if (exists == 0 && readWhole(fileName, current, mergeable) != 0) return fail(dos::errAccessDenied, {});
    // Saved by another program since this text was read: its changes stay.
    std::string merged;
    const bool merging = exists == 0 && mergeable && current != loadedText;
    if (merging) merged = mergeIniChanges(loadedText, text, current);
    const std::string& output = merging ? merged : text;

    std::string temporary;
    if (!createTemporary(*this, firstTemporaryName(fileName), temporary)) return fail(errorCode, {});
    auto size = static_cast<int32_t>(output.size());
    int32_t written = writeHuge(output.data(), size);
    if (written != size) return fail(written < 0 ? errorCode : int16_t(dos::errDiskFull), temporary);
    int result = dos::commit(handle);
    if (result != 0) return fail(static_cast<int16_t>(result), temporary);
    // Renamed while still open and locked, so that a start of another
    // front end never takes it for a stale file in between.
    result = exists == 0 ? dos::replace(temporary, fileName) : dos::rename(temporary, fileName);
    if (result != 0) return fail(static_cast<int16_t>(result), temporary);
    BasicFileIO::close();

    if (merging) text = std::move(merged);
    loadedText = text;
    modified = 0;
    if (earlierCode != 0) {
        errorCode = earlierCode;
        std::snprintf(errorMessage, sizeof errorMessage, "%s", earlierMessage);
    }
    return written;
}
