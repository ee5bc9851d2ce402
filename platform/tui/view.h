// TView: a rectangle of the screen that draws itself and answers events.
//
// Coordinates: `origin` is the top-left corner in the owner's coordinates,
// `size` the width and height. getExtent() is (0,0)-(size); getBounds() the
// rectangle in the owner. makeGlobal/makeLocal convert to and from screen
// cells.
//
// Drawing: draw() paints the whole view with writeLine/writeBuf/writeChar/
// writeStr, in local coordinates; writes are clipped to the view and its
// owners. drawView() asks for the view to appear on the screen: the screen
// is repainted from the application down (later subviews over earlier ones,
// shadows included) before the next event is taken, or at once by
// TScreen::flush().
//
// Focus: a view is selected when it is its owner's current view, and
// focused when it and every owner up to the top are selected.
//
// Data: dataSize() is the size of the view's data record in bytes (0 for
// views without data); getData copies the view's value into the record,
// setData takes it from the record. Records are packed byte layouts.
#pragma once

#include <cstdint>

#include "platform/tui/commands.h"
#include "platform/tui/drawbuffer.h"
#include "platform/tui/event.h"
#include "platform/tui/geometry.h"
#include "platform/tui/keys.h"
#include "platform/tui/object.h"
#include "platform/tui/palette.h"
#include "platform/tui/screen_cell.h"

namespace tui {

class TGroup;

// View states (TView::state).
constexpr uint16_t sfVisible = 0x001;
constexpr uint16_t sfCursorVis = 0x002;
constexpr uint16_t sfCursorIns = 0x004;
constexpr uint16_t sfShadow = 0x008;
constexpr uint16_t sfActive = 0x010;
constexpr uint16_t sfSelected = 0x020;
constexpr uint16_t sfFocused = 0x040;
constexpr uint16_t sfDragging = 0x080;
constexpr uint16_t sfDisabled = 0x100;
constexpr uint16_t sfModal = 0x200;
constexpr uint16_t sfDefault = 0x400;
constexpr uint16_t sfExposed = 0x800;

// View options (TView::options).
constexpr uint16_t ofSelectable = 0x001;  // can be the current view (Tab, mouse)
constexpr uint16_t ofTopSelect = 0x002;   // comes to the front when selected
constexpr uint16_t ofFirstClick = 0x004;  // the click that selects is also handled
constexpr uint16_t ofFramed = 0x008;
constexpr uint16_t ofPreProcess = 0x010;  // sees focused events before the current view
constexpr uint16_t ofPostProcess = 0x020; // sees focused events after the current view
constexpr uint16_t ofBuffered = 0x040;
constexpr uint16_t ofTileable = 0x080;
constexpr uint16_t ofCenterX = 0x100;     // centred horizontally when inserted
constexpr uint16_t ofCenterY = 0x200;
constexpr uint16_t ofCentered = 0x300;
constexpr uint16_t ofValidate = 0x400;

// How a view follows a change of its owner's size (TView::growMode).
constexpr uint8_t gfGrowLoX = 0x01;
constexpr uint8_t gfGrowLoY = 0x02;
constexpr uint8_t gfGrowHiX = 0x04;
constexpr uint8_t gfGrowHiY = 0x08;
constexpr uint8_t gfGrowAll = 0x0F;
constexpr uint8_t gfGrowRel = 0x10;

// Dragging limits (TView::dragMode).
constexpr uint8_t dmDragMove = 0x01;
constexpr uint8_t dmDragGrow = 0x02;
constexpr uint8_t dmLimitLoX = 0x10;
constexpr uint8_t dmLimitLoY = 0x20;
constexpr uint8_t dmLimitHiX = 0x40;
constexpr uint8_t dmLimitHiY = 0x80;
constexpr uint8_t dmLimitAll = 0xF0;

// The set of enabled commands 0..255 (higher commands are always enabled).
class TCommandSet {
public:
    TCommandSet();  // all enabled
    bool has(uint16_t cmd) const;
    void enableCmd(uint16_t cmd);
    void disableCmd(uint16_t cmd);
    void enableCmd(const TCommandSet& other);
    void disableCmd(const TCommandSet& other);
    void clear();  // none enabled
    bool isEmpty() const;
    TCommandSet& operator+=(uint16_t cmd) { enableCmd(cmd); return *this; }
    TCommandSet& operator-=(uint16_t cmd) { disableCmd(cmd); return *this; }
    friend bool operator==(const TCommandSet& a, const TCommandSet& b);

private:
    uint32_t bits[8];
};

class TView : public TObject {
public:
    explicit TView(const TRect& bounds);
    ~TView() override;
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // --- geometry
    TRect getBounds() const;
    TRect getExtent() const;
    TRect getClipRect() const;  // the part of the view not cut off by its owners (local)
    virtual void changeBounds(const TRect& bounds);
    void setBounds(const TRect& bounds);
    void locate(TRect& bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    virtual void calcBounds(TRect& bounds, TPoint delta);
    virtual void sizeLimits(TPoint& min, TPoint& max);
    TPoint makeGlobal(TPoint source) const;
    TPoint makeLocal(TPoint source) const;
    bool mouseInView(TPoint mouse) const;      // mouse in screen cells
    bool containsMouse(const TEvent& event) const;

    // --- drawing
    virtual void draw();
    void drawView();
    bool exposed() const;
    // Local cursor position shown while the view is focused and sfCursorVis.
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void normalCursor();
    void blockCursor();
    void writeBuf(int x, int y, int w, int h, const TScreenCell* buf);
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& b);
    // Writes the same line b into h rows.
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& b);
    // `count` copies of c in colour `color` of the view's palette.
    void writeChar(int x, int y, char c, uint8_t color, int count);
    void writeStr(int x, int y, const char* str, uint8_t color);

    // --- colours
    virtual TPalette& getPalette() const;
    // Maps colour numbers through the palettes up to attributes: the low
    // byte of `color` and its high byte separately.
    TAttrPair getColor(uint16_t color);
    uint8_t mapColor(uint8_t color);

    // --- events
    virtual void handleEvent(TEvent& event);
    void clearEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    bool eventAvail();
    // Waits for the next mouse event; true while it is of a kind in `mask`,
    // false at the release (or when no more input will come).
    bool mouseEvent(TEvent& event, uint16_t mask);
    // Runs the view as a modal loop (for views that override it); the base
    // answers cmCancel.
    virtual uint16_t execute();
    virtual void endModal(uint16_t command);

    // --- state and focus
    virtual void setState(uint16_t aState, bool enable);
    bool getState(uint16_t aState) const { return (state & aState) == aState; }
    void select();
    // Makes the view focused up the owner chain when the views that lose
    // the focus agree (valid(cmReleasedFocus)); false when one refuses.
    bool focus();
    void show();
    void hide();
    bool isSelectable() const { return (options & ofSelectable) != 0 && (state & sfDisabled) == 0; }
    virtual void setCommands(const TCommandSet& commands);
    static void getCommands(TCommandSet& commands);
    static bool commandEnabled(uint16_t command);
    static void enableCommand(uint16_t command);
    static void disableCommand(uint16_t command);
    static void enableCommands(const TCommandSet& commands);
    static void disableCommands(const TCommandSet& commands);
    // The set a program starts with: everything but the window commands
    // (cmZoom, cmClose, cmResize, cmNext, cmPrev), which windows enable
    // while they are active.
    static TCommandSet initialCommands();
    virtual uint16_t getHelpCtx();
    virtual bool valid(uint16_t command);
    virtual void awaken() {}

    // --- data
    virtual uint32_t dataSize();
    virtual void getData(void* rec);
    virtual void setData(void* rec);

    // --- tree
    TView* nextView() const;   // the next subview of the owner, or nullptr
    TView* prevView() const;
    TView* TopView();          // the modal view of the moment
    void makeFirst();          // to the front of its owner (drawn last) and selected
    // Moves the view just in front of `target` (drawn over it; nullptr:
    // in front of all) and selects it when it is selectable.
    void putInFrontOf(TView* target);
    void shutDown() override;

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = hcNoContext;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    static TPoint shadowSize;     // cells to the right and below
    static uint8_t shadowAttr;    // attribute laid over the cells under a shadow
    static bool commandSetChanged;
    static TView* theTopView;     // set by execView

private:
    static TCommandSet curCommandSet;
};

// Sends an event to `receiver` (nothing when it is nullptr). Returns the
// event's infoPtr after handling when a view cleared the event (views that
// answer a broadcast usually put themselves there), otherwise nullptr.
void* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

}  // namespace tui
