// Validators: objects an input line asks whether its text is acceptable.
//
// An input line calls isValidInput() after every edit, with the text as it
// would become; the validator may change it (upper-casing, filling in
// literal characters) and refuses the edit by returning false. When the
// field is left, or the dialog ends with OK, the input line calls valid(),
// which checks the whole text with isValid() and, on failure, tells the user
// through error() (a message box) and returns false.
//
// The picture validator understands this picture syntax:
//   #  a digit              ?  a letter            &  a letter, made upper case
//   @  any character        !  any character, letters made upper case
//   ;  the next character is a literal (";#" matches "#")
//   *  repetition: "*" then a term repeats it any number of times,
//      "*3#" exactly three times (a count is a run of digits)
//   [] an optional part     {} a group        ,  separates alternatives
//   anything else is a literal, matched without regard to case and stored
//   as the picture writes it.
// With automatic filling on, literal characters that must come next are
// added to the text as the user types ("##/##": typing "12" gives "12/").
#pragma once

#include <cstdint>
#include <string>

namespace tui {

enum TPicResult {
    prComplete,      // the text matches the whole picture
    prIncomplete,    // the text is a correct beginning; more is needed
    prEmpty,         // the text is empty
    prError,         // the text cannot match
    prSyntax,        // the picture itself is malformed
    prAmbiguous,     // kept for completeness; not produced
    prIncompNoFill,  // kept for completeness; not produced
};

// Validator status: vsSyntax when the validator could not be set up (a
// malformed picture); such a validator refuses every text in valid().
constexpr uint16_t vsOk = 0;
constexpr uint16_t vsSyntax = 1;

// Options.
constexpr uint16_t voFill = 0x0001;      // picture validator fills literals
constexpr uint16_t voTransfer = 0x0002;  // the validator moves the field's data
constexpr uint16_t voOnAppend = 0x0004;  // check input only when typing at the end

// What transfer() is asked to do.
enum class TVTransfer { vtDataSize, vtSetData, vtGetData };

// The picture matcher itself: checks `input` against `picture` and rewrites
// it as TPXPictureValidator::picture() describes. prSyntax for a malformed
// picture, prEmpty for an empty input.
TPicResult matchPicture(const std::string& picture, std::string& input, bool autoFill);
bool pictureSyntaxOk(const std::string& picture);

class TValidator {
public:
    TValidator() = default;
    virtual ~TValidator() = default;

    // Tells the user why the text was refused. The base does nothing.
    virtual void error();
    // Checks (and may rewrite) a text being edited. True accepts it.
    virtual bool isValidInput(std::string& text, bool suppressFill);
    // Checks a finished text. The base accepts everything.
    virtual bool isValid(const char* text);
    // For voTransfer validators: the size of the field's data record
    // (vtDataSize), or moves between the text and `buffer`: vtSetData
    // writes the text from the record, vtGetData writes the record from the
    // text. Returns the number of bytes of the record, 0 when the validator
    // does not transfer (the input line then moves the text itself).
    virtual uint16_t transfer(std::string& text, void* buffer, TVTransfer what);

    // isValid(), and error() when it fails (or when status is not vsOk).
    bool valid(const char* text);
    bool validate(const char* text) { return valid(text); }

    uint16_t status = vsOk;
    uint16_t options = 0;
};

class TPXPictureValidator : public TValidator {
public:
    // A malformed picture sets status to vsSyntax.
    TPXPictureValidator(const char* aPic, bool autoFill);

    // "Input does not match the picture" with the picture, in an error box.
    void error() override;
    bool isValidInput(std::string& text, bool suppressFill) override;
    // True for an empty text and for a text that matches the whole picture.
    bool isValid(const char* text) override;

    // Matches `input` against the picture, rewriting it as the picture says
    // (upper-casing, and literals filled in when `autoFill`).
    virtual TPicResult picture(std::string& input, bool autoFill);

    const std::string& pictureText() const { return pic; }

protected:
    std::string pic;
};

// Accepts texts made only of the given characters.
class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const char* aValidChars);

    void error() override;
    bool isValidInput(std::string& text, bool suppressFill) override;
    bool isValid(const char* text) override;

protected:
    std::string validChars;
};

// Accepts whole numbers from `aMin` to `aMax`. With voTransfer set, the
// field's data record is the number as a 32-bit integer instead of the text.
class TRangeValidator : public TFilterValidator {
public:
    TRangeValidator(int32_t aMin, int32_t aMax);

    void error() override;
    bool isValid(const char* text) override;
    uint16_t transfer(std::string& text, void* buffer, TVTransfer what) override;

    int32_t min;
    int32_t max;
};

}  // namespace tui
