// Which game a PWAD's maps belong to, from the marker names in its
// directory: "ExMy" is DOOM, "MAPxx" is DOOM II.
//
// WAD layout: a 12-byte header ("IWAD" or "PWAD", 32-bit lump count,
// 32-bit directory offset, little-endian), and a directory of 16 bytes a
// lump (offset, size, name padded with zero bytes to 8 characters).
#pragma once

#include <string>

#include "platform/gameport/gameport.h"

namespace gameport {

// True with `game` for the first map marker of the WAD at host path
// `hostPath`; false when the file cannot be read, is not a WAD, its
// directory lies outside it, or it holds no map marker.
bool gameOfWad(const std::string& hostPath, Game& game);

// The game a map marker name belongs to; false for other names.
bool gameOfMarker(const std::string& name, Game& game);

}  // namespace gameport
