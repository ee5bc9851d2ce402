// A WAD of empty lumps with the given names: enough for the checks that
// read only a WAD's header and directory (IWAD kinds, map markers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gameport::testing {

inline void putLittle32(std::string& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string wadOf(const char* magic, const std::vector<std::string>& names) {
    std::string bytes = magic;
    putLittle32(bytes, static_cast<uint32_t>(names.size()));
    putLittle32(bytes, 12);
    for (const std::string& name : names) {
        putLittle32(bytes, 12);
        putLittle32(bytes, 0);
        std::string field = name;
        field.resize(8, '\0');
        bytes += field;
    }
    return bytes;
}

}  // namespace gameport::testing
