// Finding a source port on the host: by name on PATH and in /usr/games (where
// Debian puts the ports, often not on a user's PATH), or by path.
#pragma once

#include <string>
#include <vector>

namespace gameport {

// The ports the launchers know, in the order a set-up tries them.
const std::vector<std::string>& knownPortNames();

// The absolute path of the executable file `name` names: a name with a "/"
// is taken as a path (made absolute); a bare name is looked for in each
// folder of $PATH and then in /usr/games. Empty when there is none, with
// `why` saying what is wrong ("is not executable", "is a directory", "is
// not on PATH or in /usr/games", ...).
std::string findPortProgram(const std::string& name, std::string& why);

// The first known port found as findPortProgram finds it; empty when none.
std::string findKnownPort();

}  // namespace gameport
