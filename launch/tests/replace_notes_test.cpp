// The main window's notes of a PWAD: its game-changing lumps and its maps
// that lack textures on the second detail line, and what RePlace says
// before it takes such a map (on a throw-away machine whose C:\DOOM holds a
// small IWAD of its own).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/ui_support.h"
#include "app/ui/message_box_notices.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "app/ui/string_display.h"
#include "app/ui/widgets.h"
#include "wadmaker/wad_maker.h"
#include "wadres/tests/texture_bytes.h"

namespace {

using namespace wadres::testing;

// One SIDEDEFS record of 30 bytes: x and y offset, upper, lower and middle texture, sector number.
// The upper "-" means no texture, so only `texture`, in the lower place, can be one the IWAD
// lacks.
std::string sides(const std::string& texture) {
    return le16(0) + le16(0) + field8("-") + field8(texture) + field8("STARTAN3") + le16(0);
}
// One SECTORS record of 26 bytes: floor and ceiling height, floor flat, ceiling flat, light, type,
// tag. The ceiling keeps a flat of the IWAD, so only the floor can be found lacking.
std::string sectors(const std::string& flat) {
    return le16(0) + le16(128) + field8(flat) + field8("CEIL1_1") + le16(160) + le16(0) + le16(0);
}

// Each test writes PWADs and their list first, then opens the window, then reads the detail line
// or drives RePlace. What was asked or told on the way collects in `boxes`.
struct ReplaceNotesTest : uitest::UiFixture {
    MainWindow* window = nullptr;
    // The message box handler reads this when a box comes up, so a test may change it between two
    // calls of rePlace().
    uint16_t answer = tui::cmYes;

    void SetUp() override {
        UiFixture::SetUp();
        std::filesystem::create_directories(drive.host("WADS"));
        std::filesystem::create_directories(drive.host("DOOM"));
        std::snprintf(settings().programs.game[0].Dir, sizeof settings().programs.game[0].Dir, "C:\\DOOM");
        // The IWAD defines just one texture, STARTAN3, and two flats, FLOOR0_1 and CEIL1_1. A map
        // that names anything else lacks it unless its own PWAD brings it.
        wadmaker::WadBuilder iwad("IWAD");
        iwad.lump("PNAMES", pnamesLump({"WALL00"}))
            .lump("TEXTURE1", textureLump({record("STARTAN3", 64, 64, {{0, 0, 0}})}))
            .lump("F_START").lump("FLOOR0_1", 4096).lump("CEIL1_1", 4096).lump("F_END");
        ASSERT_TRUE(iwad.write(drive.host("DOOM/DOOM.WAD")));
        installNotices(&messageBoxNotices());
        // Stands in for the user: a box with a Yes button gets `answer`, other boxes get OK. The
        // options are kept too, so that tests can check which buttons were offered.
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t options) {
            boxes.push_back({text, options});
            return (options & tui::mfYesButton) ? answer : tui::cmOK;
        });
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }

    // C:\WADS\<name>.WAD with map E1M1 (walls of `texture`, floors of
    // `flat`), map E1M2 of the IWAD's own, and `extra` lumps.
    uitest::ListedPwad writePwad(const std::string& name, const std::string& texture, const std::string& flat,
                                 const std::vector<std::string>& extra) {
        wadmaker::WadBuilder wad;
        wad.lump("E1M1").lump("THINGS", "t").lump("SIDEDEFS", sides(texture)).lump("SECTORS", sectors(flat));
        wad.lump("E1M2").lump("THINGS", "t").lump("SIDEDEFS", sides("STARTAN3")).lump("SECTORS", sectors("FLOOR0_1"));
        for (const std::string& lump : extra) wad.lump(lump, "text");
        // EXPECT and not ASSERT, since an ASSERT returns without a value and this function must
        // return the listed PWAD.
        EXPECT_TRUE(wad.write(drive.host("WADS/" + name + ".WAD")));
        uitest::ListedPwad listed;
        listed.directory = "C:\\WADS";
        listed.name = name;
        listed.maps = {{"E1M1", 1000}, {"E1M2", 1000}};
        return listed;
    }
    void open() { window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST"); }
    void showPwad(int row) {
        window->pwadList->focusItem(row);
        tui::message(window, tui::evBroadcast, cmControlChanged, window->pwadList);
    }
    // RePlace (Alt-P) with PWAD `row`'s map `mapRow` and IWAD row `slot`
    // clicked, the window running modally.
    void rePlace(int row, int mapRow, int slot) {
        // The modal state is started once per test; a second rePlace() goes on in the same running
        // window.
        if (!modal) {
            startModal(window);
            modal = true;
        }
        click(3, 2 + row);
        click(15, 2 + mapRow);
        click(31, 2 + slot);
        keys({tui::kbAltP});
    }
    bool modal = false;
    std::string iwadRow(int row) { return window->iwadMapList->rowText(row); }
};

TEST_F(ReplaceNotesTest, TheDetailLineNotesGameChangingLumpsAndMapsThatLackTextures) {
    // The last case stores UMAPINFO before MAPINFO but expects MAPINFO first: the line does not
    // follow the order of the lumps in the file.
    const struct {
        const char* what;
        std::string texture, flat;
        std::vector<std::string> extra;
        const char* line;
    } cases[] = {
        {"nothing to note", "STARTAN3", "FLOOR0_1", {}, "   1.0k  05-Jan-95  3:04pm"},
        {"DEHACKED", "STARTAN3", "FLOOR0_1", {"DEHACKED"}, "   1.0k  05-Jan-95  3:04pm  DEHACKED"},
        {"a texture of another IWAD", "BIGDOOR1", "FLOOR0_1", {}, "   1.0k  05-Jan-95  3:04pm  E1M1 lacks textures"},
        {"a flat of another IWAD and two lumps", "STARTAN3", "GRASS1", {"UMAPINFO", "MAPINFO"},
         "   1.0k  05-Jan-95  3:04pm  MAPINFO,UMAPINFO  E1M1 lacks textures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeList({writePwad("NOTED", c.texture, c.flat, c.extra)});
        open();
        showPwad(0);
        EXPECT_STREQ(window->pwadInfoLine->text(), c.line);
        // The cases share one file name, so window and catalogue go before the next list is
        // written. The null pointer keeps TearDown from destroying the window a second time.
        tui::TObject::destroy(window);
        window = nullptr;
        freeCatalogue();
    }
}

TEST_F(ReplaceNotesTest, RePlaceWarnsBeforeTakingAMapThatLacksTexturesAndTakesItOnYes) {
    writeList({writePwad("DOOM2MAP", "BIGDOOR1", "GRASS1", {})});
    open();
    // No comes first, so the row is still free when the same map is offered again below.
    answer = tui::cmNo;
    rePlace(0, 0, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "E1M1 of DOOM2MAP needs BIGDOOR1 and GRASS1, which neither it nor the game's IWAD has: the game stops "
              "on that map.  Replace it anyway?");
    EXPECT_EQ(boxes[0].options & (tui::mfYesButton | tui::mfNoButton), tui::mfYesButton | tui::mfNoButton);
    EXPECT_EQ(window->countReplacements(), 0);

    answer = tui::cmYes;
    rePlace(0, 0, 2);
    // The refusal is not remembered: the same map and row bring the question up a second time.
    EXPECT_EQ(boxes.size(), 2u);
    // Rows count from 0 and their labels from 1, so slot 2 reads "03".
    EXPECT_EQ(iwadRow(2), "03 DOOM2MAP  E1M1");
    // A map that has all it needs is taken without a word.
    rePlace(0, 1, 4);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(iwadRow(4), "05 DOOM2MAP  E1M2");
}

TEST_F(ReplaceNotesTest, RePlaceSaysOnceOfAPwadThatItsDehackedIsNotCarried) {
    writeList({writePwad("DEHWAD", "STARTAN3", "FLOOR0_1", {"DEHACKED"})});
    open();
    rePlace(0, 0, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "DEHWAD holds DEHACKED.  ZORBIN.WAD does not carry DEHACKED: the map plays without it.");
    rePlace(0, 1, 1);
    // The second map of the same PWAD adds no box, yet both maps are taken.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(window->countReplacements(), 2);
}

}  // namespace
