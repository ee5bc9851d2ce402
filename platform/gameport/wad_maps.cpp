/*
 * Reads a WAD's header, checks its directory against the file size, loads the directory in one
 * piece and hands the lump names to gameOfMarker until one matches. The first marker decides, so a
 * file with both kinds belongs to the game of the earlier one. Lump contents are not looked at,
 * and a false result leaves the caller's game unchanged.
 */
#include "platform/gameport/wad_maps.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace gameport {
namespace {

// The bytes are widened to unsigned first, so the shift by 24 cannot run into a sign bit. A set
// top bit gives a negative number, which gameOfWad refuses.
int32_t int32At(const unsigned char* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool gameOfMarker(const std::string& name, Game& game) {
    // The exact lengths refuse "E1M10" and "MAP1". E and M may differ in case, but "Map01" is not
    // accepted.
    if (name.size() == 4 && (name[0] == 'E' || name[0] == 'e') && isDigit(name[1]) &&
        (name[2] == 'M' || name[2] == 'm') && isDigit(name[3])) {
        game = Game::doom;
        return true;
    }
    if (name.size() == 5 && (name.compare(0, 3, "MAP") == 0 || name.compare(0, 3, "map") == 0) &&
        isDigit(name[3]) && isDigit(name[4])) {
        game = Game::doom2;
        return true;
    }
    return false;
}

bool gameOfWad(const std::string& hostPath, Game& game) {
    std::ifstream in(hostPath, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (std::memcmp(header, "PWAD", 4) != 0 && std::memcmp(header, "IWAD", 4) != 0) return false;
    int32_t count = int32At(header + 4);
    int32_t offset = int32At(header + 8);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // A directory that does not lie wholly inside the file is not read.
    if (count < 0 || offset < 12 || static_cast<std::streamoff>(offset) + static_cast<std::streamoff>(count) * 16 > size) {
        return false;
    }
    // The check above keeps this allocation within the size of the file.
    std::vector<unsigned char> directory(static_cast<size_t>(count) * 16);
    in.seekg(offset);
    if (count > 0 && !in.read(reinterpret_cast<char*>(directory.data()), static_cast<std::streamsize>(directory.size()))) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const char* field = reinterpret_cast<const char*>(directory.data() + i * 16 + 8);
        // A name of eight characters has no terminating zero, so the length is capped at 8.
        std::string name(field, strnlen(field, 8));
        if (gameOfMarker(name, game)) return true;
    }
    return false;
}

}  // namespace gameport
