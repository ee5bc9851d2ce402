/*
 * Finds the IWAD for a game and reports the texture and flat names it defines. openGameIwad tries
 * the file the machine's configuration names, then the DOS file names in the game's directory, and
 * returns either kind as a wadres::WadSource, so callers read both alike. gameIwadNames opens the
 * IWAD on each call but parses its names only when the file's key is not yet in a map kept for the
 * process.
 */
#include "launch/game_iwad.h"

#include <algorithm>
#include <map>

#include "platform/dos/machine.h"

namespace {

// The IWAD files of each game (DoomMode), in the order they are tried.
const std::vector<const char*> iwadNames[2] = {
    {"DOOM.WAD", "DOOM1.WAD"},
    {"DOOM2.WAD", "PLUTONIA.WAD", "TNT.WAD"},
};
const char* const machineIwadKeys[2] = {"iwad.doom", "iwad.doom2"};

// An IWAD reached through the DOS view, with the WadFileIO it owns.
class DosWadFile : public wadres::WadSource {
public:
    DosWadFile() : io("IWAD") {}
    ~DosWadFile() override { io.close(); }
    bool open(const std::string& path) {
        if (!io.openWad(path.c_str(), BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) return false;
        source = std::make_unique<WadFileSource>(io);
        return true;
    }
    // Both overrides go through source, which exists only after open() has returned true.
    const std::vector<wadres::DirectoryEntry>& entries() const override { return source->entries(); }
    bool readLump(size_t index, std::string& data) override { return source->readLump(index, data); }

private:
    WadFileIO io;
    // Holds a reference to io, so it is declared after it and destroyed before it.
    std::unique_ptr<WadFileSource> source;
};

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
    data.resize(size_t(entry.size));
    // An empty lump succeeds without a seek.
    if (entry.size == 0) return true;
    if (wad.seek(entry.position, BasicFileIO::seekStart) != entry.position) return false;
    // Straight into the lump's bytes, a chunk a read, as readHuge reads.
    for (int32_t done = 0; done < entry.size;) {
        // read() gets its count as 16 bits, so a large lump takes several reads. A short read
        // fails the lump and leaves data partly filled.
        const int32_t chunk = std::min<int32_t>(entry.size - done, BasicFileIO::hugeChunk);
        if (wad.read(data.data() + done, uint16_t(chunk)) != chunk) return false;
        done += chunk;
    }
    return true;
}

GameIwad openGameIwad(int16_t game, const std::string& gameDir) {
    GameIwad found;
    const int index = game == gameDoom2 ? 1 : 0;
    const std::string hostIwad = dos::machineConfig().value(machineIwadKeys[index]);
    if (!hostIwad.empty()) {
        auto iwad = std::make_unique<wadres::HostWadFile>();
        // A configured file that does not open is no error: the search goes on in the game's
        // directory.
        if (iwad->open(hostIwad)) {
            found.wad = std::move(iwad);
            found.path = hostIwad;
            return found;
        }
    }
    for (const char* name : iwadNames[index]) {
        std::string path = gameDir;
        // "C:\DOOM" gets a backslash before the name, "C:\" no second one, and an empty directory
        // leaves the bare file name.
        if (!path.empty() && path.back() != '\\') path += '\\';
        path += name;
        auto iwad = std::make_unique<DosWadFile>();
        if (!iwad->open(path)) continue;
        found.wad = std::move(iwad);
        found.path = path;
        return found;
    }
    return found;
}

const wadres::DefinedNames* gameIwadNames(int16_t game, const std::string& gameDir) {
    static std::map<std::string, wadres::DefinedNames> known;
    GameIwad iwad = openGameIwad(game, gameDir);
    if (!iwad.wad) return nullptr;
    // The same file as last time when its directory places the texture
    // lumps and flat markers alike: the names are read again otherwise.
    std::string key = std::to_string(game) + "|" + iwad.path + "|" + std::to_string(iwad.wad->entries().size());
    for (const wadres::DirectoryEntry& entry : iwad.wad->entries()) {
        if (entry.name == "TEXTURE1" || entry.name == "TEXTURE2" || entry.name == "F_START" || entry.name == "F_END")
            key += "|" + entry.name + ":" + std::to_string(entry.position) + ":" + std::to_string(entry.size);
    }
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, wadres::definedNames(*iwad.wad)).first;
    // Map elements stay where they are when others are inserted, so pointers handed out earlier
    // remain valid.
    return &found->second;
}
