/*
 * Shows range items in one or more columns, filled top to bottom, and keeps one of them focused.
 * Keys, mouse and scroll bar changes lead to focusItem, which updates focused and topItem, moves
 * the vertical bar and redraws. The bar's value is the focused index, so the two follow each
 * other. A subclass supplies the rows through getText, as TListBox does from a collection that it
 * owns, and setRange must follow a change in the number of items.
 */
#include "platform/tui/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "platform/text/text.h"
#include "platform/tui/group.h"
#include "platform/tui/keys.h"

namespace tui {

namespace {
constexpr char dividerGlyph = '\xB3';
constexpr const char* emptyText = "<empty>";
}  // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(aNumCols < 1 ? 1 : aNumCols) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast;
    if (vScrollBar) {
        // One column pages by a row less than its height, so a row stays in sight; several columns
        // page by a full view: 10 rows give 9 for one column and 30 for three.
        const int page = numCols == 1 ? size.y - 1 : size.y * numCols;
        vScrollBar->setStep(page < 1 ? 1 : page, 1);
    }
    if (hScrollBar) hScrollBar->setStep(size.x / numCols, 1);
}

void TListViewer::shutDown() {
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

TPalette& TListViewer::getPalette() const {
    static TPalette palette = {26, 26, 27, 28, 29};
    return palette;
}

void TListViewer::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    if (vScrollBar) vScrollBar->setStep(std::max(1, size.y - 1), vScrollBar->arStep);
    // Page steps depend on the size and are computed again, at least 1; the arrow steps are kept.
    if (hScrollBar) hScrollBar->setStep(std::max(1, size.x / numCols), hScrollBar->arStep);
}

std::string TListViewer::getText(int, int) { return {}; }

bool TListViewer::isSelected(int item) { return item == focused; }

// The base class only tells the owner, passing itself as the sender.
void TListViewer::selectItem(int) { message(owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::draw() {
    const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normal = static_cast<uint8_t>(getColor(active ? 1 : 2));
    const uint8_t focusedColor = static_cast<uint8_t>(getColor(3));
    const uint8_t selectedColor = static_cast<uint8_t>(getColor(4));
    const uint8_t divider = static_cast<uint8_t>(getColor(5));
    // The same formula must stand in focusFromMouse, or clicks would land in another column than
    // the one drawn.
    const int colWidth = size.x / numCols + 1;

    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', normal, size.x);
        for (int col = 0; col < numCols; ++col) {
            // Items run down a column before going on to the next: with 10 rows and topItem 20,
            // column 1, row 3 shows item 33.
            const int item = col * size.y + y + topItem;
            const int x = col * colWidth;
            uint8_t color = normal;
            // The focus colour needs an active list; in an inactive one the focused row falls
            // through to isSelected, which by default still marks it.
            if (item < range && active && item == focused) {
                color = focusedColor;
                setCursor(x + 1, y);
            } else if (item < range && isSelected(item)) {
                color = selectedColor;
            }
            b.moveChar(x, ' ', color, colWidth);
            if (item < range) {
                // Two cells are not for text: the blank before it and the last one, where the
                // divider goes when there are several columns.
                std::string text = getText(item, colWidth - 2);
                b.moveStr(x + 1, text.c_str(), color, colWidth - 2);
            } else if (item == 0 && range == 0) {
                b.moveStr(x + 1, emptyText, normal, colWidth - 2);
            }
            if (numCols > 1) b.moveChar(x + colWidth - 1, dividerGlyph, divider, 1);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void TListViewer::focusItem(int item) {
    item = range > 0 ? std::clamp(item, 0, range - 1) : 0;
    focused = item;
    const int shown = rowsShown();
    if (item < topItem) {
        // With several columns the top stays on a multiple of the height, so items keep their rows
        // while paging: 10 rows and item 37 give 30.
        topItem = numCols == 1 ? item : item - item % size.y;
    } else if (shown > 0 && item >= topItem + shown) {
        // One column scrolls until the item is on the bottom row: 10 rows and item 12 give 3.
        // Several columns put the item's column last: with three columns of 10, item 37 gives 37 -
        // 7 - 20 = 10.
        topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    }
    if (topItem < 0) topItem = 0;
    // The focus is set first: the scroll bar's broadcast then finds it in place.
    if (vScrollBar) vScrollBar->setValue(item);
    drawView();
}

void TListViewer::focusItemNum(int item) {
    // An empty list has nothing to focus, so focusItem is not called at all.
    if (range <= 0) return;
    focusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::setRange(int aRange) {
    range = aRange < 0 ? 0 : aRange;
    // The focus is brought inside the new range before topItem and the scroll bar are set from it.
    // An empty list ends with both at 0, which draw relies on to show the empty text in the first
    // cell.
    if (focused >= range) focused = range > 0 ? range - 1 : 0;
    if (topItem > focused) topItem = focused;
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, range > 0 ? range - 1 : 0, vScrollBar->pgStep, vScrollBar->arStep);
    drawView();
}

void TListViewer::focusFromMouse(TPoint local) {
    const int colWidth = size.x / numCols + 1;
    // The reverse of the layout in draw: at width 30 with three columns of 10 rows, x = 12 and y =
    // 4 give column 1 and item topItem + 14. Places beyond the last item leave the focus alone.
    const int item = topItem + (local.x / colWidth) * size.y + local.y;
    if (item < range) focusItemNum(item);
}

void TListViewer::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        // The bars are separate views, so they are shown and hidden along with the list here.
        if (hScrollBar) hScrollBar->setState(sfVisible, (state & sfVisible) != 0);
        if (vScrollBar) vScrollBar->setState(sfVisible, (state & sfVisible) != 0);
        drawView();
    }
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);

    if (event.what == evMouseDown) {
        if (range > 0) {
            TPoint local = makeLocal(event.mouse.where);
            if (event.mouse.eventFlags & meDoubleClick) {
                focusFromMouse(local);
                selectItem(focused);
            } else {
                focusFromMouse(local);
                // Dragging moves the focus; beyond the top or bottom edge the
                // list scrolls while the mouse repeats.
                while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                    local = makeLocal(event.mouse.where);
                    if (getExtent().contains(local))
                        focusFromMouse(local);
                    else if (event.what == evMouseAuto && local.y < 0)
                        focusItemNum(focused - 1);
                    else if (event.what == evMouseAuto && local.y >= size.y)
                        focusItemNum(focused + 1);
                }
            }
        }
        clearEvent(event);
        return;
    }

    if (event.what == evKeyDown) {
        if (event.keyDown.charScan.charCode == ' ' && event.keyDown.keyCode != kbAltSpace) {
            // Selecting also focuses the row again, as a click on it does, so
            // a list that acts in focusItem hears of the choice there too.
            if (range > 0) {
                selectItem(focused);
                focusItemNum(focused);
            }
            clearEvent(event);
            return;
        }
        // This may come before the movement keys because arrows and paging keys carry character 0,
        // which the jump turns down.
        if (jumpToRowStartingWith(event.keyDown.charScan.charCode)) {
            clearEvent(event);
            return;
        }
        const int page = rowsShown();
        int target;
        switch (event.keyDown.keyCode) {
        case kbUp: target = focused - 1; break;
        case kbDown: target = focused + 1; break;
        // In a single column, Left and Right have no meaning and return with the event uncleared,
        // so others can use them.
        case kbRight: if (numCols == 1) return; target = focused + size.y; break;
        case kbLeft: if (numCols == 1) return; target = focused - size.y; break;
        case kbPgDn: target = focused + page; break;
        case kbPgUp: target = focused - page; break;
        case kbHome:
        case kbCtrlPgUp: target = 0; break;
        case kbEnd:
        case kbCtrlPgDn: target = range - 1; break;
        default: return;
        }
        // Targets may lie outside the list, since focusItemNum clamps them: Page Up from row 2
        // with a page of 10 asks for -8 and gets 0.
        focusItemNum(target);
        clearEvent(event);
        return;
    }

    if (event.what == evBroadcast && (options & ofSelectable)) {
        if (event.message.command == cmScrollBarClicked &&
            (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) &&
            event.message.infoPtr != nullptr) {
            select();
        } else if (event.message.command == cmScrollBarChanged && event.message.infoPtr != nullptr) {
            if (event.message.infoPtr == vScrollBar) {
                // focusItem sets the bar, whose broadcast comes back here; the comparison stops
                // that from focusing the same item again.
                if (vScrollBar->value != focused) focusItemNum(vScrollBar->value);
            } else if (event.message.infoPtr == hScrollBar) {
                drawView();
            }
        }
    }
}

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar) {
    setRange(0);
}

TListBox::~TListBox() { delete items; }

uint32_t TListBox::dataSize() { return sizeof(TListBoxRec); }

void TListBox::getData(void* rec) {
    // The record receives the pointer, not a copy of the collection, and the list box goes on
    // owning it.
    TListBoxRec r{items, static_cast<uint16_t>(focused)};
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::setData(void* rec) {
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    // newList comes first because it sets the range and moves the focus to 0; focusItem then
    // clamps the stored selection to that range.
    newList(r.items);
    focusItem(r.selection);
    drawView();
}

std::string TListBox::getText(int item, int maxChars) {
    // A missing collection or a null entry gives an empty row.
    if (!items || maxChars <= 0) return {};
    const char* text = static_cast<const char*>(items->at(item));
    if (!text) return {};
    return std::string(text, strnlen(text, static_cast<size_t>(maxChars)));
}

void TListBox::newList(TCollection* aList) {
    // The old collection is deleted unless the same one is passed again, which makes
    // newList(items) a way to count it anew after a change. The list box owns aList from here on.
    if (aList != items) delete items;
    items = aList;
    setRange(items ? items->getCount() : 0);
    if (range > 0) focusItem(0);
    drawView();
}

namespace {

// The first character of a row's text after its leading blanks, upper-cased.
char firstCharacterOf(const std::string& text) {
    size_t at = text.find_first_not_of(' ');
    // A blank row gives 0, which no typed character matches. Before :: only namespaces and types
    // are looked up, so the parameter named text does not hide the namespace.
    return at == std::string::npos ? '\0' : text::upper(text[at]);
}

}  // namespace

bool TListViewer::jumpToRowStartingWith(uint8_t charCode) {
    // Letters, digits and punctuation jump; a blank selects, control
    // characters and keys without a character are moves or commands.
    if (charCode <= ' ' || charCode >= 0x7F || range <= 0) return false;
    const char wanted = text::upper(static_cast<char>(charCode));
    // From a row that already begins with the character, the next such row
    // (so pressing it again steps through them); otherwise the first.
    const bool onOne = focused >= 0 && focused < range && firstCharacterOf(getText(focused, 255)) == wanted;
    const int start = onOne ? focused + 1 : 0;
    for (int i = 0; i < range; ++i) {
        // The search wraps and tries the focused row last: with range 5 and focus on a matching
        // row 3 the order is 4, 0, 1, 2, 3.
        const int row = (start + i) % range;
        if (firstCharacterOf(getText(row, 255)) == wanted) {
            // When the focused row is the only match nothing moves, but the key still counts as
            // used.
            if (row != focused) focusItemNum(row);
            return true;
        }
    }
    return false;  // no row begins with it: the key goes on to the buttons
}

}  // namespace tui
