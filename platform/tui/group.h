// TGroup: a view made of subviews.
//
// Subviews are kept in insertion order. That order is the Tab order, the
// order of the data record (getData/setData/dataSize walk it), and the
// drawing order: later subviews are drawn over earlier ones. A view brought
// to the front (ofTopSelect, makeFirst) moves to the end.
//
// Events: focused events (keys, commands) go first to the subviews with
// ofPreProcess (phase phPreProcess), then to the current view
// (phFocused), then to the subviews with ofPostProcess (phPostProcess); a
// view that handles the event clears it and the rest see nothing. Mouse
// events go to the front-most visible subview under the mouse. Broadcasts
// go to every subview.
//
// Ownership: the group owns its subviews and deletes them when it is
// destroyed. remove() gives a subview back to the caller.
#pragma once

#include <functional>
#include <vector>

#include "platform/tui/view.h"

namespace tui {

enum class selectMode { normalSelect, enterSelect, leaveSelect };

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    enum phaseType { phFocused, phPreProcess, phPostProcess };

    void insert(TView* p);
    // Inserts p before `target` (at the end when target is nullptr).
    void insertBefore(TView* p, TView* target);
    void remove(TView* p);
    // Moves subview p to position `index` of the list (drawing and Tab
    // order), keeping it in the group.
    void moveView(TView* p, int index);
    // Removes and destroys every subview.
    void removeAll();

    TView* first() const;               // the first inserted
    TView* last() const;                // the last inserted (front-most)
    TView* at(int index) const;
    int indexOf(const TView* p) const;  // -1 when p is not a subview
    int count() const { return static_cast<int>(subviews.size()); }
    const std::vector<TView*>& children() const { return subviews; }
    TView* firstThat(const std::function<bool(TView*)>& test) const;
    void forEach(const std::function<void(TView*)>& action) const;

    void draw() override;
    void handleEvent(TEvent& event) override;
    void changeBounds(const TRect& bounds) override;
    void setState(uint16_t aState, bool enable) override;
    uint16_t getHelpCtx() override;
    bool valid(uint16_t command) override;
    uint32_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    void shutDown() override;
    void awaken() override;

    // Focus movement: the next (or previous) selectable subview after the
    // current one, wrapping around.
    void selectNext(bool forwards);
    // As selectNext but asks the current view to let go (valid(cmReleasedFocus)).
    bool focusNext(bool forwards);
    void setCurrent(TView* p, selectMode mode);
    void resetCurrent();

    // Runs p modally: inserts it when it has no owner, makes it current
    // and the top view, runs its execute() loop and returns the command
    // that ended it; restores the previous current view afterwards and
    // removes p again when it was inserted here. nullptr gives cmCancel.
    uint16_t execView(TView* p);
    // The modal loop: takes events until endModal() is called with a
    // command that valid() accepts.
    uint16_t execute() override;
    void endModal(uint16_t command) override;
    // Hands an event that nobody handled in the modal loop to the owner
    // (the base ignores it).
    virtual void eventError(TEvent& event);

    // Kept for code written against the framework's buffered groups:
    // drawing is always deferred to the next screen update, so these only
    // mark the group for redrawing.
    void lock();
    void unlock();
    void redraw();

    TView* current = nullptr;
    phaseType phase = phFocused;
    TRect clip;
    uint16_t endState = 0;

private:
    void focusView(TView* p, bool enable);
    void selectView(TView* p, bool enable);
    int lockCount = 0;
    std::vector<TView*> subviews;
};

}  // namespace tui
