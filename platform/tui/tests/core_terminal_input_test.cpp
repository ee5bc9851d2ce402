// Terminal input decoding without a terminal: ncurses keys, typed
// characters, mouse reports and double clicks; and the PC character set.
#include <gtest/gtest.h>

#include <curses.h>

#include "platform/tui/cp437.h"
#include "platform/tui/keys.h"
#include "platform/tui/terminal_keys.h"

namespace tui {
namespace {

// Table-driven checks of the functions that turn raw terminal input into key codes and mouse
// events, and of the PC character set conversions. The key tests pass curses keys and typed
// characters through the decoders and compare 16-bit codes. SGR mouse text is parsed into a
// MouseReport, and a tracker then turns such reports into events; the two stages are tested apart,
// the second with hand-built reports. Only the tracker test depends on the order of its rows,
// since one tracker remembers earlier presses.
struct CursesCase {
    int key;
    const char* name;
    uint16_t code;
    uint16_t shift;
};

TEST(TerminalInput, CursesKeysBecomeBiosCodes) {
    // Function keys come in banks of twelve: 17 is 12 + 5, so Shift-F5, 29 is 24 + 5, so Ctrl-F5,
    // and 53 is 48 + 5, so Alt-F5. Numbers above KEY_MAX have no fixed meaning, so there the name
    // decides: the ending 2 gives Shift, 3 Alt and 5 Ctrl. An unknown name gives code 0.
    const CursesCase cases[] = {
        {KEY_F(1), nullptr, kbF1, 0},          {KEY_F(5), nullptr, kbF5, 0},
        {KEY_F(10), nullptr, kbF10, 0},        {KEY_F(12), nullptr, kbF12, 0},
        {KEY_F(17), nullptr, kbShiftF5, kbShift}, {KEY_F(29), nullptr, kbCtrlF5, 0},
        {KEY_F(53), nullptr, kbAltF5, 0},      {KEY_DC, nullptr, kbDel, 0},
        {KEY_IC, nullptr, kbIns, 0},           {KEY_BTAB, nullptr, kbShiftTab, kbShift},
        {KEY_HOME, nullptr, kbHome, 0},        {KEY_END, nullptr, kbEnd, 0},
        {KEY_PPAGE, nullptr, kbPgUp, 0},       {KEY_NPAGE, nullptr, kbPgDn, 0},
        {KEY_BACKSPACE, nullptr, kbBack, 0},   {KEY_SLEFT, nullptr, kbLeft, kbShift},
        {KEY_MAX + 7, "kLFT5", kbCtrlLeft, 0}, {KEY_MAX + 8, "kDC3", kbAltDel, 0},
        {KEY_MAX + 9, "kUP2", kbUp, kbShift},  {KEY_MAX + 10, "kXYZ", 0, 0},
    };
    for (const CursesCase& c : cases) {
        // Starts at a value no row expects, so the call must write shift itself, even when the
        // answer is 0 or the key is unknown.
        uint16_t shift = 0xFFFF;
        EXPECT_EQ(keyCodeOfCursesKey(c.key, c.name, shift), c.code) << "key " << c.key << " " << (c.name ? c.name : "");
        EXPECT_EQ(shift, c.shift) << "key " << c.key;
    }
}

// Expected codes for one character, typed alone and with Alt held.
struct TypedCase {
    uint32_t ch;
    uint16_t plain;
    uint16_t alt;
};

TEST(TerminalInput, TypedCharactersWithAndWithoutAlt) {
    // A plain code holds the scan code in its high byte and the character in its low byte: 'a' is
    // 0x1E and 0x61. Characters beyond ASCII carry only their PC code, so U+00E9 gives 0x0082,
    // with or without Alt. Ctrl-C also ignores Alt.
    const TypedCase cases[] = {
        {'a', 0x1E61, kbAltA},   {'X', 0x2D58, kbAltX},   {'z', 0x2C7A, kbAltZ},
        {'1', 0x0231, kbAlt1},   {'0', 0x0B30, kbAlt0},   {' ', kbSpace, kbAltSpace},
        {13, kbEnter, kbAltEnter}, {9, kbTab, kbAltTab},  {127, kbBack, kbAltBack},
        {8, kbBack, kbAltBack},  {3, kbCtrlC, kbCtrlC},   {0xE9, 0x0082, 0x0082},  // e acute
        {0x2588, 0x00DB, 0x00DB}, {0x4E2D, 0, 0},          // outside the set: dropped
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(keyCodeOfTyped(c.ch), c.plain) << "U+" << std::hex << c.ch;
        EXPECT_EQ(altKeyCodeOfTyped(c.ch), c.alt) << "U+" << std::hex << c.ch;
    }
}

TEST(TerminalInput, AltCodesRoundTripThroughTheirLetters) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_EQ(getAltChar(getAltCode(c)), c);
        // Adding 32 turns an ASCII capital into its small letter; both must share one Alt code,
        // and the way back yields the capital.
        EXPECT_EQ(getAltCode(static_cast<char>(c + 32)), getAltCode(c));
    }
    EXPECT_EQ(getAltCode('C'), 0x2E00);
    EXPECT_EQ(getAltCode('E'), 0x1200);
    EXPECT_EQ(getAltChar(kbF5), 0);
    EXPECT_EQ(getAltChar(0x2E63), 0);  // a plain 'c' is no Alt code
}

struct SgrCase {
    const char* params;
    char final;
    bool ok;
    int button, x, y;
    bool release, motion, wheel;
};

TEST(TerminalInput, SgrMouseReports) {
    // Parameters are button, column and row. Positions drop by one to count from 0, so 80;25
    // becomes 79,24. In the button number 32 marks motion and 64 the wheel, and both are taken out
    // of the button: 32 and 64 leave 0. The final letter tells a press (M) from a release (m).
    // Missing, extra, non-numeric or overflowing numbers are refused.
    const SgrCase cases[] = {
        {"0;10;5", 'M', true, 0, 9, 4, false, false, false},
        {"0;10;5", 'm', true, 0, 9, 4, true, false, false},
        {"2;1;1", 'M', true, 2, 0, 0, false, false, false},
        {"32;80;25", 'M', true, 0, 79, 24, false, true, false},
        {"64;3;3", 'M', true, 0, 2, 2, false, false, true},
        {"0;0;5", 'M', false, 0, 0, 0, false, false, false},     // columns count from 1
        {"0;10", 'M', false, 0, 0, 0, false, false, false},
        {"0;10;5;7", 'M', false, 0, 0, 0, false, false, false},
        {"0;1x;5", 'M', false, 0, 0, 0, false, false, false},
        {"0;10;5", 'X', false, 0, 0, 0, false, false, false},
        {"0;99999999999;5", 'M', false, 0, 0, 0, false, false, false},
    };
    for (const SgrCase& c : cases) {
        MouseReport r;
        ASSERT_EQ(parseSgrMouse(c.params, c.final, r), c.ok) << c.params << c.final;
        // A refused report has no fields worth comparing, so the row ends here.
        if (!c.ok) continue;
        EXPECT_EQ(r.button, c.button) << c.params;
        EXPECT_EQ(r.where, (TPoint{c.x, c.y})) << c.params;
        EXPECT_EQ(r.release, c.release) << c.params;
        EXPECT_EQ(r.motion, c.motion) << c.params;
        EXPECT_EQ(r.wheel, c.wheel) << c.params;
    }
}

MouseReport press(int x, int y, int button = 0) {
    MouseReport r;
    r.button = button;
    r.where = TPoint{x, y};
    return r;
}

MouseReport release(int x, int y, int button = 0) {
    MouseReport r = press(x, y, button);
    r.release = true;
    return r;
}

TEST(TerminalInput, DoubleClickNeedsSameButtonSameCellAndLittleTime) {
    struct Step {
        MouseReport report;
        long at;
        uint16_t what;
        bool isDouble;
    };
    // Times count from the previous press: 200 makes a double click, 600 is too late. The presses
    // at 1300, 1400 and 2100 come only 100 after the one before, so each fails for its own reason
    // and not for time.
    const Step steps[] = {
        {press(5, 5), 1000, evMouseDown, false}, {release(5, 5), 1050, evMouseUp, false},
        {press(5, 5), 1200, evMouseDown, true},   // the second press: a double click
        {release(5, 5), 1250, evMouseUp, false},
        {press(5, 5), 1300, evMouseDown, false},  // a third press starts over
        {release(5, 5), 1310, evMouseUp, false},
        {press(6, 5), 1400, evMouseDown, false},  // another cell
        {release(6, 5), 1410, evMouseUp, false},
        {press(6, 5), 2000, evMouseDown, false},  // too late
        {release(6, 5), 2010, evMouseUp, false},
        {press(6, 5, 2), 2100, evMouseDown, false},  // another button
        {release(6, 5, 2), 2110, evMouseUp, false},
    };
    // Shared by all steps, because each verdict depends on the presses before it.
    MouseTracker tracker;
    int i = 0;
    for (const Step& s : steps) {
        TEvent e;
        ASSERT_TRUE(tracker.toEvent(s.report, s.at, e)) << "step " << i;
        EXPECT_EQ(e.what, s.what) << "step " << i;
        if (e.what == evMouseDown) {
            EXPECT_EQ((e.mouse.eventFlags & meDoubleClick) != 0, s.isDouble) << "step " << i;
            // Button number 0 must still give a nonzero value here: the event holds a set of
            // pressed buttons, not the report's number.
            EXPECT_NE(e.mouse.buttons, 0) << "step " << i;
        } else {
            EXPECT_EQ(e.mouse.buttons, 0) << "step " << i;
        }
        ++i;
    }
    TEvent e;
    // The last step released its button, so this release has no press to match and yields no
    // event.
    EXPECT_FALSE(tracker.toEvent(release(1, 1), 3000, e));  // nothing was held
}

TEST(Cp437, GlyphsOfFramesShadesAndControlCodes) {
    // Codes below 0x20 and 0x7F are expected as pictures, not as control characters; code 0 alone
    // shows as a blank.
    const struct {
        uint8_t code;
        char32_t unicode;
    } cases[] = {
        {0x00, 0x0020}, {0x01, 0x263A}, {0x10, 0x25BA}, {0x11, 0x25C4}, {0x18, 0x2191}, {0x19, 0x2193},
        {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1E, 0x25B2}, {0x1F, 0x25BC}, {'A', 'A'},     {0x7F, 0x2302},
        {0xB0, 0x2591}, {0xB1, 0x2592}, {0xB2, 0x2593}, {0xDB, 0x2588}, {0xDC, 0x2584}, {0xDF, 0x2580},
        {0xC4, 0x2500}, {0xB3, 0x2502}, {0xDA, 0x250C}, {0xBF, 0x2510}, {0xC0, 0x2514}, {0xD9, 0x2518},
        {0xCD, 0x2550}, {0xBA, 0x2551}, {0xC9, 0x2554}, {0xBB, 0x2557}, {0xC8, 0x255A}, {0xBC, 0x255D},
        {0xFE, 0x25A0}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFF, 0x00A0}, {0x82, 0x00E9},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.code), c.unicode) << std::hex << int(c.code);
}

TEST(Cp437, EveryCodeRoundTripsExceptTheBlankOfZero) {
    // Starts at 1 because 0 and 0x20 both become U+0020, which can only map back to one of them,
    // 0x20. The counter is an int since a uint8_t would wrap before reaching 256.
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
    }
    EXPECT_EQ(unicodeToCp437(U' '), 0x20);
    EXPECT_EQ(unicodeToCp437(0x4E2D), -1);
}

TEST(Cp437, Utf8ConversionDropsWhatTheSetLacksAndBrokenBytes) {
    EXPECT_EQ(utf8ToCp437("C:\\DOOM2"), "C:\\DOOM2");
    EXPECT_EQ(utf8ToCp437("caf\xC3\xA9"), "caf\x82");
    // The literal is split because a hex escape takes every hex digit after it, and "b" is one.
    EXPECT_EQ(utf8ToCp437("a\xE4\xB8\xAD" "b"), "ab");       // CJK: not in the set
    // The lead byte C3 is dropped alone; the "b" after it is no continuation byte and must
    // survive.
    EXPECT_EQ(utf8ToCp437("a\x80\xC3" "b"), "ab");         // stray and cut sequences
    EXPECT_EQ(utf8ToCp437("x\xE2\x95"), "x");              // cut at the end
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

}  // namespace
}  // namespace tui
