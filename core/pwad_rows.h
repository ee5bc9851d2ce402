// The order in which the front end shows the catalogue: the PWADs by name,
// the maps of a PWAD by their row text. The lists show these orders, and the
// replacement table's stored form counts rows in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PwadEntry;
struct PwadMapEntry;

// The catalogue's PWADs by name in byte order, equal names in catalogue order.
std::vector<PwadEntry*> pwadRowOrder();
// The maps of `pwad` by row text in byte order, equal texts in catalogue
// order. Empty for nullptr.
std::vector<const PwadMapEntry*> mapRowOrder(const PwadEntry* pwad);

// The row text of a map of a PWAD: "%-6s%5.1fk" (lump name, size in
// thousands of bytes), "E1M1   10.2k".
void formatMapRow(char* out, int outSize, const char* mapName, int32_t mapSize);
std::string mapRowText(const PwadMapEntry& map);
