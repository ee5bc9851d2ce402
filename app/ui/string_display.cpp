// The one-line text display.
#include "app/ui/string_display.h"

TStringDisplay::TStringDisplay(const tui::TRect& bounds, const char* aText)
    : tui::TView(bounds), shown(aText) {}

tui::TPalette& TStringDisplay::getPalette() const {
    static tui::TPalette palette = {6, 7, 9, 13};
    return palette;
}

void TStringDisplay::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor((state & tui::sfDisabled) ? 4 : 1));
    tui::TDrawBuffer b;
    // The whole width is blanked first, so a short text leaves nothing of a longer one behind it.
    b.moveChar(0, ' ', color, size.x);
    if (shown) b.moveStr(0, shown, color, size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void TStringDisplay::setText(const char* aText) {
    // Only the pointer is kept; the old text is not freed.
    shown = aText;
    drawView();
}
