/*
 * Turns a map marker into the name of its music lump, by table for MAPxx and the fourth episode,
 * by prefix for episodes one to three. Other markers give an empty string.
 */
#include "wadres/music_name.h"

#include <cstdio>

#include "wadres/lump_name.h"

namespace wadres {

namespace {

const char* const doom2Music[32] = {
    "D_RUNNIN", "D_STALKS", "D_COUNTD", "D_BETWEE", "D_DOOM",   "D_THE_DA", "D_SHAWN",  "D_DDTBLU",
    "D_IN_CIT", "D_DEAD",   "D_STLKS2", "D_THEDA2", "D_DOOM2",  "D_DDTBL2", "D_RUNNI2", "D_DEAD2",
    "D_STLKS3", "D_ROMERO", "D_SHAWN2", "D_MESSAG", "D_COUNT2", "D_DDTBL3", "D_AMPIE",  "D_THEDA3",
    "D_ADRIAN", "D_MESSG2", "D_ROMER2", "D_TENSE",  "D_SHAWN3", "D_OPENIN", "D_EVIL",   "D_ULTIMA",
};

// The fourth episode has no tunes of its own.
const char* const episode4Music[9] = {
    "D_E3M4", "D_E3M2", "D_E3M3", "D_E1M5", "D_E2M7", "D_E2M4", "D_E2M6", "D_E2M5", "D_E1M9",
};

}  // namespace

std::string musicLumpName(const std::string& marker) {
    const std::string name = lumpName(marker);
    int episode = 0;
    int map = 0;
    char rest = 0;
    // A result of 1 means nothing followed the number, and the size demands two digits: "MAP07"
    // gives D_SHAWN, "MAP7" nothing.
    if (std::sscanf(name.c_str(), "MAP%2d%c", &map, &rest) == 1 && name.size() == 5) {
        return map >= 1 && map <= 32 ? doom2Music[map - 1] : "";
    }
    // One digit and the lower bound keep `map` within 1 to 9, the table's range: "E4M1" gives
    // D_E3M4.
    if (name.size() == 4 && std::sscanf(name.c_str(), "E%1dM%1d%c", &episode, &map, &rest) == 2 && map >= 1) {
        if (episode >= 1 && episode <= 3) return "D_" + name;
        if (episode == 4) return episode4Music[map - 1];
    }
    return "";
}

}  // namespace wadres
