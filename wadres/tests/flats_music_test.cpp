// Flats and music carried: which lumps are flats, the markers written
// around them, clashes renamed, and tunes named after their new slot.
#include <gtest/gtest.h>

#include "wadres/music_name.h"
#include "wadres/resource_merge.h"
#include "wadres/tests/texture_bytes.h"

namespace {

using namespace wadres;
using namespace wadres::testing;

// 4096 bytes is one flat of 64 by 64 pixels; the fill tells in the output which lump was carried.
std::string flat(char fill) { return std::string(4096, fill); }

// Joins the names in output order, so one comparison checks both the set and the order. Each name
// is followed by a space, hence the one that ends the expected strings.
std::string names(const std::vector<OutputLump>& lumps) {
    std::string out;
    for (const OutputLump& lump : lumps) out += lump.name + " ";
    return out;
}

// The WAD is gone when this returns, so the later checks also show that the merge keeps its own
// copies. ASSERT_FALSE leaves this helper only; the calling test runs on.
void add(ResourceMerge& merge, const std::string& key, const wadmaker::WadBuilder& builder) {
    MemoryWad wad = memoryWad(builder);
    ASSERT_FALSE(merge.addPwad(key, wad).failed()) << key;
}

// ZUXFLAT1 comes after ZUXFLAT2 because the kept one is the last in the file, and file order is by
// that entry. LOOSE lies outside the ranges, and the PWAD's own markers, the inner F1 pair
// included, are not copied.
TEST(Flats, FlatsOfEveryMarkedRangeGoBetweenFfStartAndFEnd) {
    ResourceMerge merge;
    wadmaker::WadBuilder wad;
    wad.map("E1M1")
        .lump("F_START").lump("F1_START").lump("ZUXFLAT1", flat('a')).lump("F1_END").lump("F_END")
        .lump("FF_START").lump("ZUXFLAT2", flat('b')).lump("FF_END")
        .lump("LOOSE", flat('c'))
        // A second flat of a name: the game finds the last.
        .lump("FF_START").lump("ZUXFLAT1", flat('d')).lump("F_END");
    add(merge, "A.WAD", wad);
    const std::vector<OutputLump> out = merge.lumps();
    ASSERT_EQ(names(out), "FF_START ZUXFLAT2 ZUXFLAT1 F_END ");
    EXPECT_EQ(out[1].data, flat('b'));
    EXPECT_EQ(out[2].data, flat('d'));
    EXPECT_EQ(out[0].data, "");
    EXPECT_EQ(out[3].data, "");
}

// The clash keeps six characters and adds a count, ZUXFLA and 01, and goes after the flats already
// carried. Only the later PWAD gets a rename; SHARED has equal bytes and appears once.
TEST(Flats, ALaterPwadsDifferentFlatOfTheSameNameIsRenamedAndAnEqualOneShared) {
    ResourceMerge merge;
    add(merge, "A.WAD", wadmaker::WadBuilder().map("E1M1").lump("F_START").lump("ZUXFLAT", flat('a'))
                            .lump("SHARED", flat('s')).lump("F_END"));
    add(merge, "B.WAD", wadmaker::WadBuilder().map("MAP01").lump("FF_START").lump("ZUXFLAT", flat('b'))
                            .lump("SHARED", flat('s')).lump("FF_END"));
    const std::vector<OutputLump> out = merge.lumps();
    ASSERT_EQ(names(out), "FF_START ZUXFLAT SHARED ZUXFLA01 F_END ");
    EXPECT_EQ(out[3].data, flat('b'));
    EXPECT_EQ(merge.flatRenames("B.WAD"), (RenameTable{{"ZUXFLAT", "ZUXFLA01"}}));
    EXPECT_TRUE(merge.flatRenames("A.WAD").empty());
}

// 01 is taken by an IWAD lump that is no flat, and 02 by a lump of B.WAD itself, so the count goes
// on to 03.
TEST(Flats, ARenamedFlatAvoidsEveryLumpNameOfTheIwadAndThePwads) {
    ResourceMerge merge;
    MemoryWad base = memoryWad(wadmaker::WadBuilder("IWAD").lump("ZUXFLA01", 4).lump("F_START").lump("F_END"));
    ASSERT_FALSE(merge.setBase(base).failed());
    add(merge, "A.WAD", wadmaker::WadBuilder().map("E1M1").lump("F_START").lump("ZUXFLAT", flat('a')).lump("F_END"));
    add(merge, "B.WAD", wadmaker::WadBuilder().map("E1M1").lump("ZUXFLA02", 3).lump("F_START")
                            .lump("ZUXFLAT", flat('b')).lump("F_END"));
    EXPECT_EQ(merge.flatRenames("B.WAD"), (RenameTable{{"ZUXFLAT", "ZUXFLA03"}}));
}

// The empty results lie just outside what has a tune: MAP33, MAP00, a fifth episode, mission 0, a
// two-digit mission and a lump that is no map marker.
TEST(Music, TheTuneAMapPlaysByItsSlot) {
    const struct {
        const char* marker;
        const char* music;
    } cases[] = {
        {"E1M1", "D_E1M1"}, {"E3M9", "D_E3M9"}, {"e2m7", "D_E2M7"}, {"E4M1", "D_E3M4"}, {"E4M9", "D_E1M9"},
        {"MAP01", "D_RUNNIN"}, {"MAP02", "D_STALKS"}, {"MAP15", "D_RUNNI2"}, {"MAP32", "D_ULTIMA"},
        {"MAP33", ""}, {"MAP00", ""}, {"E5M1", ""}, {"E1M0", ""}, {"E1M10", ""}, {"THINGS", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(musicLumpName(c.marker), c.music) << c.marker;
}

// The tune is looked up by name alone, so MAP01's is found although the WAD holds only the E1M7
// map. D_E1M2 is there but has no bytes, which counts as lacking it.
TEST(Music, AMapsOwnTuneIsCarriedUnderItsNewSlotsName) {
    const struct {
        const char* what;
        const char* map;
        const char* slot;
        const char* carried;  // "" for none
    } cases[] = {
        {"DOOM: E1M7 into E1M3", "E1M7", "E1M3", "D_E1M3"},
        {"DOOM II: MAP01 into MAP02", "MAP01", "MAP02", "D_STALKS"},
        {"a map whose tune the PWAD lacks", "E1M2", "E1M3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceMerge merge;
        MemoryWad wad = memoryWad(wadmaker::WadBuilder().map("E1M7").lump("D_E1M7", "MUS\x1a tune")
                                      .lump("D_RUNNIN", "MUS\x1a runnin").lump("D_E1M2", ""));
        ASSERT_FALSE(merge.addMusic(wad, c.map, c.slot).failed());
        const std::vector<OutputLump> out = merge.lumps();
        if (std::string(c.carried).empty()) {
            EXPECT_TRUE(merge.empty());
            continue;
        }
        // A single lump shows that a tune is written without markers and brings no texture or
        // patch lumps along.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].name, c.carried);
        EXPECT_EQ(out[0].data, std::string(c.map) == "E1M7" ? "MUS\x1a tune" : "MUS\x1a runnin");
    }
}

}  // namespace
