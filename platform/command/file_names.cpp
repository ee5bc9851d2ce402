// DOS name helpers for the file commands.
#include "platform/command/file_names.h"

namespace command {
namespace {

std::string applyField(const std::string& source, const std::string& pattern) {
    std::string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            // The check also keeps substr from throwing when the source is shorter than the place
            // of the "*". Whatever follows the "*" in the pattern is ignored.
            if (i < source.size()) result += source.substr(i);
            break;
        }
        if (pattern[i] == '?') {
            if (i < source.size()) result += source[i];
            continue;
        }
        result += pattern[i];
    }
    return result;
}

// Splits at the first dot, which goes into neither part. A name without a dot gets an empty
// extension.
void splitName(const std::string& name, std::string& base, std::string& extension) {
    size_t dot = name.find('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
    extension = dot == std::string::npos ? "" : name.substr(dot + 1);
}

}  // namespace

std::string directoryPart(const std::string& dosPath) {
    size_t split = dosPath.find_last_of("\\:");
    return split == std::string::npos ? "" : dosPath.substr(0, split + 1);
}

std::string namePart(const std::string& dosPath) { return dosPath.substr(directoryPart(dosPath).size()); }

std::string withSeparator(const std::string& directory) {
    // "C:" must stay as it is: "C:\" would mean the root and no longer the drive's current
    // directory. The empty test has to precede back().
    if (directory.empty() || directory.back() == '\\' || directory.back() == ':') return directory;
    return directory + "\\";
}

bool hasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Base and extension are matched separately, so "LEVEL1.WAD" with "*.BAK" gives "LEVEL1.BAK". A
// pattern without a dot, such as "NEW", removes the extension.
std::string applyRenamePattern(const std::string& name, const std::string& pattern) {
    std::string base, extension, patternBase, patternExtension;
    splitName(name, base, extension);
    splitName(pattern, patternBase, patternExtension);
    std::string newBase = applyField(base, patternBase);
    std::string newExtension = applyField(extension, patternExtension);
    return newExtension.empty() ? newBase : newBase + "." + newExtension;
}

bool matchesEveryFile(const std::string& pattern) {
    return pattern == "*.*" || pattern == "*" || pattern == "????????.???";
}

}  // namespace command
