// The validator of the description's text fields: a ";" would begin a
// comment in the description file and cut the value short, so it is refused.
#pragma once

#include "platform/tui/tui.h"

class TTextFieldValidator : public tui::TValidator {
public:
    // True for a null text and for one without ";".
    bool isValid(const char* text) override;
    // Shows errorText() in an error box.
    void error() override;
    static const char* errorText();
};
