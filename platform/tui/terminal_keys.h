// Terminal input to framework events: the pieces of the terminal backend
// that need no terminal, so they can be tested on their own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tui/event.h"

namespace tui {

// The BIOS key code for an ncurses key code (KEY_F(5), KEY_DC, ...) and
// its name from keyname() (extended keys such as "kLFT5" differ in number
// between terminal types); `shift` receives kbShift for shifted arrows.
// 0 for keys we do not use.
uint16_t keyCodeOfCursesKey(int cursesKey, const char* name, uint16_t& shift);

// The key code of a typed character (a Unicode code point) without Alt;
// 0 when the PC character set has no such character.
uint16_t keyCodeOfTyped(uint32_t ch);
// The same character typed with Alt (ESC then the character).
uint16_t altKeyCodeOfTyped(uint32_t ch);

// One typed character at the start of `bytes`, in the charset of the
// locale's LC_CTYPE (UTF-8, or a one-byte set such as Latin-1).
// incomplete: the bytes so far begin a character but do not end it;
// invalid: the first byte begins no character (it alone is to be dropped).
struct LocaleChar {
    enum Status { complete, incomplete, invalid } status = invalid;
    char32_t ch = 0;
    size_t length = 0;
};
LocaleChar decodeLocaleChar(std::string_view bytes);

// One mouse report in SGR form (the text between "ESC [ <" and the final
// "M" or "m", e.g. "0;12;5" with final 'M'). Fills button (0 left,
// 1 middle, 2 right, 3 none), position (0-based), whether it is a release,
// a motion or a wheel. False when the text is malformed.
struct MouseReport {
    int button = 0;
    TPoint where;
    bool release = false;
    bool motion = false;
    bool wheel = false;
    uint16_t shift = 0;
};
bool parseSgrMouse(std::string_view params, char final, MouseReport& report);

// Turns mouse reports into press, release and move events, and marks a
// press as a double click when it repeats the last press of the same
// button on the same cell within doubleClickMs.
class MouseTracker {
public:
    static constexpr int doubleClickMs = 440;
    // False when the report gives no event (wheel, a release of nothing).
    bool toEvent(const MouseReport& report, long nowMs, TEvent& event);
    uint8_t buttons() const { return held; }
    TPoint position() const { return last; }

private:
    uint8_t held = 0;
    TPoint last;
    TPoint pressAt{-1, -1};
    uint8_t pressButton = 0;
    long pressTime = -100000;
    bool pressWasDouble = false;
};

}  // namespace tui
