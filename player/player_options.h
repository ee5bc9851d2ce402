// The player's command line:
//
//   zorbin [--machine DIR] [--wads DIR]... [--iwad FILE]... [--engine NAME|PATH]
//   zorbin --help
//
// Each option also takes its value after "=" (--wads=DIR).
#pragma once

#include <string>
#include <vector>

namespace player {

struct PlayerOptions {
    std::string machine;             // as given; empty: the default machine
    std::vector<std::string> wads;   // folders, in the order given
    std::vector<std::string> iwads;  // IWAD files, in the order given
    std::string engine;              // a port's name or path; empty: keep or find one
    bool help = false;
};

// Parses the arguments after the program name. False with `error` for an
// unknown option or one without its value.
bool parsePlayerOptions(const std::vector<std::string>& args, PlayerOptions& options, std::string& error);

// The text of --help.
const char* playerUsage();

// The player's machine: $XDG_DATA_HOME/zorbin, or ~/.local/share/zorbin
// when XDG_DATA_HOME is unset or not absolute. Empty when neither it nor
// HOME gives an absolute directory.
std::string defaultMachineDir();

}  // namespace player
