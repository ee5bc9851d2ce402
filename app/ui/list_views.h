// The three lists of the main window and their collections.
//
// TGenListBox tells its owner of every real change of the focused row by
// the broadcast cmControlChanged (and of the first focusing after
// construction always). TPWadList shows the catalogue's PWAD names,
// TPWadMapList the maps of one PWAD, TIWadMapList the game's own maps with
// the warp target marked ">>" in place of its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/tui.h"

class CatalogueView;
struct PwadEntry;

// An unsorted collection of texts it owns (made with tui::newStr). It is
// never stored, so it has no stream form.
class TSCollection : public tui::TCollection {
public:
    TSCollection(tui::ccIndex aLimit, tui::ccIndex aDelta) : tui::TCollection(aLimit, aDelta) {}
    ~TSCollection() override;

protected:
    void freeItem(void* item) override;
};

// A one-column list box with a vertical scroll bar that broadcasts
// cmControlChanged whenever the focused row becomes a different one.
class TGenListBox : public tui::TListBox {
public:
    TGenListBox(const tui::TRect& bounds, tui::TScrollBar* aScrollBar);

    void focusItem(int item) override;
    // Rows shown (0 without a list).
    int rowCount() const { return range; }
    // The row's text as stored, or nullptr.
    const char* rowText(int row) const;

    // The last row the list broadcast for; 1001 until the first focusing.
    int16_t lastBroadcastFocus = 1001;
};

// The PWAD names of the catalogue, sorted, equal names allowed. Rows are
// the catalogue records' own name texts (not copied, not freed), so a row
// leads back to its record through findPwad. A double click or Space on a
// row first broadcasts cmPwadChosen, then the list handles the event.
class TPWadList : public TGenListBox {
public:
    TPWadList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar);

    void handleEvent(tui::TEvent& event) override;

    // Loads PWAD.LST into the catalogue (messages through `view`), sets
    // rescanRequested to 1 when nothing was loaded and to 0 otherwise, and
    // shows the names. With rows, broadcasts cmControlChanged once.
    // Returns the number of rows.
    int16_t loadList(CatalogueView* view);
    // Shows the catalogue as it is now, without reading the file.
    int16_t showCatalogue();
    // The catalogue record of a row, or nullptr.
    PwadEntry* entryAt(int row) const;
};

// The maps of one PWAD, "%-6s%5.1fk" (lump name, size in thousands of
// bytes), sorted by text, equal texts allowed. A map's row here is the map
// index of the replacement table.
class TPWadMapList : public TGenListBox {
public:
    TPWadMapList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar);

    // Shows the maps of `pwad` (nullptr: none). With rows, broadcasts
    // cmControlChanged once.
    void showMaps(const PwadEntry* pwad);
};

// The row text of a map of a PWAD ("E1M1   10.2k").
void formatMapRow(char* out, int outSize, const char* mapName, int32_t mapSize);
// The map rows of a PWAD in the order its map list shows them (by text;
// equal texts in catalogue order). Empty for nullptr.
std::vector<std::string> mapRowsOf(const PwadEntry* pwad);

// The game's maps in map order: "%02d %-28s" with the number and the name,
// or ">> %-28s" on the warp target. A double click or Space on a row makes
// it the warp target at once; arrow keys and single clicks only move the
// focus.
class TIWadMapList : public TGenListBox {
public:
    TIWadMapList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar);

    void handleEvent(tui::TEvent& event) override;
    void focusItem(int item) override;

    // Rows of the game and episode of the settings (DoomMode, Episode), the
    // marker on row warpIndex. With rows, broadcasts cmControlChanged once.
    void buildList();
    // Makes `row` the warp target (the last row when beyond it, row 0 when
    // below 0): the old marker gives way to its number, the row gets ">>".
    void setWarp(int row);

    int16_t warpPending = 0;  // 1 while the next focusing moves the warp target
    int16_t warpIndex = 0;    // row of the map the game starts at
};

// Keeps the first three characters of row `row` (-1: the focused row) of
// `list`, puts `text` after them and redraws the list. Rows that do not
// exist are left alone. Rows of a list that owns them are taken to be made
// with tui::newStr (as TSCollection's are) and the old text is freed.
void replaceItemText(tui::TListBox* list, const char* text, int row);
