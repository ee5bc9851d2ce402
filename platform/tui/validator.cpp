/*
 * Checks input text against a picture, a set of characters or a number range. isValidInput()
 * judges text still being edited and may change it, while valid() is the final verdict: it needs a
 * good status and a passing isValid(), and otherwise calls error() to tell the user. The base
 * class accepts everything, and the subclasses replace the checks and messages. transfer() moves a
 * range validator's number between text and a data record.
 */
#include "platform/tui/validator.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "platform/tui/msgbox.h"

namespace tui {

void TValidator::error() {}

bool TValidator::isValidInput(std::string&, bool) { return true; }

bool TValidator::isValid(const char*) { return true; }

uint16_t TValidator::transfer(std::string&, void*, TVTransfer) { return 0; }

bool TValidator::valid(const char* text) {
    if (status == vsOk && isValid(text ? text : "")) return true;
    error();
    return false;
}

TPXPictureValidator::TPXPictureValidator(const char* aPic, bool autoFill) : pic(aPic ? aPic : "") {
    if (autoFill) options |= voFill;
    // The picture is checked once, here; a bad one makes every later check fail and selects the
    // other message in error().
    if (!pictureSyntaxOk(pic)) status = vsSyntax;
}

void TPXPictureValidator::error() {
    if (status == vsSyntax)
        messageBox(mfError | mfOKButton, "Error in the input picture:\n%s", pic.c_str());
    else
        messageBox(mfError | mfOKButton, "Input does not match the picture:\n%s", pic.c_str());
}

TPicResult TPXPictureValidator::picture(std::string& input, bool autoFill) {
    return matchPicture(pic, input, autoFill);
}

bool TPXPictureValidator::isValidInput(std::string& text, bool suppressFill) {
    if (status != vsOk) return false;
    bool fill = (options & voFill) && !suppressFill;
    // An unfinished match passes, since more may be typed. With filling on, the caller's text
    // itself can be extended.
    return picture(text, fill) != prError;
}

bool TPXPictureValidator::isValid(const char* text) {
    if (status != vsOk) return false;
    // picture() takes a string it may change, so it gets a copy.
    std::string copy = text ? text : "";
    TPicResult r = picture(copy, false);
    return r == prComplete || r == prEmpty;
}

TFilterValidator::TFilterValidator(const char* aValidChars) : validChars(aValidChars ? aValidChars : "") {}

void TFilterValidator::error() { messageBox("Invalid character in input", mfError | mfOKButton); }

bool TFilterValidator::isValidInput(std::string& text, bool) { return isValid(text.c_str()); }

bool TFilterValidator::isValid(const char* text) {
    for (const char* c = text; c && *c; ++c)
        if (validChars.find(*c) == std::string::npos) return false;
    return true;
}

// A minus sign is allowed only if the minimum is negative: 0 to 10 refuses "-3" by its characters
// alone.
TRangeValidator::TRangeValidator(int32_t aMin, int32_t aMax)
    : TFilterValidator(aMin >= 0 ? "0123456789+" : "0123456789+-"), min(aMin), max(aMax) {}

void TRangeValidator::error() {
    messageBox(mfError | mfOKButton, "Value not in the range %" PRId32 " to %" PRId32, min, max);
}

namespace {

// A whole number in 32 bits, the whole text used; false otherwise.
bool parseNumber(const char* text, int32_t& value) {
    if (!text || !*text) return false;
    // strtoll() sets errno on overflow but never clears it, so an old error would look like a new
    // one.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text, &end, 10);
    // 4000000000 fits long long but not 32 bits, and "12+" leaves a rest; both are refused with
    // value untouched.
    if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<int32_t>(n);
    return true;
}

}  // namespace

bool TRangeValidator::isValid(const char* text) {
    int32_t value = 0;
    // The character check also stops leading blanks, which strtoll() would skip.
    if (!TFilterValidator::isValid(text) || !parseNumber(text, value)) return false;
    return value >= min && value <= max;
}

uint16_t TRangeValidator::transfer(std::string& text, void* buffer, TVTransfer what) {
    if (!(options & voTransfer)) return 0;
    switch (what) {
    case TVTransfer::vtGetData: {
        int32_t value = 0;
        parseNumber(text.c_str(), value);  // a text that is no number stores 0
        std::memcpy(buffer, &value, sizeof value);
        break;
    }
    case TVTransfer::vtSetData: {
        int32_t value = 0;
        std::memcpy(&value, buffer, sizeof value);
        text = std::to_string(value);
        break;
    }
    // Only the size is asked for, so buffer is not touched.
    case TVTransfer::vtDataSize:
        break;
    }
    return sizeof(int32_t);
}

}  // namespace tui
