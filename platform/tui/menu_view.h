// Menu views: the menu bar on the top line and the drop-down boxes.
//
// The menu bar opens on Alt+the hotkey letter of a title, on cmMenu (F10
// through the status line) with the first title selected, and on a click.
// It also turns the shortcut key of any enabled item (F5, Alt-S, Del...)
// into that item's command wherever the focus is: it sees keys before the
// desktop (ofPreProcess). While a menu is open, keys move the selection
// (arrows, Home, End), choose (Enter, the hotkey letter with or without
// Alt), or close it (Esc, a click outside); the chosen command is posted
// once the menu has closed. The status line shows the hint of the selected
// item, since the open menu is the top view and answers its help context.
//
// Items whose command is disabled (TView::commandEnabled) are shown grey and
// cannot be chosen.
//
// Colours (the menu palette, mapped onto the application's entries 2..7):
// 1 normal, 2 disabled, 3 shortcut letter, 4 selected, 5 selected disabled,
// 6 selected shortcut letter.
#pragma once

#include "platform/tui/menu.h"
#include "platform/tui/view.h"

namespace tui {

class TMenuBox;

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent = nullptr);
    explicit TMenuView(const TRect& bounds);

    // The item whose hotkey letter is ch (either case), or nullptr.
    TMenuItem* findItem(char ch);
    // The enabled item anywhere in the menu tree whose shortcut is keyCode.
    TMenuItem* hotKey(uint16_t keyCode);
    virtual TRect getItemRect(TMenuItem* item);
    uint16_t getHelpCtx() override;
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    // A new box for `aMenu` below or beside this view.
    virtual TMenuView* newSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent);

    // How a box's run ended, read by the view that opened it.
    enum class Exit { none, chosen, cancelled, left, right, toParent, all };

    TMenuView* parentMenu = nullptr;
    TMenu* menu = nullptr;
    TMenuItem* current = nullptr;
    Exit exitHow = Exit::none;
    uint16_t chosen = 0;

protected:
    // The view at the top of the menu tree (the bar, when there is one).
    TMenuView* topMenu();
    bool itemEnabled(const TMenuItem* item) const;
    void updateMenu(TMenu* m);
    TMenuItem* firstSelectable() const;
    TMenuItem* stepItem(TMenuItem* from, bool forwards) const;
    // Opens the submenu of `current` in a box and runs it; the result goes
    // into the box's exitHow / chosen, which are returned here.
    Exit openSubMenu(uint16_t& command);
    // Runs this view modally as the top view (it is already inserted).
    uint16_t runModal();
    TMenuItem* itemAt(TPoint local);
};

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);
    ~TMenuBar() override;
    void draw() override;
    TRect getItemRect(TMenuItem* item) override;
    uint16_t execute() override;
    void handleEvent(TEvent& event) override;

    // Opens the bar with `item` selected; `open` drops its submenu down at
    // once. Posts the chosen command. Used for Alt+letter, F10 and clicks.
    void run(TMenuItem* item, bool open);

private:
    bool openAtStart = false;
};

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);
    void draw() override;
    TRect getItemRect(TMenuItem* item) override;
    uint16_t execute() override;

    // The rectangle a box for `aMenu` needs with its top-left corner at
    // `where`, moved to fit inside `limits`.
    static TRect boundsFor(TMenu* aMenu, TPoint where, const TRect& limits);
};

}  // namespace tui
