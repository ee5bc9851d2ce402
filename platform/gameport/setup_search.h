// Finding what a player has installed: the known source ports and the
// IWADs, for the set-up dialogs. IWADs are told by their contents
// (iwad_identify.h), never by their file names.
#pragma once

#include <string>
#include <vector>

#include "platform/gameport/iwad_identify.h"

namespace gameport {

// Where ports are looked for: the directories of PATH, then /usr/games and
// /usr/local/games (Debian puts its ports in /usr/games, off most PATHs).
std::vector<std::string> portSearchDirectories();

// The known ports found in `directories`, each name once (its first
// executable file), in the order of the profiles' names: host paths.
std::vector<std::string> findKnownPorts(const std::vector<std::string>& directories);

// Where IWADs are looked for, as the ports look: $DOOMWADDIR, each entry of
// $DOOMWADPATH, ~/.local/share/games/doom, /usr/local/share/games/doom,
// /usr/share/games/doom.
std::vector<std::string> iwadSearchDirectories();

struct FoundIwad {
    std::string path;  // host path
    IwadIdentity identity;
};

// Every file named *.wad (letter case ignored) directly in `directories`
// that identifies as an IWAD, by directory and then by name; a file found
// twice (through two directories or links) is listed once.
std::vector<FoundIwad> findIwads(const std::vector<std::string>& directories);

// The preferred IWAD of `game` among `found`: a commercial one before
// Freedoom's: The Ultimate DOOM, then DOOM (registered), DOOM (shareware),
// Freedoom: Phase 1 for DOOM; DOOM II, then TNT, Plutonia, Freedoom:
// Phase 2, FreeDM for DOOM II. Of two alike the first found wins; nullptr
// when none plays the game.
const FoundIwad* preferredIwad(const std::vector<FoundIwad>& found, Game game);

}  // namespace gameport
