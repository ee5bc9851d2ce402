// Key codes in the BIOS convention (scan code in the high byte, character in
// the low byte) and the shift-state bits that go with a key event.
// A few codes are the framework's own, built from the shift state where the
// BIOS has none (Alt+Space 0200, Ctrl+Ins 0400, Shift+Ins 0500, Ctrl+Del
// 0600, Shift+Del 0700, Alt+Backspace 0800).
#pragma once

#include <cstdint>

namespace tui {

// Shift states (TEvent::keyDown.controlKeyState and mouse.controlKeyState).
constexpr uint16_t kbRightShift = 0x0001;
constexpr uint16_t kbLeftShift = 0x0002;
constexpr uint16_t kbShift = kbLeftShift | kbRightShift;
constexpr uint16_t kbCtrlShift = 0x0004;
constexpr uint16_t kbAltShift = 0x0008;
constexpr uint16_t kbScrollState = 0x0010;
constexpr uint16_t kbNumState = 0x0020;
constexpr uint16_t kbCapsState = 0x0040;
constexpr uint16_t kbInsState = 0x0080;

constexpr uint16_t kbNoKey = 0x0000;

// Editing and movement keys.
constexpr uint16_t kbEsc = 0x011B, kbAltEsc = 0x0100;
constexpr uint16_t kbBack = 0x0E08, kbCtrlBack = 0x0E7F, kbAltBack = 0x0800;
constexpr uint16_t kbTab = 0x0F09, kbShiftTab = 0x0F00, kbCtrlTab = 0x9400, kbAltTab = 0xA500;
constexpr uint16_t kbEnter = 0x1C0D, kbCtrlEnter = 0x1C0A, kbAltEnter = 0x1C00;
constexpr uint16_t kbSpace = 0x3920, kbAltSpace = 0x0200;
constexpr uint16_t kbHome = 0x4700, kbCtrlHome = 0x7700, kbAltHome = 0x9700;
constexpr uint16_t kbEnd = 0x4F00, kbCtrlEnd = 0x7500, kbAltEnd = 0x9F00;
constexpr uint16_t kbPgUp = 0x4900, kbCtrlPgUp = 0x8400, kbAltPgUp = 0x9900;
constexpr uint16_t kbPgDn = 0x5100, kbCtrlPgDn = 0x7600, kbAltPgDn = 0xA100;
constexpr uint16_t kbUp = 0x4800, kbCtrlUp = 0x8D00, kbAltUp = 0x9800;
constexpr uint16_t kbDown = 0x5000, kbCtrlDown = 0x9100, kbAltDown = 0xA000;
constexpr uint16_t kbLeft = 0x4B00, kbCtrlLeft = 0x7300, kbAltLeft = 0x9B00;
constexpr uint16_t kbRight = 0x4D00, kbCtrlRight = 0x7400, kbAltRight = 0x9D00;
constexpr uint16_t kbIns = 0x5200, kbCtrlIns = 0x0400, kbShiftIns = 0x0500, kbAltIns = 0xA200;
constexpr uint16_t kbDel = 0x5300, kbCtrlDel = 0x0600, kbShiftDel = 0x0700, kbAltDel = 0xA300;

// Function keys.
constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
                   kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400,
                   kbF11 = 0x8500, kbF12 = 0x8600;
constexpr uint16_t kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600, kbShiftF4 = 0x5700,
                   kbShiftF5 = 0x5800, kbShiftF6 = 0x5900, kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00,
                   kbShiftF9 = 0x5C00, kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
constexpr uint16_t kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100,
                   kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500,
                   kbCtrlF9 = 0x6600, kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
constexpr uint16_t kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00,
                   kbAltF5 = 0x6C00, kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00,
                   kbAltF9 = 0x7000, kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;

// Alt+letter: the letter's scan code with character 0.
constexpr uint16_t kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300,
                   kbAltT = 0x1400, kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700,
                   kbAltO = 0x1800, kbAltP = 0x1900, kbAltA = 0x1E00, kbAltS = 0x1F00,
                   kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                   kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00,
                   kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000,
                   kbAltN = 0x3100, kbAltM = 0x3200;
// Alt+digit row.
constexpr uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00,
                   kbAlt5 = 0x7C00, kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00,
                   kbAlt9 = 0x8000, kbAlt0 = 0x8100, kbAltMinus = 0x8200, kbAltEqual = 0x8300;

// Ctrl+letter: the control character alone, as the framework matches it.
constexpr uint16_t kbCtrlA = 0x0001, kbCtrlB = 0x0002, kbCtrlC = 0x0003, kbCtrlD = 0x0004,
                   kbCtrlE = 0x0005, kbCtrlF = 0x0006, kbCtrlG = 0x0007, kbCtrlH = 0x0008,
                   kbCtrlI = 0x0009, kbCtrlJ = 0x000A, kbCtrlK = 0x000B, kbCtrlL = 0x000C,
                   kbCtrlM = 0x000D, kbCtrlN = 0x000E, kbCtrlO = 0x000F, kbCtrlP = 0x0010,
                   kbCtrlQ = 0x0011, kbCtrlR = 0x0012, kbCtrlS = 0x0013, kbCtrlT = 0x0014,
                   kbCtrlU = 0x0015, kbCtrlV = 0x0016, kbCtrlW = 0x0017, kbCtrlX = 0x0018,
                   kbCtrlY = 0x0019, kbCtrlZ = 0x001A;

// The Alt code of a letter or digit ('s' or 'S' -> kbAltS, '1' -> kbAlt1);
// 0 for any other character.
uint16_t getAltCode(char c);
// The letter or digit of an Alt code (kbAltS -> 'S'); 0 when keyCode is not one.
char getAltChar(uint16_t keyCode);
// The scan code a US keyboard gives for a printable ASCII character
// ('a' -> 0x1E, '1' -> 0x02, ' ' -> 0x39); 0 for others.
uint8_t scanCodeOf(char c);
// The key code of a typed character: its scan code (when it has one) and the
// character itself ('a' -> 0x1E61). Characters above 0x7F get scan code 0.
uint16_t keyCodeOfChar(uint8_t c);

// The upper-cased letter that follows the first '~' of a ~hotkey~ text, or 0.
char hotKey(const char* text);
// Length of a text without its '~' marks.
int cstrlen(const char* text);

}  // namespace tui
