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

#include "core/pwad_rows.h"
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

protected:
    // After every focusing, before the owner is told: lists whose focused
    // row the model keeps tell it here.
    virtual void focusMoved() {}
};

// The PWAD names of the catalogue in the model's order (pwadRowOrder).
// Rows are the catalogue records' own name texts (not copied, not freed), so
// a row leads back to its record through findPwad. The focused row's record
// is the model's selected PWAD. A double click or Space on a row first
// broadcasts cmPwadChosen, then the list handles the event.
class TPWadList : public TGenListBox {
public:
    TPWadList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar);

    void handleEvent(tui::TEvent& event) override;

    // Loads PWAD.LST into the catalogue (messages through `view`), sets the
    // model's rescanRequested to 1 when nothing was loaded and to 0
    // otherwise, and shows the names. With rows, broadcasts cmControlChanged once.
    // Returns the number of rows.
    int16_t loadList(CatalogueView* view);
    // Shows the catalogue as it is now, without reading the file.
    int16_t showCatalogue();
    // The catalogue record of a row, or nullptr.
    PwadEntry* entryAt(int row) const;

protected:
    void focusMoved() override;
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

// The map rows of a PWAD in the order its map list shows them (by text;
// equal texts in catalogue order). Empty for nullptr.
std::vector<std::string> mapRowsOf(const PwadEntry* pwad);

// The game's maps in map order, as the model has them: "%02d " with the
// number, or ">> " on the model's warp target, then "%-28s" with the name,
// or "%-8s  %s" with the PWAD name and the lump name of a replaced slot. A double click or Space on a row makes
// it the warp target at once; arrow keys and single clicks only move the
// focus.
class TIWadMapList : public TGenListBox {
public:
    TIWadMapList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar);

    void handleEvent(tui::TEvent& event) override;
    void focusItem(int item) override;

    // Rows of the game and episode of the model's settings (DoomMode,
    // Episode), the marker on row warpIndex(). With rows, broadcasts
    // cmControlChanged once.
    void buildList();
    // Shows slot `row` of the model's table again (a row that does not exist
    // is left alone).
    void showSlot(int row);
    // Makes `row` the warp target (the last row when beyond it, row 0 when
    // below 0): the old marker gives way to its number, the row gets ">>".
    void setWarp(int row);
    // The model's warp target: the row of the map the game starts at.
    int16_t warpIndex() const;

    int16_t warpPending = 0;  // 1 while the next focusing moves the warp target
};

// Keeps the first three characters of row `row` (-1: the focused row) of
// `list`, puts `text` after them and redraws the list. Rows that do not
// exist are left alone. Rows of a list that owns them are taken to be made
// with tui::newStr (as TSCollection's are) and the old text is freed.
void replaceItemText(tui::TListBox* list, const char* text, int row);
