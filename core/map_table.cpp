/*
 * Each slot holds the chosen records, their rows and the catalogue generation they were taken
 * under. While that generation is current the records are returned directly; after a reload the
 * rows are looked up in the present sorted orders. Replacing finds its rows in the same orders, so
 * both directions count alike.
 */
#include "core/map_table.h"

#include <algorithm>
#include <vector>

#include "catalogue/pwad_catalogue.h"
#include "core/pwad_rows.h"

namespace {

// The records at `rows` in the catalogue as it is now.
MapReplacement recordsAt(StoredRows rows) {
    MapReplacement found;
    // Set before the checks, so a failed lookup still counts as replaced, with null records.
    found.rows = rows;
    const std::vector<PwadEntry*> pwads = pwadRowOrder();
    if (rows.pwadRow < 0 || rows.pwadRow >= static_cast<int>(pwads.size())) return found;
    found.pwad = pwads[static_cast<size_t>(rows.pwadRow)];
    const std::vector<const PwadMapEntry*> maps = mapRowOrder(found.pwad);
    if (rows.mapRow >= 0 && rows.mapRow < static_cast<int>(maps.size()))
        found.map = maps[static_cast<size_t>(rows.mapRow)];
    return found;
}

bool inTable(int slot) { return slot >= 0 && slot < replacementCount; }

}  // namespace

void MapTable::clear() { slots.fill(Slot{}); }

bool MapTable::replace(int slot, PwadEntry& pwad, const PwadMapEntry& map) {
    if (!inTable(slot)) return false;
    const std::vector<PwadEntry*> pwads = pwadRowOrder();
    // Compares addresses, so another PWAD of the same name is not taken for this one.
    const auto pwadRow = std::find(pwads.begin(), pwads.end(), &pwad);
    if (pwadRow == pwads.end()) return false;
    const std::vector<const PwadMapEntry*> maps = mapRowOrder(&pwad);
    const auto mapRow = std::find(maps.begin(), maps.end(), &map);
    if (mapRow == maps.end()) return false;
    const StoredRows rows{static_cast<int16_t>(pwadRow - pwads.begin()), static_cast<int16_t>(mapRow - maps.begin())};
    slots[static_cast<size_t>(slot)] = {&pwad, &map, rows, catalogueGeneration()};
    return true;
}

bool MapTable::replaceRows(int slot, StoredRows rows) {
    if (!inTable(slot)) return false;
    const MapReplacement found = recordsAt(rows);
    // A good PWAD row with a bad map row must also leave the slot's old replacement in place.
    if (found.pwad == nullptr || found.map == nullptr) return false;
    slots[static_cast<size_t>(slot)] = {found.pwad, found.map, rows, catalogueGeneration()};
    return true;
}

void MapTable::restore(int slot) {
    if (inTable(slot)) slots[static_cast<size_t>(slot)] = Slot{};
}

// A stale slot is not updated here: its generation stays old, so each call after a reload sorts
// the lists again.
MapReplacement MapTable::at(int slot) const {
    if (!inTable(slot)) return {};
    const Slot& s = slots[static_cast<size_t>(slot)];
    if (!s.rows.replaced()) return {};
    // Records taken before the catalogue was reloaded are gone: the rows say
    // what the slot means now.
    if (s.generation != catalogueGeneration()) return recordsAt(s.rows);
    return {s.pwad, s.map, s.rows};
}

StoredRows MapTable::rowsAt(int slot) const {
    return inTable(slot) ? slots[static_cast<size_t>(slot)].rows : StoredRows{};
}

// Goes by the stored rows alone, so slots whose records are gone still count.
int16_t MapTable::countReplaced(int mapCount) const {
    int16_t n = 0;
    for (int i = 0; i < mapCount && i < replacementCount; ++i)
        if (slots[static_cast<size_t>(i)].rows.replaced()) ++n;
    return n;
}
