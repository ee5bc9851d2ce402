/*
 * Builds a framed group view and turns commands, keys and mouse drags into changes of its bounds,
 * focus and life. The constructor makes the frame through the createFrame pointer and inserts it;
 * shutDown forgets it again, so code that redraws the frame tests it for null first. handleEvent
 * lets the group act first, then calls close, zoom or select. setState derives the active look
 * from selection and focus, and switches the window commands along with selection.
 */
#include "platform/tui/window.h"

#include "platform/tui/frame.h"

namespace tui {

TWindowInit::TWindowInit(TFrame* (*cFrame)(TRect)) : createFrame(cFrame) {}
TWindowInit::TWindowInit() : createFrame(&TWindow::initFrame) {}

// TWindowInit is a virtual base, so the initialiser here counts just when TWindow itself is the
// object being made. A derived class sets createFrame from its own constructor, or gets the
// standard frame from the default one.
TWindow::TWindow(const TRect& bounds, const char* aTitle, short aNumber)
    : TWindowInit(&TWindow::initFrame), TGroup(bounds), zoomRect(getBounds()), number(aNumber),
      title(aTitle != nullptr ? aTitle : "") {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    if (createFrame != nullptr) {
        frame = createFrame(getExtent());
        if (frame != nullptr) insert(frame);
    }
}

TWindow::~TWindow() = default;

TFrame* TWindow::initFrame(TRect r) { return new TFrame(r); }

void TWindow::shutDown() {
    frame = nullptr;
    TGroup::shutDown();
}

TPalette& TWindow::getPalette() const {
    static TPalette blue = {8, 9, 10, 11, 12, 13, 14, 15};
    static TPalette cyan = {16, 17, 18, 19, 20, 21, 22, 23};
    static TPalette gray = {24, 25, 26, 27, 28, 29, 30, 31};
    switch (palette) {
        case wpCyanWindow: return cyan;
        case wpGrayWindow: return gray;
        default: return blue;
    }
}

const char* TWindow::getTitle(short) { return title.c_str(); }

void TWindow::setTitle(const char* aTitle) {
    title = aTitle != nullptr ? aTitle : "";
    if (frame != nullptr) frame->drawView();
}

void TWindow::close() {
    if (valid(cmClose)) TObject::destroy(this);
}

void TWindow::zoom() {
    TPoint min, max;
    sizeLimits(min, max);
    if (size != max) {
        // With a max of 80 by 25, a 40 by 10 window saves its bounds and grows to fill 0,0 to
        // 80,25; the next call finds size equal to max and goes back to zoomRect.
        zoomRect = getBounds();
        TRect r(0, 0, max.x, max.y);
        locate(r);
    } else {
        locate(zoomRect);
    }
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
    TView::sizeLimits(min, max);
    min = TPoint{16, 6};
}

void TWindow::enableWindowCommands(bool enable) {
    TCommandSet windowCommands;
    windowCommands.clear();
    windowCommands += cmNext;
    windowCommands += cmPrev;
    if ((flags & (wfGrow | wfMove)) != 0) windowCommands += cmResize;
    if ((flags & wfClose) != 0) windowCommands += cmClose;
    if ((flags & wfZoom) != 0) windowCommands += cmZoom;
    if (enable)
        enableCommands(windowCommands);
    else
        disableCommands(windowCommands);
}

void TWindow::setState(uint16_t aState, bool enable) {
    TGroup::setState(aState, enable);
    if ((aState & (sfSelected | sfFocused)) != 0) {
        // A selected window looks active, unless a modal view over it has
        // taken the focus from it.
        bool ownerFocused = owner != nullptr && (owner->state & sfFocused) != 0;
        bool active = (state & sfSelected) != 0 && ((state & sfFocused) != 0 || !ownerFocused);
        if (active != ((state & sfActive) != 0)) {
            // This call comes back into setState, but with sfActive alone, so the block is skipped
            // and the recursion ends after one level.
            setState(sfActive, active);
            if (frame != nullptr) frame->drawView();
        }
    }
    if ((aState & sfSelected) != 0) enableWindowCommands(enable);
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmClose:
                if ((flags & wfClose) != 0 && (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
                    // Cleared before close, which may destroy this window; nothing here may touch
                    // a member afterwards.
                    clearEvent(event);
                    if ((state & sfModal) == 0) {
                        close();
                    } else {
                        // A modal window closes by ending its run as cancelled.
                        TEvent cancel = TEvent::command(cmCancel);
                        putEvent(cancel);
                    }
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) != 0 && (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
                    zoom();
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext(true);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusNext(false);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        // infoPtr carries the window number itself here, not an address.
        if (reinterpret_cast<intptr_t>(event.message.infoPtr) == number && (options & ofSelectable) != 0) {
            select();
            clearEvent(event);
        }
    }
}

void TWindow::dragWindow(TEvent& event) {
    if (owner == nullptr) return;
    // Keeping a fixed offset makes the origin of the mouse coordinates cancel out: pressed at 30,5
    // with the window at 10,4, grab is 20,1, and a mouse at 33,7 puts the window at 13,6.
    TPoint grab = event.mouse.where - origin;
    setState(sfDragging, true);
    TEvent e = event;
    while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        TPoint to = e.mouse.where - grab;
        // Keep the top line inside the owner so the window can be taken again.
        if (to.y < 0) to.y = 0;
        if (to.y > owner->size.y - 1) to.y = owner->size.y - 1;
        // Two columns stay in view at either side: a 40 wide window in an 80 wide owner may go
        // from x = -38 to 78.
        if (to.x < -size.x + 2) to.x = -size.x + 2;
        if (to.x > owner->size.x - 2) to.x = owner->size.x - 2;
        if (to != origin) {
            TRect r(to, to + size);
            changeBounds(r);
        }
    }
    setState(sfDragging, false);
}

}  // namespace tui
