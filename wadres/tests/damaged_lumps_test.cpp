// Damaged texture lumps, in a PWAD and in the IWAD: the merge reports the
// lump and the kind of damage and carries nothing from it; nothing reads
// past a lump's end (the sanitizer build would catch it).
#include <gtest/gtest.h>

#include "wadres/resource_merge.h"
#include "wadres/tests/texture_bytes.h"

namespace {

using namespace wadres;
using namespace wadres::testing;

// A sound record the cases start from: one patch, number 0, at the origin. It takes 32 bytes, 22
// up to and including the patch count and 10 for the patch.
const std::string good = record("ZUXTEX01", 64, 64, {{0, 0, 0}});

// Works on a copy, so one sound lump can serve several cases.
std::string withInt32(std::string bytes, size_t at, int32_t value) {
    wadmaker::putInt32(bytes, at, value);
    return bytes;
}

struct Case {
    const char* what;
    std::string pnames;   // empty: none
    std::string texture1;
    const char* lump;
    LumpDamage damage;
};

// Each case breaks one thing and leaves the other lump sound, so the reported lump and damage can
// only come from that change. A sound PNAMES here has 12 bytes, a 4-byte count and one 8-byte
// name, so a count of 2 would need 20.
std::vector<Case> cases() {
    const std::string pnames = pnamesLump({"ZUXPAT1"});
    // 40 bytes: a count, one offset and the 32-byte record. Cutting 20 leaves 12 bytes of the
    // record, less than its fixed part, which is offsetOutside; cutting 4 leaves the fixed part
    // whole but only 6 of the patch's 10 bytes, which is patchCountBad.
    const std::string texture = textureLump({good});
    return {
        {"PNAMES shorter than its count", "PN", texture, "PNAMES", LumpDamage::tooShort},
        {"PNAMES count past its end", withInt32(pnames, 0, 2), texture, "PNAMES", LumpDamage::countPastEnd},
        {"PNAMES count negative", withInt32(pnames, 0, -1), texture, "PNAMES", LumpDamage::countPastEnd},
        {"PNAMES count huge", withInt32(pnames, 0, 0x7FFFFFFF), texture, "PNAMES", LumpDamage::countPastEnd},
        {"TEXTURE1 count past its end", pnames, withInt32(texture, 0, 11), "TEXTURE1", LumpDamage::countPastEnd},
        {"TEXTURE1 offset past its end", pnames, withInt32(texture, 4, int32_t(texture.size())), "TEXTURE1",
         LumpDamage::offsetOutside},
        {"TEXTURE1 offset negative", pnames, withInt32(texture, 4, -8), "TEXTURE1", LumpDamage::offsetOutside},
        {"TEXTURE1 record cut", pnames, texture.substr(0, texture.size() - 20), "TEXTURE1", LumpDamage::offsetOutside},
        {"TEXTURE1 patches past its end", pnames, texture.substr(0, texture.size() - 4), "TEXTURE1",
         LumpDamage::patchCountBad},
        {"TEXTURE1 patch count negative", pnames, textureLump({good.substr(0, 20) + le16(-1) + good.substr(22)}),
         "TEXTURE1", LumpDamage::patchCountBad},
        {"TEXTURE1 patch number past PNAMES", pnames, textureLump({record("ZUXTEX01", 64, 64, {{0, 0, 1}})}),
         "TEXTURE1", LumpDamage::patchNumberBad},
        {"TEXTURE1 patch number negative", pnames, textureLump({record("ZUXTEX01", 64, 64, {{0, 0, -1}})}),
         "TEXTURE1", LumpDamage::patchNumberBad},
        {"TEXTURE1 empty", pnames, "", "TEXTURE1", LumpDamage::tooShort},
    };
}

// The patch lump is present and named by the sound PNAMES, so a merge that went on after the
// damage would have something to carry.
wadmaker::WadBuilder wadWith(const char* id, const Case& c) {
    wadmaker::WadBuilder wad(id);
    wad.map("E1M1");
    if (!c.pnames.empty()) wad.lump("PNAMES", c.pnames);
    wad.lump("TEXTURE1", c.texture1).lump("ZUXPAT1", "patch");
    return wad;
}

// empty() holds because addPwad reads and checks the texture lumps before it carries a patch,
// texture or flat.
TEST(DamagedLumps, APwadsDamagedTextureLumpFailsTheMergeAndCarriesNothing) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ResourceMerge merge;
        MemoryWad wad = memoryWad(wadWith("PWAD", c));
        const MergeResult result = merge.addPwad("A.WAD", wad);
        EXPECT_EQ(result.kind, MergeResult::damaged);
        EXPECT_EQ(result.lump, c.lump);
        EXPECT_EQ(result.damage, c.damage);
        EXPECT_TRUE(merge.empty());
    }
}

// The same damage met through setBase, which returns before it marks the base as set.
TEST(DamagedLumps, TheIwadsDamagedTextureLumpFailsTheBase) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ResourceMerge merge;
        MemoryWad wad = memoryWad(wadWith("IWAD", c));
        const MergeResult result = merge.setBase(wad);
        EXPECT_EQ(result.kind, MergeResult::damaged);
        EXPECT_EQ(result.lump, c.lump);
        EXPECT_FALSE(merge.hasBase());
    }
}

// The three names fail in three different reads of addPwad: TEXTURE1 with the texture lumps,
// ZUXPAT1 in the patch pass and ZUXFLAT in the flat pass.
TEST(DamagedLumps, ALumpPastTheFilesEndIsUnreadable) {
    for (const char* name : {"TEXTURE1", "ZUXPAT1", "ZUXFLAT"}) {
        SCOPED_TRACE(name);
        wadmaker::WadBuilder builder;
        builder.map("E1M1")
            .lump("PNAMES", pnamesLump({"ZUXPAT1"}))
            .lump("TEXTURE1", textureLump({good}))
            .lump("ZUXPAT1", "patch")
            .lump("F_START").lump("ZUXFLAT", 4096).lump("F_END");
        std::string bytes = builder.bytes();
        // The entry's size made larger than the file.
        const int32_t directory = int32_t(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8 | uint8_t(bytes[10]) << 16);
        // A first load of the intact bytes serves to find the entry's index; the changed bytes are
        // then loaded afresh.
        MemoryWad scan;
        ASSERT_TRUE(scan.load(bytes));
        for (size_t i = 0; i < scan.entries().size(); ++i) {
            // A directory entry has 16 bytes, with the size 4 bytes in, after the lump's offset:
            // entry 2 has its size at directory + 36.
            if (scan.entries()[i].name == name) wadmaker::putInt32(bytes, size_t(directory) + i * 16 + 4, 1 << 30);
        }
        MemoryWad wad;
        ASSERT_TRUE(wad.load(bytes));
        ResourceMerge merge;
        const MergeResult result = merge.addPwad("A.WAD", wad);
        EXPECT_EQ(result.kind, MergeResult::unreadable);
        EXPECT_EQ(result.lump, name);
    }
}

}  // namespace
