/*
 * Opens a PWAD, collects the lumps in it that change the whole game, and compares the texture and
 * flat names of its maps with those defined by the PWAD itself and by the game's IWAD. One
 * template walks the maps and hands each result to a callback, which either gathers map names or
 * keeps a single map's missing names. The short text for the detail line is then built from the
 * gathered notes alone, without touching the disk.
 */
#include "launch/pwad_notes.h"

#include <cstring>

#include "catalogue/wad_file_io.h"
#include "launch/game_iwad.h"
#include "wadres/map_references.h"

namespace {

// The names a map's SIDEDEFS and SECTORS use; false when unreadable.
bool usedNames(WadFileIO& wad, const WadMap& map, wadres::NameSet& textures, wadres::NameSet& flats) {
    // A map without one of the two lumps leaves that set as it came in, so callers pass empty
    // sets.
    for (const WadLump* lump = map.lumps; lump != nullptr; lump = lump->next) {
        if (lump->kind != lumpSidedefs && lump->kind != lumpSectors) continue;
        if (lump->size < 0 || lump->filePosition < 0) return false;
        std::string data(size_t(lump->size), '\0');
        // Both the position reached and the byte count must match, so a lump cut off by the end of
        // the file fails the map.
        if (wad.seek(lump->filePosition, BasicFileIO::seekStart) != lump->filePosition ||
            wad.readHuge(data.data(), lump->size) != lump->size)
            return false;
        if (lump->kind == lumpSidedefs) textures = wadres::sideTextures(data);
        else flats = wadres::sectorFlats(data);
    }
    return true;
}

// Checks the maps of PWAD `path` (all, or the one named `only`), calling
// `lacking` with each map's missing names; the PWAD's game-changing lumps
// go to `gameChanging` when not null. False when the PWAD cannot be read.
template <typename Lacking>
bool checkMaps(const std::string& path, int16_t game, const std::string& gameDir, const char* only,
               std::vector<std::string>* gameChanging, Lacking lacking) {
    WadFileIO wad("PWAD");
    wad.collectLumps = 1;
    if (!wad.openWad(path.c_str(), BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) return false;
    WadFileSource source(wad);
    if (gameChanging != nullptr) *gameChanging = wadres::gameChangingLumps(source);
    // Without the IWAD's names every stock texture would seem missing, so the maps are skipped;
    // the result is still true and gameChanging is already filled.
    const wadres::DefinedNames* iwad = gameIwadNames(game, gameDir);
    if (iwad != nullptr) {
        const wadres::DefinedNames own = wadres::definedNames(source);
        for (const WadMap* map = wad.scanMaps(game); map != nullptr; map = map->next) {
            if (only != nullptr && std::strcmp(map->name, only) != 0) continue;
            wadres::NameSet textures, flats;
            // An unreadable map is passed over without a call, so it is not reported as lacking
            // anything.
            if (!usedNames(wad, *map, textures, flats)) continue;
            // The callback also runs for complete maps, with an empty result. The name belongs to
            // the map list, so it must be copied before freeMaps.
            lacking(map->name, wadres::missingNames(textures, flats, own, *iwad));
        }
        wad.freeMaps();
    }
    wad.close();
    return true;
}

}  // namespace

PwadNotes readPwadNotes(const std::string& path, int16_t game, const std::string& gameDir) {
    PwadNotes notes;
    checkMaps(path, game, gameDir, nullptr, &notes.gameChanging,
              [&](const char* map, const wadres::MissingNames& missing) {
                  if (!missing.empty()) notes.mapsLacking.push_back(map);
              });
    return notes;
}

std::vector<std::string> pwadGameChangingLumps(const std::string& path) {
    WadFileIO wad("PWAD");
    if (!wad.openWad(path.c_str(), BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) return {};
    WadFileSource source(wad);
    std::vector<std::string> found = wadres::gameChangingLumps(source);
    wad.close();
    return found;
}

wadres::MissingNames mapLacks(const std::string& path, const char* mapName, int16_t game, const std::string& gameDir) {
    wadres::MissingNames result;
    checkMaps(path, game, gameDir, mapName, nullptr,
              [&](const char*, const wadres::MissingNames& missing) { result = missing; });
    return result;
}

std::string pwadNotesText(const PwadNotes& notes) {
    std::string text;
    // The comma goes before each name but the first: DEHACKED and MAPINFO give "DEHACKED,MAPINFO".
    for (const std::string& name : notes.gameChanging) text += (text.empty() ? "" : ",") + name;
    if (!notes.mapsLacking.empty()) {
        if (!text.empty()) text += "  ";
        // A single map is named, several are only counted; missing flats are called textures too.
        if (notes.mapsLacking.size() == 1) text += notes.mapsLacking[0] + " lacks textures";
        else text += std::to_string(notes.mapsLacking.size()) + " maps lack textures";
    }
    return text;
}
