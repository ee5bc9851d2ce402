/*
 * Collects the resources that chosen PWADs bring along and applies the resulting renames to their
 * map lumps. addMap skips a PWAD holding only maps, loads the IWAD as the merge's base before the
 * first other one, then merges resources and music. rewrites and rewrite look up renames by PWAD
 * path, so they need the same path string addMap was given.
 */
#include "launch/map_resources.h"

#include "catalogue/wad_file_io.h"
#include "launch/game_iwad.h"

bool holdsMoreThanMaps(const WadFileIO& wad) {
    const int32_t count = wad.entryCount();
    for (int32_t i = 0; i < count; ++i) {
        const WadEntry entry = wad.entry(i);
        if (wadLumpKind(entry.name) == lumpUserDef && wadMarkerOf(entry.name, gameDoom) == markerNone) return true;
    }
    return false;
}

MapResources::MapResources(int16_t game, std::string gameDir) : game(game), gameDir(std::move(gameDir)) {}

bool MapResources::loadBase(std::string& faultPath) {
    if (baseTried) return true;
    baseTried = true;
    GameIwad iwad = openGameIwad(game, gameDir);
    // Finding no IWAD counts as success, and the merge then goes on without a base.
    if (!iwad.wad || !merge.setBase(*iwad.wad).failed()) return true;
    faultPath = iwad.path;
    return false;
}

bool MapResources::addMap(WadFileIO& source, const std::string& path, const char* mapName, const char* marker,
                          std::string& faultPath) {
    if (!holdsMoreThanMaps(source)) return true;
    if (!loadBase(faultPath)) return false;
    WadFileSource wad(source);
    // Set before merging, so it means something to the caller only when the result is false.
    faultPath = path;
    return !merge.addPwad(path, wad).failed() && !merge.addMusic(wad, mapName, marker).failed();
}

bool MapResources::rewrites(const std::string& path, int16_t kind) const {
    if (kind == lumpSidedefs) return !merge.textureRenames(path).empty();
    if (kind == lumpSectors) return !merge.flatRenames(path).empty();
    return false;
}

void MapResources::rewrite(const std::string& path, int16_t kind, std::string& data) const {
    if (kind == lumpSidedefs) wadres::renameSideTextures(data, merge.textureRenames(path));
    if (kind == lumpSectors) wadres::renameSectorFlats(data, merge.flatRenames(path));
}
