#include "app/ui/clock_view.h"

#include <cstring>

#include "catalogue/dos_date_text.h"
#include "platform/dos/dos.h"

using namespace tui;

void formatClockText(int hour, int minute, char (&text)[clockTextSize]) {
    // The PWAD list's time text is the same 12-hour form.
    char formatted[dosTimeTextSize];
    formatDosTime(dos::packTime(hour, minute, 0), formatted);
    std::strncpy(text, formatted, clockTextSize - 1);
    text[clockTextSize - 1] = '\0';
}

TClockView::TClockView(const TRect& bounds) : TView(bounds) {}

void TClockView::draw() {
    TDrawBuffer b;
    const uint8_t color = static_cast<uint8_t>(getColor(2));
    b.moveChar(0, ' ', color, size.x);
    b.moveStr(0, curTime, color);
    writeLine(0, 0, size.x, 1, b);
}

TPalette& TClockView::getPalette() const {
    // Both entries are the menu bar's normal text, so the clock reads as
    // part of the bar.
    static TPalette palette = {2, 2};
    return palette;
}

void TClockView::refresh() {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    dos::getTime(hour, minute, second, hundredths);
    refreshAt(hour, minute);
}

void TClockView::refreshAt(int hour, int minute) {
    formatClockText(hour, minute, curTime);
    if (std::strcmp(curTime, lastTime) != 0) {
        drawView();
        std::strcpy(lastTime, curTime);
    }
}
