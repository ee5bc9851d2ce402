// Texture lumps written out by hand for the tests, independent of the
// writer under test: records of 22 bytes plus 10 a patch, PNAMES of 8-byte
// names, and little-endian numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wadmaker/wad_maker.h"
#include "wadres/wad_source.h"

namespace wadres::testing {

inline std::string le16(int value) {
    return {char(value & 0xFF), char((value >> 8) & 0xFF)};
}
inline std::string le32(int32_t value) {
    const uint32_t bits = uint32_t(value);
    return {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF), char(bits >> 24)};
}
inline std::string field8(const std::string& name) {
    std::string field = name;
    field.resize(8, '\0');
    return field;
}

struct Patch {
    int x, y, number;
};

// One record: name, masked 0, width, height, column directory 0, patches
// (step direction 1, colour map 0 as editors write them).
inline std::string record(const std::string& name, int width, int height, const std::vector<Patch>& patches) {
    std::string out = field8(name) + le32(0) + le16(width) + le16(height) + le32(0) + le16(int(patches.size()));
    for (const Patch& p : patches) out += le16(p.x) + le16(p.y) + le16(p.number) + le16(1) + le16(0);
    return out;
}

// A TEXTURE lump: count, offsets, the records packed in order.
inline std::string textureLump(const std::vector<std::string>& records) {
    std::string out = le32(int32_t(records.size()));
    int32_t offset = int32_t(4 + 4 * records.size());
    for (const std::string& r : records) {
        out += le32(offset);
        offset += int32_t(r.size());
    }
    for (const std::string& r : records) out += r;
    return out;
}

inline std::string pnamesLump(const std::vector<std::string>& names) {
    std::string out = le32(int32_t(names.size()));
    for (const std::string& name : names) out += field8(name);
    return out;
}

inline MemoryWad memoryWad(const wadmaker::WadBuilder& builder) {
    MemoryWad wad;
    wad.load(builder.bytes());
    return wad;
}

}  // namespace wadres::testing
