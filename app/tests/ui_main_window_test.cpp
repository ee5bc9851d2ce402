// The main window on the in-memory screen: its lists, choices, details,
// the opponent lines and the notifications between them.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "app/ui/string_display.h"
#include "app/ui/widgets.h"

namespace {

using tui::TRect;
using uitest::ListedPwad;
using uitest::UiFixture;

// Window at the screen's top-left corner: window cells are screen cells.
// Rows of the lists start on screen row 2; the text of a row starts one
// column into its list.
constexpr int pwadX = 3;
constexpr int mapX = 15;
constexpr int iwadX = 30;
constexpr int firstRow = 2;

const char* const noPwadsText = "No PWAD files were found on the requested drive(s).";

ListedPwad pwad(const std::string& name, std::vector<uitest::ListedMap> maps,
                const std::string& dir = "C:\\WADS") {
    ListedPwad p;
    p.directory = dir;
    p.name = name;
    p.maps = std::move(maps);
    return p;
}

struct MainWindowTest : UiFixture {
    MainWindow* window = nullptr;

    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }
    MainWindow& open() {
        window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
        return *window;
    }
    MainWindow& openAndRun() {
        open();
        startModal(window);
        return *window;
    }
    // The text of IWAD row `row` as the list holds it.
    std::string iwadRow(int row) {
        const char* text = window->iwadMapList->rowText(row);
        return text ? text : "<none>";
    }
    std::string shown(int x, int row, int width) { return cells(x, firstRow + row, width); }
};

TEST_F(MainWindowTest, EmptyCatalogueShowsTheEpisodeWithTheMarkerOnTheFirstMap) {
    openAndRun();
    EXPECT_EQ(window->pwadList->rowCount(), 0);
    EXPECT_EQ(window->pwadMapList->rowCount(), 0);
    ASSERT_EQ(window->iwadMapList->rowCount(), 9);
    EXPECT_EQ(shown(iwadX, 0, 20), ">> Hangar           ");
    EXPECT_EQ(shown(iwadX, 1, 20), "02 Nuclear Plant    ");
    EXPECT_EQ(shown(iwadX, 8, 20), "09 Military Base    ");
    EXPECT_EQ(window->selectedPwad(), nullptr);
    EXPECT_EQ(boxesWith(noPwadsText), 1);
    // One request for a rescan: the flag the idle processing reads, and no
    // F5 besides it.
    EXPECT_EQ(runState().rescanRequested, 1);
    EXPECT_TRUE(waitingKeys().empty());
    EXPECT_NE(screen.find("PWAD.LST").x, -1);
}

TEST_F(MainWindowTest, ControlsShowTheirTextsWhereTheyBelong) {
    settings().CurOppRating = 4;
    openAndRun();
    const struct {
        const char* text;
        int x, y;
    } expected[] = {
        {"Pwads", 3, 1},          {"Maps", 15, 1},           {"Iwad Maps", 30, 1},
        {"Skill Level", 54, 1},   {"Game Play", 54, 8},      {"Monsters", 54, 14},
        {"Episode", 16, 18},       {"Opponent:", 43, 19},
        {"Nobody", 53, 19},       {"TERMINATOR!", 43, 20},   {"RePlace", 16, 8},
        {"ReStore", 16, 10},      {"Restore All", 14, 12},   {"I'm Too Young To Die", 58, 2},
        {"Alt Deathmatch 2.0", 58, 11}, {"Respawn Monsters", 58, 17}, {"DOOMII", 7, 20},
        {"Inferno", 20, 21},
    };
    for (const auto& e : expected) {
        const tui::TPoint at = screen.find(e.text);
        EXPECT_EQ(at.x, e.x) << e.text;
        EXPECT_EQ(at.y, e.y) << e.text;
    }
    EXPECT_EQ(cells(3, 18, 5), "Game ");
    // Skill 3 (the default) is chosen.
    EXPECT_EQ(cells(53, 5, 5), " (\x07) ");
}

TEST_F(MainWindowTest, DoubleClickedPwadFillsTheIwadRowsFromTheFocusedOneDown) {
    writeList({pwad("THREE", {{"E1M1", 10240}, {"E1M2", 20000}, {"E1M3", 500}})});
    settings().IMapFocusItem = 7;
    openAndRun();
    ASSERT_EQ(window->iwadMapList->focused, 7);
    doubleClick(pwadX + 1, firstRow);
    EXPECT_EQ(iwadRow(7), "08 THREE     E1M1");
    EXPECT_EQ(iwadRow(8), "09 THREE     E1M2");
    EXPECT_EQ(iwadRow(6).substr(0, 19), "07 Computer Station");
    EXPECT_EQ(window->iwadMapList->focused, 0);
    EXPECT_EQ(window->countReplacements(), 2);
    EXPECT_EQ(window->replacements()[7].mapRow, 0);
    EXPECT_EQ(window->replacements()[8].mapRow, 1);
    EXPECT_EQ(settings().IMapFocusItem, 0);
}

TEST_F(MainWindowTest, PwadDetailsUseTheDosDateAndTimeTexts) {
    ListedPwad p = pwad("ALPHA", {{"E1M1", 10240}});
    p.size = 123456;
    writeList({p});
    openAndRun();
    EXPECT_EQ(cells(2, 15, 8), "C:\\WADS ");
    EXPECT_EQ(cells(2, 16, 28), " 123.5k  05-Jan-95  3:04pm  ");
    EXPECT_EQ(shown(mapX, 0, 12), "E1M1   10.2k");
}

TEST_F(MainWindowTest, ABroadcastOnBehalfOfThePwadListRefreshesTheDetails) {
    writeList({pwad("ALPHA", {{"E1M1", 10240}}, "D:")});
    open();
    window->setPwadDetail("PWADs Found: 1", CatalogueView::dirLine);
    window->setPwadDetail("", CatalogueView::infoLine);
    EXPECT_STREQ(window->pwadDirLine->text(), "PWADs Found: 1");
    tui::message(window, tui::evBroadcast, cmControlChanged, window->pwadList);
    EXPECT_STREQ(window->pwadDirLine->text(), "D:");
    EXPECT_STREQ(window->pwadInfoLine->text(), "   1.0k  05-Jan-95  3:04pm");
    // A detail longer than the line's buffer is cut, never overruns it.
    window->setPwadDetail(std::string(300, 'x').c_str(), CatalogueView::dirLine);
    EXPECT_EQ(std::string(window->pwadDirLine->text()), std::string(pwadDetailSize - 1, 'x'));
}

TEST_F(MainWindowTest, NoMonstersRulesOutTheOtherTwo) {
    openAndRun();
    window->monsterBoxes->select();
    screen.runUntilIdle();
    keys({tui::kbSpace});  // No Monsters
    EXPECT_EQ(settings().choices.Monsters, 1);
    keys({tui::kbDown, tui::kbSpace});  // Fast Monsters is unchecked again at once
    EXPECT_EQ(window->monsterBoxes->value, 1);
    EXPECT_EQ(settings().choices.Monsters, 1);
    keys({tui::kbUp, tui::kbSpace, tui::kbDown, tui::kbSpace});
    EXPECT_EQ(window->monsterBoxes->value, 2);
    EXPECT_EQ(settings().choices.Monsters, 2);
}

TEST_F(MainWindowTest, SwitchingToDoom2ClearsTheTableAndAsksForARescan) {
    writeList({pwad("ALPHA", {{"E1M1", 100}, {"E1M2", 100}})});
    openAndRun();
    click(iwadX + 1, firstRow + 3);
    keys({'p'});  // Replace map 4 with ALPHA's E1M1
    ASSERT_EQ(window->countReplacements(), 1);
    keyboard::buffer().clear();

    window->gameButtons->select();
    screen.runUntilIdle();
    keys({tui::kbDown});
    EXPECT_EQ(settings().choices.DoomMode, 1);
    EXPECT_EQ(window->countReplacements(), 0);
    ASSERT_EQ(window->iwadMapList->rowCount(), 32);
    EXPECT_EQ(iwadRow(0).substr(0, 11), ">> Entryway");
    EXPECT_EQ(iwadRow(3).substr(0, 12), "04 The Focus");
    EXPECT_EQ(window->iwadMapList->warpIndex(), 0);
    EXPECT_TRUE(window->episodeButtons->getState(tui::sfDisabled));
    EXPECT_TRUE(window->episodeLabel->getState(tui::sfDisabled));
    // F5 went into the keyboard buffer, and the loop delivered it.
    // (The application's menu turns it into Rescan Drives.)
    EXPECT_TRUE(waitingKeys().empty());

    // Back to DOOM: the episode choice works again.
    keys({tui::kbUp});
    EXPECT_FALSE(window->episodeButtons->getState(tui::sfDisabled));
    EXPECT_EQ(window->iwadMapList->rowCount(), 9);
}

TEST_F(MainWindowTest, GameSwitchTypesF5) {
    open();
    keyboard::buffer().clear();
    window->gameButtons->press(1);
    EXPECT_EQ(waitingKeys(), std::vector<uint16_t>{0x3F00});
    // Pressing the game already chosen changes nothing and asks nothing.
    keyboard::buffer().clear();
    window->gameButtons->press(1);
    EXPECT_TRUE(waitingKeys().empty());
}

TEST_F(MainWindowTest, SwitchingTheEpisodeClearsTheTableAndShowsItsMaps) {
    writeList({pwad("ALPHA", {{"E1M1", 100}})});
    openAndRun();
    window->replaceMap(0, 0, 2);
    ASSERT_EQ(window->countReplacements(), 1);
    window->episodeButtons->select();
    screen.runUntilIdle();
    keys({tui::kbDown});
    EXPECT_EQ(settings().choices.Episode, 1);
    EXPECT_EQ(window->countReplacements(), 0);
    EXPECT_EQ(iwadRow(0).substr(0, 17), ">> Deimos Anomaly");
    EXPECT_EQ(iwadRow(2).substr(0, 11), "03 Refinery");
}

TEST_F(MainWindowTest, RatingSplitsAtTheLastBlankThatFits) {
    const struct {
        const char* rating;
        const char* first;
        const char* second;
    } cases[] = {
        {"This guy needs weapons that don't exist.", "This guy needs weapons that don't", "exist."},
        {"It's gonna be a rough night.", "It's gonna be a rough night.", ""},
        {"Averyveryveryveryveryverylongwordwithnoblanks", "Averyveryveryveryveryverylongwordwi", ""},
        {"A verylongwordwithoutanyblanksafterit!", "A", "verylongwordwithoutanyblanksafterit"},
    };
    open();
    for (const auto& c : cases) {
        std::snprintf(settings().OpponentRating[1], ratingSize, "%s", c.rating);
        window->showRating(1);
        startModal(window);
        EXPECT_EQ(cells(43, 20, 35), (std::string(c.first) + std::string(35, ' ')).substr(0, 35)) << c.rating;
        EXPECT_EQ(cells(43, 21, 35), (std::string(c.second) + std::string(35, ' ')).substr(0, 35)) << c.rating;
        screen.stop();
    }
    // A rating number outside the five texts shows nothing.
    window->showRating(7);
    EXPECT_STREQ(window->ratingLine1->text(), "");
    EXPECT_STREQ(window->ratingLine2->text(), "");
}

TEST_F(MainWindowTest, RefreshOpponentShowsTheNewOpponent) {
    open();
    std::snprintf(settings().CurOppName, sizeof settings().CurOppName, "LONGDI~1");
    settings().CurOppRating = 2;
    window->refreshOpponent();
    startModal(window);
    EXPECT_EQ(cells(53, 19, 9), "LONGDI~1 ");
    EXPECT_EQ(cells(43, 20, 28), "It's gonna be a rough night.");
}

TEST_F(MainWindowTest, SavedFocusRowsComeBackAndHandEditedOnesAreIgnored) {
    writeList({pwad("ALPHA", {{"E1M1", 100}}), pwad("BETA", {{"E1M1", 100}, {"E1M2", 100}, {"E1M3", 100}})});
    settings().PWadFocusItem = 1;
    settings().PMapFocusItem = 2;
    settings().IMapFocusItem = 4;
    open();
    EXPECT_EQ(window->pwadList->focused, 1);
    EXPECT_EQ(window->pwadMapList->focused, 2);
    EXPECT_EQ(window->iwadMapList->focused, 4);
    tui::TObject::destroy(window);
    window = nullptr;

    settings().PWadFocusItem = 300;
    settings().PMapFocusItem = -4;
    settings().IMapFocusItem = 9;
    open();
    EXPECT_EQ(window->pwadList->focused, 0);
    EXPECT_EQ(window->pwadMapList->focused, 0);
    EXPECT_EQ(window->iwadMapList->focused, 0);
}

TEST_F(MainWindowTest, HandEditedChoicesShowAsTheFirstItem) {
    settings().choices.Skill = 9;
    settings().choices.GamePlay = -2;
    settings().choices.Episode = 3;
    settings().choices.Monsters = 0x70;
    settings().CurOppRating = 12;
    openAndRun();
    EXPECT_EQ(window->skillButtons->value, 0);
    EXPECT_EQ(window->gamePlayButtons->value, 0);
    EXPECT_EQ(window->episodeButtons->value, 0);
    EXPECT_EQ(window->monsterBoxes->value, 0);
    EXPECT_EQ(settings().choices.Skill, 0);
    EXPECT_EQ(iwadRow(0).substr(0, 9), ">> Hangar");
    EXPECT_EQ(cells(43, 20, 35), std::string(35, ' '));
}

TEST_F(MainWindowTest, ChoicesGoIntoTheSettingsAsTheyChange) {
    openAndRun();
    window->skillButtons->select();
    screen.runUntilIdle();
    keys({tui::kbUp});
    EXPECT_EQ(settings().choices.Skill, 2);
    window->gamePlayButtons->select();
    screen.runUntilIdle();
    keys({tui::kbDown, tui::kbDown});
    EXPECT_EQ(settings().choices.GamePlay, 2);
    window->iwadMapList->select();
    screen.runUntilIdle();
    keys({tui::kbDown, tui::kbDown});
    EXPECT_EQ(settings().IMapFocusItem, 2);
}

TEST_F(MainWindowTest, StatusHintsFollowTheClustersItems) {
    open();
    EXPECT_EQ(window->skillButtons->getHelpCtx(), 2008);  // Ultra-Violence, item 3
    EXPECT_EQ(window->pwadList->getHelpCtx(), 2000);
    EXPECT_EQ(window->gameButtons->getHelpCtx(), 2017);
}

}  // namespace
