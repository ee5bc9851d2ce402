// The texture merge on its own: made-up IWADs and PWADs in memory, and the
// lumps to be carried compared byte for byte with lumps written by hand.
#include <gtest/gtest.h>

#include "wadres/resource_merge.h"
#include "wadres/tests/texture_bytes.h"

namespace {

using namespace wadres;
using namespace wadres::testing;

const std::string wall00 = std::string("wall00 picture") + '\0';
const std::string wall01 = "wall01 picture";
// Patch numbers index the IWAD's PNAMES below, so AASHIT is WALL00 alone, and STARTAN is WALL01 at
// x 0 and WALL00 at x 64.
const std::string aashit = record("AASHIT", 64, 64, {{0, 0, 0}});
const std::string startan = record("STARTAN", 128, 128, {{0, 0, 1}, {64, 0, 0}});

// An IWAD with two patches and two textures in TEXTURE1 (and, when asked,
// a third texture in TEXTURE2).
wadmaker::WadBuilder iwad(bool secondList = false) {
    wadmaker::WadBuilder wad("IWAD");
    wad.lump("PLAYPAL", 16).lump("PNAMES", pnamesLump({"WALL00", "WALL01"}));
    wad.lump("TEXTURE1", textureLump({aashit, startan}));
    if (secondList) wad.lump("TEXTURE2", textureLump({record("BIGDOOR", 32, 32, {{0, 0, 1}})}));
    wad.lump("P_START").lump("WALL00", wall00).lump("WALL01", wall01).lump("P_END");
    return wad;
}

// A PWAD with the map E1M1 and then `resources`.
wadmaker::WadBuilder pwad() {
    wadmaker::WadBuilder wad;
    wad.map("E1M1");
    return wad;
}

// Puts a space after each name, the last included, so one comparison checks which lumps come out
// and in what order. No lumps gives an empty string.
std::string names(const std::vector<OutputLump>& lumps) {
    std::string out;
    for (const OutputLump& lump : lumps) out += lump.name + " ";
    return out;
}

// Holds a merge whose base is already set. gtest's ASSERT macros cannot be used in a constructor,
// so EXPECT records a failed setup and the test runs on. The WADs made here are locals, gone
// before a test calls lumps(), so what the merge hands back must not refer to them.
struct Merge {
    ResourceMerge merge;
    explicit Merge(bool secondList = false) {
        MemoryWad base = memoryWad(iwad(secondList));
        EXPECT_FALSE(merge.setBase(base).failed());
    }
    void add(const std::string& key, const wadmaker::WadBuilder& builder) {
        MemoryWad wad = memoryWad(builder);
        const MergeResult result = merge.addPwad(key, wad);
        EXPECT_FALSE(result.failed()) << key << " " << result.lump;
    }
};

// The PWAD's PNAMES has one name, so its patch 0 is ZUXPAT1; behind WALL00 and WALL01 that name
// gets number 2. The map E1M1 is not among the expected lumps.
TEST(TextureMerge, IwadTexturesPlusOnePwadTextureWithItsOwnPatch) {
    const std::string zuxpat = "zux patch bytes";
    Merge m;
    m.add("A.WAD", pwad().lump("PNAMES", pnamesLump({"ZUXPAT1"}))
                       .lump("TEXTURE1", textureLump({record("ZUXTEX01", 64, 128, {{0, 0, 0}})}))
                       .lump("P_START").lump("ZUXPAT1", zuxpat).lump("P_END"));
    const std::vector<OutputLump> out = m.merge.lumps();
    ASSERT_EQ(names(out), "TEXTURE1 PNAMES PP_START ZUXPAT1 PP_END ");
    // The IWAD's records as they were, then the PWAD's with its patch
    // renumbered after the IWAD's two.
    EXPECT_EQ(out[0].data, textureLump({aashit, startan, record("ZUXTEX01", 64, 128, {{0, 0, 2}})}));
    EXPECT_EQ(out[1].data, pnamesLump({"WALL00", "WALL01", "ZUXPAT1"}));
    EXPECT_EQ(out[3].data, zuxpat);
    EXPECT_TRUE(m.merge.textureRenames("A.WAD").empty());
}

// STARTAN stays second in the list, with the PWAD's size and single patch. No patch name is added,
// so PNAMES is not expected among the lumps.
TEST(TextureMerge, APwadsDefinitionReplacesTheIwadsInItsPlace) {
    Merge m;
    // No PNAMES of its own: its patch numbers are the IWAD's. The name in
    // lower case is the same texture.
    m.add("A.WAD", pwad().lump("TEXTURE1", textureLump({aashit, record("startan", 32, 64, {{0, 0, 0}})})));
    const std::vector<OutputLump> out = m.merge.lumps();
    ASSERT_EQ(names(out), "TEXTURE1 ");
    EXPECT_EQ(out[0].data, textureLump({aashit, record("STARTAN", 32, 64, {{0, 0, 0}})}));
}

// Both PWADs build ZUXTEX01 from their patches 1 and 0, ZUXPAT1 and WALL00. Merged behind the
// IWAD's two names, ZUXPAT1 becomes 2 while WALL00 stays 0.
TEST(TextureMerge, ALaterPwadsClashingTextureIsRenamedWithinEightCharacters) {
    const std::string zuxpat = "zux patch bytes";
    auto withTexture = [&](int width, const std::string& patchBytes) {
        return pwad().lump("PNAMES", pnamesLump({"WALL00", "ZUXPAT1"}))
            .lump("TEXTURE1", textureLump({record("ZUXTEX01", width, 128, {{0, 0, 1}, {8, 8, 0}})}))
            .lump("ZUXPAT1", patchBytes);
    };
    // In the first row the patch bytes agree, so B's record shares A's patch 2 and only the
    // texture is renamed. In the second the fields agree but ZUXPAT1 holds other bytes: B's patch
    // is carried as ZUXPAT01 with number 3, and so the texture clashes too. An empty recordB means
    // that B adds nothing.
    const struct {
        const char* what;
        int widthB;
        std::string patchB;
        std::string patchLumps;
        std::string recordB;  // B's record as carried
        RenameTable renamesB;
    } cases[] = {
        {"same patch, other width", 32, zuxpat, "ZUXPAT1 ", record("ZUXTEX02", 32, 128, {{0, 0, 2}, {8, 8, 0}}),
         {{"ZUXTEX01", "ZUXTEX02"}}},
        {"same fields, other patch bytes", 64, "another zux patch", "ZUXPAT1 ZUXPAT01 ",
         record("ZUXTEX02", 64, 128, {{0, 0, 3}, {8, 8, 0}}), {{"ZUXTEX01", "ZUXTEX02"}}},
        {"equal in all: carried once", 64, zuxpat, "ZUXPAT1 ", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Merge m;
        m.add("A.WAD", withTexture(64, zuxpat));
        m.add("B.WAD", withTexture(c.widthB, c.patchB));
        const std::vector<OutputLump> out = m.merge.lumps();
        ASSERT_GE(out.size(), 2u);
        std::vector<std::string> records = {aashit, startan, record("ZUXTEX01", 64, 128, {{0, 0, 2}, {8, 8, 0}})};
        if (!c.recordB.empty()) records.push_back(c.recordB);
        EXPECT_EQ(out[0].name, "TEXTURE1");
        EXPECT_EQ(out[0].data, textureLump(records));
        std::vector<std::string> patchNames = {"WALL00", "WALL01", "ZUXPAT1"};
        // PNAMES gains the second name just when its lump is expected, at index 3, the number the
        // second row's record uses.
        if (c.patchLumps.find("ZUXPAT01") != std::string::npos) patchNames.push_back("ZUXPAT01");
        EXPECT_EQ(out[1].data, pnamesLump(patchNames));
        EXPECT_EQ(names(out), "TEXTURE1 PNAMES PP_START " + c.patchLumps + "PP_END ");
        EXPECT_EQ(m.merge.textureRenames("B.WAD"), c.renamesB);
        EXPECT_TRUE(m.merge.textureRenames("A.WAD").empty());
    }
}

// The new name must avoid all of B's textures, even one listed after the clash: 01 is A's and 02
// is B's own, so 03 is taken. B's order is kept, which puts ZUXTEX03 ahead of ZUXTEX02.
TEST(TextureMerge, ARenamedClashAvoidsNamesTheLaterPwadDefinesItself) {
    Merge m;
    m.add("A.WAD", pwad().lump("TEXTURE1", textureLump({record("ZUXTEX01", 64, 64, {{0, 0, 0}})})));
    // B's own ZUXTEX02 keeps its name; its clashing ZUXTEX01 takes the next.
    m.add("B.WAD", pwad().lump("TEXTURE1", textureLump({record("ZUXTEX01", 16, 16, {{0, 0, 0}}),
                                                        record("ZUXTEX02", 8, 8, {{0, 0, 1}})})));
    const std::vector<OutputLump> out = m.merge.lumps();
    ASSERT_EQ(names(out), "TEXTURE1 ");
    EXPECT_EQ(out[0].data, textureLump({aashit, startan, record("ZUXTEX01", 64, 64, {{0, 0, 0}}),
                                        record("ZUXTEX03", 16, 16, {{0, 0, 0}}), record("ZUXTEX02", 8, 8, {{0, 0, 1}})}));
    EXPECT_EQ(m.merge.textureRenames("B.WAD"), (RenameTable{{"ZUXTEX01", "ZUXTEX03"}}));
}

// A.WAD repeats AASHIT and STARTAN just as the IWAD has them, so TEXTURE1 does not change and is
// not carried. ZUXTEX01 goes behind BIGDOOR.
TEST(TextureMerge, NewTexturesGoAfterTheIwadsSecondListAndTheFirstStaysTheIwads) {
    Merge m(true);
    m.add("A.WAD", pwad().lump("TEXTURE1", textureLump({aashit, startan, record("ZUXTEX01", 64, 64, {{0, 0, 1}})})));
    const std::vector<OutputLump> out = m.merge.lumps();
    ASSERT_EQ(names(out), "TEXTURE2 ");
    EXPECT_EQ(out[0].data, textureLump({record("BIGDOOR", 32, 32, {{0, 0, 1}}), record("ZUXTEX01", 64, 64, {{0, 0, 1}})}));
}

// The PWAD lists the two patches in the opposite order and its records swap the numbers to match:
// its patch 1 is WALL00, the IWAD's 0. Textures must therefore be compared by the patches their
// numbers refer to, not by the numbers.
TEST(TextureMerge, APwadHoldingOnlyTheIwadsOwnTexturesCarriesNothing) {
    Merge m;
    m.add("A.WAD", pwad().lump("PNAMES", pnamesLump({"WALL01", "WALL00"}))
                       .lump("TEXTURE1", textureLump({record("AASHIT", 64, 64, {{0, 0, 1}}),
                                                      record("STARTAN", 128, 128, {{0, 0, 0}, {64, 0, 1}})})));
    EXPECT_TRUE(m.merge.empty()) << names(m.merge.lumps());
}

// WALL01 counts as a patch because the IWAD's PNAMES lists it, with no P_START before it in the
// PWAD. No texture record changes, so TEXTURE1 is not expected.
TEST(TextureMerge, APatchLumpAnywhereInThePwadRepaintsTheIwadsPatch) {
    Merge m;
    m.add("A.WAD", pwad().lump("WALL01", "repainted").lump("README", "not a patch"));
    const std::vector<OutputLump> out = m.merge.lumps();
    ASSERT_EQ(names(out), "PP_START WALL01 PP_END ");
    EXPECT_EQ(out[1].data, "repainted");
}

// Uses ResourceMerge directly, since the Merge helper would set a base. ZUXPAT1 is named in PNAMES
// but has no lump: the merge must still succeed, and with no patch to carry there are no PP_
// markers.
TEST(TextureMerge, WithoutAnIwadThePwadsTexturesAreTheWholeList) {
    ResourceMerge merge;
    MemoryWad wad = memoryWad(pwad().lump("PNAMES", pnamesLump({"ZUXPAT1"}))
                                  .lump("TEXTURE1", textureLump({record("ZUXTEX01", 64, 64, {{0, 0, 0}})})));
    ASSERT_FALSE(merge.addPwad("A.WAD", wad).failed());
    const std::vector<OutputLump> out = merge.lumps();
    ASSERT_EQ(names(out), "TEXTURE1 PNAMES ");
    EXPECT_EQ(out[0].data, textureLump({record("ZUXTEX01", 64, 64, {{0, 0, 0}})}));
    EXPECT_EQ(out[1].data, pnamesLump({"ZUXPAT1"}));
}

// The second add has the same key and bytes, and must neither append another ZUXTEX01 nor rename
// it as a clash with the first.
TEST(TextureMerge, APwadMergedTwiceIsMergedOnce) {
    Merge m;
    const auto a = pwad().lump("TEXTURE1", textureLump({record("ZUXTEX01", 64, 64, {{0, 0, 0}})}));
    m.add("A.WAD", a);
    m.add("A.WAD", a);
    EXPECT_EQ(m.merge.lumps()[0].data, textureLump({aashit, startan, record("ZUXTEX01", 64, 64, {{0, 0, 0}})}));
    EXPECT_TRUE(m.merge.textureRenames("A.WAD").empty());
}

}  // namespace
