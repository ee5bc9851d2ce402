/*
 * Turns the catalogue's linked lists into sorted vectors of pointers to the same records. Stored
 * row numbers are positions in these vectors, so changing a comparison or the row text makes them
 * name other records.
 */
#include "core/pwad_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalogue/pwad_catalogue.h"

std::vector<PwadEntry*> pwadRowOrder() {
    std::vector<PwadEntry*> rows;
    // The count only sizes the reservation; the list decides the rows.
    rows.reserve(static_cast<size_t>(pwadCount > 0 ? pwadCount : 0));
    for (PwadEntry* entry = pwadCatalogue; entry; entry = entry->next) rows.push_back(entry);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PwadEntry* a, const PwadEntry* b) { return std::strcmp(a->name, b->name) < 0; });
    return rows;
}

void formatMapRow(char* out, int outSize, const char* mapName, int32_t mapSize) {
    std::snprintf(out, static_cast<size_t>(outSize), "%-6s%5.1fk", mapName,
                  static_cast<double>(mapSize) / 1000.0);
}

std::string mapRowText(const PwadMapEntry& map) {
    char text[32];
    formatMapRow(text, sizeof text, map.name, map.mapSize);
    return text;
}

std::vector<const PwadMapEntry*> mapRowOrder(const PwadEntry* pwad) {
    struct Row {
        std::string text;
        const PwadMapEntry* map;
    };
    std::vector<Row> rows;
    for (const PwadMapEntry* map = pwad ? pwad->maps : nullptr; map; map = map->next)
        rows.push_back({mapRowText(*map), map});
    // Sizes compare as characters: for one name, padding puts 9.5k before 10.2k, but 1000.0k
    // outgrows the width and sorts before 999.9k.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return std::strcmp(a.text.c_str(), b.text.c_str()) < 0; });
    std::vector<const PwadMapEntry*> order;
    order.reserve(rows.size());
    for (const Row& row : rows) order.push_back(row.map);
    return order;
}
