// The main window: its controls, the notifications of its controls, the
// PWAD details and the opponent lines.
#include "app/ui/main_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/list_views.h"
#include "app/ui/string_display.h"
#include "app/ui/widgets.h"
#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_catalogue.h"
#include "core/front_end_model.h"
#include "core/host_name.h"
#include "fileio/ini_io.h"
#include "launch/ui/replace_notes.h"
#include "platform/keyboard/keyboard.h"

using tui::TRect;
using tui::TSItem;

namespace {

// Help contexts of the window's controls; a cluster adds its current item.
enum MainWindowHelp : uint16_t {
    // A cluster's items take consecutive numbers from its first, so the gaps hold room for them:
    // the five skills use 2005 to 2009 and the four kinds of play 2010 to 2013. Another item in a
    // full block would run into the next control's help context.
    hcPwadList = 2000,
    hcPwadMapList = 2003,
    hcIwadMapList = 2004,
    hcSkill = 2005,
    hcGamePlay = 2010,
    hcMonsters = 2014,
    hcGame = 2017,
    hcReplace = 2020,
    hcRestore = 2021,
    hcRestoreAll = 2022,
    hcEpisode = 2023,
};

// Monster bits.
constexpr uint16_t noMonsters = 1;
// Bit i belongs to item i of the Monsters check boxes, so these values and the order of the texts
// in buildControls must change together.
constexpr uint16_t fastMonsters = 2;
constexpr uint16_t respawnMonsters = 4;

// Scan code of F5 (starts Rescan Drives through the menu's shortcut).
constexpr uint8_t scanF5 = 0x3F;

// Builds the chain from the last text to the first, because a TSItem is given its successor when
// it is made. For {"DOOM", "DOOMII"} the node of "DOOMII" comes first, then "DOOM" in front of it,
// which is returned. No texts give nullptr.
TSItem* items(std::initializer_list<const char*> texts) {
    TSItem* chain = nullptr;
    for (auto it = texts.end(); it != texts.begin();) chain = new TSItem(*--it, chain);
    return chain;
}

// A cluster value from a setting: values it cannot show become its first.
uint16_t clusterValue(int16_t value, int itemCount) {
    // With five items, 4 stays 4 while 5 and -1 become 0. The range is tested before the cast,
    // which would turn -1 into 65535.
    return (value >= 0 && value < itemCount) ? static_cast<uint16_t>(value) : 0;
}

// Copies at most size - 1 characters and always ends the text; nullptr gives an empty one. The
// detour through a string is needed because snprintf must not read from the buffer it writes.
void copyText(char* dest, int size, const char* text) {
    const std::string copy = text ? text : "";  // text may be dest itself
    std::snprintf(dest, static_cast<size_t>(size), "%s", copy.c_str());
}

}  // namespace

// The order matters: the controls must exist before values go into them, the game and episode must
// be in the settings before buildList reads them, and the lists must be filled before replacements
// and focus rows are checked against them.
MainWindow::MainWindow(const TRect& bounds, const char* listFileName)
    : tui::TDialog(bounds, listFileName) {
    flags = 0;
    state &= static_cast<uint16_t>(~tui::sfShadow);
    frontEnd().maps.clear();
    buildControls();

    Settings& s = settings();
    // The lists' first focusing copies their rows into the settings: keep
    // the saved rows aside.
    const int16_t keptPwad = s.PWadFocusItem;
    const int16_t keptIwad = s.IMapFocusItem;
    const int16_t keptMap = s.PMapFocusItem;

    skillButtons->value = clusterValue(s.choices.Skill, skillButtons->itemCount());
    gamePlayButtons->value = clusterValue(s.choices.GamePlay, gamePlayButtons->itemCount());
    // Unknown bits of the saved value are dropped: 9 (8 + 1) becomes 1.
    monsterBoxes->value = static_cast<uint16_t>(s.choices.Monsters) & (noMonsters | fastMonsters | respawnMonsters);
    gameButtons->value = clusterValue(s.choices.DoomMode, gameButtons->itemCount());
    episodeButtons->value = clusterValue(s.choices.Episode, episodeButtons->itemCount());
    // The cursor of each radio group starts on its pressed button. The monster boxes are left out
    // because their value is a set of bits, not an item number.
    for (tui::TCluster* c : {static_cast<tui::TCluster*>(skillButtons), static_cast<tui::TCluster*>(gamePlayButtons),
                             static_cast<tui::TCluster*>(gameButtons), static_cast<tui::TCluster*>(episodeButtons)})
        c->sel = c->value;
    // Writes the corrected cluster values back, so a saved choice that could not be shown does not
    // survive in the settings. It also overwrites the three focus rows, another reason to have
    // them set aside above.
    copyDataToSettings();
    setEpisodeEnabled(s.choices.DoomMode != modeDoom2);

    pwadList->loadList(this);
    pwadMapList->showMaps(nullptr);
    iwadMapList->buildList();
    {
        // Read after the lists are filled, since entries that do not fit them are dropped, and
        // before restoreFocusRows, which marks the warp target loaded here.
        IniIO ini(settingsFileName);
        loadReplacements(ini);
    }
    restoreFocusRows(keptPwad, keptMap, keptIwad);
    pwadList->select();
}

MainWindow::~MainWindow() = default;

// Each scroll bar is made before its list and each control before its label, because the later one
// takes a pointer to the earlier one.
void MainWindow::buildControls() {
    Settings& s = settings();

    auto* pwadBar = new tui::TScrollBar(TRect(12, 2, 13, 14));
    pwadList = new TPWadList(TRect(2, 2, 12, 14), pwadBar);
    pwadList->helpCtx = hcPwadList;
    insert(pwadBar);
    insert(new tui::TLabel(TRect(2, 1, 12, 2), "Pwads", pwadList));
    insert(pwadList);

    auto* mapBar = new tui::TScrollBar(TRect(27, 2, 28, 7));
    pwadMapList = new TPWadMapList(TRect(14, 2, 27, 7), mapBar);
    pwadMapList->helpCtx = hcPwadMapList;
    insert(mapBar);
    insert(new tui::TLabel(TRect(14, 1, 27, 2), "Maps", pwadMapList));
    insert(pwadMapList);

    replaceButton = new TPushButton(TRect(15, 8, 26, 10), "Re~P~lace", cmReplaceButton, tui::bfNormal);
    replaceButton->helpCtx = hcReplace;
    insert(replaceButton);
    restoreButton = new TPushButton(TRect(15, 10, 26, 12), "ReS~t~ore", cmRestoreButton, tui::bfNormal);
    restoreButton->helpCtx = hcRestore;
    insert(restoreButton);
    restoreAllButton = new TPushButton(TRect(13, 12, 28, 14), "Restore A~l~l", cmRestoreAllButton, tui::bfNormal);
    restoreAllButton->helpCtx = hcRestoreAll;
    insert(restoreAllButton);

    auto* iwadBar = new tui::TScrollBar(TRect(51, 2, 52, 14));
    iwadMapList = new TIWadMapList(TRect(29, 2, 51, 14), iwadBar);
    iwadMapList->helpCtx = hcIwadMapList;
    insert(iwadBar);
    insert(new tui::TLabel(TRect(29, 1, 51, 2), "Iwad Maps", iwadMapList));
    insert(iwadMapList);

    skillButtons = new TRadioButton(TRect(53, 2, 78, 7),
                                    items({"I'm Too Young To Die", "Hey, Not So Rough", "Hurt Me Plenty",
                                           "Ultra-Violence", "Nightmare"}));
    skillButtons->helpCtx = hcSkill;
    insert(skillButtons);
    insert(new tui::TLabel(TRect(53, 1, 78, 2), "Skill Level", skillButtons));

    gamePlayButtons = new TRadioButton(
        TRect(53, 9, 78, 13), items({"Single Player", "Death Match", "Alt Deathmatch 2.0", "Cooperative"}));
    gamePlayButtons->helpCtx = hcGamePlay;
    insert(gamePlayButtons);
    insert(new tui::TLabel(TRect(53, 8, 78, 9), "Game Play", gamePlayButtons));

    monsterBoxes =
        new TCheckItBox(TRect(53, 15, 78, 18), items({"No Monsters", "Fast Monsters", "Respawn Monsters"}));
    monsterBoxes->helpCtx = hcMonsters;
    insert(monsterBoxes);
    insert(new tui::TLabel(TRect(53, 14, 78, 15), "Monsters", monsterBoxes));

    gameButtons = new TRadioButton(TRect(2, 19, 14, 21), items({"DOOM", "DOOMII"}));
    gameButtons->helpCtx = hcGame;
    insert(gameButtons);
    insert(new tui::TLabel(TRect(2, 18, 14, 19), "Game", gameButtons));

    episodeButtons = new TRadioButton(TRect(15, 19, 42, 22),
                                      items({"Knee Deep In The Dead", "The Shores Of Hell", "Inferno"}));
    episodeButtons->helpCtx = hcEpisode;
    insert(episodeButtons);
    episodeLabel = new tui::TLabel(TRect(15, 18, 42, 19), "Episode", episodeButtons);
    insert(episodeLabel);

    insert(new tui::TStaticText(TRect(43, 19, 52, 20), "Opponent:"));
    opponentName = new TStringDisplay(TRect(53, 19, 78, 20), s.CurOppName);
    insert(opponentName);
    ratingLine1 = new TStringDisplay(TRect(43, 20, 78, 21), rating1Text);
    insert(ratingLine1);
    ratingLine2 = new TStringDisplay(TRect(43, 21, 78, 22), rating2Text);
    insert(ratingLine2);
    // Comes after both rating lines exist, because the split is measured by the width of the
    // first.
    showRating(s.CurOppRating);

    // The detail and rating lines are built on the window's own buffers. Later changes write into
    // the buffer and redraw the view, without a call of setText.
    pwadDirLine = new TStringDisplay(TRect(2, 15, 36, 16), dirText);
    insert(pwadDirLine);
    pwadInfoLine = new TStringDisplay(TRect(2, 16, 50, 17), infoText);
    insert(pwadInfoLine);
    // The host's long name, where the PWAD has one other than its DOS name.
    pwadHostNameLine = new TStringDisplay(TRect(2, 17, 52, 18), hostNameText);
    insert(pwadHostNameLine);
}

// The PWAD row comes first and the map row last: focusing another PWAD refills the map list, so
// the map row can only be checked and focused afterwards. A saved map row 4 is ignored when the
// PWAD has three maps.
void MainWindow::restoreFocusRows(int16_t pwadRow, int16_t mapRow, int16_t iwadRow) {
    if (pwadRow >= 0 && pwadRow < pwadList->rowCount()) pwadList->focusItem(pwadRow);
    if (iwadRow >= 0 && iwadRow < iwadMapList->rowCount()) iwadMapList->focusItem(iwadRow);
    // The marker goes on the warp target whatever the saved focus was, so
    // the list never shows a target other than the one the game starts at.
    iwadMapList->setWarp(iwadMapList->warpIndex());
    if (mapRow >= 0 && mapRow < pwadMapList->rowCount()) pwadMapList->focusItem(mapRow);
}

void MainWindow::setEpisodeEnabled(bool enable) {
    episodeButtons->setState(tui::sfDisabled, !enable);
    episodeLabel->setState(tui::sfDisabled, !enable);
    episodeButtons->drawView();
    episodeLabel->drawView();
}

int16_t MainWindow::currentMapCount() const { return frontEnd().mapCount(); }

// May only be called after buildControls: the lists are tested for nullptr, the clusters are not.
void MainWindow::copyDataToSettings() {
    Settings& s = settings();
    if (pwadList) s.PWadFocusItem = static_cast<int16_t>(pwadList->focused);
    if (pwadMapList) s.PMapFocusItem = static_cast<int16_t>(pwadMapList->focused);
    if (iwadMapList) s.IMapFocusItem = static_cast<int16_t>(iwadMapList->focused);
    s.choices.Skill = static_cast<int16_t>(skillButtons->value);
    s.choices.GamePlay = static_cast<int16_t>(gamePlayButtons->value);
    s.choices.Monsters = static_cast<int16_t>(monsterBoxes->value);
    s.choices.DoomMode = static_cast<int16_t>(gameButtons->value);
    s.choices.Episode = static_cast<int16_t>(episodeButtons->value);
}

// The dialog and its controls see the event first; the window then acts on broadcasts alone and
// tells the controls apart by the sender's address in infoPtr.
void MainWindow::handleEvent(tui::TEvent& event) {
    tui::TDialog::handleEvent(event);
    if (event.what != tui::evBroadcast) return;
    void* sender = event.message.infoPtr;

    if (event.message.command == cmPwadChosen) {
        if (sender != pwadList) return;
        // The PWAD's maps fill the IWAD rows from the focused one down.
        const int rows = iwadMapList->rowCount() - iwadMapList->focused;
        // Each successful replaceMap moves the IWAD focus on by one, so -1 names the next slot
        // every time; the row count is taken before the loop for that reason. With 9 rows and the
        // focus on row 6, maps 0, 1 and 2 go to slots 6, 7 and 8. Map rows the PWAD does not have
        // change nothing.
        for (int i = 0; i < rows; ++i) replaceMap(-1, static_cast<int16_t>(i), -1);
        clearEvent(event);
        return;
    }
    if (event.message.command != cmControlChanged) return;

    if (sender == replaceButton) {
        // The map the focused rows name, asked about before it is taken.
        PwadEntry* pwad = selectedPwad();
        // These rows have the same order as the map list, so the list's focused row can index
        // them.
        const std::vector<std::string> maps = mapRowsOf(pwad);
        const int row = pwadMapList->focused;
        const bool known = pwad != nullptr && row >= 0 && row < static_cast<int>(maps.size());
        // The lump name ends at the first blank: "MAP01 120.5k" gives "MAP01".
        const std::string map = known ? maps[static_cast<size_t>(row)].substr(0, maps[static_cast<size_t>(row)].find(' ')) : "";
        // Without a known map there is nothing to ask, and replaceMap itself ignores a request
        // that does not fit the lists.
        if (!known || confirmReplace(*pwad, map.c_str())) replaceMap(-1, -1, -1);
        clearEvent(event);
    } else if (sender == restoreButton) {
        restoreMap(-1);
        clearEvent(event);
    } else if (sender == restoreAllButton) {
        restoreAllMaps();
        iwadMapList->focusItem(0);
        clearEvent(event);
    } else if (sender == pwadList) {
        // Showing the PWAD refills the map list, which broadcasts in turn when it has rows; the
        // last branch below then copies all three focused rows into the settings.
        showFocusedPwad();
        clearEvent(event);
    } else if (sender == monsterBoxes) {
        onMonstersChanged();
        clearEvent(event);
    } else if (sender == gameButtons) {
        clearEvent(event);
        onGameChanged();
    } else if (sender == episodeButtons) {
        clearEvent(event);
        onEpisodeChanged();
    } else if (sender == skillButtons || sender == gamePlayButtons) {
        copyDataToSettings();
        clearEvent(event);
    } else if ((sender == iwadMapList && iwadMapList->rowCount() > 0) ||
               (sender == pwadMapList && pwadMapList->rowCount() > 0)) {
        // Reached only for a list with rows, so emptying a list does not by itself overwrite the
        // saved rows.
        copyDataToSettings();
    }
}

void MainWindow::onMonstersChanged() {
    // "No Monsters" rules out the other two.
    if ((monsterBoxes->value & noMonsters) && (monsterBoxes->value & (fastMonsters | respawnMonsters))) {
        // "No Monsters" wins whichever box was ticked last: 5 (none and respawn) becomes 1, and
        // ticking Fast while it is set is undone at once.
        monsterBoxes->value &= static_cast<uint16_t>(~(fastMonsters | respawnMonsters));
        monsterBoxes->drawView();
    }
    copyDataToSettings();
}

void MainWindow::onGameChanged() {
    // The radio buttons also report a press on the game already chosen:
    // only a real change makes the replacements and the PWAD list stale.
    if (static_cast<int16_t>(gameButtons->value) == settings().choices.DoomMode) return;
    // Done while the old game's rows are still shown. Row 0 exists in both games, whereas a target
    // such as row 20 of DOOM II has no place among DOOM's 9 rows.
    iwadMapList->setWarp(0);
    // The change empties the table; the rescan it starts puts back what it
    // finds again, and tells the rest.
    if (!gameChangedSinceRescan) replacedBeforeGameChange = nameReplacements(frontEnd().maps, currentMapCount());
    // The names are taken before chooseGame empties the table. A second change before the rescan
    // finds this flag set and leaves them alone; otherwise the names from the already emptied
    // table would replace them.
    gameChangedSinceRescan = true;
    frontEnd().chooseGame(static_cast<int16_t>(gameButtons->value));
    // Must precede buildList, which takes the game and episode from the settings.
    copyDataToSettings();
    setEpisodeEnabled(settings().choices.DoomMode != modeDoom2);
    iwadMapList->buildList();
    // The key only waits in the buffer, so the rescan starts from the event loop after this
    // handler has returned.
    keyboard::pushKeystroke(0, scanF5);
}

// The comparison has to come before copyDataToSettings, which makes both sides equal. No rescan is
// started here, as the scan looks for PWADs by game.
void MainWindow::onEpisodeChanged() {
    if (static_cast<int16_t>(episodeButtons->value) == settings().choices.Episode) return;
    frontEnd().chooseEpisode(static_cast<int16_t>(episodeButtons->value));
    copyDataToSettings();
    iwadMapList->buildList();
}

PwadEntry* MainWindow::selectedPwad() {
    if (!pwadList || pwadList->rowCount() == 0) return nullptr;
    return pwadList->entryAt(pwadList->focused);
}

void MainWindow::showSelectedPwadDetails() {
    // Remembered because showFocusedPwad refills the map list and so loses its focus.
    const int mapRow = pwadMapList->focused;
    showFocusedPwad();
    if (mapRow >= 0 && mapRow < pwadMapList->rowCount()) pwadMapList->focusItem(mapRow);
}

// Compares records, not rows, and stops at the first replaced slot whose map is from another PWAD.
// If every replaced slot uses the focused PWAD, nothing is redrawn.
void MainWindow::afterCombinedWad() {
    const FrontEndModel& model = frontEnd();
    PwadEntry* focused = selectedPwad();
    for (int slot = 0; slot < model.mapCount(); ++slot) {
        const MapReplacement replacement = model.maps.at(slot);
        if (replacement.replaced() && replacement.pwad != focused) {
            showSelectedPwadDetails();
            return;
        }
    }
}

void MainWindow::showFocusedPwad() {
    PwadEntry* pwad = selectedPwad();
    if (!pwad) return;  // no rows, or a row without its record: keep what is shown
    // The directory line goes first because setPwadDetail also blanks the host name, which is
    // filled in again further down.
    setPwadDetail(pwadDirectory(*pwad), dirLine);
    char date[dosDateTextSize];
    char time[dosTimeTextSize];
    char info[pwadDetailSize];
    // Sizes are in thousands of bytes, not units of 1024: 123456 bytes show as " 123.5k".
    std::snprintf(info, sizeof info, "%6.1fk  %s %s", static_cast<double>(pwad->fileSize) / 1000.0,
                  formatDosDate(pwad->fileDate, date), formatDosTime(pwad->fileTime, time));
    setPwadDetail(pwadInfoWithNotes(*pwad, info).c_str(), infoLine);
    copyText(hostNameText, sizeof hostNameText, hostLongName(*pwad).c_str());
    if (pwadHostNameLine) pwadHostNameLine->drawView();
    pwadMapList->showMaps(pwad);
}

// A line number other than the two is ignored. The text is cut to the buffer, and nullptr empties
// the line.
void MainWindow::setPwadDetail(const char* text, int16_t line) {
    if (line == dirLine) {
        // Whatever now takes the lines (a scan's progress, "No PWADs found!")
        // is not about the PWAD the long name was of.
        hostNameText[0] = '\0';
        if (pwadHostNameLine) pwadHostNameLine->drawView();
        copyText(dirText, sizeof dirText, text);
        if (pwadDirLine) pwadDirLine->drawView();
    } else if (line == infoLine) {
        copyText(infoText, sizeof infoText, text);
        if (pwadInfoLine) pwadInfoLine->drawView();
    }
}

void MainWindow::showInformation(const char* text) {
    tui::messageBox(text, tui::mfInformation | tui::mfOKButton);
}

void MainWindow::showRating(int16_t rating) {
    // Both lines are emptied first, so a number outside the table leaves them blank.
    rating1Text[0] = '\0';
    rating2Text[0] = '\0';
    if (rating >= 0 && rating < ratingCount) {
        char text[ratingSplitSize];
        // The split writes a terminator into the text, so it works on a copy and the settings keep
        // the whole rating.
        copyText(text, sizeof text, settings().OpponentRating[rating]);
        // The fallback equals the line's width in buildControls, 78 - 43 = 35.
        const int width = ratingLine1 ? ratingLine1->size.x : 35;
        const char* second = "";
        if (static_cast<int>(std::strlen(text)) >= width) {
            // The last blank that lets the first part fit; none after the
            // start leaves the text whole (the view cuts it).
            for (int i = width - 1; i > 0; --i) {
                // The search runs backwards from index 34. In a text of 40 characters with blanks
                // at 20 and 30 the cut is at 30: the first line gets 30 characters, the second the
                // last 9, and the blank itself is dropped.
                if (text[i] == ' ') {
                    text[i] = '\0';
                    second = text + i + 1;
                    break;
                }
            }
        }
        copyText(rating2Text, sizeof rating2Text, second);
        copyText(rating1Text, sizeof rating1Text, text);
    }
    if (ratingLine1) ratingLine1->drawView();
    if (ratingLine2) ratingLine2->drawView();
}

void MainWindow::refreshOpponent() {
    // The name is set anew through setText, while the rating goes through showRating, which splits
    // it again for its two lines.
    opponentName->setText(settings().CurOppName);
    showRating(settings().CurOppRating);
}
