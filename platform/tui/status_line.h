// The status line on the bottom row: key items for the help-context range
// of the moment, and a hint for the current help context.
//
// Definitions cover ranges of help contexts (min..max inclusive); the first
// definition whose range holds the top view's help context supplies the
// items. An item has a text with ~ marks (no text: a key binding that is not
// shown), a key and a command. The status line sees keys before every other
// view, even inside modal dialogs: an item's key becomes its command in
// place. After the items, the line shows hint(helpCtx); the base class has
// no hints, derived classes return theirs.
//
//   new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
//                         *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
//                         *new TStatusItem(nullptr, kbF10, cmMenu));
//
// Ownership: the status line owns its definitions and their items.
#pragma once

#include <string>

#include "platform/tui/view.h"

namespace tui {

class TStatusItem {
public:
    TStatusItem(const char* aText, uint16_t aKeyCode, uint16_t aCommand, TStatusItem* aNext = nullptr);
    ~TStatusItem() = default;
    bool hasText() const { return !text.empty(); }

    TStatusItem* next;
    std::string text;
    uint16_t keyCode;
    uint16_t command;
};

class TStatusDef {
public:
    TStatusDef(uint16_t aMin, uint16_t aMax, TStatusItem* someItems = nullptr, TStatusDef* aNext = nullptr);
    ~TStatusDef();
    TStatusDef(const TStatusDef&) = delete;
    TStatusDef& operator=(const TStatusDef&) = delete;

    TStatusDef* next;
    uint16_t min, max;
    TStatusItem* items;
};

// Appends an item to the last definition of the chain / a definition to the chain.
TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2);
TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2);

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef& aDefs);
    ~TStatusLine() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;
    // The hint shown for a help context; "" for none. Never nullptr.
    virtual const char* hint(uint16_t aHelpCtx);
    // Follows the top view's help context (called when the program is idle).
    void update();

    // The items shown at the moment, and where one of them is.
    TStatusItem* items = nullptr;
    TStatusDef* defs = nullptr;
    TRect itemRect(const TStatusItem* item) const;

protected:
    void findItems();
    void drawSelect(TStatusItem* selected);
    TStatusItem* itemMouseIsIn(TPoint mouse);

private:
    TStatusItem* pressed = nullptr;  // the item under a held mouse button
};

}  // namespace tui
