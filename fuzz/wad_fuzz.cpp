// Fuzz target: a WAD file's header and directory, read by WadFileIO and
// scanned for the maps of both games with their lumps, and the game the
// launcher sees in the same file.
#include <cstring>

#include "catalogue/wad_file_io.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/gameport/wad_maps.h"

namespace fuzz {
namespace {

// Stores the input as a file, opens it as a PWAD and holds the reader to the bounds its callers
// rely on. wadTarget checks the directory, then hands the open reader to checkMaps once for each
// game. checkMaps walks the list from scanMaps and frees it, so the second game starts with no
// list held. An input that openWad refuses is a normal outcome, and the game lookup still runs on
// it.
constexpr const char* wadName = "FUZZ.WAD";

void checkMaps(WadFileIO& wad, int16_t game) {
    int maps = 0;
    for (WadMap* map = wad.scanMaps(game); map != nullptr; map = map->next) {
        ++maps;
        check(maps <= wad.entryCount(), "more maps than directory entries");
        check(std::memchr(map->name, '\0', sizeof map->name) != nullptr, "map name not terminated");
        check(map->name[0] != '\0', "map with an empty name");
        // Summed unsigned because sizes come from the input: a total past 32 bits wraps here
        // instead of being signed overflow.
        uint32_t sum = 0;
        for (WadLump* lump = map->lumps; lump != nullptr; lump = lump->next) {
            check(lump->kind > lumpUserDef && lump->kind < wadLumpKindCount, "lump kind out of range");
            sum += uint32_t(lump->size);
        }
        check(uint32_t(map->totalSize) == sum, "map size is not the sum of its lumps");
    }
    wad.freeMaps();
    check(wad.maps == nullptr, "freeMaps left a list");
}

}  // namespace

int wadTarget(const uint8_t* data, size_t size) {
    if (!machineReady() || !writeHostFile(wadName, asText(data, size))) return 0;
    {
        WadFileIO wad("PWAD");
        // Set before any scan, since checkMaps walks the lumps of each map.
        wad.collectLumps = 1;
        if (wad.openWad("C:\\FUZZ.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) {
            int64_t count = wad.entryCount();
            check(count >= 0, "negative entry count");
            check(wad.header.directoryOffset >= 0, "negative directory offset accepted");
            // Computed in 64 bits so a huge count cannot wrap. With 16-byte entries, offset 12 and
            // 2 entries need 44 bytes. An empty directory may have any offset that is not
            // negative.
            check(count == 0 || int64_t(wad.header.directoryOffset) + count * WadFileIO::entrySize <= int64_t(size),
                  "directory past the end of the file accepted");
            for (int32_t i = 0; i < count; ++i) {
                WadEntry entry = wad.entry(i);
                check(std::memchr(entry.name, '\0', sizeof entry.name) != nullptr, "entry name not terminated");
            }
            checkMaps(wad, gameDoom);
            checkMaps(wad, gameDoom2);
            // A second scan with the list still held must release it.
            wad.scanMaps(gameDoom);
            wad.close();
        } else {
            check(wad.handle == -1, "failed openWad left the file open");
        }
    }
    // The answer is not checked; the call only has to survive the input.
    gameport::Game game = gameport::Game::doom;
    gameport::gameOfWad(hostFile(wadName), game);
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::wadTarget(data, size); }
#endif
