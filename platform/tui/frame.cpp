/*
 * Draws a window's border and turns mouse presses on its top line into commands or a drag. Both
 * halves read the owning TWindow for its flags, and the icon columns used in draw must match those
 * tested in handleEvent. Without a TWindow as owner, the frame draws plain lines and ignores the
 * mouse.
 */
#include "platform/tui/frame.h"

#include <cstring>

#include "platform/tui/window.h"

namespace tui {

namespace {

// Frame characters: corners and lines of the single and the double frame.
struct FrameChars {
    char topLeft, top, topRight, side, bottomLeft, bottomRight;
};
constexpr FrameChars singleFrame{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
constexpr FrameChars doubleFrame{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};

constexpr char closeIcon[] = "[\xFE]";
constexpr char zoomIcon[] = "[\x18]";
constexpr char unzoomIcon[] = "[\x12]";

// Colours of the frame palette: passive frame and title, active frame and
// title, icons.
constexpr uint8_t cPassiveFrame = 1, cPassiveTitle = 2, cActiveFrame = 3, cActiveTitle = 4, cIcons = 5;

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

// Maps the five frame colours to the owner's: icons are colour 5 here, the window's colour 3, and
// so entry 34 in a gray dialog.
TPalette& TFrame::getPalette() const {
    static TPalette palette = {1, 1, 2, 2, 3};
    return palette;
}

void TFrame::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // draw picks the line style and icons from these two states, so a change in either needs a
    // redraw.
    if ((aState & (sfActive | sfDragging)) != 0) drawView();
}

void TFrame::draw() {
    auto* window = dynamic_cast<TWindow*>(owner);
    // A window being dragged takes the passive look, without icons, even though it is active.
    bool active = (state & sfActive) != 0 && (state & sfDragging) == 0;
    const FrameChars& f = active ? doubleFrame : singleFrame;
    uint8_t frameColor = static_cast<uint8_t>(getColor(active ? cActiveFrame : cPassiveFrame));
    uint8_t titleColor = static_cast<uint8_t>(getColor(active ? cActiveTitle : cPassiveTitle));
    uint8_t iconColor = static_cast<uint8_t>(getColor(cIcons));
    int w = size.x;

    TDrawBuffer b;
    b.moveChar(0, f.top, frameColor, w);
    b.putChar(0, f.topLeft);
    b.putChar(w - 1, f.topRight);
    if (window != nullptr) {
        // The title, centred, with a blank on each side; cut to what fits
        // between the icons.
        const char* title = window->getTitle(static_cast<short>(w - 10));
        if (title != nullptr && *title != 0) {
            int len = static_cast<int>(std::strlen(title));
            int room = w - 10;
            if (len > room) len = room;
            if (len > 0) {
                // For w 30 and a 7-character title, x is 11 and the blanks fall on columns 10 and
                // 18.
                int x = (w - len) / 2;
                b.moveChar(x - 1, ' ', titleColor, len + 2);
                b.moveBuf(x, title, titleColor, len);
            }
        }
        if (window->number != wnNoNumber && w > 12) {
            char digits[8];
            int n = window->number % 100;
            int k = 0;
            if (n >= 10) digits[k++] = static_cast<char>('0' + n / 10);
            digits[k++] = static_cast<char>('0' + n % 10);
            digits[k] = 0;
            // Leaves room for the zoom icon: with w 30 and one digit the number stands at column
            // 22, or at 26 without the icon. Numbers above 99 show their last two digits.
            int x = w - 3 - k - ((window->flags & wfZoom) != 0 ? 4 : 0);
            b.moveStr(x, digits, frameColor);
        }
        // Icons come after the title because the blanks around a title of full length reach
        // columns 4 and w - 5, which belong to the icons.
        if (active && (window->flags & wfClose) != 0) b.moveStr(2, closeIcon, iconColor);
        if (active && (window->flags & wfZoom) != 0) {
            TPoint min, max;
            window->sizeLimits(min, max);
            // A window already at its largest size shows the icon for going back.
            b.moveStr(w - 5, window->size == max ? unzoomIcon : zoomIcon, iconColor);
        }
    }
    writeLine(0, 0, w, 1, b);

    TDrawBuffer side;
    side.moveChar(0, ' ', frameColor, w);
    side.putChar(0, f.side);
    side.putChar(w - 1, f.side);
    // The inside is cleared too: the window's other views are drawn over it.
    writeLine(0, 1, w, size.y - 2, side);

    TDrawBuffer bottom;
    bottom.moveChar(0, f.top, frameColor, w);
    bottom.putChar(0, f.bottomLeft);
    bottom.putChar(w - 1, f.bottomRight);
    // The single-line corner in the icon colour marks where the window can be resized.
    if (active && window != nullptr && (window->flags & wfGrow) != 0) {
        bottom.moveChar(w - 2, '\xC4', iconColor, 1);
        bottom.moveChar(w - 1, '\xD9', iconColor, 1);
    }
    if (size.y > 1) writeLine(0, size.y - 1, w, 1, bottom);
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    auto* window = dynamic_cast<TWindow*>(owner);
    if (event.what != evMouseDown || window == nullptr) return;
    TPoint m = makeLocal(event.mouse.where);
    // Presses below the top line stay uncleared for other views.
    if (m.y != 0) return;
    bool active = (state & sfActive) != 0;
    // Follows a copy of the event, so the original remains to be cleared by the caller. The three
    // columns from left are the icon's width: 2 to 4 for the close icon.
    auto iconClicked = [&](int left) {
        // The icon acts when the button is released over it.
        TEvent e = event;
        while (mouseEvent(e, evMouseMove)) {
        }
        TPoint up = makeLocal(e.mouse.where);
        return up.y == 0 && up.x >= left && up.x < left + 3;
    };
    if (active && (window->flags & wfClose) != 0 && m.x >= 2 && m.x < 5) {
        if (iconClicked(2)) {
            // The window travels as infoPtr, which tells the receiver which window is meant.
            TEvent close = TEvent::command(cmClose, window);
            putEvent(close);
        }
        // Cleared even when the button was released elsewhere, so an abandoned click does not turn
        // into a drag.
        clearEvent(event);
        return;
    }
    if (active && (window->flags & wfZoom) != 0 &&
        (m.x >= size.x - 5 && m.x < size.x - 2)) {
        if (iconClicked(size.x - 5)) {
            TEvent zoom = TEvent::command(cmZoom, window);
            putEvent(zoom);
        }
        clearEvent(event);
        return;
    }
    // Tested before the drag below, which would otherwise take the second press of a double click
    // on a movable window.
    if ((event.mouse.eventFlags & meDoubleClick) != 0 && (window->flags & wfZoom) != 0) {
        TEvent zoom = TEvent::command(cmZoom, window);
        putEvent(zoom);
        clearEvent(event);
        return;
    }
    if ((window->flags & wfMove) != 0) {
        window->dragWindow(event);
        clearEvent(event);
    }
}

}  // namespace tui
