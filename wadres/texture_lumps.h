// The texture lumps of a WAD (all numbers little-endian, signed):
//
//   PNAMES     0: patch count N (32-bit)   4: N names of 8 bytes each
//   TEXTURE1/2 0: texture count N (32-bit) 4: N offsets (32-bit, from the
//              lump's start) of the texture records:
//     record   0: name (8)  8: masked (32)  12: width (16)  14: height (16)
//              16: column directory (32, unused)  20: patch count P (16)
//              22: P patches of 10 bytes: origin x, origin y, patch number
//                  (index into PNAMES), step direction, colour map (16 each)
//
// A texture's record size is 22 + 10 * P. Records read here keep their
// fixed fields as they were, so a record written back is the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wadres {

struct TexturePatch {
    int16_t originX = 0;
    int16_t originY = 0;
    int16_t patch = 0;  // index into the PNAMES the record belongs to
    int16_t stepDir = 0;
    int16_t colormap = 0;
};

struct TextureRecord {
    std::string nameField;  // 8 bytes as stored
    std::string fixed;      // the 12 bytes from masked to the column directory
    std::vector<TexturePatch> patches;
};

// Why a lump could not be read: the place of the damage, for tests and logs.
enum class LumpDamage {
    none,
    tooShort,         // smaller than its count field
    countPastEnd,     // the count needs more bytes than the lump has
    offsetOutside,    // a texture record starts or ends outside the lump
    patchCountBad,    // a record's patch count is negative or runs past the end
    patchNumberBad,   // a patch number outside the PNAMES it refers to
};

// The 8-byte name fields of a PNAMES lump; none when damaged.
LumpDamage readPatchNames(const std::string& lump, std::vector<std::string>& fields);
// The records of a TEXTURE1/TEXTURE2 lump in their order; none when damaged.
// Patch numbers are not checked here (see checkPatchNumbers).
LumpDamage readTextures(const std::string& lump, std::vector<TextureRecord>& records);
// patchNumberBad when a record names a patch at or past `patchCount`.
LumpDamage checkPatchNumbers(const std::vector<TextureRecord>& records, size_t patchCount);

// The lumps again: count, then the fields / the offset table and records
// packed one after the other.
std::string writePatchNames(const std::vector<std::string>& fields);
std::string writeTextures(const std::vector<TextureRecord>& records);

}  // namespace wadres
