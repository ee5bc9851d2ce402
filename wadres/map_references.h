// The texture and flat names a map's lumps refer to:
//
//   SIDEDEFS  30 bytes a side: x, y offsets (16 each), then the upper,
//             lower and middle texture names (8 bytes each) at 4, 12, 20,
//             then the sector number (16)
//   SECTORS   26 bytes a sector: floor and ceiling heights (16 each), then
//             the floor and ceiling flat names (8 bytes each) at 4 and 12,
//             then light, special and tag (16 each)
//
// A trailing part shorter than one record is no record (the game reads
// size / record-size records). "-" on a side means no texture.
#pragma once

#include <map>
#include <string>

#include "wadres/lump_name.h"

namespace wadres {

// Old name -> new name, both folded.
using RenameTable = std::map<std::string, std::string>;

// The texture names of `sidedefs` (without "-"), folded.
NameSet sideTextures(const std::string& sidedefs);
// The flat names of `sectors`, folded.
NameSet sectorFlats(const std::string& sectors);

// Rewrites every name of `renames` in place (the new name zero-padded);
// true when anything changed.
bool renameSideTextures(std::string& sidedefs, const RenameTable& renames);
bool renameSectorFlats(std::string& sectors, const RenameTable& renames);

}  // namespace wadres
