/*
 * Covers the desktop with a patterned background and rearranges the windows above it. The
 * constructor makes the background through the function pointer kept in TDeskInit and inserts it
 * first, so windows come after it in the child list, which runs from back to front. handleEvent
 * turns cmNext and cmPrev into changes of that order, while cascade and tile only give windows new
 * bounds.
 */
#include "platform/tui/desktop.h"

#include "platform/tui/window.h"

namespace tui {

TBackground::TBackground(const TRect& bounds, char aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

TPalette& TBackground::getPalette() const {
    static TPalette palette = {1};
    return palette;
}

void TBackground::draw() {
    TDrawBuffer b;
    b.moveChar(0, pattern, static_cast<uint8_t>(getColor(1)), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

TDeskInit::TDeskInit(TBackground* (*cBackground)(TRect)) : createBackground(cBackground) {}
TDeskInit::TDeskInit() : createBackground(&TDeskTop::initBackground) {}

// TDeskInit is a virtual base, so the most derived class initialises it: in a class derived from
// TDeskTop the argument given here is ignored.
TDeskTop::TDeskTop(const TRect& bounds) : TDeskInit(&TDeskTop::initBackground), TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    if (createBackground != nullptr) {
        background = createBackground(getExtent());
        if (background != nullptr) insert(background);
    }
}

TBackground* TDeskTop::initBackground(TRect r) { return new TBackground(r, defaultBkgrnd); }

void TDeskTop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmNext:
            // The window at the back comes to the front.
            for (TView* v : children()) {
                if (v != background && v->isSelectable() && v->getState(sfVisible)) {
                    if (v != current) v->select();
                    break;
                }
            }
            clearEvent(event);
            break;
        case cmPrev:
            if (current != nullptr && current != background) {
                // The front window goes to the back, just over the background.
                TView* front = current;
                // With the background at index 0 the old front window lands at index 1, and
                // resetCurrent then chooses a new current view.
                moveView(front, background != nullptr ? indexOf(background) + 1 : 0);
                resetCurrent();
            }
            clearEvent(event);
            break;
        default:
            break;
    }
}

void TDeskTop::cascade(const TRect& r) {
    int i = 0;
    // Walks a copy, so a change to the child list during locate cannot upset the loop. Skipped
    // views do not advance i.
    for (TView* v : std::vector<TView*>(children())) {
        if ((v->options & ofTileable) == 0 || !v->getState(sfVisible)) continue;
        TRect b(r.a.x + i, r.a.y + i, r.b.x, r.b.y);
        v->locate(b);
        ++i;
    }
}

void TDeskTop::tile(const TRect& r) {
    std::vector<TView*> tiles;
    for (TView* v : children())
        if ((v->options & ofTileable) != 0 && v->getState(sfVisible)) tiles.push_back(v);
    int n = static_cast<int>(tiles.size());
    if (n == 0) return;
    // Columns first, as square as the count allows.
    int cols = 1;
    while (cols * cols < n) ++cols;
    // Rounds up: 5 windows give 3 columns and 2 rows.
    int rows = (n + cols - 1) / cols;
    for (int k = 0; k < n; ++k) {
        int c = k % cols, row = k / cols;
        // Multiplying before dividing makes neighbours meet without gaps: width 80 in 3 columns
        // has edges 0, 26, 53 and 80.
        int x0 = r.a.x + r.width() * c / cols, x1 = r.a.x + r.width() * (c + 1) / cols;
        int y0 = r.a.y + r.height() * row / rows, y1 = r.a.y + r.height() * (row + 1) / rows;
        TRect b(x0, y0, x1, y1);
        tiles[static_cast<size_t>(k)]->locate(b);
    }
}

}  // namespace tui
