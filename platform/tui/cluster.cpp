/*
 * Keeps a list of texts with a current item and a 16-bit value, lays them out in columns and
 * handles mouse and keys for check boxes and radio buttons. TCluster moves `sel` and decides when
 * an item is pressed; the derived classes change `value` in press() and movedTo() and read it back
 * in mark(). drawBox() and findSel() both rely on row() and column(), so what is drawn and what a
 * click hits stay aligned. Items switched off in enableMask are skipped by the arrow keys and
 * cannot be pressed by mouse or hotkey.
 */
#include "platform/tui/cluster.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/tui/group.h"
#include "platform/tui/keys.h"

namespace tui {

namespace {
constexpr char checkMark = 'X';
constexpr char radioDot = '\x07';  // the bullet of the PC character set
}  // namespace

TCluster::TCluster(const TRect& bounds, TSItem* aStrings) : TView(bounds) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    while (aStrings) {
        strings.push_back(aStrings->value);
        // The link is read before its node is deleted. A null chain simply gives an empty cluster.
        TSItem* next = aStrings->next;
        delete aStrings;
        aStrings = next;
    }
}

uint32_t TCluster::dataSize() { return sizeof(uint16_t); }

// Copies bytes because `rec` is untyped and may not be aligned; it must have room for dataSize()
// bytes.
void TCluster::getData(void* rec) { std::memcpy(rec, &value, sizeof value); }

void TCluster::setData(void* rec) {
    std::memcpy(&value, rec, sizeof value);
    drawView();
}

TPalette& TCluster::getPalette() const {
    static TPalette palette = {16, 17, 18, 18, 31};
    return palette;
}

uint16_t TCluster::getHelpCtx() {
    // hcNoContext must stay as it is, or adding the item number would make up a context. Otherwise
    // helpCtx 1000 with item 2 current gives 1002.
    if (helpCtx == hcNoContext) return hcNoContext;
    return static_cast<uint16_t>(helpCtx + sel);
}

bool TCluster::mark(int) { return false; }
void TCluster::press(int) {}
void TCluster::movedTo(int) {}

bool TCluster::buttonState(int item) const {
    if (item < 0 || item >= itemCount()) return false;
    // The mask has 32 bits and a shift by 32 or more is undefined, so later items count as
    // enabled.
    if (item >= 32) return true;
    return (enableMask & (1u << item)) != 0;
}

void TCluster::setButtonState(uint32_t aMask, bool enable) {
    if (enable)
        enableMask |= aMask;
    else
        enableMask &= ~aMask;
    // With no enabled item left the view stops being selectable, and handleEvent() then ignores
    // its input. Enabling one item restores it.
    bool any = false;
    for (int i = 0; i < itemCount(); ++i) any = any || buttonState(i);
    if (any)
        options |= ofSelectable;
    else
        options &= ~ofSelectable;
    drawView();
}

int TCluster::row(int item) const { return size.y > 0 ? item % size.y : 0; }

// Adds up the widths of the columns to the left: longest text, icon and one blank. With height 2
// and text lengths 3, 5 and 3, item 2 starts at 5 + 5 + 1 = 11. An item number past the end also
// works, which drawBox() uses.
int TCluster::column(int item) const {
    if (size.y <= 0) return 0;
    const int col = item / size.y;
    int x = 0;
    for (int c = 0; c < col; ++c) {
        int widest = 0;
        for (int i = c * size.y; i < (c + 1) * size.y && i < itemCount(); ++i)
            widest = std::max(widest, cstrlen(strings[static_cast<size_t>(i)].c_str()));
        x += widest + iconWidth + 1;
    }
    return x;
}

// The blank space after a text belongs to its item. In the example at column(), x = 10 on row 0
// finds item 0 and x = 11 finds item 2.
int TCluster::findSel(TPoint p) const {
    if (!getExtent().contains(p)) return -1;
    int best = -1;
    for (int i = 0; i < itemCount(); ++i)
        if (row(i) == p.y && column(i) <= p.x) best = i;  // the right-most column that starts left of p
    return best;
}

void TCluster::drawBox(const char* icon, char marker) {
    const bool disabledView = (state & sfDisabled) != 0;
    const TAttrPair normal = getColor(0x0301);
    const TAttrPair focusedItem = getColor(0x0402);
    const TAttrPair disabled = getColor(0x0505);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', static_cast<uint8_t>(normal), size.x);
        // Steps by the height, since neighbours in a row are size.y items apart.
        for (int item = y; item < itemCount(); item += size.y) {
            const int x = column(item);
            const int next = column(item + size.y);  // start of the next column
            TAttrPair color = normal;
            if (disabledView || !buttonState(item))
                color = disabled;
            else if (item == sel && (state & sfFocused))
                color = focusedItem;
            // The last item of a row is filled up to the view's right edge.
            const int width = (item + size.y < itemCount() ? next : size.x) - x;
            b.moveChar(x, ' ', static_cast<uint8_t>(color), width);
            b.moveStr(x, icon, static_cast<uint8_t>(color));
            if (mark(item)) b.putChar(x + 2, marker);
            b.moveCStr(x + iconWidth, strings[static_cast<size_t>(item)].c_str(), color);
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

// With 5 items and 2 rows the columns are 0-1, 2-3 and 4. Right from 3 wraps to 1, Left from 1
// goes to 3, and Left from 0 goes to 4. Up and Down run through the items in number order, across
// columns.
int TCluster::stepFrom(int item, uint16_t key) const {
    const int count = itemCount();
    const int rows = std::max(1, size.y);
    switch (key) {
    case kbUp:
        return item > 0 ? item - 1 : count - 1;
    case kbDown:
        return item + 1 < count ? item + 1 : 0;
    case kbRight:
        // Same row of the next column, or of the first one.
        return item + rows < count ? item + rows : item % rows;
    case kbLeft: {
        if (item - rows >= 0) return item - rows;
        int last = item % rows;  // same row of the last column that has it
        while (last + rows < count) last += rows;
        return last;
    }
    default:
        return item;
    }
}

void TCluster::moveSel(int item) {
    if (item == sel) return;
    sel = item;
    movedTo(sel);
    drawView();
}

void TCluster::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // Moves off a disabled item when the view is selected, trying the following items with
    // wrap-around: from 1 of 3 it tries 2, then 0. movedTo() is not called, so a radio button's
    // value stays unchanged.
    if (aState == sfSelected && enable && !buttonState(sel)) {
        for (int i = 1; i <= itemCount(); ++i) {
            int s = (sel + i) % itemCount();
            if (buttonState(s)) {
                sel = s;
                break;
            }
        }
    }
    if (aState & (sfSelected | sfFocused | sfDisabled)) drawView();
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(options & ofSelectable) || (state & sfDisabled)) return;

    if (event.what == evMouseDown) {
        int item = findSel(makeLocal(event.mouse.where));
        if (item != -1 && buttonState(item)) {
            // Only the current item moves on the press; the value waits for a release on the same
            // item, so dragging away cancels the choice.
            sel = item;
            drawView();
        }
        while (mouseEvent(event, evMouseMove)) {
        }
        int released = findSel(makeLocal(event.mouse.where));
        if (item != -1 && released == item && buttonState(item)) {
            press(sel);
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || itemCount() == 0) return;

    const int count = itemCount();
    const uint16_t key = event.keyDown.keyCode;
    if (state & sfFocused) {
        int target = -1;
        switch (key) {
        case kbUp:
        case kbDown:
        case kbLeft:
        case kbRight: {
            int s = sel;
            // Disabled items are stepped over. The limit of `count` steps ends the search when no
            // enabled item can be reached.
            for (int tries = 0; tries < count; ++tries) {
                s = stepFrom(s, key);
                if (buttonState(s)) break;
            }
            target = s;
            break;
        }
        default:
            break;
        }
        if (target >= 0) {
            // Each move counts as a move, also onto the same item.
            sel = target;
            // moveSel() would return early for an unchanged item. Calling movedTo() directly lets
            // an arrow key choose the item of a one-item radio group.
            movedTo(sel);
            drawView();
            clearEvent(event);
            return;
        }
        if (event.keyDown.charScan.charCode == ' ') {
            press(sel);
            drawView();
            clearEvent(event);
            return;
        }
    }

    const char typed = static_cast<char>(std::toupper(event.keyDown.charScan.charCode));
    for (int i = 0; i < count; ++i) {
        const char hot = hotKey(strings[static_cast<size_t>(i)].c_str());
        if (!hot) continue;
        // The plain letter works at once when this cluster has the focus; otherwise it waits for
        // the post-process phase, after the focused view has had the key.
        bool hit = key == getAltCode(hot) ||
                   (((owner && owner->phase == TGroup::phPostProcess) || (state & sfFocused)) && typed == hot);
        if (!hit) continue;
        // buttonState() comes first so that a disabled item does not pull the focus here. The key
        // is used up even if the item is off or the focus is refused.
        if (buttonState(i) && focus()) {
            moveSel(i);
            press(sel);
            drawView();
        }
        clearEvent(event);
        return;
    }
}

void TCheckBoxes::draw() { drawBox(" [ ] ", checkMark); }

// The value has 16 bits, so later items are never drawn marked. A value of 5 marks items 0 and 2.
bool TCheckBoxes::mark(int item) { return item < 16 && (value & (1u << item)) != 0; }

void TCheckBoxes::press(int item) {
    // Exclusive-or flips one bit: pressing item 1 turns 5 into 7, and pressing it again gives 5.
    if (item >= 0 && item < 16) value = static_cast<uint16_t>(value ^ (1u << item));
}

void TRadioButtons::draw() { drawBox(" ( ) ", radioDot); }

bool TRadioButtons::mark(int item) { return item == value; }

void TRadioButtons::press(int item) { value = static_cast<uint16_t>(item); }

void TRadioButtons::movedTo(int item) { value = static_cast<uint16_t>(item); }

void TRadioButtons::setData(void* rec) {
    TCluster::setData(rec);
    // A value beyond the last item is kept but leaves `sel` alone, and no item is drawn marked.
    if (value < itemCount()) sel = value;
}

}  // namespace tui
