/*
 * Runs pull-down menus: the bar takes keys, cmMenu and clicks, then holds control in its own event
 * loop until the user chooses or leaves. Opening an item with a submenu inserts a box into the
 * bar's owner and runs it in a nested loop, one per level. Each loop leaves its outcome in exitHow
 * and chosen; openSubMenu() reads both before destroying the box, and the view above moves on,
 * closes too or stays open accordingly. The command travels up to TMenuBar::run(), which posts it
 * after the bar has left its modal state.
 */
#include "platform/tui/menu_view.h"

#include <cctype>

#include "platform/tui/group.h"
#include "platform/tui/keys.h"
#include "platform/tui/screen.h"

namespace tui {

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TView(bounds), parentMenu(aParent), menu(aMenu) {
    eventMask |= evBroadcast;
}

TMenuView::TMenuView(const TRect& bounds) : TView(bounds) { eventMask |= evBroadcast; }

TPalette& TMenuView::getPalette() const {
    static TPalette palette = {2, 3, 4, 5, 6, 7};
    return palette;
}

TMenuView* TMenuView::topMenu() {
    TMenuView* p = this;
    while (p->parentMenu != nullptr) p = p->parentMenu;
    return p;
}

bool TMenuView::itemEnabled(const TMenuItem* item) const {
    if (item == nullptr || item->isSeparator() || item->disabled) return false;
    return item->subMenu != nullptr || commandEnabled(item->command);
}

// Rewrites the flag of command items from commandEnabled(), so a value set by hand lasts until the
// next cmCommandSetChanged. Items with a submenu keep their own flag.
void TMenuView::updateMenu(TMenu* m) {
    if (m == nullptr) return;
    for (TMenuItem* p = m->items; p != nullptr; p = p->next) {
        if (p->subMenu != nullptr)
            updateMenu(p->subMenu);
        else if (!p->isSeparator())
            p->disabled = !commandEnabled(p->command);
    }
}

TMenuItem* TMenuView::firstSelectable() const {
    if (menu == nullptr) return nullptr;
    for (TMenuItem* p = menu->items; p != nullptr; p = p->next)
        if (!p->isSeparator()) return p;
    return nullptr;
}

// Steps with wrap-around over the items that are not separators. Disabled ones stay reachable;
// itemEnabled() refuses them when they are chosen.
TMenuItem* TMenuView::stepItem(TMenuItem* from, bool forwards) const {
    if (menu == nullptr || menu->items == nullptr) return nullptr;
    std::vector<TMenuItem*> list;
    for (TMenuItem* p = menu->items; p != nullptr; p = p->next)
        if (!p->isSeparator()) list.push_back(p);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == from) at = i;
    // Adding n keeps the left side of % from going negative: with 3 items, back from index 0 gives
    // (0 - 1 + 3) % 3 = 2, the last.
    at = forwards ? (at + 1) % n : (at - 1 + n) % n;
    return list[static_cast<size_t>(at)];
}

TMenuItem* TMenuView::findItem(char ch) {
    if (menu == nullptr || ch == 0) return nullptr;
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The tui:: prefix is needed, as the member hotKey() hides the function of that name.
    for (TMenuItem* p = menu->items; p != nullptr; p = p->next)
        if (!p->isSeparator() && tui::hotKey(p->name.c_str()) == wanted) return p;
    return nullptr;
}

namespace {

// Searches depth first in chain order, so the first enabled match wins when two items share a key.
// The keyCode of an item with a submenu is not compared.
TMenuItem* findShortcut(TMenu* m, uint16_t keyCode) {
    if (m == nullptr) return nullptr;
    for (TMenuItem* p = m->items; p != nullptr; p = p->next) {
        if (p->subMenu != nullptr) {
            if (TMenuItem* q = findShortcut(p->subMenu, keyCode)) return q;
        } else if (!p->isSeparator() && p->keyCode != kbNoKey && p->keyCode == keyCode && !p->disabled &&
                   TView::commandEnabled(p->command)) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenuView::hotKey(uint16_t keyCode) {
    if (keyCode == kbNoKey) return nullptr;
    return findShortcut(menu, keyCode);
}

TRect TMenuView::getItemRect(TMenuItem*) { return TRect(0, 0, 0, 0); }

TMenuItem* TMenuView::itemAt(TPoint local) {
    if (menu == nullptr) return nullptr;
    for (TMenuItem* p = menu->items; p != nullptr; p = p->next)
        if (getItemRect(p).contains(local)) return p;
    return nullptr;
}

uint16_t TMenuView::getHelpCtx() {
    if (current != nullptr) return current->helpCtx;
    return helpCtx;
}

void TMenuView::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
        updateMenu(menu);
        drawView();
    }
}

TMenuView* TMenuView::newSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent) {
    return new TMenuBox(bounds, aMenu, aParent);
}

// Nested runs work as a stack: each call keeps the previous theTopView in a local and puts it
// back, so when a box ends, the menu that opened it is the top view again. The bar also needs
// sfModal to draw its selection.
uint16_t TMenuView::runModal() {
    TView* saveTop = theTopView;
    theTopView = this;
    setState(sfModal, true);
    uint16_t result = execute();
    setState(sfModal, false);
    theTopView = saveTop;
    return result;
}

TMenuView::Exit TMenuView::openSubMenu(uint16_t& command) {
    command = 0;
    // Boxes go into the top menu's owner, not into the menu that opens them, which is why the
    // corner is converted through global coordinates.
    TGroup* host = topMenu()->owner;
    if (current == nullptr || current->subMenu == nullptr || host == nullptr) return Exit::cancelled;
    // For a box item in row 3 the corner is in row 2: the new box has its frame there and its
    // first item one row down, level with the item that opened it, unless boundsFor() has to move
    // the box.
    TRect item = getItemRect(current);
    // Below a bar title; to the right of a box item.
    TPoint corner = parentMenu == nullptr && dynamic_cast<TMenuBar*>(this) != nullptr
                        ? TPoint{item.a.x, item.b.y}
                        : TPoint{item.b.x, item.a.y - 1};
    TPoint where = host->makeLocal(makeGlobal(corner));
    TRect bounds = TMenuBox::boundsFor(current->subMenu, where, host->getExtent());
    TMenuView* box = newSubView(bounds, current->subMenu, this);
    host->insert(box);
    box->runModal();
    Exit how = box->exitHow;
    command = box->chosen;
    TObject::destroy(box);
    drawView();
    return how;
}

// ---- the bar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

// The bar owns the whole tree. A box must not delete its menu, which belongs to the item it was
// opened from.
TMenuBar::~TMenuBar() { delete menu; }

// Titles lie side by side from column 1 with a blank on both sides: a cstrlen of 4 gives width 6,
// so the first title covers columns 1 to 6 and the next begins at 7.
TRect TMenuBar::getItemRect(TMenuItem* item) {
    int x = 1;
    if (menu == nullptr) return TRect(0, 0, 0, 0);
    for (TMenuItem* p = menu->items; p != nullptr; p = p->next) {
        int width = cstrlen(p->name.c_str()) + 2;
        if (p == item) return TRect(x, 0, x + width, 1);
        x += width;
    }
    return TRect(0, 0, 0, 0);
}

void TMenuBar::draw() {
    // Each argument holds two palette indexes, the low byte for plain text and the high byte for
    // the shortcut letter: 0x0301 is entry 1 with entry 3.
    TAttrPair cNormal = getColor(0x0301);
    TAttrPair cSelect = getColor(0x0604);
    TAttrPair cNormDisabled = getColor(0x0202);
    TAttrPair cSelDisabled = getColor(0x0505);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uint8_t>(cNormal), size.x);
    if (menu != nullptr) {
        for (TMenuItem* p = menu->items; p != nullptr; p = p->next) {
            TRect r = getItemRect(p);
            if (r.b.x > size.x) break;
            bool selected = p == current && (state & sfModal) != 0;
            TAttrPair color = itemEnabled(p) ? (selected ? cSelect : cNormal) : (selected ? cSelDisabled : cNormDisabled);
            b.moveChar(r.a.x, ' ', static_cast<uint8_t>(color), r.width());
            b.moveCStr(r.a.x + 1, p->name.c_str(), color);
        }
    }
    writeLine(0, 0, size.x, 1, b);
}

// current is reset before the redraw, so the bar loses its highlight and answers with its own help
// context again. The command is checked once more and queued last, so its handler does not run
// inside the menu loop.
void TMenuBar::run(TMenuItem* item, bool open) {
    current = item;
    openAtStart = open;
    uint16_t command = runModal();
    current = nullptr;
    drawView();
    if (command != 0 && commandEnabled(command)) {
        TEvent e = TEvent::command(command);
        putEvent(e);
    }
}

void TMenuBar::handleEvent(TEvent& event) {
    TMenuView::handleEvent(event);
    switch (event.what) {
        case evKeyDown: {
            // Titles are tried before shortcuts, so an Alt key that matches a title opens it even
            // when an item uses the same key. The event is cleared before run(), which reads
            // further events itself.
            char altChar = getAltChar(event.keyDown.keyCode);
            if (altChar != 0) {
                if (TMenuItem* title = findItem(altChar)) {
                    clearEvent(event);
                    run(title, true);
                    return;
                }
            }
            if (TMenuItem* item = hotKey(event.keyDown.keyCode)) {
                // The shortcut becomes the item's command right here, so it
                // goes on to whoever handles that command.
                event.what = evCommand;
                event.message.command = item->command;
                event.message.infoPtr = nullptr;
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                clearEvent(event);
                run(firstSelectable(), false);
            }
            break;
        case evMouseDown: {
            TMenuItem* title = itemAt(makeLocal(event.mouse.where));
            clearEvent(event);
            if (title != nullptr) run(title, true);
            break;
        }
        default:
            break;
    }
}

// open is a request to drop the current title down, cleared as soon as it is taken. After a box
// ends with toParent the bar therefore waits for events with the title still selected.
uint16_t TMenuBar::execute() {
    bool open = openAtStart;
    if (current == nullptr) current = firstSelectable();
    exitHow = Exit::none;
    chosen = 0;
    auto finish = [&](Exit how, uint16_t command) {
        exitHow = how;
        chosen = command;
        return command;
    };
    for (;;) {
        drawView();
        if (open && current != nullptr) {
            open = false;
            if (current->subMenu != nullptr) {
                uint16_t command = 0;
                // left and right set open again, so the neighbouring title drops at once. toParent
                // may come with an event the box has put back, which the getEvent() below can then
                // read.
                switch (openSubMenu(command)) {
                    case Exit::chosen: return finish(Exit::chosen, command);
                    case Exit::left: current = stepItem(current, false); open = true; continue;
                    case Exit::right: current = stepItem(current, true); open = true; continue;
                    case Exit::toParent: continue;
                    default: return finish(Exit::cancelled, 0);
                }
            }
            if (itemEnabled(current)) return finish(Exit::chosen, current->command);
        }
        TEvent e;
        getEvent(e);
        switch (e.what) {
            case evNothing: {
                TScreenBackend* backend = TScreen::backend();
                // Without this test the loop would spin for ever once no more input can come.
                if (backend == nullptr || backend->inputEnded()) return finish(Exit::all, 0);
                break;
            }
            case evKeyDown: {
                uint16_t key = e.keyDown.keyCode;
                if (key == kbLeft) current = stepItem(current, false);
                else if (key == kbRight) current = stepItem(current, true);
                else if (key == kbDown || key == kbEnter) open = true;
                else if (key == kbEsc) return finish(Exit::cancelled, 0);
                else {
                    char ch = e.keyDown.charScan.charCode != 0 ? static_cast<char>(e.keyDown.charScan.charCode)
                                                               : getAltChar(key);
                    if (TMenuItem* title = findItem(ch)) {
                        current = title;
                        open = true;
                    } else if (TMenuItem* item = hotKey(key)) {
                        return finish(Exit::chosen, item->command);
                    }
                }
                break;
            }
            case evMouseDown: {
                TMenuItem* title = mouseInView(e.mouse.where) ? itemAt(makeLocal(e.mouse.where)) : nullptr;
                if (title == nullptr) return finish(Exit::all, 0);
                current = title;
                open = true;
                break;
            }
            case evCommand:
                // The command is put back so that it is handled after the menu has closed. cmMenu
                // is dropped, which makes it close a menu that is already open.
                if (e.message.command != cmMenu) putEvent(e);
                return finish(Exit::all, 0);
            default:
                break;
        }
    }
}

// ---- the drop-down box

namespace {

// Columns the item needs, without frame and margins: three extra for a submenu's marker or for the
// gap before param. A 7-column name with param F3 needs 7 + 3 + 2 = 12, which boundsFor() widens
// to 16.
int itemWidth(const TMenuItem* p) {
    if (p->isSeparator()) return 0;
    int w = cstrlen(p->name.c_str());
    if (p->subMenu != nullptr)
        w += 3;
    else if (!p->param.empty())
        w += 3 + static_cast<int>(p->param.size());
    return w;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TMenuView(bounds, aMenu, aParentMenu) {
    state |= sfShadow;
    options |= ofPreProcess;
}

TRect TMenuBox::boundsFor(TMenu* aMenu, TPoint where, const TRect& limits) {
    int w = 10;
    int h = 2;
    if (aMenu != nullptr) {
        for (TMenuItem* p = aMenu->items; p != nullptr; p = p->next) {
            int need = itemWidth(p) + 4;
            if (need > w) w = need;
            ++h;
        }
    }
    TRect r(where, TPoint{where.x + w, where.y + h});
    // Left and top are fitted last, so a box larger than limits still shows its top-left corner.
    // With where.x 70, width 16 and a right limit of 80, the box moves 6 columns left to 64.
    if (r.b.x > limits.b.x) r.move(limits.b.x - r.b.x, 0);
    if (r.b.y > limits.b.y) r.move(0, limits.b.y - r.b.y);
    if (r.a.x < limits.a.x) r.move(limits.a.x - r.a.x, 0);
    if (r.a.y < limits.a.y) r.move(0, limits.a.y - r.a.y);
    return r;
}

// Row 0 is the frame and a separator takes a row too; this count must match the one in draw(), or
// clicks would hit the wrong item.
TRect TMenuBox::getItemRect(TMenuItem* item) {
    int y = 1;
    if (menu == nullptr) return TRect(0, 0, 0, 0);
    for (TMenuItem* p = menu->items; p != nullptr; p = p->next, ++y)
        if (p == item) return TRect(1, y, size.x - 1, y + 1);
    return TRect(0, 0, 0, 0);
}

void TMenuBox::draw() {
    TAttrPair cNormal = getColor(0x0301);
    TAttrPair cSelect = getColor(0x0604);
    TAttrPair cNormDisabled = getColor(0x0202);
    TAttrPair cSelDisabled = getColor(0x0505);
    auto frameColor = static_cast<uint8_t>(cNormal);
    int w = size.x;
    auto frameLine = [&](char left, char fill, char right) {
        TDrawBuffer b;
        b.moveChar(0, fill, frameColor, w);
        b.putChar(0, left);
        b.putChar(w - 1, right);
        return b;
    };
    writeLine(0, 0, w, 1, frameLine('\xDA', '\xC4', '\xBF'));
    int y = 1;
    if (menu != nullptr) {
        for (TMenuItem* p = menu->items; p != nullptr && y < size.y - 1; p = p->next, ++y) {
            if (p->isSeparator()) {
                writeLine(0, y, w, 1, frameLine('\xC3', '\xC4', '\xB4'));
                continue;
            }
            bool selected = p == current;
            TAttrPair color = itemEnabled(p) ? (selected ? cSelect : cNormal) : (selected ? cSelDisabled : cNormDisabled);
            TDrawBuffer b = frameLine('\xB3', ' ', '\xB3');
            b.moveChar(1, ' ', static_cast<uint8_t>(color), w - 2);
            b.moveCStr(2, p->name.c_str(), color);
            if (p->subMenu != nullptr)
                b.moveChar(w - 3, '\x10', static_cast<uint8_t>(color), 1);
            else if (!p->param.empty())
                b.moveStr(w - 2 - static_cast<int>(p->param.size()), p->param.c_str(), static_cast<uint8_t>(color));
            writeLine(0, y, w, 1, b);
        }
    }
    writeLine(0, size.y - 1, w, 1, frameLine('\xC0', '\xC4', '\xD9'));
}

uint16_t TMenuBox::execute() {
    exitHow = Exit::none;
    chosen = 0;
    current = firstSelectable();
    // Decides what Left means: directly under the bar it moves to the previous title, deeper down
    // it closes just this box.
    bool underBar = dynamic_cast<TMenuBar*>(parentMenu) != nullptr;
    auto finish = [&](Exit how, uint16_t command) {
        exitHow = how;
        chosen = command;
        return command;
    };
    // Acts on an item: a command ends the run, a submenu opens beside.
    // Returns true when the run is over.
    auto choose = [&](TMenuItem* item) {
        if (!itemEnabled(item)) return false;
        if (item->subMenu == nullptr) {
            finish(Exit::chosen, item->command);
            return true;
        }
        uint16_t command = 0;
        // chosen, right and all end this box as well and so pass through each level up to the bar.
        // Other results, such as toParent after Esc, close just the inner box.
        switch (openSubMenu(command)) {
            case Exit::chosen: finish(Exit::chosen, command); return true;
            case Exit::right: finish(Exit::right, 0); return true;
            case Exit::all: finish(Exit::all, 0); return true;
            default: return false;
        }
    };
    for (;;) {
        drawView();
        TEvent e;
        getEvent(e);
        switch (e.what) {
            case evNothing: {
                TScreenBackend* backend = TScreen::backend();
                if (backend == nullptr || backend->inputEnded()) return finish(Exit::all, 0);
                break;
            }
            case evKeyDown: {
                uint16_t key = e.keyDown.keyCode;
                // End relies on the wrap-around of stepItem(): one step back from the first item
                // is the last.
                if (key == kbUp) current = stepItem(current, false);
                else if (key == kbDown) current = stepItem(current, true);
                else if (key == kbHome) current = firstSelectable();
                else if (key == kbEnd) current = stepItem(firstSelectable(), false);
                else if (key == kbEnter) {
                    if (choose(current)) return chosen;
                } else if (key == kbEsc) {
                    return finish(Exit::toParent, 0);
                } else if (key == kbLeft) {
                    return finish(underBar ? Exit::left : Exit::toParent, 0);
                } else if (key == kbRight) {
                    if (current != nullptr && current->subMenu != nullptr) {
                        if (choose(current)) return chosen;
                    } else {
                        return finish(Exit::right, 0);
                    }
                } else {
                    bool alt = e.keyDown.charScan.charCode == 0;
                    char ch = alt ? getAltChar(key) : static_cast<char>(e.keyDown.charScan.charCode);
                    // The box's own letters win over shortcuts, and shortcuts are looked up from
                    // the top menu, so they work whichever box is open. A disabled item is
                    // selected by its letter, but choose() refuses it.
                    if (TMenuItem* item = findItem(ch)) {
                        current = item;
                        if (choose(item)) return chosen;
                    } else if (TMenuItem* shortcut = topMenu()->hotKey(key)) {
                        return finish(Exit::chosen, shortcut->command);
                    } else if (alt && ch != 0) {
                        // Alt+letter of another menu: the views above take it.
                        putEvent(e);
                        return finish(Exit::toParent, 0);
                    }
                }
                break;
            }
            case evMouseDown:
            case evMouseMove:
            case evMouseUp:
            case evMouseAuto: {
                // Pressing and dragging just move the selection; the release chooses. A release
                // over a separator does nothing because current was not moved to it, and one
                // outside the box is ignored, so letting go of the title that opened the box keeps
                // it open.
                if (mouseInView(e.mouse.where)) {
                    TMenuItem* item = itemAt(makeLocal(e.mouse.where));
                    if (item != nullptr && !item->isSeparator()) current = item;
                    if (e.what == evMouseUp && item != nullptr && item == current && choose(item)) return chosen;
                } else if (e.what == evMouseDown) {
                    // Each level repeats this: with two boxes open, a click on a bar title is put
                    // back by the inner box, then by the outer one, and the bar finally reads it
                    // and opens that title. A click outside the menus is not put back and closes
                    // them all.
                    for (TMenuView* p = parentMenu; p != nullptr; p = p->parentMenu) {
                        if (p->mouseInView(e.mouse.where)) {
                            // A click on a menu above: it takes the click.
                            putEvent(e);
                            return finish(Exit::toParent, 0);
                        }
                    }
                    return finish(Exit::all, 0);
                }
                break;
            }
            case evCommand:
                if (e.message.command != cmMenu) putEvent(e);
                return finish(Exit::all, 0);
            default:
                break;
        }
    }
}

}  // namespace tui
