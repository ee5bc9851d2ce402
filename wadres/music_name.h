// The music lump a map plays, as the game picks it by the map's slot:
// "D_E1M1" style for episodes 1 to 3 of DOOM, the episode-3 and earlier
// tunes the fourth episode borrows (E4M1 plays D_E3M4), and DOOM II's
// named tunes (MAP01 plays D_RUNNIN, MAP02 D_STALKS, ...).
#pragma once

#include <string>

namespace wadres {

// The music lump name of the map with marker `marker` ("E2M3", "MAP07";
// letter case ignored); empty for a name that names no map with music.
std::string musicLumpName(const std::string& marker);

}  // namespace wadres
