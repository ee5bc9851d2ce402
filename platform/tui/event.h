// Events: what the event loop hands to views.
//
// Key events carry the BIOS key code (scan code high, character low; see
// keys.h) and the shift state. Mouse events carry the position in screen
// cells, the buttons held and whether the press is the second of a double
// click. Command and broadcast events carry a command number and an
// information pointer that the sender chooses (usually itself).
#pragma once

#include <cstdint>

#include "platform/tui/geometry.h"

namespace tui {

// Event kinds (TEvent::what).
constexpr uint16_t evNothing = 0x0000;
constexpr uint16_t evMouseDown = 0x0001;
constexpr uint16_t evMouseUp = 0x0002;
constexpr uint16_t evMouseMove = 0x0004;
constexpr uint16_t evMouseAuto = 0x0008;  // button held still: sent repeatedly
constexpr uint16_t evKeyDown = 0x0010;
constexpr uint16_t evCommand = 0x0100;
constexpr uint16_t evBroadcast = 0x0200;

// Masks.
constexpr uint16_t evMouse = 0x000F;
constexpr uint16_t evKeyboard = 0x0010;
constexpr uint16_t evMessage = 0xFF00;

// Events routed by position (to the view under the mouse) and by focus (to
// the focused chain, with the pre- and post-process phases).
constexpr uint16_t positionalEvents = evMouse;
constexpr uint16_t focusedEvents = evKeyboard | evCommand;

// Mouse buttons.
constexpr uint8_t mbLeftButton = 0x01;
constexpr uint8_t mbRightButton = 0x02;
constexpr uint8_t mbMiddleButton = 0x04;

// Mouse event flags.
constexpr uint8_t meMouseMoved = 0x01;
constexpr uint8_t meDoubleClick = 0x02;

struct CharScanType {
    uint8_t charCode;  // low byte of the key code
    uint8_t scanCode;  // high byte
};

struct KeyDownEvent {
    union {
        uint16_t keyCode;
        CharScanType charScan;
    };
    uint16_t controlKeyState;
};

struct MouseEventType {
    TPoint where;          // screen cell (views turn it local with makeLocal)
    uint8_t buttons;       // mb* bits held; 0 in a release
    uint8_t eventFlags;    // me* bits
    uint16_t controlKeyState;
};

struct MessageEvent {
    uint16_t command;
    void* infoPtr;
};

struct TEvent {
    uint16_t what = evNothing;
    union {
        MouseEventType mouse;
        KeyDownEvent keyDown;
        MessageEvent message;
    };

    TEvent() : mouse{} {}

    static TEvent key(uint16_t keyCode, uint16_t shiftState = 0) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCode;
        e.keyDown.controlKeyState = shiftState;
        return e;
    }
    static TEvent command(uint16_t cmd, void* info = nullptr) {
        TEvent e;
        e.what = evCommand;
        e.message.command = cmd;
        e.message.infoPtr = info;
        return e;
    }
    static TEvent broadcast(uint16_t cmd, void* info = nullptr) {
        TEvent e = command(cmd, info);
        e.what = evBroadcast;
        return e;
    }
};

}  // namespace tui
