// WadFileIO: reads the directory of a WAD file and finds the maps in it.
//
// WAD layout (all numbers little-endian, 32-bit signed):
//   header     0: "IWAD" or "PWAD"   4: number of lumps   8: directory offset
//   directory  16 bytes per lump:    0: data offset   4: data size
//                                    8: name, 8 bytes, zero-padded (not
//                                       terminated when it has 8 characters)
//
// A map is a marker lump (E1M1 style for DOOM, MAP01 style for DOOM II)
// followed by its map lumps (THINGS, LINEDEFS, ...). Only the first four
// characters of a map lump's name are compared, so THINGS2 counts as THINGS.
// The maps of a PWAD must stand together: the first lump that is neither a
// map lump nor a marker of the game ends the list, and a marker of the other
// game before any marker of this game means the file has no maps for it.
#pragma once

#include <cstdint>

#include "fileio/basic_file_io.h"

// The game whose maps are wanted (the DoomMode setting).
enum WadGame : int16_t { gameDoom = 0, gameDoom2 = 1 };

// Map lump kinds; kind 0 belongs to no lump that a scan records.
enum WadLumpKind : int16_t {
    lumpUserDef = 0,
    lumpThings,
    lumpLinedefs,
    lumpSidedefs,
    lumpVertexes,
    lumpSegs,
    lumpSsectors,
    lumpNodes,
    lumpSectors,
    lumpReject,
    lumpBlockmap,
};
constexpr int wadLumpKindCount = 11;

// Full lump names by kind, used when map lumps are written out again
// ("USERDEF", "THINGS", "LINEDEFS", ... "BLOCKMAP").
extern const char* const wadLumpNames[wadLumpKindCount];

// The map lump kind of a directory entry name (8 bytes, not necessarily
// terminated), from its first four characters; lumpUserDef for any other.
int16_t wadLumpKind(const char* name8);

enum WadMarker : int16_t { markerNone, markerThisGame, markerOtherGame };
// Whether a name (8 bytes, not necessarily terminated) is a map marker of
// `game`, of the other game, or no marker. "MAP..." is a DOOM II marker;
// otherwise "E?M..." a DOOM one. Only those characters are looked at.
WadMarker wadMarkerOf(const char* name8, int16_t game);

// One lump of a map, in directory order.
struct WadLump {
    int16_t kind = lumpUserDef;
    int32_t filePosition = 0;
    int32_t size = 0;
    WadLump* next = nullptr;
};

// One map found by scanMaps, in directory order.
struct WadMap {
    // Sum of the sizes of the map's lumps (the marker's own not counted).
    int32_t totalSize = 0;
    // The furthest byte any of the map's lumps reaches (position + size), or
    // -1 when one has a negative position or size: a map with lumps past the
    // file's end or with damaged places can be neither played nor copied.
    int64_t lumpsEnd = 0;
    // The marker's name, at most 5 characters: a longer marker name is cut.
    char name[6] = {};
    WadMap* next = nullptr;
    // The map's lumps when collectLumps was set, else null.
    WadLump* lumps = nullptr;
};

// A directory entry decoded from the loaded directory.
struct WadEntry {
    int32_t filePosition = 0;
    int32_t size = 0;
    char name[9] = {};  // terminated
};

class WadFileIO : public BasicFileIO {
public:
    static constexpr int32_t headerSize = 12;
    static constexpr int32_t entrySize = 16;
    // Room allocated at construction (6000 entries); a larger directory
    // gets a larger buffer when it is read.
    static constexpr int32_t initialDirectorySize = 96000;
    // Most lumps a WAD may have (a 16 MB directory), far more than any WAD
    // holds. A larger count is a damaged or hostile header: a large file
    // (a sparse one costs nothing) must not make a scan allocate and read
    // a directory of gigabytes.
    static constexpr int32_t maxLumpCount = 1 << 20;

    // `expectedId` is the identification to accept ("PWAD"), compared over
    // 4 bytes; the text must outlive the object. When the directory buffer
    // cannot be allocated, error 1003 is recorded and every openWad fails.
    explicit WadFileIO(const char* expectedId);
    // Releases the directory. The map list is the user's to release first
    // (freeMaps); a list still held is released here too, so nothing leaks.
    ~WadFileIO() override;

    // Slot 1. As BasicFileIO's close.
    void close() override;
    // Slot 10. "WadFileIO".
    const char* className() override;
    // Slot 11. Opens `path` with `mode`, reads and checks the header and
    // reads the whole directory (the file position afterwards is not
    // fixed). A negative count or offset, a count above maxLumpCount, or a
    // directory that does not lie inside the file, is refused: nothing is
    // read or allocated past the file's end. Returns 1 with the file open and the
    // directory loaded, or 0 with the file closed and no directory loaded
    // (1003 recorded when a larger directory buffer cannot be had; the
    // open's own error when the file cannot be opened; nothing otherwise).
    virtual int16_t openWad(const char* path, OpenMode mode, int16_t permission);

    // Builds the list of maps of `game` in the loaded directory and returns
    // its first map, or null. The list is owned by this object and lives
    // until the next scanMaps or freeMaps. Does not touch the file. When
    // memory runs out the maps found so far are the result.
    WadMap* scanMaps(int16_t game);
    // Releases every map and lump of the list and clears `maps`.
    void freeMaps();

    // Number of directory entries loaded by the last successful openWad.
    int32_t entryCount() const { return loadedEntries; }
    // Entry `index` (0 <= index < entryCount()) of the loaded directory.
    WadEntry entry(int32_t index) const;

    WadMap* maps = nullptr;
    unsigned char* directory = nullptr;  // owned; directoryCapacity bytes
    int32_t directoryCapacity = 0;
    // The header as read: identification, lump count, directory offset.
    struct Header {
        char identification[4] = {};
        int32_t lumpCount = 0;
        int32_t directoryOffset = 0;
    } header;
    const char* expectedId;
    int16_t collectLumps = 0;  // set by the user: scanMaps records lumps
    // Set by the user: the size the file is expected to have (a find
    // record's), or 0. openWad reads a file of at most wholeReadLimit bytes
    // whole with one read; a wrong hint costs a second read, nothing else.
    int32_t sizeHint = 0;
    // Up to this size a whole file costs less to read than a second read.
    static constexpr int32_t wholeReadLimit = initialDirectorySize;

private:
    // Makes room for `bytes` of directory; false when memory runs out.
    bool reserveDirectory(int32_t bytes);
    // Reads up to `count` bytes into `target` straight from the file (no
    // staging buffer); the bytes read, or -1 on a read error.
    int32_t readInto(unsigned char* target, int32_t count);

    // A map taken from the spare ones or newly allocated, its fields reset;
    // null when memory runs out.
    WadMap* newMap();

    int32_t loadedEntries = 0;
    // Maps released by freeMaps, kept for the next scanMaps: a scan of
    // thousands of PWADs then allocates its map records once.
    WadMap* spareMaps = nullptr;
};
