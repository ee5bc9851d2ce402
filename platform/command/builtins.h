// The built-in commands. Each gets the interpreter and the command tail as
// typed (with the delimiter that ended the command word) and shows its own
// messages in the DOS way.
#pragma once

#include <string>

namespace command {

class CommandInterpreter;

using BuiltinFunction = void (*)(CommandInterpreter& interpreter, const std::string& tail);

// The built-in named `upperName` (upper case), nullptr when there is none.
BuiltinFunction findBuiltin(const std::string& upperName);

// The file commands, in their own files.
void renameCommand(CommandInterpreter& interpreter, const std::string& tail);
void deleteCommand(CommandInterpreter& interpreter, const std::string& tail);
void typeCommand(CommandInterpreter& interpreter, const std::string& tail);
void dirCommand(CommandInterpreter& interpreter, const std::string& tail);
void makeDirectoryCommand(CommandInterpreter& interpreter, const std::string& tail);
void removeDirectoryCommand(CommandInterpreter& interpreter, const std::string& tail);

// Reads keys until one is Y or N (either case) and shows it; true for Y.
// The end of input counts as N.
bool askYesNo(CommandInterpreter& interpreter);

}  // namespace command
