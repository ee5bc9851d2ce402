// Command numbers and help contexts. 0..99 belong to the framework (the
// standard numbers below keep their usual meaning); the system's own
// commands are 100 and up.
// Commands 0..255 can be disabled (TView::disableCommand); higher numbers
// are always enabled.
#pragma once

#include <cstdint>

namespace tui {

// Commands answered by views and dialogs.
constexpr uint16_t cmValid = 0;
constexpr uint16_t cmQuit = 1;
constexpr uint16_t cmError = 2;
constexpr uint16_t cmMenu = 3;
constexpr uint16_t cmClose = 4;
constexpr uint16_t cmZoom = 5;
constexpr uint16_t cmResize = 6;
constexpr uint16_t cmNext = 7;
constexpr uint16_t cmPrev = 8;
constexpr uint16_t cmHelp = 9;
constexpr uint16_t cmOK = 10;
constexpr uint16_t cmCancel = 11;
constexpr uint16_t cmYes = 12;
constexpr uint16_t cmNo = 13;
constexpr uint16_t cmDefault = 14;

constexpr uint16_t cmCut = 20;
constexpr uint16_t cmCopy = 21;
constexpr uint16_t cmPaste = 22;
constexpr uint16_t cmUndo = 23;
constexpr uint16_t cmClear = 24;
constexpr uint16_t cmTile = 25;
constexpr uint16_t cmCascade = 26;

// Broadcasts of the framework.
constexpr uint16_t cmReceivedFocus = 50;   // infoPtr: the view that got the focus
constexpr uint16_t cmReleasedFocus = 51;   // infoPtr: the view that lost it; also asked of valid()
constexpr uint16_t cmCommandSetChanged = 52;
constexpr uint16_t cmScrollBarChanged = 53; // infoPtr: the scroll bar
constexpr uint16_t cmScrollBarClicked = 54; // infoPtr: the scroll bar
constexpr uint16_t cmSelectWindowNum = 55;
constexpr uint16_t cmListItemSelected = 56; // infoPtr: the list viewer
constexpr uint16_t cmRecordHistory = 60;
constexpr uint16_t cmGrabDefault = 61;      // a button asks the default button to step back
constexpr uint16_t cmReleaseDefault = 62;

// Help contexts (TView::helpCtx) of the framework itself.
constexpr uint16_t hcNoContext = 0;
constexpr uint16_t hcDragging = 1;

}  // namespace tui
