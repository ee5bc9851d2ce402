/*
 * Carries map replacements across a rebuild of the catalogue. The naming step has to run while the
 * table's records are still those of the old catalogue, because it copies the names and sizes out
 * of them. The putting back runs once the new catalogue is there, and what it returns feeds the
 * notice text.
 */
#include "core/kept_replacements.h"

#include <cstdio>
#include <cstring>

#include "catalogue/pwad_catalogue.h"

std::vector<NamedReplacement> nameReplacements(const MapTable& table, int mapCount) {
    std::vector<NamedReplacement> named;
    for (int slot = 0; slot < mapCount && slot < replacementCount; ++slot) {
        const MapReplacement r = table.at(slot);
        // A slot can have rows but no records; it has nothing to name and is not reported as
        // dropped either.
        if (!r.replaced() || r.pwad == nullptr || r.map == nullptr) continue;
        named.push_back({slot, pwadDirectory(*r.pwad), r.pwad->name, r.map->name, r.map->mapSize});
    }
    return named;
}

namespace {

const PwadMapEntry* findAgain(const NamedReplacement& wanted, PwadEntry*& pwadFound) {
    for (PwadEntry* pwad = pwadCatalogue; pwad != nullptr; pwad = pwad->next) {
        if (wanted.pwad != pwad->name || wanted.directory != pwadDirectory(*pwad)) continue;
        const PwadMapEntry* byName = nullptr;
        for (const PwadMapEntry* map = pwad->maps; map != nullptr; map = map->next) {
            if (wanted.map != map->name) continue;
            if (map->mapSize == wanted.mapSize) {
                pwadFound = pwad;
                return map;
            }
            // The first map of that name but another size is only a fallback: a later one of the
            // right size wins.
            if (byName == nullptr) byName = map;
        }
        if (byName != nullptr) {
            pwadFound = pwad;
            return byName;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<NamedReplacement> putBackReplacements(MapTable& table, const std::vector<NamedReplacement>& named,
                                                  int mapCount) {
    std::vector<NamedReplacement> dropped;
    for (const NamedReplacement& wanted : named) {
        PwadEntry* pwad = nullptr;
        const PwadMapEntry* map = wanted.slot < mapCount ? findAgain(wanted, pwad) : nullptr;
        // The null test comes first because pwad is set only when a map was found.
        if (map == nullptr || !table.replace(wanted.slot, *pwad, *map)) dropped.push_back(wanted);
    }
    return dropped;
}

std::string droppedReplacementsText(const std::vector<NamedReplacement>& dropped) {
    std::string text = "These map replacements were dropped: their PWAD or map was not found again.";
    for (const NamedReplacement& r : dropped) {
        char line[64];
        std::snprintf(line, sizeof line, "\n%02d %s %s", r.slot + 1, r.pwad.c_str(), r.map.c_str());
        text += line;
    }
    return text;
}
