/*
 * Tests a field's text against the character set given at construction and names that same set in
 * the error box.
 */
#include "dialogs/ui/refused_chars_validator.h"

#include "dialogs/phone_book_store.h"

bool TRefusedCharsValidator::isValid(const char* text) { return hasNoneOf(text, refusedChars); }

void TRefusedCharsValidator::error() { tui::messageBox(errorText().c_str(), tui::mfError | tui::mfOKButton); }

std::string refusedCharsMessage(const char* refused) {
    return std::string("This field may not contain these characters: ") + refused;
}
