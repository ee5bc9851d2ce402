// What the front end tells of a PWAD beyond its size and date: the lumps
// it holds that change the whole game and that ZORBIN.WAD does not carry
// (DEHACKED, MAPINFO, UMAPINFO), and its maps that need textures or flats
// that neither the PWAD nor the current game's IWAD has (a DOOM II map
// renamed into a DOOM PWAD, a map made for another IWAD): the game stops
// as such a map loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wadres/resource_merge.h"

struct PwadNotes {
    std::vector<std::string> gameChanging;  // in the order DEHACKED, MAPINFO, UMAPINFO
    std::vector<std::string> mapsLacking;   // map names, in the PWAD's order
    bool empty() const { return gameChanging.empty() && mapsLacking.empty(); }
};

// Reads the PWAD `path` (a DOS path) for `game` (DoomMode), whose
// directory is `gameDir`. Nothing is noted of a PWAD that cannot be read;
// maps are checked only when the game's IWAD is found.
PwadNotes readPwadNotes(const std::string& path, int16_t game, const std::string& gameDir);

// The game-changing lumps of PWAD `path`, in that order; none when it
// cannot be read. Reads only the directory.
std::vector<std::string> pwadGameChangingLumps(const std::string& path);

// The texture and flat names map `mapName` of PWAD `path` needs and
// neither has; empty when the PWAD or the IWAD cannot be read.
wadres::MissingNames mapLacks(const std::string& path, const char* mapName, int16_t game, const std::string& gameDir);

// The detail line's note: "" or, e.g., "DEHACKED  E1M2 lacks textures",
// "MAPINFO,UMAPINFO  2 maps lack textures".
std::string pwadNotesText(const PwadNotes& notes);
