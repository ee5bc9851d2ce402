// Map replacements named by what they are rather than by catalogue records:
// the PWAD's directory and name and the map's name. A rescan rebuilds the
// catalogue (and a change of game starts one), so the table's records go;
// named, the replacements whose PWAD and map are found again can be put
// back, and the others told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/map_table.h"

struct NamedReplacement {
    int slot = 0;           // 0-based
    std::string directory;  // "C:\WADS"
    std::string pwad;       // "ALPHA"
    std::string map;        // "E1M2"
    int32_t mapSize = 0;    // tells apart two maps of one name in one PWAD
};

// The replaced slots among the first `mapCount` of `table`, named.
std::vector<NamedReplacement> nameReplacements(const MapTable& table, int mapCount);

// Replaces each named slot below `mapCount` with the catalogue's PWAD of the
// same directory and name and its map of the same name (letters compared
// exactly; of two such maps, the one of the same size); returns those that
// could not be put back.
std::vector<NamedReplacement> putBackReplacements(MapTable& table, const std::vector<NamedReplacement>& named,
                                                  int mapCount);

// "These map replacements were dropped: their PWAD or map was not found
// again." and one line a replacement, "03 ALPHA E1M2".
std::string droppedReplacementsText(const std::vector<NamedReplacement>& dropped);
