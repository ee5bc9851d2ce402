/*
 * Shows the items for the current help context and turns their keys and clicks into commands.
 * update compares the top view's help context with the stored one and, on a change, has findItems
 * pick a new list and redraws. Drawing, mouse hits and key lookup then all walk that same list. A
 * key is rewritten into a command within its own event, while a click queues a new command event
 * after the button is released.
 */
#include "platform/tui/status_line.h"

#include <cstring>

#include "platform/tui/keys.h"

namespace tui {

TStatusItem::TStatusItem(const char* aText, uint16_t aKeyCode, uint16_t aCommand, TStatusItem* aNext)
    : next(aNext), text(aText != nullptr ? aText : ""), keyCode(aKeyCode), command(aCommand) {}

TStatusDef::TStatusDef(uint16_t aMin, uint16_t aMax, TStatusItem* someItems, TStatusDef* aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems) {}

// Frees the items but not the next definition; ~TStatusLine walks that chain. The link is read
// before the delete because it dies with the item.
TStatusDef::~TStatusDef() {
    TStatusItem* p = items;
    while (p != nullptr) {
        TStatusItem* n = p->next;
        delete p;
        p = n;
    }
}

// Items go to the last definition, so in a sum each item belongs to the definition written before
// it. The result is the head of the chain, which lets the sum continue. The item is linked, not
// copied: it must come from new and be in one list only, since ~TStatusDef deletes it.
TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2) {
    TStatusDef* def = &s1;
    while (def->next != nullptr) def = def->next;
    if (def->items == nullptr) {
        def->items = &s2;
    } else {
        TStatusItem* p = def->items;
        while (p->next != nullptr) p = p->next;
        p->next = &s2;
    }
    return s1;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2) {
    TStatusDef* def = &s1;
    while (def->next != nullptr) def = def->next;
    def->next = &s2;
    return s1;
}

namespace {

// Palette: normal, disabled, shortcut, selected, selected disabled,
// selected shortcut (the menu colours).
constexpr uint16_t cNormalPair = 0x0301, cSelectPair = 0x0604, cNormDisabled = 0x0202,
                   cSelDisabled = 0x0505;
// Two cells long; drawSelect moves x by 2 after writing it, so the two must change together.
constexpr char hintSeparator[] = "\xB3 ";

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& aDefs) : TView(bounds), defs(&aDefs) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

TStatusLine::~TStatusLine() {
    TStatusDef* d = defs;
    while (d != nullptr) {
        TStatusDef* n = d->next;
        delete d;
        d = n;
    }
}

TPalette& TStatusLine::getPalette() const {
    static TPalette palette = {2, 3, 4, 5, 6, 7};
    return palette;
}

const char* TStatusLine::hint(uint16_t) { return ""; }

void TStatusLine::findItems() {
    // Stays null when no range holds the context; the loops over the items then do nothing and
    // only the hint can appear.
    items = nullptr;
    for (TStatusDef* d = defs; d != nullptr; d = d->next) {
        if (helpCtx >= d->min && helpCtx <= d->max) {
            items = d->items;
            return;
        }
    }
}

void TStatusLine::update() {
    TView* top = TopView();
    uint16_t h = top != nullptr ? top->getHelpCtx() : hcNoContext;
    if (h != helpCtx) {
        helpCtx = h;
        findItems();
        drawView();
    }
}

// Repeats the layout of drawSelect, so a change to widths or skipped items must be made in both.
// An item takes its text plus a blank on each side: texts of 10 and 5 visible cells cover columns
// 0..11 and 12..18. An item that is not in the list gets an empty rectangle.
TRect TStatusLine::itemRect(const TStatusItem* item) const {
    int x = 0;
    for (TStatusItem* p = items; p != nullptr; p = p->next) {
        if (!p->hasText()) continue;
        int width = cstrlen(p->text.c_str()) + 2;
        if (p == item) return TRect(x, 0, x + width, 1);
        x += width;
    }
    return TRect(0, 0, 0, 0);
}

void TStatusLine::draw() { drawSelect(pressed); }

void TStatusLine::drawSelect(TStatusItem* selected) {
    TDrawBuffer b;
    auto normal = static_cast<uint8_t>(getColor(cNormalPair));
    b.moveChar(0, ' ', normal, size.x);
    int x = 0;
    for (TStatusItem* p = items; p != nullptr; p = p->next) {
        if (!p->hasText()) continue;
        int width = cstrlen(p->text.c_str()) + 2;
        // An item is shown whole or not at all, and the first one that does not fit ends the row.
        if (x + width > size.x) break;
        bool enabled = commandEnabled(p->command);
        TAttrPair color = p == selected ? getColor(enabled ? cSelectPair : cSelDisabled)
                                        : getColor(enabled ? cNormalPair : cNormDisabled);
        b.moveChar(x, ' ', static_cast<uint8_t>(color), width);
        b.moveCStr(x + 1, p->text.c_str(), color);
        x += width;
    }
    const char* text = hint(helpCtx);
    if (text != nullptr && *text != 0 && x < size.x - 2) {
        // Items and hint are parted by a bar; a hint alone starts one cell in.
        if (x > 0) {
            b.moveStr(x, hintSeparator, normal);
            x += 2;
        } else {
            x = 1;
        }
        b.moveStr(x, text, normal, size.x - x);
    }
    writeLine(0, 0, size.x, 1, b);
}

TStatusItem* TStatusLine::itemMouseIsIn(TPoint mouse) {
    TPoint local = makeLocal(mouse);
    if (local.y != 0) return nullptr;
    for (TStatusItem* p = items; p != nullptr; p = p->next)
        if (p->hasText() && itemRect(p).contains(local)) return p;
    return nullptr;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            TStatusItem* item = nullptr;
            // The tracking loop works on a copy, so the original press is still there for
            // clearEvent at the end.
            TEvent e = event;
            do {
                pressed = itemMouseIsIn(e.mouse.where);
                drawView();
            } while (mouseEvent(e, evMouseMove));
            // The item under the pointer at release decides. Sliding off all items before letting
            // go therefore cancels the click.
            item = itemMouseIsIn(e.mouse.where);
            pressed = nullptr;
            drawView();
            if (item != nullptr && commandEnabled(item->command)) {
                TEvent command = TEvent::command(item->command);
                putEvent(command);
            }
            clearEvent(event);
            break;
        }
        case evKeyDown:
            for (TStatusItem* p = items; p != nullptr; p = p->next) {
                // The kbNoKey test keeps items without a key from matching an event whose key code
                // is empty. The key of a disabled command is left unchanged for other views.
                if (p->keyCode != kbNoKey && event.keyDown.keyCode == p->keyCode && commandEnabled(p->command)) {
                    // The event is changed rather than cleared, so it travels on to the other
                    // views as a command.
                    event.what = evCommand;
                    event.message.command = p->command;
                    event.message.infoPtr = nullptr;
                    return;
                }
            }
            break;
        case evBroadcast:
            // Whether a command is enabled decides the item's colour, so the row is repainted when
            // the command set changes.
            if (event.message.command == cmCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}

}  // namespace tui
