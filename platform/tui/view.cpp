/*
 * Gives a view its default behaviour as a node in a tree linked by owner pointers. Coordinates,
 * clipping, colours, visibility and focus are worked out by walking up that chain, so a view's
 * result depends on its owners as they stand at the call. Drawing goes in two steps: drawView()
 * only asks the screen for a repaint, and the write methods later put clipped cells into it.
 * Events are fetched through the owner and end at the shared queue. The enabled commands and the
 * top modal view are static, shared by the whole program.
 */
#include "platform/tui/view.h"

#include "platform/tui/event_queue.h"
#include "platform/tui/group.h"
#include "platform/tui/screen.h"

namespace tui {

// ---- TCommandSet

TCommandSet::TCommandSet() {
    for (uint32_t& b : bits) b = 0xFFFFFFFFu;
}

bool TCommandSet::has(uint16_t cmd) const {
    // Commands above 255 have no bit, so they count as enabled and the setters ignore them.
    // Command 37 sits in word 37 / 32 = 1 at bit 37 % 32 = 5; 255 falls in word 7, the last.
    if (cmd > 255) return true;
    return (bits[cmd / 32] >> (cmd % 32) & 1u) != 0;
}

void TCommandSet::enableCmd(uint16_t cmd) {
    if (cmd <= 255) bits[cmd / 32] |= 1u << (cmd % 32);
}

void TCommandSet::disableCmd(uint16_t cmd) {
    if (cmd <= 255) bits[cmd / 32] &= ~(1u << (cmd % 32));
}

void TCommandSet::enableCmd(const TCommandSet& other) {
    for (int i = 0; i < 8; ++i) bits[i] |= other.bits[i];
}

void TCommandSet::disableCmd(const TCommandSet& other) {
    for (int i = 0; i < 8; ++i) bits[i] &= ~other.bits[i];
}

void TCommandSet::clear() {
    for (uint32_t& b : bits) b = 0;
}

bool TCommandSet::isEmpty() const {
    for (uint32_t b : bits)
        if (b != 0) return false;
    return true;
}

bool operator==(const TCommandSet& a, const TCommandSet& b) {
    for (int i = 0; i < 8; ++i)
        if (a.bits[i] != b.bits[i]) return false;
    return true;
}

// ---- statics

TPoint TView::shadowSize{2, 1};
uint8_t TView::shadowAttr = 0x08;
bool TView::commandSetChanged = false;
TView* TView::theTopView = nullptr;

TCommandSet TView::initialCommands() {
    TCommandSet s;
    s.disableCmd(cmZoom);
    s.disableCmd(cmClose);
    s.disableCmd(cmResize);
    s.disableCmd(cmNext);
    s.disableCmd(cmPrev);
    return s;
}

TCommandSet TView::curCommandSet = TView::initialCommands();

// ---- construction

TView::TView(const TRect& bounds) { setBounds(bounds); }

TView::~TView() {
    if (owner != nullptr) owner->remove(this);
    // TopView() hands out this static pointer before it looks at anything else, so it must not
    // outlive the view.
    if (theTopView == this) theTopView = nullptr;
}

void TView::shutDown() {
    if (owner != nullptr) owner->remove(this);
}

// ---- geometry

TRect TView::getBounds() const { return TRect(origin, origin + size); }

TRect TView::getExtent() const { return TRect(0, 0, size.x, size.y); }

// Works in screen cells, where the rectangles of the view and its owners can be compared, then
// shifts the result back to local ones. A view 10 wide at x 5 in an owner 12 wide at x 0 covers 5
// to 15, is cut to 5 to 12, and yields 0 to 7.
TRect TView::getClipRect() const {
    TPoint g = makeGlobal(TPoint{0, 0});
    TRect r(g, g + size);
    for (const TView* o = owner; o != nullptr; o = o->owner) {
        TPoint og = o->makeGlobal(TPoint{0, 0});
        r.intersect(TRect(og, og + o->size));
    }
    r.intersect(TRect(0, 0, TScreen::width(), TScreen::height()));
    r.move(-g.x, -g.y);
    return r;
}

void TView::setBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

void TView::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    drawView();
}

void TView::sizeLimits(TPoint& min, TPoint& max) {
    min = TPoint{0, 0};
    if (owner != nullptr)
        max = owner->size;
    else
        max = TPoint{0x7FFF, 0x7FFF};
}

// Fits the size to sizeLimits() by moving the bottom-right corner; the top-left stays put. The
// caller's rectangle is changed to the fitted one, and changeBounds() runs only when it differs
// from the present bounds.
void TView::locate(TRect& bounds) {
    TPoint min, max;
    sizeLimits(min, max);
    int w = bounds.b.x - bounds.a.x;
    int h = bounds.b.y - bounds.a.y;
    if (w < min.x) bounds.b.x = bounds.a.x + min.x;
    if (w > max.x) bounds.b.x = bounds.a.x + max.x;
    if (h < min.y) bounds.b.y = bounds.a.y + min.y;
    if (h > max.y) bounds.b.y = bounds.a.y + max.y;
    if (bounds != getBounds()) changeBounds(bounds);
}

void TView::moveTo(int x, int y) {
    TRect r(x, y, x + size.x, y + size.y);
    locate(r);
}

void TView::growTo(int x, int y) {
    TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
    locate(r);
}

// How the view follows its owner's change of size by `delta` (growMode).
void TView::calcBounds(TRect& bounds, TPoint delta) {
    bounds = getBounds();
    // The owner must already have its new size here: s is the new width and s - d the old one.
    int s = owner != nullptr ? owner->size.x : 0;
    int d = delta.x;
    // With gfGrowRel the edge is scaled by new over old size, rounded to nearest by adding half
    // the divisor. From width 80 to 100 (s 100, d 20), an edge at 40 becomes (4000 + 40) / 80 =
    // 50. An old size of 0 would divide by zero, so that case adds the delta instead.
    auto grow = [&](int& v) {
        if ((growMode & gfGrowRel) != 0 && s != d)
            v = (v * s + ((s - d) >> 1)) / (s - d);
        else
            v += d;
    };
    if ((growMode & gfGrowLoX) != 0) grow(bounds.a.x);
    if ((growMode & gfGrowHiX) != 0) grow(bounds.b.x);
    // The lambda holds s and d by reference, so setting them anew switches it to the vertical
    // axis. The x edges must be done before this.
    s = owner != nullptr ? owner->size.y : 0;
    d = delta.y;
    if ((growMode & gfGrowLoY) != 0) grow(bounds.a.y);
    if ((growMode & gfGrowHiY) != 0) grow(bounds.b.y);
    TPoint min, max;
    sizeLimits(min, max);
    // Only the minimum is enforced; the maximum from sizeLimits() is not applied here.
    if (bounds.b.x - bounds.a.x < min.x) bounds.b.x = bounds.a.x + min.x;
    if (bounds.b.y - bounds.a.y < min.y) bounds.b.y = bounds.a.y + min.y;
}

TPoint TView::makeGlobal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->owner) source += v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->owner) source -= v->origin;
    return source;
}

bool TView::mouseInView(TPoint mouse) const { return getExtent().contains(makeLocal(mouse)); }

bool TView::containsMouse(const TEvent& event) const {
    // Reads the mouse part of the event, so call it for mouse events only.
    return (state & sfVisible) != 0 && mouseInView(event.mouse.where);
}

// ---- drawing

void TView::draw() {
    TDrawBuffer b;
    b.moveChar(0, ' ', getColor(1) & 0xFF, size.x);
    writeLine(0, 0, size.x, size.y, b);
}

bool TView::exposed() const {
    // The view and all its owners must be visible, and the topmost one must be the screen's root.
    // A view in a tree that is not attached to the screen is therefore never exposed, whatever its
    // own state.
    const TView* v = this;
    for (; v != nullptr; v = v->owner) {
        if ((v->state & sfVisible) == 0) return false;
        if (v->owner == nullptr) break;
    }
    return v != nullptr && v == TScreen::root() && !getClipRect().isEmpty();
}

void TView::drawView() {
    if (exposed()) TScreen::drawRequested();
}

void TView::setCursor(int x, int y) {
    cursor = TPoint{x, y};
    drawView();
}

void TView::showCursor() { setState(sfCursorVis, true); }
void TView::hideCursor() { setState(sfCursorVis, false); }
void TView::normalCursor() { setState(sfCursorIns, false); }
void TView::blockCursor() { setState(sfCursorIns, true); }

void TView::writeBuf(int x, int y, int w, int h, const TScreenCell* buf) {
    if (buf == nullptr || !exposed()) return;
    if (!TScreen::painting()) TScreen::paint();  // a write outside draw() lands on the current picture
    TRect clip = getClipRect();
    TPoint g = makeGlobal(TPoint{0, 0});
    for (int row = 0; row < h; ++row) {
        int ly = y + row;
        // Cells outside the clip are skipped, not squeezed out, so buf keeps its unclipped layout:
        // with w 10, row 2 column 3 is cell 23 even when the first rows are cut off.
        if (ly < clip.a.y || ly >= clip.b.y) continue;
        for (int col = 0; col < w; ++col) {
            int lx = x + col;
            if (lx < clip.a.x || lx >= clip.b.x) continue;
            TScreen::setCell(g.x + lx, g.y + ly, buf[row * w + col]);
        }
    }
}

void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    // A draw buffer holds one line: row r of the block is the line's
    // cells from r * w.
    if (w <= 0) return;
    // Stops at the first row whose cells would run past the end of the buffer. With w 30, row 2
    // needs cells 60 to 89.
    for (int row = 0; row < h && (row + 1) * w <= maxViewWidth; ++row)
        writeBuf(x, y + row, w, 1, b.cells() + row * w);
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& b) {
    // Each row reads w cells from the start of the same buffer, so w may not exceed what it holds.
    if (w > maxViewWidth) w = maxViewWidth;
    for (int row = 0; row < h; ++row) writeBuf(x, y + row, w, 1, b.cells());
}

void TView::writeChar(int x, int y, char c, uint8_t color, int count) {
    if (count <= 0) return;
    TDrawBuffer b;
    b.moveChar(0, c, mapColor(color), count);
    writeLine(x, y, count, 1, b);
}

void TView::writeStr(int x, int y, const char* str, uint8_t color) {
    if (str == nullptr) return;
    TDrawBuffer b;
    int n = b.moveStr(0, str, mapColor(color));
    writeLine(x, y, n, 1, b);
}

// ---- colours

TPalette& TView::getPalette() const {
    // Static because a reference is returned. mapColor() passes a colour unchanged through a view
    // whose palette has size 0.
    static TPalette empty;
    return empty;
}

// Each palette on the way up turns the number into an index for the next owner's palette, and what
// leaves the top is the attribute. If the view's entry 2 is 7 and its owner's entry 7 is 0x1F,
// with no palette above, colour 2 gives 0x1F. A zero or an index past a palette's end gives
// errorAttr at once.
uint8_t TView::mapColor(uint8_t color) {
    if (color == 0) return errorAttr;
    const TView* v = this;
    do {
        const TPalette& p = v->getPalette();
        if (p.size() != 0) {
            if (color > p.size()) return errorAttr;
            color = p[color];
            if (color == 0) return errorAttr;
        }
        v = v->owner;
    } while (v != nullptr);
    return color;
}

TAttrPair TView::getColor(uint16_t color) {
    TAttrPair result = 0;
    // 0x0302 maps 3 into the high byte and 2 into the low one. A zero high byte means no second
    // colour and stays 0, while a zero low byte gives errorAttr.
    if ((color & 0xFF00) != 0) result = static_cast<TAttrPair>(mapColor(static_cast<uint8_t>(color >> 8)) << 8);
    result |= mapColor(static_cast<uint8_t>(color & 0xFF));
    return result;
}

// ---- events

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if ((state & (sfSelected | sfDisabled)) == 0 && (options & ofSelectable) != 0) {
            // The click is used up by the selecting unless the focus was gained and ofFirstClick
            // is set. An override that calls this first must look at event.what again before
            // acting on the click.
            if (!focus() || (options & ofFirstClick) == 0) clearEvent(event);
        }
    }
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // message() returns this pointer to the sender, which is how it learns who answered.
    event.message.infoPtr = this;
}

void TView::getEvent(TEvent& event) {
    if (owner != nullptr) {
        owner->getEvent(event);
        return;
    }
    // A root that is not an application: no idle work, but the screen is
    // shown and the loop waits for input as the application's would.
    eventQueue::next(event);
    if (event.what != evNothing) return;
    // Pending repaints must be shown before the wait, or the user would look at an old picture
    // until the next input.
    TScreen::flush();
    if (TScreenBackend* backend = TScreen::backend()) backend->waitForInput(50);
    eventQueue::next(event);
}

void TView::putEvent(TEvent& event) {
    if (owner != nullptr)
        owner->putEvent(event);
    else
        eventQueue::post(event);
}

bool TView::eventAvail() {
    // Looks ahead by really taking an event and putting it back, so it can wait for input just as
    // getEvent() does.
    TEvent event;
    getEvent(event);
    if (event.what != evNothing) putEvent(event);
    return event.what != evNothing;
}

bool TView::mouseEvent(TEvent& event, uint16_t mask) {
    for (;;) {
        getEvent(event);
        // Events outside the mask, key presses included, are taken and dropped while the mouse is
        // being followed. A release ends the loop even when the mask leaves it out.
        if ((event.what & (mask | evMouseUp)) != 0) break;
        if (event.what == evNothing) {
            // Without this check the loop would never end once no release can arrive.
            TScreenBackend* backend = TScreen::backend();
            if (backend == nullptr || backend->inputEnded()) return false;
        }
    }
    return event.what != evMouseUp;
}

uint16_t TView::execute() { return cmCancel; }

void TView::endModal(uint16_t command) {
    TView* top = TopView();
    // Passes the command to the modal view. The base does nothing when this is that view, which
    // also keeps the call from recursing forever; a view that runs modally has to override this.
    if (top != nullptr && top != this) top->endModal(command);
}

// ---- state and focus

void TView::setState(uint16_t aState, bool enable) {
    uint16_t before = state;
    if (enable)
        state |= aState;
    else
        state &= static_cast<uint16_t>(~aState);
    if (before != state) TScreen::invalidate();
    if (owner == nullptr) return;
    // The state bits are already updated, so resetCurrent() sees the new visibility. Hiding the
    // current view makes the owner choose again, and showing a view does so only when the owner
    // has no current one.
    if ((aState & sfVisible) != 0 && (options & ofSelectable) != 0) {
        if (!enable && owner->current == this) owner->resetCurrent();
        else if (enable && owner->current == nullptr) owner->resetCurrent();
    }
    // Sent on every call that names sfFocused, even if the bit did not change; the info pointer
    // tells listeners which view it was.
    if ((aState & sfFocused) != 0)
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

void TView::select() {
    if ((options & ofSelectable) == 0) return;
    // makeFirst() also makes the view current, through putInFrontOf(), so both branches end in
    // setCurrent().
    if ((options & ofTopSelect) != 0)
        makeFirst();
    else if (owner != nullptr)
        owner->setCurrent(this, selectMode::normalSelect);
}

bool TView::focus() {
    if ((state & (sfSelected | sfModal)) != 0) return true;
    if (owner == nullptr) return true;
    // Owners are focused from the top down before this view is selected. At each level the current
    // sibling is asked first and can refuse, for instance because its data is not valid, which
    // stops the change there.
    if (!owner->focus()) return false;
    if (owner->current != nullptr && owner->current != this && !owner->current->valid(cmReleasedFocus))
        return false;
    select();
    return true;
}

void TView::show() {
    if ((state & sfVisible) == 0) setState(sfVisible, true);
}

void TView::hide() {
    if ((state & sfVisible) != 0) setState(sfVisible, false);
}

void TView::setCommands(const TCommandSet& commands) {
    if (!(curCommandSet == commands)) commandSetChanged = true;
    curCommandSet = commands;
}

void TView::getCommands(TCommandSet& commands) { commands = curCommandSet; }

bool TView::commandEnabled(uint16_t command) { return curCommandSet.has(command); }

void TView::enableCommand(uint16_t command) {
    if (!curCommandSet.has(command)) commandSetChanged = true;
    curCommandSet.enableCmd(command);
}

void TView::disableCommand(uint16_t command) {
    if (curCommandSet.has(command)) commandSetChanged = true;
    curCommandSet.disableCmd(command);
}

void TView::enableCommands(const TCommandSet& commands) {
    // The copy lets the flag be raised only on a real change. It is never lowered here, so a
    // change noted earlier is kept.
    TCommandSet before = curCommandSet;
    curCommandSet.enableCmd(commands);
    if (!(before == curCommandSet)) commandSetChanged = true;
}

void TView::disableCommands(const TCommandSet& commands) {
    TCommandSet before = curCommandSet;
    curCommandSet.disableCmd(commands);
    if (!(before == curCommandSet)) commandSetChanged = true;
}

uint16_t TView::getHelpCtx() {
    if ((state & sfDragging) != 0) return hcDragging;
    return helpCtx;
}

bool TView::valid(uint16_t) { return true; }

// ---- data

uint32_t TView::dataSize() { return 0; }
void TView::getData(void*) {}
void TView::setData(void*) {}

// ---- tree

TView* TView::nextView() const {
    if (owner == nullptr) return nullptr;
    int i = owner->indexOf(this);
    return owner->at(i + 1);
}

TView* TView::prevView() const {
    if (owner == nullptr) return nullptr;
    int i = owner->indexOf(this);
    return i > 0 ? owner->at(i - 1) : nullptr;
}

TView* TView::TopView() {
    // The view set as top wins; otherwise the nearest modal view from this one upwards is taken,
    // which may be none.
    if (theTopView != nullptr) return theTopView;
    TView* p = this;
    while (p != nullptr && (p->state & sfModal) == 0) p = p->owner;
    return p;
}

void TView::makeFirst() { putInFrontOf(nullptr); }

void TView::putInFrontOf(TView* target) {
    if (owner == nullptr || target == this) return;
    TGroup* o = owner;
    int to = target == nullptr ? o->count() - 1 : o->indexOf(target);
    // The index is the place after the move. With A B C D, putting A in front of C uses C's index
    // 2, as C slides down to 1: B C A D. Putting D in front of A needs 0 + 1, as A does not slide:
    // A D B C.
    if (target != nullptr && o->indexOf(this) > to) ++to;
    o->moveView(this, to);
    if ((options & ofSelectable) != 0) o->setCurrent(this, selectMode::normalSelect);
}

void* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (receiver == nullptr) return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    // Calls the handler directly, not through the queue, so the answer is ready on return.
    receiver->handleEvent(event);
    if (event.what == evNothing) return event.message.infoPtr;
    return nullptr;
}

}  // namespace tui
