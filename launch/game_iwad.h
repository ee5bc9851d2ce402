// The IWAD the game will load, read for the resources its maps have: the
// machine's "iwad.doom" or "iwad.doom2" when the machine names one (the
// game's launcher starts the engine with it), else DOOM.WAD or DOOM1.WAD
// (DOOM), DOOM2.WAD, PLUTONIA.WAD or TNT.WAD (DOOM II) in the game's
// directory, as the game itself finds its IWAD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/wad_file_io.h"
#include "wadres/resource_merge.h"

// The directory of an open WadFileIO and its lumps read through it. The
// WadFileIO stays the caller's and must stay open while this is used.
class WadFileSource : public wadres::WadSource {
public:
    explicit WadFileSource(WadFileIO& wad);
    const std::vector<wadres::DirectoryEntry>& entries() const override { return directory; }
    bool readLump(size_t index, std::string& data) override;

private:
    WadFileIO& wad;
    std::vector<wadres::DirectoryEntry> directory;
};

struct GameIwad {
    std::unique_ptr<wadres::WadSource> wad;  // null when none is found
    std::string path;                        // host path (machine) or DOS path
};

// `game` is DoomMode, `gameDir` the game's directory (a DOS path).
GameIwad openGameIwad(int16_t game, const std::string& gameDir);

// The texture and flat names the game's IWAD defines, read once per IWAD
// and kept for the process; null when no IWAD is found.
const wadres::DefinedNames* gameIwadNames(int16_t game, const std::string& gameDir);
