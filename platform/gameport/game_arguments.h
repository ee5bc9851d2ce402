// The game's parameters as the engine must get them.
//
// The engine keeps every parameter of the game; option names are compared
// without regard to letter case, as the game does. This module
//   - turns DOS paths after the options that name files (-file, -playdemo,
//     -record, -config, ...) into host paths, letter case ignored;
//   - renames the options the engine names differently ("-devparam" is the
//     engine's "-devparm");
//   - drops, with a note, the options that would reach beyond the machine:
//     "-server" (registers with an Internet master server), "-autojoin" and
//     "-localsearch" (broadcast), "-search" and "-query" (ask other hosts),
//     and a "-connect" whose target is not an IPv4 literal.
#pragma once

#include <string>
#include <vector>

namespace gameport {

struct GameArguments {
    std::vector<std::string> arguments;  // what the engine gets
    std::vector<std::string> notes;      // one line per dropped or unfound item
};

// Rewrites the game's arguments (response files already expanded) for the
// engine. Works on the current machine for DOS paths. Never fails: what
// cannot be translated passes as it stands, with a note.
GameArguments translateGameArguments(const std::vector<std::string>& arguments);

// Index of the first option `name` (letter case ignored) in `arguments`,
// or -1.
int findOption(const std::vector<std::string>& arguments, const std::string& name);

// True when `argument` begins a new option (a "-" followed by something
// other than a digit, so "-5" stays a value).
bool isOptionWord(const std::string& argument);

// Host path for a DOS path argument: the existing entry (letter case
// ignored), else where a new file of that name would go; `argument` itself
// when it is a host path already ("/...") or cannot be resolved.
std::string hostPathOf(const std::string& argument, bool mustExist, bool& found);

}  // namespace gameport
