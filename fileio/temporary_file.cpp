#include "fileio/temporary_file.h"

#include <cstdio>

#include "platform/dos/dos.h"

namespace {

constexpr int seriesLength = 100;

}  // namespace

std::string temporaryName(const std::string& firstName, int index) {
    if (index == 0) return firstName;
    size_t nameStart = firstName.find_last_of("\\:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = firstName.find('.', nameStart);
    char extension[8];
    std::snprintf(extension, sizeof extension, ".$%02d", index);
    return firstName.substr(0, dot) + extension;
}

int16_t createTemporary(BasicFileIO& file, const std::string& firstName, std::string& name, int names) {
    if (names > seriesLength) names = seriesLength;
    for (int index = 0; index < names; ++index) {
        std::string candidate = temporaryName(firstName, index);
        if (!file.open(candidate.c_str(), BasicFileIO::modeCreateNew)) {
            if (file.errorCode == dos::errFileExists && names > 1) continue;
            return 0;  // the directory cannot take a file: the real reason
        }
        // Locked before anything is written: a start that finds the file
        // leaves it alone while this program lives.
        dos::lockRegion(file.handle, 0, 1);
        name = candidate;
        return 1;
    }
    file.setError(dos::errAccessDenied);
    return 0;
}

int removeStaleTemporaries(const std::string& firstName, int names) {
    if (names > seriesLength) names = seriesLength;
    int removed = 0;
    for (int index = 0; index < names; ++index) {
        std::string candidate = temporaryName(firstName, index);
        int handle = -1;
        if (dos::open(candidate, dos::openReadWrite, handle) != 0) continue;
        // A lock it can take is one nobody holds.
        bool stale = dos::lockRegion(handle, 0, 1) == 0;
        dos::close(handle);
        if (stale && dos::remove(candidate) == 0) ++removed;
    }
    return removed;
}
