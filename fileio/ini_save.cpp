// IniIO::save: writes the text back without ever leaving a partly written
// file. The text goes to a temporary file beside the settings file, is
// forced to the disk, and only then replaces the old file in one step; a
// full disk or a crash leaves the old file whole.
#include <cstdio>
#include <string>

#include "fileio/ini_io.h"
#include "platform/dos/dos.h"

namespace {

// A free name for the temporary file in the directory of `path`: the file's
// own base name with the extension "$$$" (or "$01" to "$99" when taken).
std::string temporaryName(const std::string& path) {
    size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::string directory = path.substr(0, nameStart);
    std::string base = path.substr(nameStart, path.find('.', nameStart) - nameStart);
    if (base.size() > 8) base.resize(8);
    if (base.empty()) base = "INI";
    for (int n = 0; n < 100; ++n) {
        char extension[8];
        std::snprintf(extension, sizeof extension, n == 0 ? ".$$$" : ".$%02d", n);
        std::string candidate = directory + base + extension;
        uint8_t attributes = 0;
        if (dos::getAttributes(candidate, attributes) != 0) return candidate;
    }
    return {};
}

// True when the file can be opened for reading.
bool readable(const std::string& path) {
    int handle = -1;
    if (dos::open(path, dos::openRead, handle) != 0) return false;
    dos::close(handle);
    return true;
}

}  // namespace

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

    uint8_t attributes = 0;
    int exists = dos::getAttributes(fileName, attributes);
    if (exists == 0 && (attributes & (dos::attrReadOnly | dos::attrDirectory)))
        return fail(dos::errAccessDenied, {});
    // A file there that cannot be read was never loaded into this text:
    // replacing it would put defaults in place of settings nobody has seen.
    // Refused as a read-only one is, so that the caller reports it.
    if (exists == 0 && !readable(fileName)) return fail(dos::errAccessDenied, {});

    std::string temporary = temporaryName(fileName);
    if (temporary.empty()) return fail(dos::errAccessDenied, {});
    if (!open(temporary.c_str(), modeCreate)) return fail(errorCode, {});
    auto size = static_cast<int32_t>(text.size());
    int32_t written = writeHuge(text.data(), size);
    if (written != size) return fail(written < 0 ? errorCode : int16_t(dos::errDiskFull), temporary);
    int result = dos::commit(handle);
    if (result != 0) return fail(static_cast<int16_t>(result), temporary);
    BasicFileIO::close();

    result = exists == 0 ? dos::replace(temporary, fileName) : dos::rename(temporary, fileName);
    if (result != 0) return fail(static_cast<int16_t>(result), temporary);

    modified = 0;
    if (earlierCode != 0) {
        errorCode = earlierCode;
        std::snprintf(errorMessage, sizeof errorMessage, "%s", earlierMessage);
    }
    return written;
}
