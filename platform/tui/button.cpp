/*
 * Draws a push button and turns mouse, keyboard and broadcast events into one command. Each route
 * ends in press(): a click tracks the mouse inside handleEvent() first, while keys and cmDefault
 * go through pressWithFeedback(). The state bits and amDefault pick the colours in drawState(), so
 * code that changes them redraws afterwards. Buttons under one owner settle who is the default by
 * broadcasts sent from makeDefault() and answered in handleEvent().
 */
#include "platform/tui/button.h"

#include <cctype>

#include "platform/tui/group.h"
#include "platform/tui/keys.h"
#include "platform/tui/screen.h"

namespace tui {

namespace {
// PC character set glyphs of the button's shadow.
constexpr char shadowLowerHalf = '\xDC';
constexpr char shadowFull = '\xDB';
constexpr char shadowUpperHalf = '\xDF';
}  // namespace

TButton::TButton(const TRect& bounds, const char* aTitle, uint16_t aCommand, uint16_t aFlags)
    : TView(bounds),
      command(aCommand),
      flags(static_cast<uint8_t>(aFlags)),
      amDefault((aFlags & bfDefault) != 0),
      titleText(aTitle ? aTitle : "") {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    // Only the starting state is set here; the cmCommandSetChanged broadcast keeps it in step
    // later.
    if (!commandEnabled(aCommand)) state |= sfDisabled;
}

// The static palette is shared by all buttons, so a change through the returned reference reaches
// each of them.
TPalette& TButton::getPalette() const {
    static TPalette palette = {10, 11, 12, 13, 14, 14, 14, 15};
    return palette;
}

void TButton::draw() { drawState(false); }

void TButton::drawState(bool down) {
    TAttrPair face;
    // The order matters: disabled hides focus, and focus hides the default colour.
    if (state & sfDisabled)
        face = getColor(0x0404);
    else if (state & sfSelected && state & sfActive)
        face = getColor(0x0703);
    else if (amDefault)
        face = getColor(0x0602);
    else
        face = getColor(0x0501);
    uint8_t shadow = static_cast<uint8_t>(getColor(8));

    const int width = size.x;
    const int faceWidth = width - 1;  // the last column is shadow
    // The last row is kept for the shadow when there is more than one. A height of 4 gives three
    // face rows with the title on row 1; a height of 1 gives one face row and no lower shadow.
    const int titleRow = size.y > 1 ? (size.y - 2) / 2 : 0;
    const int shift = down ? 1 : 0;

    const int faceRows = size.y > 1 ? size.y - 1 : 1;
    for (int y = 0; y < faceRows; ++y) {
        TDrawBuffer b;
        // The whole row gets the shadow colour first, because the face covers one column less. At
        // width 10 the face fills columns 0 to 8 when up and 1 to 9 when down, which leaves column
        // 0 as background.
        b.moveChar(0, ' ', shadow, width);
        b.moveChar(shift, ' ', static_cast<uint8_t>(face), faceWidth);
        if (!down) b.moveChar(faceWidth, y == 0 ? shadowLowerHalf : shadowFull, shadow, 1);
        if (y == titleRow) {
            int textWidth = cstrlen(titleText.c_str());
            int left = (flags & bfLeftJust) ? 1 : (faceWidth - textWidth) / 2;
            // A title wider than the face gives a negative start when centred, so it begins at the
            // edge instead.
            if (left < 0) left = 0;
            b.moveCStr(shift + left, titleText.c_str(), face);
            if (state & sfSelected && state & sfActive) setCursor(shift + left, y);
        }
        writeLine(0, y, width, 1, b);
    }
    if (size.y > 1) {
        TDrawBuffer b;
        b.moveChar(0, ' ', shadow, width);
        if (!down) b.moveChar(1, shadowUpperHalf, shadow, width - 1);
        writeLine(0, size.y - 1, width, 1, b);
    }
}

// cmRecordHistory goes out before the command, so its receivers act first. The command is then
// either broadcast to the owner or handed to putEvent().
void TButton::press() {
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
    } else {
        TEvent e = TEvent::command(command, this);
        putEvent(e);
    }
}

void TButton::pressWithFeedback() {
    // The pushed-in look goes to the screen at once and the work starts
    // without waiting: the look stays while the work runs, and the next
    // frame shows the button up again. Keys typed just after the press
    // still come before the program's idle work, as with a held look.
    drawState(true);
    TScreen::pause(0);
    drawState(false);
    drawView();
    TScreen::holdIdle(buttonPressMs);
    press();
}

void TButton::handleEvent(TEvent& event) {
    // Mouse presses return before TView::handleEvent(), so a click asks for the focus only through
    // bfGrabFocus.
    if (event.what == evMouseDown) {
        if (state & sfDisabled) {
            clearEvent(event);
            return;
        }
        // The face without the shadow column answers the mouse.
        TRect clickRect = getExtent();
        clickRect.b.x--;
        if (size.y > 1) clickRect.b.y--;
        if ((flags & bfGrabFocus) && !(state & sfFocused)) focus();
        bool down = false;
        do {
            TPoint mouse = makeLocal(event.mouse.where);
            // Redraws only when the mouse crosses the edge of the face. The flush shows the change
            // while this loop still holds control.
            if (down != clickRect.contains(mouse)) {
                down = !down;
                drawState(down);
                TScreen::flush();
            }
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        // The release point decides, not `down`, which tells only how the face was last drawn.
        if (clickRect.contains(makeLocal(event.mouse.where))) {
            drawState(false);
            drawView();
            press();
        } else if (down) {
            drawState(false);
            drawView();
        }
        clearEvent(event);
        return;
    }

    TView::handleEvent(event);

    switch (event.what) {
    case evKeyDown: {
        if (state & sfDisabled) return;
        const char hot = hotKey(titleText.c_str());
        const uint16_t key = event.keyDown.keyCode;
        const char typed = static_cast<char>(std::toupper(event.keyDown.charScan.charCode));
        // `hot` is tested first because a title without a hotkey gives 0, which would equal the
        // character code of a key that types nothing.
        bool mine = (hot && key == getAltCode(hot)) ||
                    (hot && owner && owner->phase == TGroup::phPostProcess && typed == hot) ||
                    ((state & sfFocused) && event.keyDown.charScan.charCode == ' ');
        if (mine) {
            clearEvent(event);
            pressWithFeedback();
        }
        break;
    }
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            // Tests amDefault, not bfDefault, so a normal button that holds the role for now
            // answers Enter.
            if (amDefault && !(state & sfDisabled)) {
                clearEvent(event);
                pressWithFeedback();
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (flags & bfDefault) {
                amDefault = event.message.command == cmReleaseDefault;
                drawView();
            }
            break;
        case cmCommandSetChanged:
            setState(sfDisabled, !commandEnabled(command));
            // setState() below does not redraw for sfDisabled, so it is done here.
            drawView();
            break;
        }
        break;
    }
}

void TButton::makeDefault(bool enable) {
    if (flags & bfDefault) return;
    // The broadcast may come back to this button, but without bfDefault it ignores it, so
    // amDefault can be set afterwards.
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive)) drawView();
    if (aState & sfFocused) makeDefault(enable);
}

}  // namespace tui
