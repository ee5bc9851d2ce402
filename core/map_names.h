// The names of the game's own maps, as the IWAD map list shows them.
//
// Kept as tables closed by an empty entry: DOOM's three episodes of nine
// maps each, DOOM II's 32 maps.
#pragma once

#include <cstdint>

inline constexpr int doomMapCount = 9;
inline constexpr int doom2MapCount = 32;
inline constexpr int doomEpisodeCount = 3;

// The map names of a game (DoomMode 0 DOOM, 1 DOOM II) and DOOM episode
// (0..2), closed by an empty entry; an episode outside 0..2 counts as 0,
// a game other than 1 as DOOM.
const char* const* mapNameTable(int16_t game, int16_t episode);
// Rows of that table (9 or 32).
int16_t mapCount(int16_t game);
// The name of map row `row` (map row + 1), or nullptr beyond the table.
const char* mapName(int16_t game, int16_t episode, int row);
