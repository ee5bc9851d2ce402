/*
 * Shares out drawing, events, state changes, data records and modal runs among the views a group
 * holds. One vector keeps their order, and `current` marks the view that receives keys;
 * setCurrent() moves the selected and focused flags along with it. A modal run starts in
 * execView(), which calls the view's execute(); that loop feeds handleEvent() until endModal()
 * leaves a command in endState. Views called on the way may change the list, so several loops walk
 * a copy of it.
 */
#include "platform/tui/group.h"

#include <algorithm>

#include "platform/tui/screen.h"

namespace tui {

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    // A parent group's deliver() tests this mask, so a bit missing here would hold that event back
    // from the subviews too.
    eventMask = 0xFFFF;
    clip = getExtent();
}

TGroup::~TGroup() { removeAll(); }

void TGroup::shutDown() {
    removeAll();
    TView::shutDown();
}

void TGroup::removeAll() {
    current = nullptr;
    while (!subviews.empty()) {
        TView* v = subviews.back();
        subviews.pop_back();
        // List and owner let go of the view before it is destroyed, so code run by its destruction
        // finds no group to remove itself from.
        v->owner = nullptr;
        TObject::destroy(v);
    }
    TScreen::invalidate();
}

// ---- the list

void TGroup::insert(TView* p) { insertBefore(p, nullptr); }

void TGroup::insertBefore(TView* p, TView* target) {
    if (p == nullptr || p == target) return;
    // Also covers a view already in this group, which is then placed anew. The search for target
    // must come later, because this removal shifts positions.
    if (p->owner != nullptr) p->owner->remove(p);
    // Rounds down: a view 31 wide in a group 80 wide gets x = 49 / 2 = 24, leaving 25 columns on
    // its right.
    if ((p->options & ofCenterX) != 0) p->origin.x = (size.x - p->size.x) / 2;
    if ((p->options & ofCenterY) != 0) p->origin.y = (size.y - p->size.y) / 2;
    // A target that is nullptr or not in the list gives end(), so p is appended.
    auto at = std::find(subviews.begin(), subviews.end(), target);
    subviews.insert(at, p);
    p->owner = this;
    if ((p->state & sfVisible) != 0 && p->isSelectable()) {
        // A window comes to the front active; in other groups the first
        // selectable view inserted becomes the current one.
        if ((p->options & ofTopSelect) != 0 || current == nullptr) setCurrent(p, selectMode::normalSelect);
    }
    if ((state & sfActive) != 0) p->setState(sfActive, true);
    TScreen::invalidate();
}

void TGroup::remove(TView* p) {
    auto it = std::find(subviews.begin(), subviews.end(), p);
    if (it == subviews.end()) return;
    bool wasCurrent = current == p;
    if (wasCurrent) {
        focusView(p, false);
        p->setState(sfSelected, false);
        current = nullptr;
    }
    // Looked up again because the setState() calls above run view code, and a change to the list
    // would invalidate `it`.
    subviews.erase(std::find(subviews.begin(), subviews.end(), p));
    p->owner = nullptr;
    if (wasCurrent) resetCurrent();
    TScreen::invalidate();
}

void TGroup::moveView(TView* p, int index) {
    auto it = std::find(subviews.begin(), subviews.end(), p);
    if (it == subviews.end()) return;
    subviews.erase(it);
    // The index counts places after p is taken out: with A B C D, moving A to index 2 gives B C A
    // D.
    index = std::clamp(index, 0, static_cast<int>(subviews.size()));
    subviews.insert(subviews.begin() + index, p);
    TScreen::invalidate();
}

TView* TGroup::first() const { return subviews.empty() ? nullptr : subviews.front(); }
TView* TGroup::last() const { return subviews.empty() ? nullptr : subviews.back(); }

TView* TGroup::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return subviews[static_cast<size_t>(index)];
}

int TGroup::indexOf(const TView* p) const {
    for (size_t i = 0; i < subviews.size(); ++i)
        if (subviews[i] == p) return static_cast<int>(i);
    return -1;
}

TView* TGroup::firstThat(const std::function<bool(TView*)>& test) const {
    for (TView* v : subviews)
        if (test(v)) return v;
    return nullptr;
}

void TGroup::forEach(const std::function<void(TView*)>& action) const {
    // A copy: the action may insert or remove views.
    std::vector<TView*> list = subviews;
    for (TView* v : list)
        if (v->owner == this) action(v);
}

// ---- drawing

void TGroup::draw() {
    TPoint g = makeGlobal(TPoint{0, 0});
    TRect groupClip = getClipRect();
    groupClip.move(g.x, g.y);
    for (TView* v : subviews) {
        if ((v->state & sfVisible) == 0) continue;
        v->draw();
        if ((v->state & sfShadow) == 0) continue;
        // The shadow darkens what lies under it, one row down and two
        // columns to the right of the view.
        TRect r = v->getBounds();
        r.move(g.x, g.y);
        // With shadowSize (2, 1), a view at (10,5,30,15) on the screen gets the strips
        // (30,6,32,16) and (12,15,30,16), which share no cell.
        TRect right(r.b.x, r.a.y + shadowSize.y, r.b.x + shadowSize.x, r.b.y + shadowSize.y);
        TRect below(r.a.x + shadowSize.x, r.b.y, r.b.x, r.b.y + shadowSize.y);
        for (TRect s : {right, below}) {
            s.intersect(groupClip);
            for (int y = s.a.y; y < s.b.y; ++y)
                for (int x = s.a.x; x < s.b.x; ++x) {
                    TScreenCell c = TScreen::cell(x, y);
                    c.attr = shadowAttr;
                    TScreen::setCell(x, y, c);
                }
        }
    }
}

void TGroup::lock() { ++lockCount; }

void TGroup::unlock() {
    if (lockCount > 0) --lockCount;
    if (lockCount == 0) drawView();
}

void TGroup::redraw() { drawView(); }

// ---- events

namespace {

// Decides whether a subview gets the event. The owner test drops a view that an earlier handler
// took out of the group, and disabled views still get broadcasts. The result depends on
// group.phase, so handleEvent() must set it before each pass.
void deliver(TGroup& group, TView* p, TEvent& event) {
    if (p == nullptr || p->owner != &group) return;
    if ((p->state & sfDisabled) != 0 && (event.what & (positionalEvents | focusedEvents)) != 0) return;
    switch (group.phase) {
        case TGroup::phPreProcess:
            if ((p->options & ofPreProcess) == 0) return;
            break;
        case TGroup::phPostProcess:
            if ((p->options & ofPostProcess) == 0) return;
            break;
        case TGroup::phFocused:
            break;
    }
    if ((event.what & p->eventMask) != 0) p->handleEvent(event);
}

}  // namespace

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evNothing) return;
    if ((event.what & focusedEvents) != 0) {
        phase = phPreProcess;
        forEach([&](TView* p) { deliver(*this, p, event); });
        phase = phFocused;
        deliver(*this, current, event);
        phase = phPostProcess;
        forEach([&](TView* p) { deliver(*this, p, event); });
        phase = phFocused;
    } else if ((event.what & positionalEvents) != 0) {
        phase = phFocused;
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if ((*it)->containsMouse(event)) {
                deliver(*this, *it, event);
                // Ends the walk even when deliver() refused the event, so a disabled view shields
                // those behind it. The handler may also have changed the list, which makes the
                // iterator unusable.
                break;
            }
        }
    } else {
        phase = phFocused;
        forEach([&](TView* p) { deliver(*this, p, event); });
    }
}

void TGroup::changeBounds(const TRect& bounds) {
    // Must precede setBounds(), which replaces size. Growing from 40 x 10 to 60 x 15 gives (20,
    // 5).
    TPoint delta = (bounds.b - bounds.a) - size;
    if (delta.x == 0 && delta.y == 0) {
        setBounds(bounds);
        drawView();
        return;
    }
    setBounds(bounds);
    clip = getExtent();
    forEach([&](TView* p) {
        TRect r;
        p->calcBounds(r, delta);
        p->changeBounds(r);
    });
    drawView();
}

// ---- state

void TGroup::focusView(TView* p, bool enable) {
    if ((state & sfFocused) != 0 && p != nullptr) p->setState(sfFocused, enable);
}

void TGroup::selectView(TView* p, bool enable) {
    if (p != nullptr) p->setState(sfSelected, enable);
}

// enterSelect leaves sfSelected on in the old view and leaveSelect does not set it again, so a
// modal run borrows the place of the current view without touching its selection.
void TGroup::setCurrent(TView* p, selectMode mode) {
    if (current == p) return;
    focusView(current, false);
    if (mode != selectMode::enterSelect) selectView(current, false);
    if (mode != selectMode::leaveSelect) selectView(p, true);
    current = p;
    focusView(p, true);
    TScreen::invalidate();
}

void TGroup::resetCurrent() {
    TView* pick = nullptr;
    // The front-most window first; otherwise the first control.
    for (auto it = subviews.rbegin(); it != subviews.rend() && pick == nullptr; ++it)
        if ((*it)->getState(sfVisible) && (*it)->isSelectable() && ((*it)->options & ofTopSelect) != 0) pick = *it;
    for (auto it = subviews.begin(); it != subviews.end() && pick == nullptr; ++it)
        if ((*it)->getState(sfVisible) && (*it)->isSelectable()) pick = *it;
    setCurrent(pick, selectMode::normalSelect);
}

void TGroup::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // Other bits are masked off here, so a call that hides the group does not clear sfVisible in
    // its subviews.
    if ((aState & (sfActive | sfDragging)) != 0)
        forEach([&](TView* p) { p->setState(aState & (sfActive | sfDragging), enable); });
    if ((aState & sfFocused) != 0 && current != nullptr) current->setState(sfFocused, enable);
}

void TGroup::awaken() {
    forEach([](TView* p) { p->awaken(); });
}

uint16_t TGroup::getHelpCtx() {
    uint16_t h = hcNoContext;
    if (current != nullptr) h = current->getHelpCtx();
    if (h == hcNoContext) h = TView::getHelpCtx();
    return h;
}

bool TGroup::valid(uint16_t command) {
    if (command == cmReleasedFocus) return current == nullptr || current->valid(command);
    for (TView* v : std::vector<TView*>(subviews))
        if (!v->valid(command)) return false;
    return true;
}

// ---- data records: the subviews' records one after another

uint32_t TGroup::dataSize() {
    uint32_t n = 0;
    for (TView* v : subviews) n += v->dataSize();
    return n;
}

void TGroup::getData(void* rec) {
    auto* p = static_cast<uint8_t*>(rec);
    for (TView* v : subviews) {
        // Sizes 2, 0 and 4 put the third view at offset 2 of a 6-byte record, so reordering
        // subviews changes the layout. rec must have room for dataSize() bytes.
        v->getData(p);
        p += v->dataSize();
    }
}

void TGroup::setData(void* rec) {
    auto* p = static_cast<uint8_t*>(rec);
    for (TView* v : subviews) {
        v->setData(p);
        p += v->dataSize();
    }
}

// ---- focus movement

namespace {

TView* nextSelectable(const std::vector<TView*>& list, TView* from, bool forwards) {
    int n = static_cast<int>(list.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == from) start = i;
    // Makes the first index tried 0 when going forwards and n - 1 when going backwards.
    if (start < 0) start = forwards ? n - 1 : 0;
    for (int step = 1; step <= n; ++step) {
        // Adding n avoids a negative remainder. With n = 4 and start = 1, going backwards tries 0,
        // 3, 2 and finally 1, so `from` itself can come back and the callers test for it.
        int i = forwards ? (start + step) % n : (start - step + n) % n;
        TView* v = list[static_cast<size_t>(i)];
        if (v->getState(sfVisible) && v->isSelectable()) return v;
    }
    return nullptr;
}

}  // namespace

void TGroup::selectNext(bool forwards) {
    TView* p = nextSelectable(subviews, current, forwards);
    if (p != nullptr && p != current) setCurrent(p, selectMode::normalSelect);
}

bool TGroup::focusNext(bool forwards) {
    TView* p = nextSelectable(subviews, current, forwards);
    if (p == nullptr || p == current) return true;
    return p->focus();
}

// ---- modal runs

uint16_t TGroup::execView(TView* p) {
    if (p == nullptr) return cmCancel;
    uint16_t saveOptions = p->options;
    TGroup* saveOwner = p->owner;
    TView* saveTopView = theTopView;
    TView* saveCurrent = current;
    TCommandSet saveCommands;
    getCommands(saveCommands);

    theTopView = p;
    p->options &= static_cast<uint16_t>(~ofSelectable);
    p->setState(sfModal, true);
    if (saveOwner == nullptr) insert(p);
    setCurrent(p, selectMode::enterSelect);

    uint16_t result = p->execute();

    // Must come before remove(): with p still current, that would call resetCurrent(), which might
    // choose a view other than the saved one.
    setCurrent(saveCurrent, selectMode::leaveSelect);
    if (saveOwner == nullptr) remove(p);
    p->setState(sfModal, false);
    p->options = saveOptions;
    theTopView = saveTopView;
    setCommands(saveCommands);
    return result;
}

uint16_t TGroup::execute() {
    do {
        // Reset for each round; a command that valid() refused would otherwise end the next round
        // after one event.
        endState = 0;
        do {
            TEvent event;
            getEvent(event);
            if (event.what == evNothing) {
                TScreenBackend* backend = TScreen::backend();
                if (backend == nullptr || backend->inputEnded()) {
                    // No input will come: the run ends as if cancelled.
                    endState = cmCancel;
                    // Skips valid(), so a view that refuses cmCancel cannot keep the loop running
                    // without input.
                    return endState;
                }
            }
            handleEvent(event);
            if (event.what != evNothing) eventError(event);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::endModal(uint16_t command) {
    if ((state & sfModal) != 0)
        endState = command;
    else
        TView::endModal(command);
}

void TGroup::eventError(TEvent& event) {
    if (owner != nullptr) owner->eventError(event);
}

}  // namespace tui
