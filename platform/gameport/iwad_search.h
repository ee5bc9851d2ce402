// Where the IWADs of a player are, and which of them each game plays.
//
// The folders are those the source ports search themselves, in this order:
// $DOOMWADDIR, each entry of $DOOMWADPATH (":"-separated),
// ~/.local/share/games/doom, /usr/local/share/games/doom,
// /usr/share/games/doom. The same folders hold the add-on files of many
// players, so the player's set-up maps them as drives when no folder is
// given.
//
// Files are identified by their contents (iwad_identify.h); a commercial
// IWAD is preferred over Freedoom's for its game: The Ultimate DOOM, then
// DOOM (registered), DOOM (shareware), Freedoom: Phase 1 for DOOM; DOOM II,
// then TNT, Plutonia, Freedoom: Phase 2, FreeDM for DOOM II.
#pragma once

#include <string>
#include <vector>

#include "platform/gameport/iwad_identify.h"

namespace gameport {

struct FoundIwad {
    std::string path;  // absolute host path
    IwadIdentity identity;
};

// The ports' folders from the environment, absolute, each once, whether or
// not they exist.
std::vector<std::string> portWadFolders();

// The IWADs among the files directly in `folders` (no subfolders; only
// files whose header says IWAD are read further), in folder order, then
// name order.
std::vector<FoundIwad> findIwads(const std::vector<std::string>& folders);

// The preferred IWAD of `game` among `found`; nullptr when none plays it.
// Of two alike, the first found wins.
const FoundIwad* preferredIwad(const std::vector<FoundIwad>& found, Game game);

}  // namespace gameport
