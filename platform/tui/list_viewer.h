// TListViewer: rows of text in one or more columns with a focused row;
// TListBox: a list viewer over a collection of texts.
//
// Keys (while focused): Up, Down, PgUp, PgDn, Home, End, Ctrl+PgUp,
// Ctrl+PgDn, and Left/Right between columns. A click focuses the row under
// the mouse; a double click or Space selects the focused row: selectItem()
// broadcasts cmListItemSelected to the owner with the list as the
// information pointer. The vertical scroll bar, when given, follows the
// focused row, and moving it moves the focus.
//
// focusItem() is the one place the focused row changes (keys, mouse, scroll
// bar, data); subclasses that must hear of each change override it. A
// click, a double click and Space call it also for the row that already
// has the focus (after selectItem for Space and the double click).
//
// Palette: 1 active, 2 inactive, 3 focused row, 4 selected row, 5 divider.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/tui/collection.h"
#include "platform/tui/scroll_bar.h"
#include "platform/tui/view.h"

namespace tui {

class TListViewer : public TView {
public:
    // The scroll bars are not owned (they are the owner's subviews);
    // either may be nullptr.
    TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void changeBounds(const TRect& bounds) override;
    void draw() override;
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void shutDown() override;

    // Makes `item` the focused row and scrolls it into view. Out-of-range
    // rows are clamped to the list (0 for an empty list).
    virtual void focusItem(int item);
    // As focusItem, for a row number from a scroll bar or a record.
    void focusItemNum(int item);
    // The text of row `item`, at most `maxChars` characters.
    virtual std::string getText(int item, int maxChars);
    // Whether row `item` is drawn as selected (the base: the focused row).
    virtual bool isSelected(int item);
    // Broadcasts cmListItemSelected for `item`.
    virtual void selectItem(int item);
    // The number of rows; keeps the focus and the scroll bar in range.
    void setRange(int aRange);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

private:
    int rowsShown() const { return size.y * numCols; }
    // Typing a character focuses the first row whose text begins with it
    // (letter case ignored), or the next one when the focused row already
    // does. False, and nothing moves, when no row begins with it.
    bool jumpToRowStartingWith(uint8_t charCode);
    void focusFromMouse(TPoint local);
};

// The data record of a list box: the list and the focused row, packed.
#pragma pack(push, 1)
struct TListBoxRec {
    TCollection* items;
    uint16_t selection;
};
#pragma pack(pop)
static_assert(offsetof(TListBoxRec, selection) == sizeof(TCollection*), "list box record is packed");
static_assert(sizeof(TListBoxRec) == sizeof(TCollection*) + sizeof(uint16_t), "list box record is packed");

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);
    ~TListBox() override;

    uint32_t dataSize() override;
    void getData(void* rec) override;
    // Takes the record's list as in newList() and focuses its row.
    void setData(void* rec) override;
    // Row texts are the collection's items read as NUL-terminated texts.
    std::string getText(int item, int maxChars) override;

    // Shows `aList` (owned from now on; nullptr for no rows) and deletes the
    // list shown before, unless it is the same one. Focuses row 0 when the
    // new list has rows.
    virtual void newList(TCollection* aList);
    TCollection* list() const { return items; }

protected:
    TCollection* items = nullptr;
};

}  // namespace tui
