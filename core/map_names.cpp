// The map name tables.
#include "core/map_names.h"

namespace {

// The extra element holds the empty entry that ends the scan in mapName.
const char* const doomNames[doomEpisodeCount][doomMapCount + 1] = {
    {"Hangar", "Nuclear Plant", "Toxin Refinery", "Command Control", "Phobos Lab",
     "Central Processing", "Computer Station", "Phobos Anomaly", "Military Base", ""},
    {"Deimos Anomaly", "Containment Area", "Refinery", "Deimos Lab", "Command Center",
     "Halls of the Damned", "Spawning Vats", "Tower of Babel", "Fortress of Mystery", ""},
    {"Hell Keep", "Slough of Despair", "Pandemonium", "House of Pain", "Unholy Cathedral",
     "Mt. Erebus", "Limbo", "DIS", "Warrens", ""},
};

// The position is the map row, so the order matters: row 30 is Wolfenstein and row 31 Grosse.
const char* const doom2Names[doom2MapCount + 1] = {
    "Entryway", "Underhalls", "The Gantlet", "The Focus", "The Waste Tunnels", "The Crusher",
    "Dead Simple", "Tricks and Traps", "The Pit", "Refueling Base", "'O' of Destruction",
    "The Factory", "Downtown", "The Inmost Dens", "Industrial Zone", "Suburbs", "Tenements",
    "The Courtyard", "The Citadel", "Gotcha!", "Nirvana", "The Catacombs", "Barrels O' Fun",
    "The Chasm", "Bloodfalls", "The Abandoned Mines", "Monster Condo", "The Spirit World",
    "The Living End", "Icon Of Sin", "Wolfenstein", "Grosse", "",
};

}  // namespace

const char* const* mapNameTable(int16_t game, int16_t episode) {
    if (game == 1) return doom2Names;
    // This keeps the index inside the three rows; DOOM II has returned before it, so its episode
    // is ignored.
    if (episode < 0 || episode >= doomEpisodeCount) episode = 0;
    return doomNames[episode];
}

// Has to agree with mapNameTable, which also takes any game but 1 as DOOM.
int16_t mapCount(int16_t game) { return game == 1 ? doom2MapCount : doomMapCount; }

const char* mapName(int16_t game, int16_t episode, int row) {
    if (row < 0) return nullptr;
    const char* const* names = mapNameTable(game, episode);
    // The closing entry bounds the walk, not mapCount: row 9 of a DOOM episode meets the empty
    // entry and gives nullptr.
    for (int i = 0; names[i][0] != '\0'; ++i)
        if (i == row) return names[i];
    return nullptr;
}
