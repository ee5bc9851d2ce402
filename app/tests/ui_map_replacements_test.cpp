// The map replacement table: replacing and restoring rows, its storage in
// ZORBIN.INI, the warp target, and the rescan that invalidates it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "app/ui/widgets.h"
#include "fileio/ini_io.h"
#include "wadmaker/wad_maker.h"

namespace {

using tui::TRect;
using uitest::ListedPwad;
using uitest::UiFixture;

// Each test puts PWAD.LST and ZORBIN.INI on a scratch drive, then opens a MainWindow, which loads
// both while it is constructed, so files and settings have to be in place before open(). After
// that the test calls the window directly or sends it keys and clicks, and checks the row texts,
// the replacement count, the focus and the recorded message boxes. Storage is checked by writing
// the table with save() and reading the file again through a fresh IniIO. PWAD, map and row
// numbers passed to the window count from 0 in the sorted lists, while the MapNN keys count from
// 1.
const char* const invalidText = "Invalid MapReplacement entries in ZORBIN.INI.  File may be corrupted.";

// Every PWAD gets the same directory, so the list text holds one directory line for all of them.
// Size, date and time stay at the defaults of ListedPwad.
ListedPwad pwad(const std::string& name, std::vector<uitest::ListedMap> maps) {
    ListedPwad p;
    p.directory = "C:\\WADS";
    p.name = name;
    p.maps = std::move(maps);
    return p;
}

// Five PWADs, listed out of order (the list sorts them by name).
std::vector<ListedPwad> fivePwads() {
    // Sorted, the indices are ALPHA 0, BRAVO 1, CHARLIE 2, DELTA 3 and ECHO 4. Maps are sorted
    // too: CHARLIE's E1M3 is map 0 and E2M4 is map 1, the reverse of the order given here.
    return {pwad("ECHO", {{"E1M1", 100}}),
            pwad("ALPHA", {{"E1M1", 100}, {"E1M2", 100}}),
            pwad("CHARLIE", {{"E2M4", 100}, {"E1M3", 200}}),
            pwad("BRAVO", {{"E1M1", 100}}),
            pwad("DELTA", {{"E1M1", 100}})};
}

// The fixture owns the window through a raw pointer. A test that opens a second one has to destroy
// the first and clear the pointer itself.
struct ReplacementTest : UiFixture {
    MainWindow* window = nullptr;

    // The base class stops the screen first, so a window still running modally is no longer in use
    // when it is destroyed.
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }
    // Overwrites the pointer without destroying an earlier window.
    MainWindow& open() {
        window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
        return *window;
    }
    std::string iwadRow(int row) {
        const char* text = window->iwadMapList->rowText(row);
        return text ? text : "<none>";
    }
    // Saves the table into ZORBIN.INI and returns what the section holds.
    std::string savedValue(const char* section, const char* key) {
        // A new IniIO reads the file on the drive, so only values that really were saved are seen.
        // The default "<missing>" tells an absent key from a stored one, and the limit of 63
        // leaves room for the terminator in the 64 bytes.
        IniIO ini("ZORBIN.INI");
        char value[64] = {};
        ini.readString(section, key, value, "<missing>", 63);
        return value;
    }
    // Two steps: the window puts its table into the IniIO, and only ini.save() brings it to the
    // drive.
    void save() {
        IniIO ini("ZORBIN.INI");
        EXPECT_TRUE(window->saveReplacements(ini));
        EXPECT_GT(ini.save(), 0);
    }
};

TEST_F(ReplacementTest, StoredEntryShowsThePwadAndItsMapsLumpName) {
    writeList(fivePwads());
    // The key counts from 1 and the two values from 0: Map03 is row 2, and "2 0" is PWAD 2, map 0.
    writeIni("[MapReplacements]\r\nMap03=2 0\r\n");
    open();
    // Row 2 of the sorted list is CHARLIE; its first map by text is E1M3.
    EXPECT_EQ(iwadRow(2), "03 CHARLIE   E1M3");
    EXPECT_EQ(window->countReplacements(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReplacementTest, EntriesBeyondTheGameAreDroppedSilentlyAndGoneAfterSaving) {
    writeList(fivePwads());
    // The table has nine rows here, so Map12 is dropped for its slot although "1 0" would fit the
    // lists. Map20 has a bad slot and bad values, and still no warning appears: entries beyond the
    // game do not count as corrupt.
    writeIni("[GameSettings]\r\nWarpTo=0\r\n[MapReplacements]\r\nMap12=1 0\r\nMap20=99 9\r\nMap02=0 1\r\n");
    open();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window->countReplacements(), 1);
    EXPECT_EQ(iwadRow(1), "02 ALPHA     E1M2");
    save();
    EXPECT_EQ(savedValue("MapReplacements", "Map12"), "<missing>");
    EXPECT_EQ(savedValue("MapReplacements", "Map20"), "<missing>");
    EXPECT_EQ(savedValue("MapReplacements", "Map02"), "0 1");
}

TEST_F(ReplacementTest, EntriesPastTheListsAreWarnedAboutOnce) {
    writeList(fivePwads());
    // Valid PWAD indices are 0 to 4, so 7, 9 and -1 fail. Map07 names ALPHA, which has only maps 0
    // and 1, and Map09 holds no numbers. These five bad entries share one warning.
    writeIni("[MapReplacements]\r\nMap05=7 0\r\nMap06=9 1\r\nMap07=0 5\r\nMap08=-1 0\r\nMap09=junk\r\n"
             "Map01=4 0\r\n");
    open();
    EXPECT_EQ(boxesWith(invalidText), 1);
    ASSERT_EQ(boxes.size(), 1u);
    // The low byte of the options holds the kind of box; the button bits lie above it.
    EXPECT_EQ(boxes[0].options & 0xFF, tui::mfWarning);
    // The one that fits is kept.
    EXPECT_EQ(window->countReplacements(), 1);
    // Row 0 is the default warp target and shows the marker instead of its number, so the first
    // three characters are skipped.
    EXPECT_EQ(iwadRow(0).substr(3), "ECHO      E1M1");
}

TEST_F(ReplacementTest, WithoutPwadsNothingIsReadAndTheSectionGoesOnExit) {
    // No PWAD.LST is written, so neither entry can be checked against a list. Map02=9 9 therefore
    // brings no warning about corruption.
    writeIni("[GameSettings]\r\nWarpTo=3\r\n[MapReplacements]\r\nMap01=0 0\r\nMap02=9 9\r\n");
    open();
    EXPECT_TRUE(boxes.size() == 1u && boxes[0].text != invalidText);  // only "no PWAD files"
    EXPECT_EQ(window->countReplacements(), 0);
    EXPECT_EQ(runState().rescanRequested, 1);
    save();
    // The raw text is searched because a lookup by key would not notice a section heading left
    // behind without entries.
    const std::string ini = drive.readFile("ZORBIN.INI");
    EXPECT_EQ(ini.find("MapReplacements"), std::string::npos) << ini;
    EXPECT_EQ(savedValue("GameSettings", "WarpTo"), "3");
}

TEST_F(ReplacementTest, EmptyCatalogueWithoutARequestTypesF5) {
    // A list that loaded nothing leaves runState().rescanRequested to the list load;
    // without that request the table asks with F5 itself.
    open();
    // Opening without a list has already set the request and may have left keys waiting. Both are
    // cleared so that the second load alone accounts for the result.
    runState().rescanRequested = 0;
    keyboard::buffer().clear();
    IniIO ini("ZORBIN.INI");
    window->loadReplacements(ini);
    // A key code holds the scan code in its high byte, here 0x3F for F5, and no character in the
    // low byte.
    EXPECT_EQ(waitingKeys(), std::vector<uint16_t>{0x3F00});
}

TEST_F(ReplacementTest, WarpTargetComesBackAndHandEditedOnesStayInTheList) {
    // A target past the end goes to the last row (20 becomes 8), while a negative or unreadable
    // one goes to row 0. The stored focus plays no part: 6 stays 6 with a focus of 50, and -3
    // gives 0 with a focus of 2.
    const struct {
        const char* warpTo;
        const char* focus;
        int row;
    } cases[] = {
        {"6", "0", 6}, {"6", "50", 6}, {"20", "0", 8}, {"-3", "2", 0}, {"x", "0", 0},
    };
    writeList(fivePwads());
    for (const auto& c : cases) {
        writeIni(std::string("[GameSettings]\r\nWarpTo=") + c.warpTo + "\r\n");
        settings().IMapFocusItem = static_cast<int16_t>(std::atoi(c.focus));
        open();
        EXPECT_EQ(window->iwadMapList->warpIndex(), c.row) << c.warpTo;
        int marked = 0;
        for (int r = 0; r < 9; ++r) marked += iwadRow(r)[0] == '>';
        EXPECT_EQ(marked, 1) << c.warpTo;
        EXPECT_EQ(iwadRow(c.row).substr(0, 3), ">> ") << c.warpTo;
        // No row has the number -9, so a call that left the variable untouched would be noticed.
        int16_t warp = -9;
        window->countReplacements(&warp);
        EXPECT_EQ(warp, c.row);
        // The next pass opens a new window into the same pointer, and after the last pass TearDown
        // must not destroy this one again.
        tui::TObject::destroy(window);
        window = nullptr;
    }
}

TEST_F(ReplacementTest, ReplacingTheLastRowMovesTheFocusToTheFirst) {
    writeList(fivePwads());
    open();
    // The arguments are PWAD, map and row. A replacement moves the focus one row on, from 3 to 4
    // below, and from the last row, 8, it wraps to 0.
    window->replaceMap(0, 1, 8);
    EXPECT_EQ(iwadRow(8), "09 ALPHA     E1M2");
    EXPECT_EQ(window->iwadMapList->focused, 0);
    window->replaceMap(1, 0, 3);
    EXPECT_EQ(iwadRow(3), "04 BRAVO     E1M1");
    EXPECT_EQ(window->iwadMapList->focused, 4);
}

TEST_F(ReplacementTest, RequestsThatDoNotFitChangeNothing) {
    writeList(fivePwads());
    open();
    // Row 2 is none of the rows requested below, and a successful replacement in row 0 would move
    // the focus to 1, so a focus still at 2 shows the request had no effect.
    window->iwadMapList->focusItem(2);
    const struct {
        // One index is out of range in each case: PWAD 5 of 0 to 4, map 2 of ALPHA's 0 and 1, map
        // 1 of BRAVO's single map, row 9 of 0 to 8, then a negative PWAD and a negative map.
        int16_t p, m, r;
    } cases[] = {{5, 0, 0}, {0, 2, 0}, {1, 1, 0}, {0, 0, 9}, {-2, 0, 0}, {0, -5, 0}};
    for (const auto& c : cases) {
        // ALPHA's two maps are on display each time. The case {1, 1, 0} thus proves that the map
        // index is checked against the PWAD named in the call, not against the list on screen.
        window->pwadMapList->showMaps(window->pwadList->entryAt(0));
        window->replaceMap(c.p, c.m, c.r);
        EXPECT_EQ(window->countReplacements(), 0) << c.p << " " << c.m << " " << c.r;
        EXPECT_EQ(window->iwadMapList->focused, 2);
    }
}

TEST_F(ReplacementTest, RestoringWritesTheGamesNameBack) {
    writeList(fivePwads());
    open();
    window->replaceMap(0, 0, 4);
    // The replacement moved the focus to row 5, so it is put back: restoreMap(-1) works on the
    // focused row.
    window->iwadMapList->focusItem(4);
    window->restoreMap(-1);
    EXPECT_EQ(iwadRow(4), "05 Phobos Lab                  ");
    EXPECT_EQ(window->countReplacements(), 0);
    EXPECT_EQ(window->iwadMapList->focused, 4);
    // A row that is not replaced: its name again, nothing else changes.
    window->replaceMap(0, 0, 1);
    // The focus rests on another row than the one restored, which shows that an explicit row
    // number leaves it alone.
    window->iwadMapList->focusItem(6);
    window->restoreMap(5);
    EXPECT_EQ(iwadRow(5), "06 Central Processing          ");
    EXPECT_EQ(window->countReplacements(), 1);
    EXPECT_EQ(window->iwadMapList->focused, 6);
    // The marker survives a restore.
    window->replaceMap(0, 0, 0);
    window->restoreMap(0);
    EXPECT_EQ(iwadRow(0), ">> Hangar                      ");
}

TEST_F(ReplacementTest, ButtonsReplaceRestoreAndRestoreAll) {
    writeList(fivePwads());
    open();
    startModal(window);
    // Focus ALPHA (row 0 is ALPHA), its second map, IWAD map 3.
    click(3, 2);
    click(15, 3);
    click(31, 4);
    keys({'p'});
    EXPECT_EQ(iwadRow(2), "03 ALPHA     E1M2");
    EXPECT_EQ(window->iwadMapList->focused, 3);
    // The focus has moved on to row 3, so pressing the key again fills the following row with the
    // same map.
    keys({'p'});
    EXPECT_EQ(iwadRow(3), "04 ALPHA     E1M2");
    click(31, 4);
    keys({tui::kbAltT});  // ReS~t~ore
    EXPECT_EQ(iwadRow(2).substr(0, 17), "03 Toxin Refinery");
    EXPECT_EQ(window->countReplacements(), 1);
    // Moves the focus to row 6, away from the top, so that its return to row 0 is an effect of
    // restoring all.
    click(31, 8);
    keys({tui::kbAltL});  // Restore A~l~l
    EXPECT_EQ(window->countReplacements(), 0);
    EXPECT_EQ(iwadRow(3).substr(0, 18), "04 Command Control");
    EXPECT_EQ(window->iwadMapList->focused, 0);
}

TEST_F(ReplacementTest, Doom2LumpNamesHaveFiveCharacters) {
    // The game has to be chosen before the window is built, because the rows and the episode
    // buttons follow it.
    settings().choices.DoomMode = 1;
    writeList({pwad("HELL", {{"MAP07", 100}, {"MAP31", 100}})});
    open();
    EXPECT_TRUE(window->episodeButtons->getState(tui::sfDisabled));
    window->replaceMap(0, 1, 30);
    EXPECT_EQ(iwadRow(30), "31 HELL      MAP31");
    EXPECT_EQ(window->countReplacements(), 1);
}

TEST_F(ReplacementTest, SaveWritesOneKeyPerReplacedEntryAndTheWarpTarget) {
    writeList(fivePwads());
    writeIni("[MapReplacements]\r\nMap09=0 0\r\n");
    open();
    // Map09 was loaded from the file and is now cleared, so saving has to remove an old key as
    // well as add new ones.
    window->restoreAllMaps();
    window->replaceMap(2, 1, 0);
    window->replaceMap(4, 0, 7);
    window->iwadMapList->setWarp(5);
    save();
    EXPECT_EQ(savedValue("GameSettings", "WarpTo"), "5");
    EXPECT_EQ(savedValue("MapReplacements", "Map01"), "2 1");
    EXPECT_EQ(savedValue("MapReplacements", "Map08"), "4 0");
    EXPECT_EQ(savedValue("MapReplacements", "Map09"), "<missing>");
    // What was saved loads back the same.
    tui::TObject::destroy(window);
    window = nullptr;
    open();
    EXPECT_EQ(iwadRow(0).substr(3), "CHARLIE   E2M4");
    EXPECT_EQ(iwadRow(7), "08 ECHO      E1M1");
    EXPECT_EQ(window->iwadMapList->warpIndex(), 5);
}

TEST_F(ReplacementTest, RescanReloadsTheListsAndRestoresTheTable) {
    writeList(fivePwads());
    open();
    window->replaceMap(0, 0, 0);
    window->replaceMap(1, 0, 1);
    ASSERT_EQ(window->countReplacements(), 2);
    // The five listed PWADs do not exist as files, so the scan finds just these two. DOOM2ONE has
    // no map for the current game and is left out, giving a count of 1.
    drive.writeFile("WADS/NEWONE.WAD", wadmaker::WadBuilder().map("E1M1").map("E1M2").bytes());
    drive.writeFile("WADS/DOOM2ONE.WAD", wadmaker::WadBuilder().map("MAP01").bytes());
    startModal(window);
    EXPECT_EQ(window->rescanDrives("C"), 1);
    EXPECT_EQ(window->countReplacements(), 0);
    EXPECT_EQ(iwadRow(1).substr(0, 16), "02 Nuclear Plant");
    ASSERT_EQ(window->pwadList->rowCount(), 1);
    EXPECT_STREQ(window->pwadList->rowText(0), "NEWONE");
    EXPECT_EQ(window->pwadMapList->rowCount(), 2);
    EXPECT_EQ(window->selectedPwad(), window->pwadList->entryAt(0));
    EXPECT_EQ(runState().rescanRequested, 0);
    screen.runUntilIdle();
    EXPECT_EQ(cells(3, 2, 6), "NEWONE");
    EXPECT_EQ(cells(2, 15, 7), "C:\\WADS");
}

TEST_F(ReplacementTest, RescanKeepsTheReplacementsFoundAgainAndNamesTheOthers) {
    // Real files this time, so that a rescan can find the replaced maps again. The first scan
    // gives ALPHA index 0 and BRAVO index 1.
    drive.writeFile("WADS/ALPHA.WAD", wadmaker::WadBuilder().map("E1M1").map("E1M2").bytes());
    drive.writeFile("WADS/BRAVO.WAD", wadmaker::WadBuilder().map("E1M1").bytes());
    writeList({});
    open();
    startModal(window);
    ASSERT_EQ(window->rescanDrives("C"), 2);
    window->replaceMap(0, 1, 2);  // ALPHA E1M2 in 03
    window->replaceMap(1, 0, 5);  // BRAVO E1M1 in 06
    ASSERT_EQ(window->countReplacements(), 2);

    // ALPHA is found again behind a new PWAD that sorts before it; BRAVO is gone.
    drive.writeFile("WADS/AARDVARK.WAD", wadmaker::WadBuilder().map("E1M1").bytes());
    ASSERT_EQ(::unlink(drive.host("WADS/BRAVO.WAD").c_str()), 0);
    // Opening with an empty list has already shown a box; only those of the next rescan should
    // count.
    boxes.clear();
    // AARDVARK takes index 0 and pushes ALPHA to 1. The replacement has to be matched by name, as
    // keeping the old index 0 would turn row 2 into an AARDVARK map.
    ASSERT_EQ(window->rescanDrives("C"), 2);
    EXPECT_EQ(window->countReplacements(), 1);
    EXPECT_EQ(iwadRow(2), "03 ALPHA     E1M2");
    EXPECT_EQ(iwadRow(5).substr(0, 21), "06 Central Processing");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].options & 0xFF, tui::mfInformation);
    EXPECT_EQ(boxes[0].text,
              "These map replacements were dropped: their PWAD or map was not found again.\n06 BRAVO E1M1");
    // Stored, the slot names ALPHA's row in the new list.
    save();
    EXPECT_EQ(savedValue("MapReplacements", "Map03"), "1 1");

    // A rescan that finds every replacement again says nothing.
    boxes.clear();
    ASSERT_EQ(window->rescanDrives("C"), 2);
    EXPECT_EQ(window->countReplacements(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReplacementTest, AChangeOfGameTellsWhichReplacementsItDropped) {
    // One PWAD for each game: the first scan lists only ALPHA, the one after the switch only BETA.
    drive.writeFile("WADS/ALPHA.WAD", wadmaker::WadBuilder().map("E1M1").bytes());
    drive.writeFile("WADS/BETA.WAD", wadmaker::WadBuilder().map("MAP01").bytes());
    writeList({});
    open();
    startModal(window);
    ASSERT_EQ(window->rescanDrives("C"), 1);
    window->replaceMap(0, 0, 0);
    ASSERT_EQ(window->countReplacements(), 1);
    click(4, 20);  // ( ) DOOMII
    ASSERT_EQ(settings().choices.DoomMode, modeDoom2);
    boxes.clear();
    ASSERT_EQ(window->rescanDrives("C"), 1);  // the rescan the change asks for
    EXPECT_EQ(window->countReplacements(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The message still names ALPHA and its map although the new list no longer holds them.
    EXPECT_EQ(boxes[0].text,
              "These map replacements were dropped: their PWAD or map was not found again.\n01 ALPHA E1M1");
}

TEST_F(ReplacementTest, TheDetailLinesShowTheHostsLongNameWhereItIsNotTheDosName) {
    drive.writeFile("WADS/Hell on Earth Remix v1.3.wad", wadmaker::WadBuilder().map("E1M1").bytes());
    drive.writeFile("WADS/techbase.wad", wadmaker::WadBuilder().map("E1M2").bytes());
    writeList({});
    open();
    startModal(window);
    ASSERT_EQ(window->rescanDrives("C"), 2);
    screen.runUntilIdle();
    // Only seven characters are compared, which leaves the number after the tilde open.
    ASSERT_EQ(std::string(window->pwadList->rowText(0)).substr(0, 7), "HELLON~");
    EXPECT_EQ(cells(2, 15, 8), "C:\\WADS ");
    // The name has 28 characters; the two blanks after it show where it ends.
    EXPECT_EQ(cells(2, 17, 30), "Hell on Earth Remix v1.3.wad  ");
    keys({tui::kbDown});  // TECHBASE: its host name is only in other letters
    EXPECT_STREQ(window->pwadList->rowText(1), "TECHBASE");
    // All 30 cells must be blank, so the longer name shown before has to be erased too.
    EXPECT_EQ(cells(2, 17, 30), std::string(30, ' '));
}

TEST_F(ReplacementTest, RescanFindingNothingEmptiesTheLists) {
    writeList(fivePwads());
    open();
    startModal(window);
    // A scan that works but finds nothing returns 0 and replaces the old list; -1 is kept for
    // failure, when the old list stays.
    EXPECT_EQ(window->rescanDrives("C"), 0);
    EXPECT_EQ(window->pwadList->rowCount(), 0);
    EXPECT_EQ(window->pwadMapList->rowCount(), 0);
    EXPECT_EQ(window->selectedPwad(), nullptr);
    screen.runUntilIdle();
    EXPECT_EQ(cells(2, 15, 15), "No PWADs found!");
    EXPECT_EQ(cells(2, 16, 39), "Refresh PWAD list using other drives...");
}

TEST_F(ReplacementTest, RescanThatCannotReplaceTheListWarnsAndKeepsTheOldOne) {
    writeList(fivePwads());
    // There is something new to find, so the list would change if the read-only PWAD.LST could be
    // replaced.
    drive.writeFile("WADS/NEWONE.WAD", wadmaker::WadBuilder().map("E1M1").bytes());
    ::chmod(drive.host("PWAD.LST").c_str(), 0444);
    open();
    startModal(window);
    boxes.clear();
    EXPECT_EQ(window->rescanDrives("C"), -1);
    ::chmod(drive.host("PWAD.LST").c_str(), 0644);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].options & 0xFF, tui::mfWarning);
    EXPECT_EQ(boxes[0].text, "PWAD.LST could not be written.\nBasicFileIO: Access denied");
    // The five old PWADs are still loaded, not the single one found by the scan.
    EXPECT_EQ(window->pwadList->rowCount(), 5);
}

}  // namespace
