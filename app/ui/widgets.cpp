// The notifying controls and the character-set picture validator.
#include "app/ui/widgets.h"

#include <cctype>
#include <cstring>

void broadcastControlChanged(tui::TView* control) {
    if (control && control->owner)
        tui::message(control->owner, tui::evBroadcast, cmControlChanged, control);
}

TPushButton::TPushButton(const tui::TRect& bounds, const char* aTitle, uint16_t aCommand,
                         uint16_t aFlags)
    : tui::TButton(bounds, aTitle, aCommand, aFlags) {}

// Every way of pressing the button ends in press(), so one override hears
// them all; a mouse press released outside never gets here.
void TPushButton::press() {
    tui::TButton::press();
    broadcastControlChanged(this);
}

TRadioButton::TRadioButton(const tui::TRect& bounds, tui::TSItem* aStrings)
    : tui::TRadioButtons(bounds, aStrings) {}

void TRadioButton::press(int item) {
    // The base class acts first, so an owner that reads the control during the broadcast finds the
    // new selection.
    tui::TRadioButtons::press(item);
    broadcastControlChanged(this);
}

void TRadioButton::movedTo(int item) {
    tui::TRadioButtons::movedTo(item);
    broadcastControlChanged(this);
}

TCheckItBox::TCheckItBox(const tui::TRect& bounds, tui::TSItem* aStrings)
    : tui::TCheckBoxes(bounds, aStrings) {}

void TCheckItBox::draw() { drawBox(boxText.c_str(), markChar); }

void TCheckItBox::press(int item) {
    tui::TCheckBoxes::press(item);
    broadcastControlChanged(this);
}

// A null `allowed` becomes an empty text, so errorText can append it and isValid can pass it on
// without a test.
TPicValidator::TPicValidator(const char* aPicture, const char* allowed, int16_t aMode)
    : tui::TPXPictureValidator(aPicture, false), allowedChars(allowed ? allowed : ""), mode(aMode) {}

bool TPicValidator::isValidChar(char c, const char* allowed) {
    const auto u = static_cast<unsigned char>(c);
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    const bool digit = u >= '0' && u <= '9';
    // The mode's classes are tried before the set: with mode picDigits, '7' passes here although
    // "ABCDEFX" lacks it, while 'g' goes on to the set and fails.
    if ((mode == picLetters || mode == picLettersAndDigits) && letter) return true;
    if ((mode == picDigits || mode == picLettersAndDigits) && digit) return true;
    if (!allowed || *allowed == '\0') return true;
    // Both sides go through unsigned char, because toupper is undefined for negative values and
    // char may be signed.
    for (const char* a = allowed; *a; ++a)
        if (std::toupper(static_cast<unsigned char>(*a)) == std::toupper(u)) return true;
    return false;
}

bool TPicValidator::isValid(const char* text) {
    if (!text || *text == '\0') return true;
    // The picture check gets a copy it may alter; the loop below tests the characters as the
    // caller passed them.
    std::string copy = text;
    // A text that only begins to match the picture is refused too, since anything but prComplete
    // fails.
    if (picture(copy, false) != tui::prComplete) return false;
    for (const char* p = text; *p; ++p)
        if (!isValidChar(*p, allowedChars)) return false;
    return true;
}

// Builds the text from the same set and mode that isValidChar tests, so a new mode must be added
// in both places.
std::string TPicValidator::errorText() const {
    std::string text = "This field may contain only these characters: ";
    text += allowedChars;
    text += "\n";
    if (mode == picLetters || mode == picLettersAndDigits) text += "including any letters\n";
    if (mode == picDigits || mode == picLettersAndDigits) text += " including any digits";
    return text;
}

void TPicValidator::error() {
    const std::string text = errorText();
    tui::messageBox(text.c_str(), tui::mfError | tui::mfOKButton);
}

// For "0x3F8" the digits pass by mode, and 'x' and 'F' by the set, where 'x' matches 'X'; "0x3G"
// fails at 'G'.
THexValidator::THexValidator() : TPicValidator("*!", "ABCDEFX", picDigits) {}
