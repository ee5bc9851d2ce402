// TScrollBar: a vertical (one column wide) or horizontal bar with arrows at
// the ends and a thumb that shows `value` between minVal and maxVal.
//
// Clicking an arrow moves the value by arStep (repeating while held), the
// page area beside the thumb by pgStep; dragging the thumb sets the value.
// Every change of the value is broadcast to the owner as
// cmScrollBarChanged, and a mouse press as cmScrollBarClicked, with the bar
// as the information pointer; the linked list viewer follows it.
//
// Palette: 1 page area, 2 arrows, 3 thumb.
#pragma once

#include "platform/tui/view.h"

namespace tui {

// Parts of a scroll bar a click can hit.
constexpr int sbLeftArrow = 0;
constexpr int sbRightArrow = 1;
constexpr int sbPageLeft = 2;
constexpr int sbPageRight = 3;
constexpr int sbUpArrow = 4;
constexpr int sbDownArrow = 5;
constexpr int sbPageUp = 6;
constexpr int sbPageDown = 7;
constexpr int sbIndicator = 8;

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void draw() override;
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;

    // Told after each change of the value; broadcasts cmScrollBarChanged.
    virtual void scrollDraw();
    // The new value for a click on `part` (the base: arrow and page steps).
    virtual int scrollStep(int part);

    // Sets all parameters at once; the value is kept within min..max.
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);

    // The thumb's cell (1 .. length-2), and the bar's length in cells.
    int getPos() const;
    int getSize() const;

    bool vertical() const { return size.x == 1; }

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

private:
    // The part at a local point.
    int partAt(TPoint p) const;
};

}  // namespace tui
