#include "launch/map_resources.h"

#include "catalogue/wad_file_io.h"
#include "platform/dos/machine.h"

namespace {

// The IWAD files of each game (DoomMode), in the order they are tried.
const std::vector<const char*> iwadNames[2] = {
    {"DOOM.WAD", "DOOM1.WAD"},
    {"DOOM2.WAD", "PLUTONIA.WAD", "TNT.WAD"},
};
const char* const machineIwadKeys[2] = {"iwad.doom", "iwad.doom2"};

}  // namespace

WadFileSource::WadFileSource(WadFileIO& wad) : wad(wad) {
    const int32_t count = wad.entryCount();
    directory.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const WadEntry entry = wad.entry(i);
        wadres::DirectoryEntry out;
        out.name = wadres::lumpName(entry.name);
        out.position = entry.filePosition;
        out.size = entry.size;
        directory.push_back(std::move(out));
    }
}

bool WadFileSource::readLump(size_t index, std::string& data) {
    if (index >= directory.size()) return false;
    const wadres::DirectoryEntry& entry = directory[index];
    if (entry.position < 0 || entry.size < 0) return false;
    data.assign(size_t(entry.size), '\0');
    if (entry.size == 0) return true;
    return wad.seek(entry.position, BasicFileIO::seekStart) == entry.position &&
           wad.readHuge(data.data(), entry.size) == entry.size;
}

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
    const int index = game == gameDoom2 ? 1 : 0;
    const std::string hostIwad = dos::machineConfig().value(machineIwadKeys[index]);
    if (!hostIwad.empty()) {
        wadres::HostWadFile iwad;
        if (iwad.open(hostIwad)) {
            if (!merge.setBase(iwad).failed()) return true;
            faultPath = hostIwad;
            return false;
        }
    }
    for (const char* name : iwadNames[index]) {
        std::string path = gameDir;
        if (!path.empty() && path.back() != '\\') path += '\\';
        path += name;
        WadFileIO iwad("IWAD");
        if (!iwad.openWad(path.c_str(), BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) continue;
        WadFileSource source(iwad);
        const bool ok = !merge.setBase(source).failed();
        iwad.close();
        if (ok) return true;
        faultPath = path;
        return false;
    }
    return true;
}

bool MapResources::addMap(WadFileIO& source, const std::string& path, const char* mapName, const char* marker,
                          std::string& faultPath) {
    if (!holdsMoreThanMaps(source)) return true;
    if (!loadBase(faultPath)) return false;
    WadFileSource wad(source);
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
