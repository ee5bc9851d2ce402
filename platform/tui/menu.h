// Menu data: items, submenus and menus, built with the framework's chain
// syntax:
//
//   *new TSubMenu("~F~ile", kbAltF) +
//       *new TMenuItem("~O~pen...", cmOpen, kbF3, hcOpen, "F3") +
//       newLine() +
//       *new TMenuItem("E~x~it", cmQuit, kbAltX, hcExit, "Alt-X") +
//   *new TSubMenu("~H~elp", kbAltH) + ...
//
// `s + item` appends the item to the last submenu of chain s; `s1 + s2`
// appends submenu s2 to the chain. An item without a name is a separator.
// `param` is the shortcut key name shown at the right of the item.
//
// Ownership: a TMenu owns its chain of items; an item owns its submenu.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/commands.h"

namespace tui {

class TMenu;

class TMenuItem {
public:
    TMenuItem(const char* aName, uint16_t aCommand, uint16_t aKeyCode, uint16_t aHelpCtx = hcNoContext,
              const char* aParam = nullptr, TMenuItem* aNext = nullptr);
    TMenuItem(const char* aName, uint16_t aKeyCode, TMenu* aSubMenu, uint16_t aHelpCtx = hcNoContext,
              TMenuItem* aNext = nullptr);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Appends `aNext` at the end of this item's chain.
    void append(TMenuItem* aNext);
    bool isSeparator() const { return name.empty(); }

    TMenuItem* next = nullptr;
    std::string name;
    uint16_t command = 0;
    bool disabled = false;
    uint16_t keyCode = 0;
    uint16_t helpCtx = hcNoContext;
    std::string param;
    TMenu* subMenu = nullptr;
};

class TSubMenu : public TMenuItem {
public:
    TSubMenu(const char* aName, uint16_t aKeyCode, uint16_t aHelpCtx = hcNoContext);
};

class TMenu {
public:
    TMenu() = default;
    explicit TMenu(TMenuItem& itemList);
    TMenu(TMenuItem& itemList, TMenuItem& theDefault);
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;
};

// A separator line (a new item each call).
TMenuItem& newLine();

TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);

}  // namespace tui
