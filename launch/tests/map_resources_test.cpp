// ZORBIN.WAD with the resources the chosen maps' PWADs hold, byte for
// byte, on a throw-away machine whose C:\DOOM holds a small IWAD of its own:
// the lumps after the maps, a later map's renamed names in its SIDEDEFS and
// SECTORS, damaged texture lumps failing the build with the builder's
// message; and the notes the front end gives of a PWAD.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "launch/combined_wad.h"
#include "launch/pwad_notes.h"
#include "wadmaker/wad_maker.h"
#include "wadres/tests/texture_bytes.h"

namespace {

using namespace wadres::testing;

// Builds small WADs on the scratch drive and checks what the front end makes of them. For the
// combined file, a test writes the IWAD and the listed PWADs, opens the window on that list, puts
// maps into slots and calls buildCombinedWad, in that order. The result is compared with an
// ExpectedWad assembled by hand, or, for damaged input, with the error box and the bare header.
// The notes test needs no window and reads its PWAD straight from the disk.
const char* const copyError = "Error copying map item entries in %s.  File may be corrupt.";

// The format must hold a single %s, as the path is the only argument passed; the result is cut at
// 299 characters.
std::string message(const char* format, const std::string& path) {
    char text[300];
    std::snprintf(text, sizeof text, format, path.c_str());
    return text;
}

// One 30-byte SIDEDEFS record: two 16-bit offsets, three 8-byte names in the order upper, lower,
// middle, then the sector number. The name "-" means no texture, so it must be neither looked up
// nor renamed.
std::string side(const std::string& upper, const std::string& lower, const std::string& middle) {
    return le16(0) + le16(0) + field8(upper) + field8(lower) + field8(middle) + le16(0);
}
// One 26-byte SECTORS record: floor height 0, ceiling height 128, the two flat names, light 160,
// then special and tag, both 0.
std::string sector(const std::string& floor, const std::string& ceiling) {
    return le16(0) + le16(128) + field8(floor) + field8(ceiling) + le16(160) + le16(0) + le16(0);
}

struct Lump {
    std::string name;
    std::string data;
};

// A map whose walls show `texture` and the IWAD's STARTAN3, whose floors
// show `flat` and whose ceilings the IWAD's CEIL1_1.
std::vector<Lump> mapLumps(const std::string& texture, const std::string& flat) {
    // Just SIDEDEFS and SECTORS hold real records; the other lumps are plain words that must come
    // through unchanged. The texture stands once as a lower and once as an upper name, the flat
    // once as a floor and once as a ceiling, so a rename that missed one of these fields would
    // show.
    return {{"THINGS", "things"},
            {"LINEDEFS", "linedefs"},
            {"SIDEDEFS", side("-", texture, "STARTAN3") + side(texture, "-", "-")},
            {"VERTEXES", "vertexes"},
            {"SECTORS", sector(flat, "CEIL1_1") + sector("FLOOR0_1", flat)}};
}

// The last number of each patch entry is an index into PNAMES: AASHIT uses 0, which is WALL00, and
// STARTAN3 uses 1, which is WALL01.
const std::string iwadTexture1 = textureLump({record("AASHIT", 64, 64, {{0, 0, 0}}), record("STARTAN3", 128, 128, {{0, 0, 1}})});
const std::string iwadPnames = pnamesLump({"WALL00", "WALL01"});

// ZORBIN.WAD as it must be: header, data in order, directory.
class ExpectedWad {
public:
    void lump(const std::string& name, const std::string& data = {}) {
        // The entry is made before the data is appended, so the offset is where this lump starts:
        // 12 header bytes plus the data so far. After an empty first lump at 12, THINGS with its 6
        // bytes also starts at 12 and LINEDEFS at 18.
        directory += le32(12 + int32_t(bytes.size())) + le32(int32_t(data.size())) + field8(name);
        bytes += data;
        ++count;
    }
    void lumps(const std::vector<Lump>& lumps) {
        for (const Lump& l : lumps) lump(l.name, l.data);
    }
    std::string file() const { return "PWAD" + le32(count) + le32(12 + int32_t(bytes.size())) + bytes + directory; }

private:
    std::string bytes;
    std::string directory;
    int32_t count = 0;
};

struct MapResourcesTest : uitest::UiFixture {
    // Owned by the fixture. open() overwrites the pointer without looking at it, so a test that
    // opens a second window must destroy the first one before.
    MainWindow* window = nullptr;
    // Grows with each writePwad, which writes the whole list anew; an entry's position here is the
    // row that replace() takes.
    std::vector<uitest::ListedPwad> listed;

    void SetUp() override {
        UiFixture::SetUp();
        std::filesystem::create_directories(drive.host("WADS"));
        std::filesystem::create_directories(drive.host("DOOM"));
        // The directory of the first game is where the build finds its IWAD, so it must match the
        // place writeIwad writes to.
        std::snprintf(settings().programs.game[0].Dir, sizeof settings().programs.game[0].Dir, "C:\\DOOM");
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }
    // A caller passes its own TEXTURE1 to get a damaged IWAD. A failed ASSERT in this helper
    // leaves only the helper; the calling test runs on.
    void writeIwad(const std::string& texture1 = iwadTexture1) {
        wadmaker::WadBuilder iwad("IWAD");
        iwad.lump("PNAMES", iwadPnames).lump("TEXTURE1", texture1);
        iwad.lump("P_START").lump("WALL00", "w0").lump("WALL01", "w1").lump("P_END");
        iwad.lump("F_START").lump("FLOOR0_1", 4096).lump("CEIL1_1", 4096).lump("F_END");
        ASSERT_TRUE(iwad.write(drive.host("DOOM/DOOM.WAD")));
    }
    void writePwad(const std::string& name, wadmaker::WadBuilder& wad, const std::string& map) {
        ASSERT_TRUE(wad.write(drive.host("WADS/" + name + ".WAD")));
        uitest::ListedPwad pwad;
        pwad.directory = "C:\\WADS";
        pwad.name = name;
        pwad.maps.push_back({map, 1000});
        listed.push_back(pwad);
        writeList(listed);
    }
    void open() { window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST"); }
    // The map row is fixed at 0 because each PWAD is listed with one map. Slots count from 0, so
    // slot 2 is E1M3 and slot 4 is E1M5.
    void replace(int pwadRow, int slot) { window->replaceMap(int16_t(pwadRow), 0, int16_t(slot)); }
};

// A PWAD of one map with its own texture (ZUXTEX01 of patch ZUXPAT1) and
// flat (ZUXFLAT), `width` and `fill` telling two such PWADs apart.
wadmaker::WadBuilder resourcePwad(const std::string& marker, int width, char fill) {
    wadmaker::WadBuilder wad;
    wad.lump(marker);
    for (const Lump& lump : mapLumps("ZUXTEX01", "ZUXFLAT")) wad.lump(lump.name, lump.data);
    wad.lump("PNAMES", pnamesLump({"ZUXPAT1"}));
    wad.lump("TEXTURE1", textureLump({record("ZUXTEX01", width, 64, {{0, 0, 0}})}));
    wad.lump("P_START").lump("ZUXPAT1", std::string(10, fill)).lump("P_END");
    wad.lump("F_START").lump("ZUXFLAT", std::string(4096, fill)).lump("F_END");
    // The music is named after the map, so in the combined file it takes the name of the slot the
    // map lands in: D_E1M3 for the first PWAD and D_E1M5 for the second.
    wad.lump("D_E1M7", std::string("MUS\x1a", 4) + fill);
    return wad;
}

// Both PWADs use the same names for different contents, so the second one's texture, patch and
// flat all clash with the first one's and need new names.
TEST_F(MapResourcesTest, TheResourcesFollowTheMapsAndALaterMapsClashesAreRenamedInItsLumps) {
    writeIwad();
    wadmaker::WadBuilder first = resourcePwad("E1M7", 64, 'a');
    writePwad("ZUXA", first, "E1M7");
    wadmaker::WadBuilder second = resourcePwad("E1M7", 32, 'b');
    writePwad("ZUXB", second, "E1M7");
    open();
    replace(0, 2);
    replace(1, 4);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;

    ExpectedWad expected;
    expected.lump("E1M3");
    expected.lumps(mapLumps("ZUXTEX01", "ZUXFLAT"));
    expected.lump("E1M5");
    // The expected new names are the first six characters plus the lowest free two-digit number:
    // ZUXFLAT becomes ZUXFLA01, while ZUXTEX01 becomes ZUXTEX02 because 01 is taken.
    expected.lumps(mapLumps("ZUXTEX02", "ZUXFLA01"));
    // The IWAD's textures come first and keep their patch numbers. Each PWAD's patch 0 moves to
    // its place in the merged PNAMES below, 2 for the first and 3 for the second.
    expected.lump("TEXTURE1", textureLump({record("AASHIT", 64, 64, {{0, 0, 0}}), record("STARTAN3", 128, 128, {{0, 0, 1}}),
                                           record("ZUXTEX01", 64, 64, {{0, 0, 2}}), record("ZUXTEX02", 32, 64, {{0, 0, 3}})}));
    expected.lump("PNAMES", pnamesLump({"WALL00", "WALL01", "ZUXPAT1", "ZUXPAT01"}));
    expected.lump("PP_START");
    expected.lump("ZUXPAT1", std::string(10, 'a'));
    expected.lump("ZUXPAT01", std::string(10, 'b'));
    expected.lump("PP_END");
    expected.lump("D_E1M3", std::string("MUS\x1a", 4) + 'a');
    expected.lump("D_E1M5", std::string("MUS\x1a", 4) + 'b');
    expected.lump("FF_START");
    expected.lump("ZUXFLAT", std::string(4096, 'a'));
    expected.lump("ZUXFLA01", std::string(4096, 'b'));
    expected.lump("F_END");
    EXPECT_EQ(drive.readFile("ZORBIN.WAD"), expected.file());
}

TEST_F(MapResourcesTest, ADamagedTextureLumpFailsTheBuildWithTheBuildersMessage) {
    std::string badOffset = textureLump({record("ZUXTEX01", 64, 64, {{0, 0, 0}})});
    // Byte 4, just after the count, holds the offset of the first texture; 4000 lies far beyond
    // this lump of one texture.
    wadmaker::putInt32(badOffset, 4, 4000);
    std::string badCount = pnamesLump({"ZUXPAT1"});
    // Nine names would need 4 + 9 * 8 = 76 bytes, but the lump holds one name and so 12 bytes.
    wadmaker::putInt32(badCount, 0, 9);
    const struct {
        const char* what;
        bool inIwad;
        const char* lump;
        std::string data;
    } cases[] = {
        {"a PWAD's TEXTURE1 whose offset points outside it", false, "TEXTURE1", badOffset},
        {"a PWAD's PNAMES whose count runs past its end", false, "PNAMES", badCount},
        {"the IWAD's TEXTURE1 whose offset points outside it", true, "TEXTURE1", badOffset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        listed.clear();
        // The IWAD is written again in each round, so damage from one case cannot reach the next.
        writeIwad(c.inIwad ? c.data : iwadTexture1);
        wadmaker::WadBuilder wad;
        wad.map("E1M1");
        // Only the lump the case names is damaged; the other one stays valid, so the error can
        // have no second cause.
        wad.lump("PNAMES", !c.inIwad && std::string(c.lump) == "PNAMES" ? c.data : pnamesLump({"ZUXPAT1"}));
        wad.lump("TEXTURE1", !c.inIwad && std::string(c.lump) == "TEXTURE1" ? c.data
                                                                            : textureLump({record("ZUXTEX01", 8, 8, {{0, 0, 0}})}));
        writePwad("BROKEN", wad, "E1M1");
        open();
        replace(0, 0);
        EXPECT_EQ(buildCombinedWad(*window), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, message(copyError, c.inIwad ? "C:\\DOOM\\DOOM.WAD" : "C:\\WADS\\BROKEN.WAD"));
        // The header is written last: a failed build never claims a directory.
        EXPECT_EQ(drive.readFile("ZORBIN.WAD").substr(0, 12), std::string("PWAD") + std::string(8, '\0'));
        // The next open() would lose this window, and the null keeps TearDown from destroying it
        // twice.
        tui::TObject::destroy(window);
        window = nullptr;
        freeCatalogue();
    }
}

// E1M1 shows BIGDOOR1, which neither WAD defines, while all that E1M2 shows comes from the PWAD or
// the IWAD, so only E1M1 may be reported.
TEST_F(MapResourcesTest, APwadsNotesNameItsGameChangingLumpsAndTheMapsThatLackTextures) {
    writeIwad();
    wadmaker::WadBuilder wad;
    wad.lump("E1M1");
    for (const Lump& lump : mapLumps("BIGDOOR1", "FLOOR0_1")) wad.lump(lump.name, lump.data);
    wad.lump("E1M2");
    for (const Lump& lump : mapLumps("ZUXTEX01", "ZUXFLAT")) wad.lump(lump.name, lump.data);
    wad.lump("TEXTURE1", textureLump({record("ZUXTEX01", 8, 8, {})}));
    wad.lump("F_START").lump("ZUXFLAT", 4096).lump("F_END");
    // Written in the opposite order to the one expected below, so the notes do not simply follow
    // the directory.
    wad.lump("UMAPINFO", "map E1M1 {}").lump("DEHACKED", "Patch File for DeHackEd");
    ASSERT_TRUE(wad.write(drive.host("WADS/NOTES.WAD")));

    const PwadNotes notes = readPwadNotes("C:\\WADS\\NOTES.WAD", 0, "C:\\DOOM");
    EXPECT_EQ(notes.gameChanging, (std::vector<std::string>{"DEHACKED", "UMAPINFO"}));
    EXPECT_EQ(notes.mapsLacking, (std::vector<std::string>{"E1M1"}));
    EXPECT_EQ(pwadNotesText(notes), "DEHACKED,UMAPINFO  E1M1 lacks textures");
    const wadres::MissingNames lacks = mapLacks("C:\\WADS\\NOTES.WAD", "E1M1", 0, "C:\\DOOM");
    EXPECT_EQ(lacks.textures, (std::vector<std::string>{"BIGDOOR1"}));
    EXPECT_TRUE(lacks.flats.empty());
    EXPECT_TRUE(mapLacks("C:\\WADS\\NOTES.WAD", "E1M2", 0, "C:\\DOOM").empty());

    // Without the IWAD nothing can be said of the maps; of a PWAD that
    // cannot be read, nothing at all.
    std::filesystem::remove(drive.host("DOOM/DOOM.WAD"));
    // The same call named E1M1 while the IWAD was there, so the empty list comes from its removal.
    EXPECT_TRUE(readPwadNotes("C:\\WADS\\NOTES.WAD", 0, "C:\\DOOM").mapsLacking.empty());
    EXPECT_TRUE(readPwadNotes("C:\\WADS\\GONE.WAD", 0, "C:\\DOOM").empty());
}

}  // namespace
