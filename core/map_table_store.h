// The map replacement table's stored form in ZORBIN.INI.
//
// Section GameSettings key WarpTo holds the warp target's slot; section
// MapReplacements one key "Map%02d" (slot + 1) per replaced slot with the
// value "%d %d": the PWAD's row in the PWAD list and the map's row in that
// PWAD's map list (core/pwad_rows.h gives both orders). The table itself
// names PWADs and maps; rows exist only in the file, translated at load and
// save.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/map_table.h"

class IniIO;

using StoredTable = std::array<StoredRows, replacementCount>;

// A stored entry read back: its slot (0..31) and the two rows as written.
struct StoredReplacement {
    int16_t entry;
    int16_t pwadRow;
    int16_t mapRow;
};

// WarpTo of section GameSettings (default 0).
int16_t readWarpTo(IniIO& ini);
// The keys Map01..Map32 of MapReplacements that hold two numbers, in slot
// order. A value without two numbers counts as a row that does not exist
// (-1, -1), so it is warned about.
std::vector<StoredReplacement> readStoredReplacements(IniIO& ini);

// The rows of every slot as stored.
StoredTable storedRowsOf(const MapTable& table);
// Writes WarpTo, removes the MapReplacements section and writes one key per
// replaced slot. False when the store refused a write.
bool writeStoredTable(IniIO& ini, const StoredTable& rows, int16_t warpTo);
bool writeMapTable(IniIO& ini, const MapTable& table);

// What loadMapTable found.
struct MapTableLoad {
    bool invalid = false;  // an entry named a PWAD or map row that does not exist
    int lastSlot = -1;     // the slot replaced last, in the file's order; -1 for none
};
// Clears `table`, sets its warp target from WarpTo and fills the slots of
// the stored entries with the catalogue's records at their rows (none with
// an empty catalogue). Entries of slots
// at or beyond `mapCount` (another game's longer list) are dropped; entries
// whose rows do not exist are dropped and reported in `invalid`.
MapTableLoad loadMapTable(IniIO& ini, MapTable& table, int mapCount);
