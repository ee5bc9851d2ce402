// TClockView: the time of day at the right end of the menu bar, on a
// 12-hour clock (" 2:05pm", "12:30am"). Idle processing calls refresh();
// the view is redrawn only when the text changes.
#pragma once

#include <cstdint>

#include "platform/tui/tui.h"

// Width of the clock's text field: eight characters and a terminator.
inline constexpr int clockTextSize = 9;

// The clock text of a time of day: "%2d:%02d%s" with the hour on a 12-hour
// clock (0 shows as 12) and "am" before noon, "pm" from 12:00 on.
void formatClockText(int hour, int minute, char (&text)[clockTextSize]);

class TClockView : public tui::TView {
public:
    explicit TClockView(const tui::TRect& bounds);

    // Blanks over the whole line in colour 2, then the current time from
    // column 0.
    void draw() override;
    tui::TPalette& getPalette() const override;
    // Reads the DOS time of day and redraws when its text changed.
    void refresh();
    // refresh() for a given time of day (what refresh() reads).
    void refreshAt(int hour, int minute);

    const char* shownText() const { return curTime; }

private:
    char lastTime[clockTextSize] = "        ";
    char curTime[clockTextSize] = "        ";
};
