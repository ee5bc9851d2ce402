// Small helpers for the file commands: the directory part of a DOS path,
// wildcards, and DOS's rename templates.
#pragma once

#include <string>

namespace command {

// Everything up to and including the last "\" or ":" ("C:\WADS\*.WAD" ->
// "C:\WADS\", "C:X" -> "C:", "X" -> "").
std::string directoryPart(const std::string& dosPath);
// What follows directoryPart.
std::string namePart(const std::string& dosPath);
// `directory` with a "\" appended unless it is empty or ends in "\" or ":".
std::string withSeparator(const std::string& directory);

bool hasWildcards(const std::string& text);

// The new name DOS's rename gives `name` (an 8.3 name) for `pattern`: in
// the name and in the extension, "?" keeps the character in that place,
// "*" keeps the rest, any other character replaces it.
std::string applyRenamePattern(const std::string& name, const std::string& pattern);

// True when a name pattern matches every file ("*.*", "*", "????????.???"),
// for which del asks first.
bool matchesEveryFile(const std::string& pattern);

}  // namespace command
