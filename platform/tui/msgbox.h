// Message boxes: a small modal dialog with a text and one to three buttons.
//
// The kind (low byte of the options) chooses the title: mfWarning "Warning",
// mfError "Error", mfInformation "Information", mfConfirmation "Confirm".
// The button bits choose the buttons, in the order Yes, No, OK, Cancel,
// centred in the bottom rows; the first is the default. The text is centred
// line by line and wrapped at blanks; "\n" starts a new line. The box is
// 40 columns wide and grows downwards when the text needs more lines.
//
// messageBox returns the command of the button pressed (cmYes, cmNo, cmOK,
// cmCancel); Esc gives cmCancel. Without a running application there is
// nobody to ask, and the result is cmCancel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/tui/geometry.h"

namespace tui {

constexpr uint16_t mfWarning = 0x0000;
constexpr uint16_t mfError = 0x0001;
constexpr uint16_t mfInformation = 0x0002;
constexpr uint16_t mfConfirmation = 0x0003;

constexpr uint16_t mfYesButton = 0x0100;
constexpr uint16_t mfNoButton = 0x0200;
constexpr uint16_t mfOKButton = 0x0400;
constexpr uint16_t mfCancelButton = 0x0800;

constexpr uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// Shows `text` as it stands (it is not a format).
uint16_t messageBox(const char* text, uint16_t options);
// Formats first, printf style.
uint16_t messageBox(uint16_t options, const char* format, ...) __attribute__((format(printf, 2, 3)));
// As messageBox(text, options), in the given rectangle of the desktop.
uint16_t messageBoxRect(const TRect& bounds, const char* text, uint16_t options);

// The title of a message box kind ("Error" for mfError, ...).
const char* messageBoxTitle(uint16_t options);

// A replacement for the dialog, for tests and tools that must see every
// message: it gets the finished text and the options and returns the
// command. setMessageBoxHandler returns the handler it replaces; an empty
// handler brings back the dialog.
using MessageBoxHandler = std::function<uint16_t(const std::string& text, uint16_t options)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace tui
