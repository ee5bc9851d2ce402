/*
 * Turns mouse presses into value changes, and value changes into redraws and broadcasts.
 * handleEvent asks partAt which part was hit, and scrollStep turns an arrow or page part into a
 * signed step. setValue, setRange and setStep all go through setParams, which limits the value,
 * stores everything, redraws and then calls scrollDraw, so a receiver of the broadcast already
 * finds the new state. getPos maps the value to a thumb cell, and the drag loop in handleEvent
 * applies the inverse mapping.
 */
#include "platform/tui/scroll_bar.h"

#include <algorithm>

#include "platform/tui/group.h"

namespace tui {

namespace {
// PC character set glyphs: arrows, page area and thumb.
struct BarGlyphs {
    char lowArrow, highArrow, page, thumb;
};
constexpr BarGlyphs verticalGlyphs = {'\x1E', '\x1F', '\xB1', '\xFE'};
constexpr BarGlyphs horizontalGlyphs = {'\x11', '\x10', '\xB1', '\xFE'};
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    growMode = vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

TPalette& TScrollBar::getPalette() const {
    static TPalette palette = {4, 5, 5};
    return palette;
}

int TScrollBar::getSize() const {
    int s = vertical() ? size.y : size.x;
    // The minimum of 3 leaves room for two arrows and one thumb cell. It keeps getSize() - 3 from
    // going negative and the clamp bounds 1..s-2 in order.
    return s < 3 ? 3 : s;
}

int TScrollBar::getPos() const {
    const int range = maxVal - minVal;
    if (range <= 0) return 1;
    // Adding range / 2 rounds to the nearest cell. With 0..100, a length of 13 and value 50: (50 *
    // 10 + 50) / 100 + 1 = 6.
    return ((value - minVal) * (getSize() - 3) + range / 2) / range + 1;
}

void TScrollBar::draw() {
    const BarGlyphs& g = vertical() ? verticalGlyphs : horizontalGlyphs;
    const uint8_t page = static_cast<uint8_t>(getColor(1));
    const uint8_t arrows = static_cast<uint8_t>(getColor(2));
    const uint8_t thumb = static_cast<uint8_t>(getColor(3));
    const int s = getSize();
    TDrawBuffer b;
    b.moveChar(0, g.lowArrow, arrows, 1);
    b.moveChar(1, g.page, page, s - 2);
    b.moveChar(s - 1, g.highArrow, arrows, 1);
    if (maxVal > minVal) b.moveChar(getPos(), g.thumb, thumb, 1);
    if (vertical())
        writeBuf(0, 0, 1, s, b.cells());
    else
        writeLine(0, 0, s, 1, b);
}

int TScrollBar::partAt(TPoint p) const {
    if (!getExtent().contains(p)) return -1;
    const int pos = vertical() ? p.y : p.x;
    const int mark = getPos();
    const int s = getSize();
    if (pos == 0) return vertical() ? sbUpArrow : sbLeftArrow;
    if (pos >= s - 1) return vertical() ? sbDownArrow : sbRightArrow;
    // With an empty range draw shows no thumb and getPos gives 1, so a press on cell 1 counts as
    // page area instead.
    if (pos == mark && maxVal > minVal) return sbIndicator;
    if (pos < mark) return vertical() ? sbPageUp : sbPageLeft;
    return vertical() ? sbPageDown : sbPageRight;
}

int TScrollBar::scrollStep(int part) {
    switch (part) {
    case sbUpArrow:
    case sbLeftArrow: return -arStep;
    case sbDownArrow:
    case sbRightArrow: return arStep;
    case sbPageUp:
    case sbPageLeft: return -pgStep;
    case sbPageDown:
    case sbPageRight: return pgStep;
    default: return 0;
    }
}

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    message(owner, evBroadcast, cmScrollBarClicked, this);
    const int part = partAt(makeLocal(event.mouse.where));
    if (part == sbIndicator) {
        // Drag the thumb: the value follows the mouse along the bar.
        const int s = getSize();
        do {
            TPoint p = makeLocal(event.mouse.where);
            int pos = std::clamp(vertical() ? p.y : p.x, 1, s - 2);
            int range = maxVal - minVal;
            // Inverse of getPos, also rounded: cell 6 of 13 over 0..100 gives (5 * 100 + 5) / 10 =
            // 50. At length 3 the divisor would be zero and the thumb has nowhere to go.
            if (s > 3) setValue(minVal + ((pos - 1) * range + (s - 3) / 2) / (s - 3));
        } while (mouseEvent(event, evMouseMove));
    } else if (part >= 0) {
        // The first step comes at once, later ones with the auto events. Once the thumb arrives
        // under the pointer, partAt gives another part and the repeating pauses.
        setValue(value + scrollStep(part));
        while (mouseEvent(event, evMouseAuto | evMouseMove)) {
            if (event.what == evMouseAuto && partAt(makeLocal(event.mouse.where)) == part)
                setValue(value + scrollStep(part));
        }
    }
    clearEvent(event);
}

void TScrollBar::scrollDraw() { message(owner, evBroadcast, cmScrollBarChanged, this); }

void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // A reversed range collapses to aMin before the clamp, which needs its low bound not above its
    // high one.
    if (aMax < aMin) aMax = aMin;
    aValue = std::clamp(aValue, aMin, aMax);
    // Both flags compare with the old fields, so they must be worked out before the assignments.
    // New step sizes alone cause neither a redraw nor a broadcast.
    const bool changed = aValue != value;
    const bool redraw = changed || aMin != minVal || aMax != maxVal;
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    if (redraw) drawView();
    if (changed) scrollDraw();
}

void TScrollBar::setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pgStep, arStep); }

void TScrollBar::setStep(int aPgStep, int aArStep) { setParams(value, minVal, maxVal, aPgStep, aArStep); }

void TScrollBar::setValue(int aValue) { setParams(aValue, minVal, maxVal, pgStep, arStep); }

}  // namespace tui
