// The input widgets of the main window and the dialogs: variants of the
// framework's button, radio buttons and check boxes that tell their owner
// at once when the user changes them, and a picture validator that limits a
// field to a set of characters and names them in its error message.
//
// The notification is the broadcast cmControlChanged sent to the control's
// owner with the control as the event's information pointer, so the owner
// can keep the settings and dependent controls in step without waiting for
// OK.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/tui.h"

// Broadcasts of the list views and widgets to their owner.
inline constexpr uint16_t cmControlChanged = 5000;  // infoPtr: the control
inline constexpr uint16_t cmPwadChosen = 5001;      // infoPtr: the PWAD list

// Sends cmControlChanged for `control` to its owner (nothing without one).
void broadcastControlChanged(tui::TView* control);

// A button that, after every press (a mouse press released inside it, its
// hotkey, Space while focused, Enter while default), performs the
// framework's press, which posts its command, and then broadcasts
// cmControlChanged. A mouse press released outside does nothing.
class TPushButton : public tui::TButton {
public:
    TPushButton(const tui::TRect& bounds, const char* aTitle, uint16_t aCommand, uint16_t aFlags);
    void press() override;
};

// Radio buttons that broadcast cmControlChanged after every selection
// (mouse, hotkey, Space) and after every move with the arrow keys, also
// when the value stays the same.
class TRadioButton : public tui::TRadioButtons {
public:
    TRadioButton(const tui::TRect& bounds, tui::TSItem* aStrings);
    void press(int item) override;
    void movedTo(int item) override;
};

// Check boxes drawn as " [ ] " with a small filled square (character 254 of
// the PC character set) as the mark; every toggle broadcasts
// cmControlChanged.
class TCheckItBox : public tui::TCheckBoxes {
public:
    TCheckItBox(const tui::TRect& bounds, tui::TSItem* aStrings);
    void draw() override;
    void press(int item) override;

    std::string boxText = " [ ] ";
    char markChar = static_cast<char>(254);
};

// Which classes of character a TPicValidator accepts besides its allowed
// characters.
enum PicValidatorMode : int16_t {
    picLetters = 1,
    picDigits = 2,
    picLettersAndDigits = 3,
};

// The allowed characters of directory, program and demo names.
inline constexpr const char* fileNameChars = "\\:.-$~_{}&#%@!";

// A picture validator (automatic filling off) that also limits the text to
// letters and/or digits (by mode) and the allowed characters, compared
// without regard to case. An empty text is always valid. The error box says
// "This field may contain only these characters: <allowed>\n", then
// "including any letters\n" (modes 1 and 3) and " including any digits"
// (modes 2 and 3).
class TPicValidator : public tui::TPXPictureValidator {
public:
    // `allowed` is not copied: it must outlive the validator (a literal).
    TPicValidator(const char* aPicture, const char* allowed, int16_t aMode);

    bool isValid(const char* text) override;
    void error() override;
    // True when `c` is a letter (modes 1, 3), a digit (modes 2, 3), or one
    // of `allowedChars` (any case); every character when that text is empty.
    virtual bool isValidChar(char c, const char* allowedChars);

    // The text error() shows.
    std::string errorText() const;

    const char* allowedChars;
    int16_t mode;
};

// Hexadecimal numbers for port addresses: picture "*!", allowed "ABCDEFX",
// digits mode.
class THexValidator : public TPicValidator {
public:
    THexValidator();
};
