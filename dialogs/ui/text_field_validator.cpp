/*
 * Refuses text containing a semicolon; null is tested first because strchr must not be given a
 * null pointer.
 */
#include "dialogs/ui/text_field_validator.h"

#include <cstring>

bool TTextFieldValidator::isValid(const char* text) { return text == nullptr || std::strchr(text, ';') == nullptr; }

void TTextFieldValidator::error() { tui::messageBox(errorText(), tui::mfError | tui::mfOKButton); }

const char* TTextFieldValidator::errorText() {
    return "This field may not contain: ;\n"
           "A ; begins a comment in a description file";
}
