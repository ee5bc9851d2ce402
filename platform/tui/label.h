// TLabel: a ~hotkey~ caption tied to a control.
//
// Clicking the label, pressing Alt+hotkey, or the plain hotkey letter when
// the focused control does not take the key, focuses the linked control.
// While the linked control is focused the label is drawn highlighted.
// The text is drawn from column 1.
//
// Palette: 1 normal, 2 highlighted, 3 shortcut letter, 4 shortcut letter
// while highlighted, 5 disabled (a disabled label ignores its hotkey).
#pragma once

#include "platform/tui/static_text.h"

namespace tui {

class TLabel : public TStaticText {
public:
    // `aLink` is not owned; it may be nullptr (a label without a control).
    TLabel(const TRect& bounds, const char* aText, TView* aLink);

    void draw() override;
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void shutDown() override;

    TView* link;
    bool light = false;

private:
    void focusLink(TEvent& event);
};

}  // namespace tui
