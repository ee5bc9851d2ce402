/*
 * Cuts a path at one index, where its name starts, so directoryOf and nameOf agree on the split;
 * joinPath puts a backslash between the two parts, so "C:B.EXE" comes back as "C:\B.EXE".
 */
#include "platform/dos/path_text.h"

namespace dos {
namespace {

bool startsWithDrive(std::string_view path) {
    // A shorter text gives a NUL letter, which fails both ranges before path[1] is read.
    const char letter = path.size() >= 2 ? path[0] : '\0';
    return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && path[1] == ':';
}

// Where the name of `path` begins.
size_t nameStart(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) return separator + 1;
    return startsWithDrive(path) ? 2 : 0;
}

}  // namespace

std::string directoryOf(std::string_view path) {
    const size_t start = nameStart(path);
    if (start == 0) return {};
    // "C:B.EXE": the drive, which holds no separator to leave out.
    if (path[start - 1] == ':') return std::string(path.substr(0, start));
    // "C:\B.EXE" has start 3 and gives "C:".
    return std::string(path.substr(0, start - 1));
}

std::string nameOf(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
    return path;
}

}  // namespace dos
