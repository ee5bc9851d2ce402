// ren, del, type, md and rd.
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/command_line.h"
#include "platform/command/file_names.h"
#include "platform/command/interpreter.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr char controlZ = 0x1A;

// Names of the ordinary files matching `pattern` (no hidden, system or
// directory entries, as del and ren see them). `error` gets findFirst's.
std::vector<std::string> matchingFiles(const std::string& pattern, int& error) {
    std::vector<std::string> names;
    dos::FindData found;
    error = dos::findFirst(pattern, 0, found);
    for (int next = error; next == dos::errNone; next = dos::findNext(found)) names.emplace_back(found.name);
    return names;
}

// "Too many parameters - X" when `rest` holds another argument.
bool refuseExtraArgument(CommandInterpreter& interpreter, const std::string& rest) {
    std::string ignored;
    std::string extra = firstArgument(rest, ignored);
    if (extra.empty()) return false;
    interpreter.print("Too many parameters - " + extra + "\n");
    return true;
}

// The one argument of a command that takes exactly one: false, with DOS's
// message printed, when it is missing or followed by another.
bool takeSoleArgument(CommandInterpreter& interpreter, const std::string& tail, std::string& target) {
    std::string rest;
    target = firstArgument(tail, rest);
    if (target.empty()) {
        interpreter.print("Required parameter missing\n");
        return false;
    }
    return !refuseExtraArgument(interpreter, rest);
}

// DOS's one message for a rename that found no source or met a target.
void printRenameFailure(CommandInterpreter& interpreter, int error) {
    if (error == dos::errInvalidDrive) {
        interpreter.print(std::string(dos::errorMessage(dos::errInvalidDrive)) + "\n");
    } else if (error == dos::errPathNotFound) {
        interpreter.print("Path not found\n");
    } else {
        interpreter.print("Duplicate file name or file not found\n");
    }
}

}  // namespace

void renameCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string rest;
    std::string source = firstArgument(tail, rest);
    std::string target = firstArgument(rest, rest);
    if (source.empty() || target.empty()) {
        interpreter.print("Required parameter missing\n");
        return;
    }
    if (refuseExtraArgument(interpreter, rest)) return;
    // The new name stays in the old one's directory: ren takes a name only.
    if (!directoryPart(target).empty()) {
        interpreter.print("Invalid parameter - " + target + "\n");
        return;
    }
    std::string directory = directoryPart(source);
    if (!hasWildcards(source) && !hasWildcards(target)) {
        // dos::rename refuses an existing target, as DOS's rename does.
        int error = dos::rename(source, directory + target);
        if (error != dos::errNone) printRenameFailure(interpreter, error);
        return;
    }
    int error = dos::errNone;
    std::vector<std::string> names = matchingFiles(source, error);
    if (names.empty()) {
        printRenameFailure(interpreter, error);
        return;
    }
    bool failed = false;
    for (const std::string& name : names) {
        std::string newName = applyRenamePattern(name, target);
        if (dos::rename(directory + name, directory + newName) != dos::errNone) failed = true;
    }
    if (failed) printRenameFailure(interpreter, dos::errFileNotFound);
}

void deleteCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string target;
    if (!takeSoleArgument(interpreter, tail, target)) return;
    // A directory (or a drive) stands for all the files in it.
    std::string pattern = target;
    uint8_t attributes = 0;
    bool isDirectory = !hasWildcards(target) && dos::getAttributes(target, attributes) == dos::errNone &&
                       (attributes & dos::attrDirectory) != 0;
    if (isDirectory || target.back() == '\\' || target.back() == ':') pattern = withSeparator(target) + "*.*";
    if (matchesEveryFile(namePart(pattern))) {
        interpreter.print("All files in directory will be deleted!\nAre you sure (Y/N)?");
        if (!askYesNo(interpreter)) return;
    }
    int error = dos::errNone;
    std::vector<std::string> names = matchingFiles(pattern, error);
    if (names.empty()) {
        int shown = error == dos::errInvalidDrive ? dos::errInvalidDrive : dos::errFileNotFound;
        interpreter.print(std::string(dos::errorMessage(shown)) + "\n");
        return;
    }
    std::string directory = directoryPart(pattern);
    for (const std::string& name : names) {
        int removed = dos::remove(directory + name);
        if (removed != dos::errNone) interpreter.print(std::string(dos::errorMessage(removed)) + " - " + name + "\n");
    }
}

void typeCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string target;
    if (!takeSoleArgument(interpreter, tail, target)) return;
    int handle = -1;
    int error = hasWildcards(target) ? dos::errFileNotFound : dos::open(target, dos::openRead, handle);
    if (error != dos::errNone) {
        interpreter.print(std::string(dos::errorMessage(error)) + " - " + target + "\n");
        return;
    }
    char chunk[4096];
    for (;;) {
        uint32_t got = 0;
        if (dos::read(handle, chunk, sizeof chunk, got) != dos::errNone || got == 0) break;
        std::string text(chunk, got);
        // Ctrl+Z ends a DOS text file.
        size_t end = text.find(controlZ);
        interpreter.print(text.substr(0, end));
        if (end != std::string::npos) break;
    }
    dos::close(handle);
}

void makeDirectoryCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string target;
    if (!takeSoleArgument(interpreter, tail, target)) return;
    if (dos::makeDirectory(target) != dos::errNone) interpreter.print("Unable to create directory\n");
}

void removeDirectoryCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string target;
    if (!takeSoleArgument(interpreter, tail, target)) return;
    int error = dos::removeDirectory(target);
    if (error == dos::errRemoveCurrentDir) {
        interpreter.print("Attempt to remove current directory - " + target + "\n");
    } else if (error != dos::errNone) {
        interpreter.print("Invalid path, not directory,\nor directory not empty\n");
    }
}

}  // namespace command
