// What ZORBIN.WAD carries besides the chosen maps' lumps: the textures,
// patch names, patches, flats and music the maps' PWADs hold (merged with
// the game's IWAD, see wadres/resource_merge.h), with a later map's
// clashing names renamed and its SIDEDEFS and SECTORS rewritten to match.
// A build whose PWADs hold nothing but maps carries nothing.
//
// The IWAD is the one the game will load (launch/game_iwad.h). Without an
// IWAD the textures carried are the PWADs' alone, as the game has them when
// a PWAD is played by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wadres/resource_merge.h"

class WadFileIO;

class MapResources {
public:
    // `game` is DoomMode; `gameDir` the game's directory (a DOS path).
    MapResources(int16_t game, std::string gameDir);

    // Takes in the resources of the PWAD `path`, open in `source`, and the
    // tune of its map `mapName` for the slot `marker`. False when a lump it
    // needs is damaged or cannot be read: `faultPath` then names the file
    // (the PWAD's path, or the IWAD's).
    bool addMap(WadFileIO& source, const std::string& path, const char* mapName, const char* marker,
                std::string& faultPath);

    // Whether a map lump of `kind` (WadLumpKind) from PWAD `path` is
    // written rewritten, and the rewriting of its data.
    bool rewrites(const std::string& path, int16_t kind) const;
    void rewrite(const std::string& path, int16_t kind, std::string& data) const;

    // The lumps written after the maps, in order; none when nothing is carried.
    std::vector<wadres::OutputLump> lumps() const { return merge.lumps(); }

private:
    // Loads the IWAD once; false (with its path) when it is damaged.
    bool loadBase(std::string& faultPath);

    int16_t game;
    std::string gameDir;
    bool baseTried = false;
    wadres::ResourceMerge merge;
};

// True when the directory holds a lump that is neither a map marker nor a
// map lump: only such a PWAD can hold resources.
bool holdsMoreThanMaps(const WadFileIO& wad);
