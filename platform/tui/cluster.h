// Clusters: a group of check boxes or radio buttons in one view.
//
// Items are laid out in columns of the view's height, each column as wide
// as its longest text plus the box. The current item (sel) is the one the
// arrow keys move; Space, a click or the item's hotkey presses it. press()
// changes the value (toggles a check box, picks a radio button); movedTo()
// is told each move of the current item (a radio button follows it).
// mark() says whether an item is drawn marked.
//
// The value is a 16-bit record: the check boxes' bits (item 0 = bit 0), or
// the number of the chosen radio button. The help context reported for the
// status line is helpCtx plus the current item's number.
//
// Palette: 1 normal, 2 focused item, 3 shortcut letter, 4 shortcut letter
// of the focused item, 5 disabled item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/view.h"

namespace tui {

// A chain of item texts for a cluster's constructor:
// new TSItem("~O~ne", new TSItem("~T~wo", nullptr)). The cluster copies the
// texts and deletes the chain.
class TSItem {
public:
    TSItem(const char* aValue, TSItem* aNext) : value(aValue ? aValue : ""), next(aNext) {}
    std::string value;
    TSItem* next;
};

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, TSItem* aStrings);

    uint32_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    TPalette& getPalette() const override;
    uint16_t getHelpCtx() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;

    virtual bool mark(int item);
    virtual void press(int item);
    virtual void movedTo(int item);

    // False for an item switched off in enableMask.
    bool buttonState(int item) const;
    // Switches items on or off (bit n = item n).
    void setButtonState(uint32_t aMask, bool enable);

    int itemCount() const { return static_cast<int>(strings.size()); }
    const std::string& itemText(int item) const { return strings[static_cast<size_t>(item)]; }

    uint16_t value = 0;
    int sel = 0;
    uint32_t enableMask = 0xFFFFFFFF;

protected:
    // Draws every item as `icon` (e.g. " [ ] ") with `marker` at the icon's
    // third cell when the item is marked.
    void drawBox(const char* icon, char marker);
    // Column position of an item, and the item under a local point (-1).
    int column(int item) const;
    int row(int item) const;
    int findSel(TPoint p) const;

    std::vector<std::string> strings;

private:
    void moveSel(int item);
    // The item an arrow key leads to from `item`, wrapping around.
    int stepFrom(int item, uint16_t key) const;
    int iconWidth = 5;
};

// Check boxes: each item toggles its bit of the value.
class TCheckBoxes : public TCluster {
public:
    TCheckBoxes(const TRect& bounds, TSItem* aStrings) : TCluster(bounds, aStrings) {}
    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
};

// Radio buttons: the value is the number of the chosen item; moving the
// current item with the arrow keys chooses it.
class TRadioButtons : public TCluster {
public:
    TRadioButtons(const TRect& bounds, TSItem* aStrings) : TCluster(bounds, aStrings) {}
    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
    void movedTo(int item) override;
    void setData(void* rec) override;
};

}  // namespace tui
