// TDialog: a gray window for controls. Esc posts cmCancel, Enter broadcasts
// cmDefault (the default button answers it); cmOK, cmCancel, cmYes and
// cmNo end the dialog when it runs modally. Dialogs move and close, but
// neither grow nor zoom.
#pragma once

#include "platform/tui/window.h"

namespace tui {

// Dialog palettes (TWindow::palette of a dialog).
constexpr int dpBlueDialog = 0;
constexpr int dpCyanDialog = 1;
constexpr int dpGrayDialog = 2;

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, const char* aTitle);
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    // A cancelled dialog is always valid; otherwise every control must be.
    bool valid(uint16_t command) override;
};

}  // namespace tui
