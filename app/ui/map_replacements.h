// The map replacement table and its storage in ZORBIN.INI.
//
// One entry per IWAD row (32; DOOM uses the first 9): the PWAD row and the
// map row of the PWAD map that replaces the game's map, both -1 when the
// map is not replaced. Stored as section GameSettings key WarpTo (the warp
// target's row) and section MapReplacements, one key "Map%02d" (entry + 1)
// per replaced entry with the value "%d %d" (PWAD row, map row).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class IniIO;

inline constexpr int replacementCount = 32;
// Room for a rating text's two parts (a 41-byte text).
inline constexpr int ratingSplitSize = 41;

struct MapReplacement {
    int16_t pwadRow = -1;
    int16_t mapRow = -1;
    bool replaced() const { return pwadRow != -1; }
};

using ReplacementTable = std::array<MapReplacement, replacementCount>;

// Sets every entry to (-1, -1).
void clearTable(ReplacementTable& table);
// Replaced entries among the first `mapCount`.
int16_t countReplaced(const ReplacementTable& table, int mapCount);

// A stored entry read back: its index (0..31) and the two rows as written.
struct StoredReplacement {
    int16_t entry;
    int16_t pwadRow;
    int16_t mapRow;
};

// WarpTo of section GameSettings (default 0).
int16_t readWarpTo(IniIO& ini);
// The keys Map01..Map32 of MapReplacements that hold two numbers, in entry
// order. A value without two numbers counts as a row that does not exist
// (-1, -1), so it is warned about.
std::vector<StoredReplacement> readStoredReplacements(IniIO& ini);
// Writes WarpTo, removes the MapReplacements section and writes one key per
// replaced entry. False when the store refused a write.
bool writeReplacements(IniIO& ini, const ReplacementTable& table, int16_t warpIndex);
