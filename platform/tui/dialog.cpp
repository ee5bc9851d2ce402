/*
 * Adds dialog behaviour to a window: its own palettes, keys for cancel and default, and an end to
 * the modal run. Keys are not acted on directly but posted as new events, so Esc takes the same
 * path through handleEvent as a Cancel button, and that path ends the dialog only while it is
 * modal.
 */
#include "platform/tui/dialog.h"

#include "platform/tui/keys.h"

namespace tui {

// The body runs after TWindow's constructor and replaces the grow mode, flags and palette set
// there.
TDialog::TDialog(const TRect& bounds, const char* aTitle)
    : TWindowInit(&TWindow::initFrame), TWindow(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = dpGrayDialog;
}

TPalette& TDialog::getPalette() const {
    // Each maps the dialog's 32 colours onto its block of the application
    // palette.
    static TPalette grayDialog = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                  48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    // Colour 1 of a blue dialog is application entry 64, and colour 32 is entry 95.
    static TPalette blueDialog = {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
                                  80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95};
    static TPalette cyanDialog = {96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106,
                                  107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                                  118, 119, 120, 121, 122, 123, 124, 125, 126, 127};
    switch (palette) {
        case dpBlueDialog: return blueDialog;
        case dpCyanDialog: return cyanDialog;
        default: return grayDialog;
    }
}

void TDialog::handleEvent(TEvent& event) {
    // The window and its controls go first, so a control that uses Enter or Esc itself can clear
    // the event before the dialog sees it.
    TWindow::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                TEvent cancel = TEvent::command(cmCancel);
                putEvent(cancel);
                clearEvent(event);
            } else if (event.keyDown.keyCode == kbEnter) {
                TEvent pressDefault = TEvent::broadcast(cmDefault);
                putEvent(pressDefault);
                clearEvent(event);
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // Outside a modal run the command stays uncleared for others to handle.
                    if ((state & sfModal) != 0) {
                        endModal(event.message.command);
                        clearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool TDialog::valid(uint16_t command) {
    // Cancel skips the controls, so a field with bad contents cannot keep the user in the dialog.
    if (command == cmCancel) return true;
    return TGroup::valid(command);
}

}  // namespace tui
