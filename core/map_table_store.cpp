// The replacement table's storage in ZORBIN.INI.
#include "core/map_table_store.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "catalogue/pwad_catalogue.h"
#include "fileio/ini_io.h"

namespace {

constexpr const char* gameSection = "GameSettings";
constexpr const char* warpKey = "WarpTo";
constexpr const char* replacementSection = "MapReplacements";
// Longest value read for one key ("%d %d" of two rows needs far less).
constexpr int16_t valueMax = 11;
// Room for the section's key list: 32 keys "MapNN" with their terminators.
constexpr int16_t keyListMax = replacementCount * 6 + 2;

void entryKey(char (&key)[8], int entry) { std::snprintf(key, sizeof key, "Map%02d", entry + 1); }

// One decimal number from `p` as a row: a number that does not fit 16 bits
// is no row (-1); the end of the number goes to `end`.
bool readRow(const char* p, char** end, int16_t& row) {
    errno = 0;
    const long value = std::strtol(p, end, 10);
    if (*end == p) return false;
    row = (errno != 0 || value < INT16_MIN || value > INT16_MAX) ? int16_t{-1}
                                                                 : static_cast<int16_t>(value);
    return true;
}

}  // namespace

int16_t readWarpTo(IniIO& ini) { return ini.readInt(gameSection, warpKey, 0); }

std::vector<StoredReplacement> readStoredReplacements(IniIO& ini) {
    std::vector<StoredReplacement> stored;
    char keys[keyListMax] = {};
    if (ini.readString(replacementSection, nullptr, keys, "", keyListMax) <= 0) return stored;
    for (int entry = 0; entry < replacementCount; ++entry) {
        char key[8];
        entryKey(key, entry);
        char value[valueMax + 1] = {};
        if (ini.readString(replacementSection, key, value, "", valueMax) <= 0) continue;
        StoredReplacement found{static_cast<int16_t>(entry), -1, -1};
        char* end = nullptr;
        // A value without two numbers names no row: it is reported.
        if (!readRow(value, &end, found.pwadRow) || !readRow(end, &end, found.mapRow)) {
            found.pwadRow = -1;
            found.mapRow = -1;
        }
        stored.push_back(found);
    }
    return stored;
}

StoredTable storedRowsOf(const MapTable& table) {
    StoredTable rows{};
    for (int slot = 0; slot < replacementCount; ++slot) rows[static_cast<size_t>(slot)] = table.rowsAt(slot);
    return rows;
}

bool writeStoredTable(IniIO& ini, const StoredTable& rows, int16_t warpTo) {
    bool ok = ini.writeInt(gameSection, warpKey, warpTo) == 1;
    ok = ini.writeString(replacementSection, nullptr, nullptr) == 1 && ok;
    for (int entry = 0; entry < replacementCount; ++entry) {
        const StoredRows& r = rows[static_cast<size_t>(entry)];
        if (!r.replaced()) continue;
        char key[8];
        entryKey(key, entry);
        char value[16];
        std::snprintf(value, sizeof value, "%d %d", r.pwadRow, r.mapRow);
        ok = ini.writeString(replacementSection, key, value) == 1 && ok;
    }
    return ok;
}

bool writeMapTable(IniIO& ini, const MapTable& table) {
    return writeStoredTable(ini, storedRowsOf(table), table.warpTo);
}

MapTableLoad loadMapTable(IniIO& ini, MapTable& table, int mapCount) {
    MapTableLoad result;
    table.warpTo = readWarpTo(ini);
    table.clear();
    if (pwadCount <= 0) return result;
    for (const StoredReplacement& stored : readStoredReplacements(ini)) {
        // Slots of another game's longer list do not exist here: dropped.
        if (stored.entry >= mapCount) continue;
        if (!table.replaceRows(stored.entry, {stored.pwadRow, stored.mapRow})) {
            result.invalid = true;
            continue;
        }
        result.lastSlot = stored.entry;
    }
    return result;
}
