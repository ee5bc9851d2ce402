// MainWindow: the game-setup window that fills the desktop. It shows the
// PWAD list, the maps of the selected PWAD, the game's own maps with their
// replacements and the warp target (">>"), the Replace / Restore /
// Restore All buttons, the game choices (skill, game play, monsters, game,
// episode), the selected PWAD's directory and file details, and the
// current opponent with his rating.
//
// It shows and changes the front end's model (core/front_end_model.h): the
// map replacement table (slot i is IWAD row i, the game's map i+1), the warp
// target, the selected PWAD and the game choices. A change of game or
// episode clears the table and a rescan restores every slot.
//
// The window keeps the settings in step: every change of a control reaches
// it as cmControlChanged and is copied into settings() (the lists' focused
// rows into PWadFocusItem, PMapFocusItem, IMapFocusItem; the clusters into
// Skill, GamePlay, Monsters, DoomMode, Episode).
//
// It is the catalogue's view: the drive scan and the catalogue loader write
// their progress into the two PWAD detail lines and show notices in an
// information box.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "catalogue/catalogue_view.h"
#include "core/kept_replacements.h"
#include "core/map_table_store.h"
#include "platform/tui/tui.h"

class IniIO;
struct PwadEntry;
class TPWadList;
class TPWadMapList;
class TIWadMapList;
class TPushButton;
class TRadioButton;
class TCheckItBox;
class TStringDisplay;

// Command numbers of the main window's buttons. Nobody handles them: the
// window acts on the buttons' cmControlChanged broadcasts.
inline constexpr uint16_t cmReplaceButton = 1004;
inline constexpr uint16_t cmRestoreButton = 1005;
inline constexpr uint16_t cmRestoreAllButton = 1006;

// Size of the PWAD detail lines' own text buffers.
inline constexpr int pwadDetailSize = 100;
// Room for a rating text's two parts (a 41-byte text).
inline constexpr int ratingSplitSize = 41;

class MainWindow : public tui::TDialog, public CatalogueView {
public:
    // Builds the window on `bounds` (the desktop's (0,0)-(80,23)) with the
    // list file name as its title, loads the catalogue into the PWAD list,
    // builds the IWAD list of the current game, loads the replacement table
    // and the warp target from ZORBIN.INI in the current directory, and
    // puts the focus back on the saved rows. Saved rows beyond the lists are
    // ignored. With an empty catalogue F5 is typed into the keyboard buffer
    // (the event loop then starts Rescan Drives) and rescanRequested is 1.
    MainWindow(const tui::TRect& bounds, const char* listFileName);
    ~MainWindow() override;

    void handleEvent(tui::TEvent& event) override;

    // CatalogueView: line 1 is the directory line, line 2 the information
    // line. The text is copied (cut to pwadDetailSize - 1) and redrawn.
    void setPwadDetail(const char* text, int16_t line) override;
    // An information box with an OK button.
    void showInformation(const char* text) override;

    // The catalogue record of the focused PWAD row, or nullptr when the
    // list is empty.
    PwadEntry* selectedPwad();

    // Shows CurOppName and the rating text of CurOppRating again (after the
    // phone book has changed them).
    void refreshOpponent();
    // Shows rating text `rating` (0..4) split over the two rating lines at
    // the last blank that lets the first part fit 35 columns. Any other
    // number shows two empty lines.
    void showRating(int16_t rating);

    // Rescan Drives after the drive dialog: scans `drives` for PWADs of the
    // current game from RootDir, rewrites PWAD.LST, reloads the PWAD list
    // and shows the focused PWAD's maps. The replacements (those made before
    // a change of game, when one led to this rescan) whose PWAD and map are
    // found again stay; an information box names the others. A list that
    // could not be written is reported in a warning box. Returns the number
    // of PWADs found, or -1.
    int16_t rescanDrives(const char* drives);

    // The replacement table. Rows of -1 mean the focused row of their
    // list. replaceMap records in the model's table the map at row `mapRow`
    // of the PWAD at row `pwadRow` for slot `iwadRow`, shows it in the IWAD
    // row ("%-8s  %s", PWAD name and lump name, after the row's first three
    // characters) and focuses the next IWAD row (row 0 after the last);
    // requests that do not fit the lists change nothing.
    void replaceMap(int16_t pwadRow, int16_t mapRow, int16_t iwadRow);
    // Clears the slot and puts the game's own map name back into the row;
    // the focus stays.
    void restoreMap(int16_t iwadRow);
    // restoreMap for every replaced entry of the current game.
    void restoreAllMaps();
    // Sets all 32 entries to "not replaced"; the row texts stay.
    void clearReplacements();
    // Replaced entries of the current game (9 for DOOM, 32 for DOOM II);
    // `warpTo`, when given, receives the warp target's row.
    int16_t countReplacements(int16_t* warpTo = nullptr);
    // WarpTo and the MapReplacements section (see core/map_table_store.h).
    // Entries that do not fit the lists are dropped; a PWAD or map row that
    // does not exist is warned about once.
    void loadReplacements(IniIO& ini);
    // Writes WarpTo and the replaced entries; false when the store refused
    // a write.
    bool saveReplacements(IniIO& ini);

    // The window's data into the settings: the lists' focused rows and the
    // five choices.
    void copyDataToSettings();

    // The model's table in its stored form (rows).
    StoredTable replacements() const;
    // The IWAD rows of the current game: 9 for DOOM, 32 for DOOM II.
    int16_t currentMapCount() const;

    // The detail lines of the focused PWAD again (after something else has
    // written progress into them); the lists' focus stays.
    void showSelectedPwadDetails();
    // After the combined WAD's build wrote its progress into the detail
    // lines: they show the focused PWAD again when a replaced map came from
    // another PWAD, and keep the last map and lump copied otherwise.
    void afterCombinedWad();

    TPWadList* pwadList = nullptr;
    TPWadMapList* pwadMapList = nullptr;
    TIWadMapList* iwadMapList = nullptr;
    TRadioButton* skillButtons = nullptr;
    TRadioButton* gamePlayButtons = nullptr;
    TRadioButton* gameButtons = nullptr;
    TRadioButton* episodeButtons = nullptr;
    TCheckItBox* monsterBoxes = nullptr;
    tui::TLabel* episodeLabel = nullptr;  // "Episode", disabled with the episode choice
    TStringDisplay* opponentName = nullptr;
    TStringDisplay* ratingLine1 = nullptr;
    TStringDisplay* ratingLine2 = nullptr;
    TStringDisplay* pwadDirLine = nullptr;
    TStringDisplay* pwadInfoLine = nullptr;
    TStringDisplay* pwadHostNameLine = nullptr;

private:
    void buildControls();
    void showSlot(int slot);
    void restoreFocusRows(int16_t pwadRow, int16_t mapRow, int16_t iwadRow);
    void showFocusedPwad();
    void onMonstersChanged();
    void onGameChanged();
    void onEpisodeChanged();
    void setEpisodeEnabled(bool enable);

    // The replacements of the game before a change of game, for the rescan
    // the change starts.
    std::vector<NamedReplacement> replacedBeforeGameChange;
    bool gameChangedSinceRescan = false;

    TPushButton* replaceButton = nullptr;
    TPushButton* restoreButton = nullptr;
    TPushButton* restoreAllButton = nullptr;
    char dirText[pwadDetailSize] = {};
    char infoText[pwadDetailSize] = {};
    char hostNameText[pwadDetailSize] = {};
    char rating1Text[ratingSplitSize] = {};
    char rating2Text[ratingSplitSize] = {};
};
