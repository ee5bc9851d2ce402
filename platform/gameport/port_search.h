// Finding the source port a player names: a path, or a program name looked
// for where the known ports are looked for (setup_search.h).
#pragma once

#include <string>

namespace gameport {

// The absolute path of the executable file `name` names: a name with a "/"
// is taken as a path (made absolute); a bare name is looked for in each
// absolute directory of portSearchDirectories(). Empty when there is none,
// with `why` saying what is wrong ("is not executable", "is a directory",
// "is not on PATH or in /usr/games", ...).
std::string findPortProgram(const std::string& name, std::string& why);

}  // namespace gameport
