// Making and updating a player's machine from the player's command line.
//
// A new machine gets drive C: in "drive-c" of the machine directory, with
// the programs installed as on every machine (machine_install.h), the
// player's WAD folders as D:, E:, ... , the IWAD of each game, the port,
// and a ZORBIN.INI whose SearchDrives names C: and the WAD drives, so the
// first start rescans them. An existing machine is only added to: folders
// not yet mapped get the next free letters and join SearchDrives, a given
// IWAD or port replaces the old one; every other drive and setting, the
// catalogue, trashcan, description files and phone book stay.
//
// Everything the player gave is checked before anything is written: a
// refusal leaves the machine (or its absence) as it was.
#pragma once

#include <cstdio>
#include <string>

#include "player/player_options.h"

namespace player {

// Exit status of a refusal: the message is printed, nothing is changed.
constexpr int exitRefused = 1;

// Makes or updates the machine `options` name with the programs of
// `programsDir`; `machineDir` gets its absolute path. Reports what it
// chose on `out` and refusals on `err` ("zorbin: ..."). Returns 0, or
// exitRefused.
int setUpMachine(const PlayerOptions& options, const std::string& programsDir, std::string& machineDir,
                 std::FILE* out, std::FILE* err);

}  // namespace player
