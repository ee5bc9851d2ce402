/*
 * Translates curses keys, typed characters and SGR mouse reports into the framework's key codes
 * and events. The key functions are plain lookups that give 0 when nothing fits, and
 * decodeLocaleChar cuts one character off the front of a byte sequence and says how many bytes it
 * took. Mouse input takes two steps: parseSgrMouse checks and unpacks a report, then
 * MouseTracker::toEvent compares it with earlier ones. Only the tracker keeps state between calls,
 * so it must get the reports in the order they arrive.
 */
#include "platform/tui/terminal_keys.h"

#include <curses.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/tui/cp437.h"
#include "platform/tui/keys.h"

namespace tui {

namespace {

struct NamedKey {
    const char* name;
    uint16_t code;
};

// Extended keys by their terminfo names: 2 shift, 3 alt, 5 ctrl.
const NamedKey namedKeys[] = {
    {"kLFT5", kbCtrlLeft}, {"kRIT5", kbCtrlRight}, {"kUP5", kbCtrlUp},   {"kDN5", kbCtrlDown},
    {"kHOM5", kbCtrlHome}, {"kEND5", kbCtrlEnd},   {"kPRV5", kbCtrlPgUp}, {"kNXT5", kbCtrlPgDn},
    {"kDC5", kbCtrlDel},   {"kIC5", kbCtrlIns},    {"kLFT3", kbAltLeft},  {"kRIT3", kbAltRight},
    {"kUP3", kbAltUp},     {"kDN3", kbAltDown},    {"kHOM3", kbAltHome},  {"kEND3", kbAltEnd},
    {"kPRV3", kbAltPgUp},  {"kNXT3", kbAltPgDn},   {"kDC3", kbAltDel},    {"kIC3", kbAltIns},
    {"kDC2", kbShiftDel},  {"kIC2", kbShiftIns},
};

// Shifted movement keys keep their code and carry the shift state.
const NamedKey shiftedNames[] = {
    {"kUP2", kbUp}, {"kDN2", kbDown}, {"kLFT2", kbLeft}, {"kRIT2", kbRight},
    {"kHOM2", kbHome}, {"kEND2", kbEnd}, {"kPRV2", kbPgUp}, {"kNXT2", kbPgDn},
};

struct CursesKey {
    int key;
    uint16_t code;
    uint16_t shift;
};

const CursesKey cursesKeys[] = {
    {KEY_UP, kbUp, 0},        {KEY_DOWN, kbDown, 0},     {KEY_LEFT, kbLeft, 0},
    {KEY_RIGHT, kbRight, 0},  {KEY_HOME, kbHome, 0},     {KEY_END, kbEnd, 0},
    {KEY_PPAGE, kbPgUp, 0},   {KEY_NPAGE, kbPgDn, 0},    {KEY_IC, kbIns, 0},
    {KEY_DC, kbDel, 0},       {KEY_BTAB, kbShiftTab, kbShift}, {KEY_BACKSPACE, kbBack, 0},
    {KEY_ENTER, kbEnter, 0},  {KEY_SLEFT, kbLeft, kbShift}, {KEY_SRIGHT, kbRight, kbShift},
    {KEY_SR, kbUp, kbShift},  {KEY_SF, kbDown, kbShift}, {KEY_SHOME, kbHome, kbShift},
    {KEY_SEND, kbEnd, kbShift}, {KEY_SDC, kbShiftDel, kbShift}, {KEY_SIC, kbShiftIns, kbShift},
    {KEY_SPREVIOUS, kbPgUp, kbShift}, {KEY_SNEXT, kbPgDn, kbShift},
    {KEY_A1, kbHome, 0},      {KEY_A3, kbPgUp, 0},       {KEY_C1, kbEnd, 0},
    {KEY_C3, kbPgDn, 0},
};

// F1..F12 in the four shift states, in the order terminfo numbers them:
// plain 1-12, shift 13-24, ctrl 25-36, ctrl+shift 37-48 (taken as ctrl),
// alt 49-60.
uint16_t functionKey(int n) {
    static const uint16_t plain[12] = {kbF1, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10, kbF11, kbF12};
    static const uint16_t shifted[12] = {kbShiftF1, kbShiftF2, kbShiftF3, kbShiftF4, kbShiftF5,  kbShiftF6,
                                         kbShiftF7, kbShiftF8, kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12};
    static const uint16_t ctrl[12] = {kbCtrlF1, kbCtrlF2, kbCtrlF3, kbCtrlF4, kbCtrlF5,  kbCtrlF6,
                                      kbCtrlF7, kbCtrlF8, kbCtrlF9, kbCtrlF10, kbCtrlF11, kbCtrlF12};
    static const uint16_t alt[12] = {kbAltF1, kbAltF2, kbAltF3, kbAltF4, kbAltF5,  kbAltF6,
                                     kbAltF7, kbAltF8, kbAltF9, kbAltF10, kbAltF11, kbAltF12};
    if (n < 1 || n > 60) return 0;
    // For n = 27 the group is 26 / 12 = 2 and the index 26 % 12 = 2, which gives kbCtrlF3.
    int group = (n - 1) / 12, index = (n - 1) % 12;
    switch (group) {
        case 0: return plain[index];
        case 1: return shifted[index];
        case 2:
        case 3: return ctrl[index];
        default: return alt[index];
    }
}

}  // namespace

// Tries the function keys, then the fixed curses codes, and the name last, because extended keys
// have no fixed number to compare. The name may be null, in which case that last step is skipped.
// `shift` is cleared first, so it is defined even when the result is 0.
uint16_t keyCodeOfCursesKey(int cursesKey, const char* name, uint16_t& shift) {
    shift = 0;
    if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(60)) {
        int n = cursesKey - KEY_F0;
        if (n > 12 && n <= 24) shift = kbShift;
        return functionKey(n);
    }
    for (const CursesKey& k : cursesKeys) {
        if (k.key == cursesKey) {
            shift = k.shift;
            return k.code;
        }
    }
    if (name != nullptr) {
        for (const NamedKey& k : namedKeys)
            if (std::strcmp(k.name, name) == 0) return k.code;
        for (const NamedKey& k : shiftedNames) {
            if (std::strcmp(k.name, name) == 0) {
                shift = kbShift;
                return k.code;
            }
        }
    }
    return 0;
}

uint16_t keyCodeOfTyped(uint32_t ch) {
    // These must come before the Ctrl+letter range: 8, 9, 10 and 13 are also Ctrl+H, I, J and M,
    // and the named keys win.
    switch (ch) {
        case 13: return kbEnter;
        case 10: return kbCtrlEnter;
        case 9: return kbTab;
        case 8:
        case 127: return kbBack;
        case 27: return kbEsc;
        default: break;
    }
    if (ch >= 1 && ch <= 26) return static_cast<uint16_t>(ch);  // Ctrl+letter
    if (ch < 0x20) return 0;
    if (ch < 0x7F) return keyCodeOfChar(static_cast<uint8_t>(ch));
    // Beyond ASCII the result is the PC character number itself, without the keyCodeOfChar step
    // used above. Characters that the set lacks are dropped as 0.
    int code = unicodeToCp437(static_cast<char32_t>(ch));
    if (code <= 0) return 0;
    return static_cast<uint16_t>(code);
}

uint16_t altKeyCodeOfTyped(uint32_t ch) {
    switch (ch) {
        case 13: return kbAltEnter;
        case 9: return kbAltTab;
        case 8:
        case 127: return kbAltBack;
        case ' ': return kbAltSpace;
        case '-': return kbAltMinus;
        case '=': return kbAltEqual;
        case 27: return kbAltEsc;
        default: break;
    }
    // Without this limit the cast to char would cut larger code points down: 0x141 would turn into
    // 0x41 and pass for "A".
    if (ch < 0x80) {
        uint16_t alt = getAltCode(static_cast<char>(ch));
        if (alt != 0) return alt;
    }
    // A character with no Alt code of its own is treated as if typed without Alt, so it is not
    // lost.
    return keyCodeOfTyped(ch);
}

LocaleChar decodeLocaleChar(std::string_view bytes) {
    LocaleChar result;
    if (bytes.empty()) {
        result.status = LocaleChar::incomplete;
        return result;
    }
    // The state is new for each call, so nothing is remembered from an incomplete character: the
    // next call needs the same bytes again with more added. In UTF-8, C3 alone is incomplete with
    // length 0, while C3 A9 gives U+00E9 with length 2.
    std::mbstate_t state{};
    wchar_t wide = 0;
    const size_t used = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
    if (used == static_cast<size_t>(-2)) {
        result.status = LocaleChar::incomplete;
    } else if (used == static_cast<size_t>(-1)) {
        result.status = LocaleChar::invalid;
        result.length = 1;
    } else {
        result.status = LocaleChar::complete;
        result.ch = static_cast<char32_t>(wide);
        // mbrtowc returns 0 for a NUL although it takes up a byte; a length of 0 would keep the
        // caller on the same spot.
        result.length = used == 0 ? 1 : used;  // a NUL byte
    }
    return result;
}

// Accepts exactly three non-empty decimal fields and writes to `report` only after all checks have
// passed, so a malformed text leaves it as it was.
bool parseSgrMouse(std::string_view params, char final, MouseReport& report) {
    if (final != 'M' && final != 'm') return false;
    int values[3] = {0, 0, 0};
    int index = 0;
    bool digit = false;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            // Tested before the multiplication, so a field stays at or below 1000009 and cannot
            // overflow an int.
            if (values[index] > 100000) return false;
            values[index] = values[index] * 10 + (c - '0');
            digit = true;
        } else if (c == ';') {
            // Refuses an empty field as well as a fourth one, which also keeps index inside the
            // array.
            if (!digit || index == 2) return false;
            ++index;
            digit = false;
        } else {
            return false;
        }
    }
    if (index != 2 || !digit || values[1] < 1 || values[2] < 1) return false;
    int b = values[0];
    // The first field packs button, modifiers and kind into bits. For example 20 is 16 + 4: left
    // button with Ctrl and Shift; 35 is 32 + 3: a motion with no button down.
    report.button = b & 3;
    report.motion = (b & 32) != 0;
    report.wheel = (b & 64) != 0;
    report.release = final == 'm';
    report.shift = static_cast<uint16_t>(((b & 4) != 0 ? kbShift : 0) | ((b & 8) != 0 ? kbAltShift : 0) |
                                         ((b & 16) != 0 ? kbCtrlShift : 0));
    // Reports count cells from 1, the framework from 0: "0;12;5" gives column 11, row 4.
    report.where = TPoint{values[1] - 1, values[2] - 1};
    return true;
}

bool MouseTracker::toEvent(const MouseReport& report, long nowMs, TEvent& event) {
    if (report.wheel) return false;
    static const uint8_t bits[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    uint8_t bit = bits[report.button & 3];
    event = TEvent();
    event.mouse.where = report.where;
    event.mouse.controlKeyState = report.shift;
    event.mouse.eventFlags = 0;
    // Updated before the release test, so position() follows the pointer even when that report
    // gives no event.
    last = report.where;
    if (report.release || (bit == 0 && !report.motion)) {
        // X10 reports a release as button 3 without saying which.
        if (held == 0) return false;
        // A named button is taken out of the held set and the others stay down; an unnamed release
        // clears them all. The event carries what is still held.
        held = bit == 0 ? 0 : static_cast<uint8_t>(held & ~bit);
        event.what = evMouseUp;
        event.mouse.buttons = held;
        return true;
    }
    // Must be tested before the press code, because a drag report also names a button and would
    // otherwise count as a new press.
    if (report.motion) {
        event.what = evMouseMove;
        event.mouse.buttons = held;
        event.mouse.eventFlags = meMouseMoved;
        return true;
    }
    // A press right after a double click cannot be double again: presses at 0, 200 and 400 ms on
    // one cell give single, double, single. The starting pressAt of -1,-1 matches no cell of a
    // parsed report.
    bool isDouble = !pressWasDouble && bit == pressButton && report.where == pressAt &&
                    nowMs - pressTime <= doubleClickMs;
    pressWasDouble = isDouble;
    pressButton = bit;
    pressAt = report.where;
    pressTime = nowMs;
    held = static_cast<uint8_t>(held | bit);
    event.what = evMouseDown;
    event.mouse.buttons = held;
    event.mouse.eventFlags = isDouble ? meDoubleClick : 0;
    return true;
}

}  // namespace tui
