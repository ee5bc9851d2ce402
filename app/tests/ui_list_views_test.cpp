// The list views, their notifications and the one-line text display.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/string_display.h"
#include "app/ui/widgets.h"
#include "core/map_names.h"

namespace {

using tui::TRect;
using tui::testing::RecordingDialog;
using uitest::UiFixture;

// Lists in a dialog at (0,0), so dialog cells are screen cells; each list
// is 12 rows high from row 2, its text one column in.
struct ListViewTest : UiFixture {
    RecordingDialog* dialog = new RecordingDialog(TRect(0, 0, 80, 20), "Lists");
    tui::TScrollBar* pwadBar = new tui::TScrollBar(TRect(12, 2, 13, 14));
    TPWadList* pwads = new TPWadList(TRect(2, 2, 12, 14), pwadBar);
    tui::TScrollBar* mapBar = new tui::TScrollBar(TRect(27, 2, 28, 7));
    TPWadMapList* maps = new TPWadMapList(TRect(14, 2, 27, 7), mapBar);
    tui::TScrollBar* iwadBar = new tui::TScrollBar(TRect(51, 2, 52, 14));
    TIWadMapList* iwads = new TIWadMapList(TRect(29, 2, 51, 14), iwadBar);

    void SetUp() override {
        UiFixture::SetUp();
        for (tui::TView* v : std::initializer_list<tui::TView*>{pwadBar, pwads, mapBar, maps, iwadBar, iwads})
            dialog->insert(v);
    }
    void TearDown() override {
        UiFixture::TearDown();
        tui::TObject::destroy(dialog);
    }
    int changes(void* list) const { return dialog->count(tui::evBroadcast, cmControlChanged, list); }
    int chosen() const { return dialog->count(tui::evBroadcast, cmPwadChosen, pwads); }
    std::string row(TGenListBox* list, int r) {
        const char* t = list->rowText(r);
        return t ? t : "<none>";
    }
};

TEST_F(ListViewTest, FillingBroadcastsOnceAndRefocusingTheSameRowNothing) {
    writeList({{"C:\\WADS", "BETA", 1, {{"E1M1", 1}}}, {"C:\\WADS", "ALPHA", 1, {{"E1M1", 1}}}});
    EXPECT_EQ(pwads->loadList(nullptr), 2);
    EXPECT_EQ(changes(pwads), 1);
    EXPECT_EQ(runState().rescanRequested, 0);
    EXPECT_EQ(row(pwads, 0), "ALPHA");
    pwads->focusItem(0);
    EXPECT_EQ(changes(pwads), 1);
    pwads->focusItem(1);
    EXPECT_EQ(changes(pwads), 2);
    pwads->focusItem(1);
    EXPECT_EQ(changes(pwads), 2);
    // Rows lead back to their catalogue records by identity.
    ASSERT_NE(pwads->entryAt(1), nullptr);
    EXPECT_STREQ(pwads->entryAt(1)->name, "BETA");
}

TEST_F(ListViewTest, FirstFocusingAfterConstructionBroadcastsEvenForRowZero) {
    auto* rows = new TSCollection(4, 4);
    rows->insert(tui::newStr("one"));
    maps->newList(rows);  // newList focuses row 0 through focusItem
    EXPECT_EQ(changes(maps), 1);
}

TEST_F(ListViewTest, MissingListRequestsARescan) {
    EXPECT_EQ(pwads->loadList(nullptr), 0);
    EXPECT_EQ(runState().rescanRequested, 1);
    EXPECT_EQ(changes(pwads), 0);
}

TEST_F(ListViewTest, TwoPwadsOfOneNameBothAppear) {
    writeList({{"C:\\WADS", "SAME", 1, {{"E1M1", 1}}}, {"D:", "SAME", 2, {{"E1M2", 1}}}});
    ASSERT_EQ(pwads->loadList(nullptr), 2);
    EXPECT_EQ(row(pwads, 0), "SAME");
    EXPECT_EQ(row(pwads, 1), "SAME");
    EXPECT_NE(pwads->entryAt(0), pwads->entryAt(1));
}

TEST_F(ListViewTest, MapRowsShowNameAndSizeInThousandsSorted) {
    writeList({{"C:\\WADS", "ALPHA", 1, {{"E1M2", 999}, {"E1M1", 10240}, {"E1M10", 123456}}}});
    pwads->loadList(nullptr);
    maps->showMaps(pwads->entryAt(0));
    ASSERT_EQ(maps->rowCount(), 3);
    EXPECT_EQ(row(maps, 0), "E1M1   10.2k");
    EXPECT_EQ(row(maps, 1), "E1M10 123.5k");
    EXPECT_EQ(row(maps, 2), "E1M2    1.0k");
    EXPECT_EQ(changes(maps), 1);
    // A PWAD without maps empties the list and broadcasts nothing.
    PwadEntry none;
    maps->showMaps(&none);
    EXPECT_EQ(maps->rowCount(), 0);
    maps->showMaps(nullptr);
    EXPECT_EQ(changes(maps), 1);
}

TEST_F(ListViewTest, PwadChosenByDoubleClickOrSpaceComesBeforeTheFocusChange) {
    writeList({{"C:\\WADS", "ALPHA", 1, {{"E1M1", 1}}}, {"C:\\WADS", "BETA", 1, {{"E1M1", 1}}}});
    pwads->loadList(nullptr);
    pwads->select();
    startModal(dialog);
    dialog->heard.clear();
    doubleClick(4, 3);
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(pwads->focused, 1);
    keys({tui::kbSpace});
    EXPECT_EQ(chosen(), 2);
    click(4, 2);
    EXPECT_EQ(chosen(), 2);
}

TEST_F(ListViewTest, TypingALetterInThePwadListFocusesThePwadAndShowsItsMaps) {
    writeList({{"C:\\WADS", "ALPHA", 1, {{"E1M1", 1}}},
               {"C:\\WADS", "BETA", 1, {{"E1M2", 1}}},
               {"C:\\WADS", "GAMMA", 1, {{"E1M3", 1}}}});
    pwads->loadList(nullptr);
    pwads->select();
    startModal(dialog);
    dialog->heard.clear();
    keys({'g'});
    EXPECT_EQ(pwads->focused, 2);
    EXPECT_EQ(changes(pwads), 1);  // the maps list hears of it as of a move
    keys({'X'});
    EXPECT_EQ(pwads->focused, 2);
    keys({'A'});
    EXPECT_EQ(pwads->focused, 0);
}

TEST_F(ListViewTest, IwadRowsAndTheWarpMarker) {
    iwads->buildList();
    ASSERT_EQ(iwads->rowCount(), 9);
    EXPECT_EQ(row(iwads, 0), ">> Hangar                      ");
    EXPECT_EQ(row(iwads, 8), "09 Military Base               ");
    settings().choices.DoomMode = 1;
    iwads->buildList();
    ASSERT_EQ(iwads->rowCount(), 32);
    EXPECT_EQ(row(iwads, 31).substr(0, 9), "32 Grosse");
    EXPECT_EQ(row(iwads, 10).substr(0, 21), "11 'O' of Destruction");
}

TEST_F(ListViewTest, DoubleClickOrSpaceMovesTheMarkerArrowsAndClicksDoNot) {
    iwads->buildList();
    iwads->select();
    startModal(dialog);
    doubleClick(31, 10);  // the ninth map
    EXPECT_EQ(iwads->warpIndex(), 8);
    EXPECT_EQ(cells(30, 10, 5), ">> Mi");
    EXPECT_EQ(cells(30, 2, 9), "01 Hangar");
    keys({tui::kbUp, tui::kbUp});
    click(31, 4);
    EXPECT_EQ(iwads->warpIndex(), 8);
    EXPECT_EQ(iwads->focused, 2);
    // Space marks the focused row at once.
    keys({tui::kbSpace});
    EXPECT_EQ(iwads->warpIndex(), 2);
    EXPECT_EQ(cells(30, 4, 3), ">> ");
    EXPECT_EQ(cells(30, 10, 3), "09 ");
    keys({tui::kbDown});
    EXPECT_EQ(iwads->warpIndex(), 2);
}

TEST_F(ListViewTest, SetWarpKeepsTheTargetInsideTheList) {
    iwads->buildList();
    iwads->setWarp(20);  // a DOOM II target on a DOOM list
    EXPECT_EQ(iwads->warpIndex(), 8);
    EXPECT_EQ(row(iwads, 8).substr(0, 3), ">> ");
    iwads->setWarp(-4);
    EXPECT_EQ(iwads->warpIndex(), 0);
    EXPECT_EQ(row(iwads, 8).substr(0, 3), "09 ");
    int marked = 0;
    for (int r = 0; r < iwads->rowCount(); ++r) marked += row(iwads, r)[0] == '>';
    EXPECT_EQ(marked, 1);
}

TEST_F(ListViewTest, ReplaceItemTextKeepsTheFirstThreeCharacters) {
    iwads->buildList();
    replaceItemText(iwads, "ALPHA     E1M1", 3);
    EXPECT_EQ(row(iwads, 3), "04 ALPHA     E1M1");
    iwads->focusItem(0);
    replaceItemText(iwads, "X", -1);
    EXPECT_EQ(row(iwads, 0), ">> X");
    replaceItemText(iwads, "Y", 9);  // no such row
    EXPECT_EQ(iwads->rowCount(), 9);
}

TEST_F(UiFixture, StringDisplayShowsTildesAsTheyAre) {
    tui::TDialog* dialog = new tui::TDialog(TRect(0, 0, 40, 6), "Texts");
    char text[32] = "LONGDI~1";
    auto* display = new TStringDisplay(TRect(2, 2, 12, 3), text);
    dialog->insert(display);
    startModal(dialog);
    EXPECT_EQ(cells(2, 2, 10), "LONGDI~1  ");
    EXPECT_EQ(screen.attrAt(8, 2), screen.attrAt(2, 2));
    screen.stop();
    std::snprintf(text, sizeof text, "A much longer text");
    startModal(dialog);
    EXPECT_EQ(cells(2, 2, 11), "A much lon ");  // cut at the view's width
    screen.stop();
    tui::TObject::destroy(dialog);
}

TEST(MapNames, TablesEndWithAnEmptyEntry) {
    EXPECT_EQ(mapCount(0), 9);
    EXPECT_EQ(mapCount(1), 32);
    EXPECT_STREQ(mapName(0, 2, 7), "DIS");
    EXPECT_STREQ(mapName(1, 0, 29), "Icon Of Sin");
    EXPECT_EQ(mapName(0, 0, 9), nullptr);
    EXPECT_STREQ(mapNameTable(0, 1)[9], "");
    EXPECT_STREQ(mapNameTable(1, 0)[32], "");
    // A hand-edited episode number falls back to the first episode.
    EXPECT_STREQ(mapName(0, 7, 0), "Hangar");
}

}  // namespace
