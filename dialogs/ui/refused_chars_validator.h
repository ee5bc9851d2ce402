// A validator that refuses a text holding any of a few characters: those
// that would cut or corrupt the INI entry the text is stored in.
#pragma once

#include <string>

#include "platform/tui/tui.h"

// "This field may not contain these characters: <refused>".
std::string refusedCharsMessage(const char* refused);

class TRefusedCharsValidator : public tui::TValidator {
public:
    // `refused` is not copied: it must outlive the validator (a literal).
    explicit TRefusedCharsValidator(const char* refused) : refusedChars(refused) {}

    // True for a null text and for one without any refused character.
    bool isValid(const char* text) override;
    // Shows errorText() in an error box.
    void error() override;
    // refusedCharsMessage of the refused characters.
    std::string errorText() const { return refusedCharsMessage(refusedChars); }

    const char* refusedChars;
};
