/*
 * Turns PNAMES and TEXTURE1/TEXTURE2 lumps into lists, and such lists back into lumps. The readers
 * check counts and offsets against the lump's size before using them and report the first damage
 * they meet. Whether a patch number is valid depends on a PNAMES, so checkPatchNumbers tests that
 * separately, once the number of names is known. The writers work out the counts and offsets
 * afresh and copy the name fields and fixed bytes as they are.
 */
#include "wadres/texture_lumps.h"

#include "wadres/wad_bytes.h"

namespace wadres {

namespace {
// 8 bytes of name, 12 of fixed fields and 2 of patch count; a patch is five 16-bit numbers.
constexpr size_t recordHead = 22;
constexpr size_t patchBytes = 10;
}  // namespace

LumpDamage readPatchNames(const std::string& lump, std::vector<std::string>& fields) {
    fields.clear();
    if (lump.size() < 4) return LumpDamage::tooShort;
    const int32_t count = getInt32(lump, 0);
    // The product is taken in 64 bits so that a huge count cannot wrap. A lump of 20 bytes has
    // room for two names: a count of 3 needs 24 bytes where 16 are left.
    if (count < 0 || uint64_t(count) * 8 > lump.size() - 4) return LumpDamage::countPastEnd;
    fields.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) fields.push_back(lump.substr(4 + size_t(i) * 8, 8));
    return LumpDamage::none;
}

LumpDamage readTextures(const std::string& lump, std::vector<TextureRecord>& records) {
    records.clear();
    if (lump.size() < 4) return LumpDamage::tooShort;
    const int32_t count = getInt32(lump, 0);
    if (count < 0 || uint64_t(count) * 4 > lump.size() - 4) return LumpDamage::countPastEnd;
    records.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t offset = getInt32(lump, 4 + size_t(i) * 4);
        // The order matters: the subtraction is unsigned and would wrap if the offset were past
        // the end. Passing this check also keeps the subtraction in the patch count check from
        // wrapping.
        if (offset < 0 || size_t(offset) > lump.size() || lump.size() - size_t(offset) < recordHead)
            return LumpDamage::offsetOutside;
        const size_t at = size_t(offset);
        const int16_t patchCount = getInt16(lump, at + 20);
        if (patchCount < 0 || size_t(patchCount) * patchBytes > lump.size() - at - recordHead)
            return LumpDamage::patchCountBad;
        TextureRecord record;
        record.nameField = lump.substr(at, 8);
        record.fixed = lump.substr(at + 8, 12);
        record.patches.resize(size_t(patchCount));
        for (size_t p = 0; p < size_t(patchCount); ++p) {
            const size_t from = at + recordHead + p * patchBytes;
            TexturePatch& patch = record.patches[p];
            patch.originX = getInt16(lump, from);
            patch.originY = getInt16(lump, from + 2);
            patch.patch = getInt16(lump, from + 4);
            patch.stepDir = getInt16(lump, from + 6);
            patch.colormap = getInt16(lump, from + 8);
        }
        records.push_back(std::move(record));
    }
    return LumpDamage::none;
}

LumpDamage checkPatchNumbers(const std::vector<TextureRecord>& records, size_t patchCount) {
    for (const TextureRecord& record : records) {
        for (const TexturePatch& patch : record.patches) {
            if (patch.patch < 0 || size_t(patch.patch) >= patchCount) return LumpDamage::patchNumberBad;
        }
    }
    return LumpDamage::none;
}

std::string writePatchNames(const std::vector<std::string>& fields) {
    std::string lump;
    lump.reserve(4 + fields.size() * 8);
    putInt32(lump, int32_t(fields.size()));
    // Nothing is padded here, so a field must be exactly 8 bytes or the names after it shift.
    for (const std::string& field : fields) lump += field;
    return lump;
}

std::string writeTextures(const std::vector<TextureRecord>& records) {
    std::string lump;
    putInt32(lump, int32_t(records.size()));
    // The first record follows the offset table. Two records with one and two patches start at 12
    // and 44, and offset ends at 86, the size of the whole lump.
    size_t offset = 4 + records.size() * 4;
    for (const TextureRecord& record : records) {
        putInt32(lump, int32_t(offset));
        offset += recordHead + record.patches.size() * patchBytes;
    }
    lump.reserve(offset);
    for (const TextureRecord& record : records) {
        lump += record.nameField;
        lump += record.fixed;
        putInt16(lump, int16_t(record.patches.size()));
        for (const TexturePatch& patch : record.patches) {
            putInt16(lump, patch.originX);
            putInt16(lump, patch.originY);
            putInt16(lump, patch.patch);
            putInt16(lump, patch.stepDir);
            putInt16(lump, patch.colormap);
        }
    }
    return lump;
}

}  // namespace wadres
