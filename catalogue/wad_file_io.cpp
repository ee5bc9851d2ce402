#include "catalogue/wad_file_io.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/dos/dos.h"

const char* const wadLumpNames[wadLumpKindCount] = {
    "USERDEF", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
    "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP",
};

namespace {

uint32_t firstFour(const char* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Four characters as firstFour reads them from memory.
constexpr uint32_t code(const char (&text)[5]) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t byte = static_cast<unsigned char>(text[i]);
        value |= std::endian::native == std::endian::little ? byte << (8 * i) : byte << (8 * (3 - i));
    }
    return value;
}

int32_t readInt32(const unsigned char* bytes) {
    uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

// Every directory entry of a map passes here: one switch, not a search.
inline int16_t lumpKindOf(const char* name8) {
    switch (firstFour(name8)) {
        case code("THIN"): return lumpThings;
        case code("LINE"): return lumpLinedefs;
        case code("SIDE"): return lumpSidedefs;
        case code("VERT"): return lumpVertexes;
        case code("SEGS"): return lumpSegs;
        case code("SSEC"): return lumpSsectors;
        case code("NODE"): return lumpNodes;
        case code("SECT"): return lumpSectors;
        case code("REJE"): return lumpReject;
        case code("BLOC"): return lumpBlockmap;
        default: return lumpUserDef;
    }
}

}  // namespace

int16_t wadLumpKind(const char* name8) { return lumpKindOf(name8); }

WadMarker wadMarkerOf(const char* name8, int16_t game) {
    int16_t markerGame;
    if (name8[0] == 'M' && name8[1] == 'A' && name8[2] == 'P') markerGame = gameDoom2;
    else if (name8[0] == 'E' && name8[2] == 'M') markerGame = gameDoom;
    else return markerNone;
    return markerGame == game ? markerThisGame : markerOtherGame;
}

WadFileIO::WadFileIO(const char* expectedId) : expectedId(expectedId) {
    if (!reserveDirectory(initialDirectorySize)) setError(fileErrNoMemory);
}

WadFileIO::~WadFileIO() {
    freeMaps();
    while (spareMaps != nullptr) {
        WadMap* map = spareMaps;
        spareMaps = map->next;
        delete map;
    }
    delete[] directory;
}

WadMap* WadFileIO::newMap() {
    WadMap* map = spareMaps;
    if (map == nullptr) return new (std::nothrow) WadMap;
    spareMaps = map->next;
    *map = WadMap();
    return map;
}

void WadFileIO::close() { BasicFileIO::close(); }

const char* WadFileIO::className() { return "WadFileIO"; }

bool WadFileIO::reserveDirectory(int32_t bytes) {
    if (directory != nullptr && bytes <= directoryCapacity) return true;
    unsigned char* larger = new (std::nothrow) unsigned char[bytes];
    if (larger == nullptr) return false;
    delete[] directory;
    directory = larger;
    directoryCapacity = bytes;
    return true;
}

int32_t WadFileIO::readInto(unsigned char* target, int32_t count) {
    int32_t total = 0;
    while (total < count) {
        int32_t chunk = count - total < INT16_MAX ? count - total : INT16_MAX;
        int16_t got = read(target + total, static_cast<uint16_t>(chunk));
        if (got == -1) return -1;
        total += got;
        if (got < chunk) break;
    }
    return total;
}

static_assert(WadFileIO::maxLumpCount <= INT32_MAX / WadFileIO::entrySize, "a directory's size fits 32 bits");

int16_t WadFileIO::openWad(const char* path, OpenMode mode, int16_t permission) {
    loadedEntries = 0;
    if (directory == nullptr) return 0;
    if (!open(path, mode, permission)) return 0;

    // A file just opened stands at its start. A small one (by the hint) is
    // read whole at once: header and directory come with a single read.
    // Otherwise the header alone is read, and the directory from its place:
    // two reads, and no bytes of lump data copied.
    int32_t headBytes = sizeHint > headerSize && sizeHint <= wholeReadLimit ? sizeHint : headerSize;
    int32_t headGot = readInto(directory, headBytes);
    if (headGot < headerSize) {
        close();
        return 0;
    }
    std::memcpy(header.identification, directory, 4);
    header.lumpCount = readInt32(directory + 4);
    header.directoryOffset = readInt32(directory + 8);
    if (std::memcmp(header.identification, expectedId, 4) != 0 || header.lumpCount < 0 ||
        header.directoryOffset < 0 || header.lumpCount > maxLumpCount) {
        close();
        return 0;
    }

    // The directory must lie inside the file. When the head read holds it,
    // it only moves to the front of the buffer. One that fits the buffer is
    // otherwise simply read: a file that ends before the directory does
    // gives a short read. A larger one is checked against the file's length
    // first, so a damaged count never sizes a buffer the file cannot fill.
    int32_t directoryBytes = header.lumpCount * entrySize;
    if (directoryBytes == 0) return 1;
    if (int64_t(header.directoryOffset) + directoryBytes <= headGot) {
        std::memmove(directory, directory + header.directoryOffset, static_cast<size_t>(directoryBytes));
        loadedEntries = header.lumpCount;
        return 1;
    }
    if (headGot < headBytes) {  // the whole file was read: it ends before its directory does
        close();
        return 0;
    }
    if (directoryBytes > directoryCapacity) {
        int32_t length = seek(0, seekEnd);
        if (int64_t(header.directoryOffset) + directoryBytes > length) {
            close();
            return 0;
        }
        if (!reserveDirectory(directoryBytes)) {
            close();
            setError(fileErrNoMemory);
            return 0;
        }
    }
    uint32_t got = 0;
    if (dos::readAt(handle, uint32_t(header.directoryOffset), directory, uint32_t(directoryBytes), got) != 0 ||
        got != uint32_t(directoryBytes)) {
        close();
        return 0;
    }
    loadedEntries = header.lumpCount;
    return 1;
}

WadEntry WadFileIO::entry(int32_t index) const {
    WadEntry decoded;
    if (index < 0 || index >= loadedEntries) return decoded;
    const unsigned char* raw = directory + int64_t(index) * entrySize;
    decoded.filePosition = readInt32(raw);
    decoded.size = readInt32(raw + 4);
    std::memcpy(decoded.name, raw + 8, 8);
    return decoded;
}

WadMap* WadFileIO::scanMaps(int16_t game) {
    freeMaps();
    WadMap* last = nullptr;
    WadLump* lastLump = nullptr;
    bool insideMap = false;

    for (int32_t i = 0; i < loadedEntries; ++i) {
        const unsigned char* raw = directory + int64_t(i) * entrySize;
        const char* name = reinterpret_cast<const char*>(raw + 8);
        WadMarker marker = wadMarkerOf(name, game);

        if (insideMap) {
            int16_t kind = lumpKindOf(name);
            if (kind != lumpUserDef) {
                int32_t size = readInt32(raw + 4);
                // Sizes come from the file: add without signed overflow.
                last->totalSize = static_cast<int32_t>(uint32_t(last->totalSize) + uint32_t(size));
                const int32_t position = readInt32(raw);
                if (position < 0 || size < 0) {
                    last->lumpsEnd = -1;
                } else if (last->lumpsEnd >= 0) {
                    last->lumpsEnd = std::max<int64_t>(last->lumpsEnd, int64_t(position) + size);
                }
                if (collectLumps) {
                    WadLump* lump = new (std::nothrow) WadLump;
                    if (lump == nullptr) break;
                    lump->kind = kind;
                    lump->filePosition = position;
                    lump->size = size;
                    (lastLump ? lastLump->next : last->lumps) = lump;
                    lastLump = lump;
                }
                continue;
            }
            if (marker != markerThisGame) break;
        } else if (marker == markerOtherGame) {
            freeMaps();
            return nullptr;
        } else if (marker == markerNone) {
            continue;
        }

        // A marker of this game starts a new map.
        WadMap* map = newMap();
        if (map == nullptr) break;
        // The name field holds 5 characters; a longer marker name is cut.
        size_t nameLength = strnlen(name, 8);
        if (nameLength > sizeof map->name - 1) nameLength = sizeof map->name - 1;
        std::memcpy(map->name, name, nameLength);
        (last ? last->next : maps) = map;
        last = map;
        lastLump = nullptr;
        insideMap = true;
    }
    return maps;
}

void WadFileIO::freeMaps() {
    while (maps != nullptr) {
        WadMap* map = maps;
        maps = map->next;
        while (map->lumps != nullptr) {
            WadLump* lump = map->lumps;
            map->lumps = lump->next;
            delete lump;
        }
        map->next = spareMaps;
        spareMaps = map;
    }
}
