// The map replacement table: for each of the game's map slots (32; DOOM uses
// the first 9) the PWAD and the map of that PWAD that replace the game's own
// map, and the warp target, the slot the game starts at.
//
// A slot names its PWAD and map by their catalogue records. It also keeps
// the rows they had in the PWAD list and in the PWAD's map list when they
// were chosen: that is the form ZORBIN.INI stores, and when the catalogue
// has been reloaded since, the slot means the records now at those rows
// (or none, when the rows no longer exist).
#pragma once

#include <array>
#include <cstdint>

struct PwadEntry;
struct PwadMapEntry;

inline constexpr int replacementCount = 32;

// A slot's rows; both -1 when the slot is not replaced.
struct StoredRows {
    int16_t pwadRow = -1;
    int16_t mapRow = -1;
    bool replaced() const { return pwadRow != -1; }
};

// What a slot names now.
struct MapReplacement {
    PwadEntry* pwad = nullptr;          // nullptr when not replaced or its PWAD row is gone
    const PwadMapEntry* map = nullptr;  // nullptr when not replaced or its map row is gone
    StoredRows rows;
    bool replaced() const { return rows.replaced(); }
};

class MapTable {
public:
    // Every slot not replaced; the warp target stays.
    void clear();
    // Slot `slot` (0..31) takes `map` of `pwad`; false (nothing changes) for
    // a slot outside the table or a PWAD or map the catalogue does not show.
    bool replace(int slot, PwadEntry& pwad, const PwadMapEntry& map);
    // Slot `slot` takes the records at `rows`; false (nothing changes) when
    // the slot or either row does not exist.
    bool replaceRows(int slot, StoredRows rows);
    // Slot `slot` shows the game's own map again.
    void restore(int slot);
    // What slot `slot` names now; a slot outside the table is not replaced.
    MapReplacement at(int slot) const;
    // The rows of a slot as stored.
    StoredRows rowsAt(int slot) const;
    // Replaced slots among the first `mapCount`.
    int16_t countReplaced(int mapCount) const;

    // The slot the game starts at (0-based).
    int16_t warpTo = 0;

private:
    struct Slot {
        PwadEntry* pwad = nullptr;
        const PwadMapEntry* map = nullptr;
        StoredRows rows;
        uint32_t generation = 0;  // the catalogue's when the records were taken
    };
    std::array<Slot, replacementCount> slots{};
};
