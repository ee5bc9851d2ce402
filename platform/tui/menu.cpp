/*
 * Builds and frees the menu tree: items form chains through next, and an item may hold a menu with
 * a chain of its own. The + operators hang items under the last title of a chain, so a
 * left-to-right expression fills one submenu after another, and deleting the top menu frees the
 * whole tree.
 */
#include "platform/tui/menu.h"

namespace tui {

TMenuItem::TMenuItem(const char* aName, uint16_t aCommand, uint16_t aKeyCode, uint16_t aHelpCtx,
                     const char* aParam, TMenuItem* aNext)
    : next(aNext), name(aName != nullptr ? aName : ""), command(aCommand), keyCode(aKeyCode),
      helpCtx(aHelpCtx), param(aParam != nullptr ? aParam : "") {}

TMenuItem::TMenuItem(const char* aName, uint16_t aKeyCode, TMenu* aSubMenu, uint16_t aHelpCtx, TMenuItem* aNext)
    : next(aNext), name(aName != nullptr ? aName : ""), keyCode(aKeyCode), helpCtx(aHelpCtx), subMenu(aSubMenu) {}

TMenuItem::~TMenuItem() { delete subMenu; }

void TMenuItem::append(TMenuItem* aNext) {
    TMenuItem* p = this;
    while (p->next != nullptr) p = p->next;
    p->next = aNext;
}

TSubMenu::TSubMenu(const char* aName, uint16_t aKeyCode, uint16_t aHelpCtx)
    : TMenuItem(aName, aKeyCode, new TMenu(), aHelpCtx) {}

TMenu::TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}

TMenu::TMenu(TMenuItem& itemList, TMenuItem& theDefault) : items(&itemList), deflt(&theDefault) {}

TMenu::~TMenu() {
    TMenuItem* p = items;
    while (p != nullptr) {
        // next is read before the item is gone; the item's destructor frees its submenu but leaves
        // its neighbours to this loop.
        TMenuItem* n = p->next;
        delete p;
        p = n;
    }
}

// The null name is what makes it a separator.
TMenuItem& newLine() { return *new TMenuItem(nullptr, 0, 0, hcNoContext, nullptr, nullptr); }

TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* last = &s;
    while (last->next != nullptr) last = last->next;
    TMenu* menu = last->subMenu;
    if (menu == nullptr) return s;
    if (menu->items == nullptr) {
        menu->items = &i;
        menu->deflt = &i;
    } else {
        menu->items->append(&i);
    }
    return s;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.append(&s2);
    return s1;
}

}  // namespace tui
