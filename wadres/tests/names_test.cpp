// Names: folding, new names within eight characters, and the texture and
// flat names of SIDEDEFS and SECTORS read and rewritten in place.
#include <gtest/gtest.h>

#include "wadres/lump_name.h"
#include "wadres/map_references.h"
#include "wadres/resource_merge.h"
#include "wadres/tests/texture_bytes.h"

namespace {

using namespace wadres;
using namespace wadres::testing;

// The lengths are passed because a field may hold a zero inside or fill all eight bytes without
// one. In the other direction nameField pads with zeros to eight.
TEST(LumpNames, FoldedAndCutAtEightOrAtTheFirstZero) {
    EXPECT_EQ(lumpName("startan3", 8), "STARTAN3");
    EXPECT_EQ(lumpName(std::string("ab\0cdefg", 8)), "AB");
    EXPECT_EQ(lumpName("ZUXTEX01EXTRA", 13), "ZUXTEX01");
    EXPECT_EQ(nameField("AB"), std::string("AB\0\0\0\0\0\0", 8));
}

// The name is cut to six characters and the first free count from 01 is added. A shorter name
// isn't padded, so W1 becomes W101, and after 09 the next digit is A.
TEST(LumpNames, UniqueNamesKeepSixCharactersAndCountInBase36) {
    const struct {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    } cases[] = {
        {"ZUXTEX01", {"ZUXTEX01"}, "ZUXTEX02"},
        {"ZUXTEX01", {"ZUXTEX01", "ZUXTEX02", "ZUXTEX03"}, "ZUXTEX04"},
        {"STARTAN3", {"STARTAN3"}, "STARTA01"},
        {"W1", {"W1"}, "W101"},
        {"ABCDEF09", {"ABCDEF09", "ABCDEF01", "ABCDEF02", "ABCDEF03", "ABCDEF04", "ABCDEF05", "ABCDEF06",
                      "ABCDEF07", "ABCDEF08"},
         "ABCDEF0A"},
    };
    for (const auto& c : cases) {
        NameSet taken(c.taken.begin(), c.taken.end());
        EXPECT_EQ(uniqueName(c.name, taken), c.expected) << c.name;
        // The result is also added to the taken names; the merge relies on this to give two
        // clashes in a row different names.
        EXPECT_EQ(taken.count(c.expected), 1u);
    }
}

// Takes all 1296 endings from 00 to ZZ; i = 37, for example, gives 11. The name then gives up one
// more character, five and three digits, to stay within eight.
TEST(LumpNames, WhenAllTwoDigitNamesAreTakenThreeDigitsFollow) {
    NameSet taken;
    for (int i = 0; i < 36 * 36; ++i) {
        const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        taken.insert(std::string("ZUXTEX") + digits[i / 36] + digits[i % 36]);
    }
    EXPECT_EQ(uniqueName("ZUXTEX01", taken), "ZUXTE001");
}

// One SIDEDEFS record of 30 bytes: two offsets, the upper, lower and middle texture names, and the
// sector number.
std::string side(const std::string& upper, const std::string& lower, const std::string& middle) {
    return le16(1) + le16(2) + field8(upper) + field8(lower) + field8(middle) + le16(7);
}
// One SECTORS record of 26 bytes: two heights, the floor and ceiling flat names, then light,
// special and tag.
std::string sector(const std::string& floor, const std::string& ceiling) {
    return le16(0) + le16(128) + field8(floor) + field8(ceiling) + le16(160) + le16(0) + le16(0);
}

// A dash means no texture and isn't reported as a name. Lower-case names match the folded ones,
// and the rename returns false when no field used a name in the table.
TEST(MapReferences, TextureAndFlatNamesAreReadAndRewrittenInTheirFields) {
    // A trailing part shorter than a record is left as it is.
    std::string sides = side("-", "zuxtex01", "STARTAN3") + side("ZUXTEX01", "-", "-") + "tail";
    EXPECT_EQ(sideTextures(sides), (NameSet{"ZUXTEX01", "STARTAN3"}));
    ASSERT_TRUE(renameSideTextures(sides, {{"ZUXTEX01", "ZUXTEX02"}}));
    EXPECT_EQ(sides, side("-", "ZUXTEX02", "STARTAN3") + side("ZUXTEX02", "-", "-") + "tail");
    EXPECT_FALSE(renameSideTextures(sides, {{"NOTUSED", "NOTUSE01"}}));

    std::string sectors = sector("ZUXFLAT", "F_SKY1") + sector("FLOOR0_1", "zuxflat");
    EXPECT_EQ(sectorFlats(sectors), (NameSet{"ZUXFLAT", "F_SKY1", "FLOOR0_1"}));
    ASSERT_TRUE(renameSectorFlats(sectors, {{"ZUXFLAT", "ZUXFLA01"}}));
    EXPECT_EQ(sectors, sector("ZUXFLA01", "F_SKY1") + sector("FLOOR0_1", "ZUXFLA01"));
}

// Each WAD's definitions count, whether in TEXTURE1 or TEXTURE2 and in F_ or FF_ ranges. AASHIT is
// given after BIGDOOR1 but comes out first, as the result is sorted.
TEST(MapReferences, NamesNeitherThePwadNorTheIwadDefineAreMissing) {
    MemoryWad iwad = memoryWad(wadmaker::WadBuilder("IWAD")
                                   .lump("TEXTURE1", textureLump({record("STARTAN3", 8, 8, {})}))
                                   .lump("F_START").lump("FLOOR0_1", 4096).lump("F_END"));
    MemoryWad pwad = memoryWad(wadmaker::WadBuilder()
                                   .map("E1M1")
                                   .lump("TEXTURE2", textureLump({record("ZUXTEX01", 8, 8, {})}))
                                   .lump("FF_START").lump("ZUXFLAT", 4096).lump("FF_END"));
    const MissingNames missing =
        missingNames({"STARTAN3", "ZUXTEX01", "BIGDOOR1", "AASHIT"}, {"FLOOR0_1", "ZUXFLAT", "GRASS1"},
                     definedNames(pwad), definedNames(iwad));
    EXPECT_EQ(missing.textures, (std::vector<std::string>{"AASHIT", "BIGDOOR1"}));
    EXPECT_EQ(missing.flats, (std::vector<std::string>{"GRASS1"}));
}

// UMAPINFO stands first in the file yet second in the result, so the order comes from the fixed
// list and not from the directory.
TEST(GameChangingLumps, DehackedMapinfoAndUmapinfoAreNamedInThatOrder) {
    MemoryWad wad = memoryWad(wadmaker::WadBuilder().lump("UMAPINFO", "x").map("E1M1").lump("DEHACKED", "y"));
    EXPECT_EQ(gameChangingLumps(wad), (std::vector<std::string>{"DEHACKED", "UMAPINFO"}));
    MemoryWad plain = memoryWad(wadmaker::WadBuilder().map("E1M1"));
    EXPECT_TRUE(gameChangingLumps(plain).empty());
}

}  // namespace
