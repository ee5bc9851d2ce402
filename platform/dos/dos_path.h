// DOS path syntax: drive, backslash-separated components, resolved against
// the current drive and directories, "." and ".." applied.
#pragma once

#include <string>
#include <vector>

namespace dos {

struct DosPath {
    int drive = -1;                   // 0 = A:
    std::vector<std::string> parts;   // components from the root, as given
};

// Parses `text` ("C:\A\B", "C:A", "\A", "A\B", "..", "/" also separates).
// Components keep their letter case. Returns 0, errInvalidDrive for an
// unmapped drive, or errPathNotFound for an empty path or one longer than
// DOS allows.
int parseDosPath(const std::string& text, DosPath& path);

// As parseDosPath for the directory part, but the last component is cut
// off first and handed back as given (a find pattern such as "*.WAD").
int parseDosPattern(const std::string& text, DosPath& directory, std::string& lastComponent);

// "C:\A\B", or "C:\" for the root.
std::string formatDosPath(int drive, const std::vector<std::string>& parts);

}  // namespace dos
