// Fuzz target: the picture validator. The input's first line is the
// picture, the rest the text; the text is checked whole (isValid) and typed
// in as an input line does (isValidInput after every character) with
// automatic filling on and off. Nothing may hang: libFuzzer's -timeout
// catches a matcher that does not end.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/tui/validator.h"

namespace fuzz {
namespace {

// Longest text typed in character by character (each step matches the
// whole text again). The matcher caps its search per call, so every call
// ends; but a picture of nested repetitions can reach that cap on every
// call, and one input makes about 4 * typedMost + 10 calls: kept small, the
// slowest input stays far inside libFuzzer's timeout on a slow machine, so
// that the timeout still means a matcher that never ends.
constexpr size_t typedMost = 8;

void typeIn(tui::TPXPictureValidator& validator, const std::string& text, bool suppressFill) {
    std::string field;
    for (size_t i = 0; i < text.size() && i < typedMost; ++i) {
        std::string edited = field + text[i];
        if (validator.isValidInput(edited, suppressFill)) field = edited;
    }
    validator.isValid(field.c_str());
}

}  // namespace

int pictureTarget(const uint8_t* data, size_t size) {
    std::vector<std::string> fields = splitFields(asText(data, size), '\n', 2);
    const std::string& picture = fields[0];
    std::string text = fields.size() > 1 ? fields[1] : "";
    // The picture and the text come from C strings in the framework.
    std::string pic = picture.substr(0, picture.find('\0'));
    text = text.substr(0, text.find('\0'));

    bool syntaxOk = tui::pictureSyntaxOk(pic);
    for (bool autoFill : {false, true}) {
        tui::TPXPictureValidator validator(pic.c_str(), autoFill);
        check((validator.status == tui::vsOk) == syntaxOk, "validator status and picture syntax disagree");
        validator.isValid(text.c_str());
        if (syntaxOk) check(validator.isValid(""), "an empty text is refused");
        std::string whole = text;
        validator.isValidInput(whole, false);
        typeIn(validator, text, false);
        typeIn(validator, text, true);

        std::string input = text;
        tui::TPicResult result = tui::matchPicture(pic, input, autoFill);
        if (!syntaxOk) check(result == tui::prSyntax, "a malformed picture matched");
        if (syntaxOk && text.empty()) check(result == tui::prEmpty, "an empty text is not reported empty");
    }
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::pictureTarget(data, size); }
#endif
