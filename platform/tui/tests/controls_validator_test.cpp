/*
 * Runs the picture, filter and range validators on strings without any screen. A table of pictures
 * goes straight to matchPicture; after that validator objects are tried through isValidInput for
 * text still being typed, isValid for finished text, and valid, which also reports a refusal.
 * isValidInput may rewrite the string it is given, so the tests pass named strings and look at
 * them afterwards. Messages raised by valid go to the handler that MessageCatcher installs for the
 * rest of a test, so no box waits for a key.
 */
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tui/commands.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/validator.h"

namespace tui {
namespace {

struct PictureCase {
    const char* picture;
    const char* input;
    // Lets the matcher add literals the picture forces, such as the slash after "12" in "##/##".
    bool autoFill;
    TPicResult result;
    const char* rewritten;  // the input after matching (unused for errors)
};

// Some rows differ only in autoFill. With "##/##" and filling on, "1231" takes 1 and 2, finds 3
// where the slash must stand, puts the slash in and ends as "12/31". With filling off, "123" is an
// error at the same place.
const PictureCase pictureCases[] = {
    // "*!": anything, letters upper-cased.
    {"*!", "c:\\doom2", false, prComplete, "C:\\DOOM2"},
    {"*!", "a+b 1", false, prComplete, "A+B 1"},
    {"*!", "", false, prEmpty, ""},
    // "*#": digits only.
    {"*#", "0123", false, prComplete, "0123"},
    {"*#", "12a", false, prError, ""},
    // "*&": letters only, upper-cased.
    {"*&", "cdf", false, prComplete, "CDF"},
    {"*&", "c1", false, prError, ""},
    // "?" any letter kept as typed; "@" any character.
    {"??", "aB", false, prComplete, "aB"},
    {"?", "1", false, prError, ""},
    {"@@", "1-", false, prComplete, "1-"},
    // Literals and counts.
    {"##/##", "12/31", false, prComplete, "12/31"},
    {"##/##", "12", false, prIncomplete, "12"},
    {"##/##", "123", false, prError, ""},
    {"##/##", "12/311", false, prError, ""},
    {"*3#", "123", false, prComplete, "123"},
    {"*3#", "12", false, prIncomplete, "12"},
    {"*3#", "1234", false, prError, ""},
    {"*2{#-}", "1-2-", false, prComplete, "1-2-"},
    // Literals match without regard to case and take the picture's form.
    {"ABC", "abc", false, prComplete, "ABC"},
    // Alternatives.
    {"{A,B}", "b", false, prComplete, "B"},
    {"{A,B}", "c", false, prError, ""},
    {"{Yes,No}", "ye", false, prIncomplete, "Ye"},
    {"{Yes,No}", "no", false, prComplete, "No"},
    {"A,BB", "bb", false, prComplete, "BB"},
    // Optional parts.
    {"##[-##]", "12", false, prComplete, "12"},
    {"##[-##]", "12-3", false, prIncomplete, "12-3"},
    {"##[-##]", "12-34", false, prComplete, "12-34"},
    {"[#]#", "5", false, prComplete, "5"},
    {"*[&]#", "ab1", false, prComplete, "AB1"},
    // ";" makes the next character a literal.
    {";#;*", "#*", false, prComplete, "#*"},
    {";##", "#5", false, prComplete, "#5"},
    {";##", "55", false, prError, ""},
    // Automatic filling of forced literals.
    {"##/##", "12", true, prIncomplete, "12/"},
    {"##/##", "1231", true, prComplete, "12/31"},
    {"(###)###", "555", true, prIncomplete, "(555)"},
    {"{A,B}-#", "a", true, prIncomplete, "A-"},
    {"{A,B}-#", "a", false, prIncomplete, "A"},
    {"##[-##]", "12", true, prComplete, "12"},
    // Malformed pictures.
    {"[#", "1", false, prSyntax, ""},
    {"#]", "1", false, prSyntax, ""},
    {"{#,#", "1", false, prSyntax, ""},
    {"#;", "1", false, prSyntax, ""},
    {"*", "1", false, prSyntax, ""},
};

TEST(PictureValidator, PictureTable) {
    for (const PictureCase& c : pictureCases) {
        // matchPicture rewrites its argument, so it works on a copy and the table keeps the
        // original input for the failure message.
        std::string text = c.input;
        TPicResult r = matchPicture(c.picture, text, c.autoFill);
        EXPECT_EQ(r, c.result) << "picture \"" << c.picture << "\" input \"" << c.input << "\" fill " << c.autoFill;
        // Incomplete and empty results are compared too: "ye" against "{Yes,No}" is unfinished but
        // must already read "Ye".
        if (c.result != prError && c.result != prSyntax) {
            EXPECT_EQ(text, c.rewritten) << "picture \"" << c.picture << "\" input \"" << c.input << "\"";
        }
    }
}

// Both the inner group and the outer one are optional, so each can succeed without using up a
// character.
TEST(PictureValidator, NestedRepetitionEndsQuickly) {
    // A term that can match nothing must not make the repetition loop.
    std::string text(200, '1');
    // The x makes the match fail only after 200 digits have been taken. A matcher that then tried
    // each way of sharing the digits between the two repetitions would practically never return.
    text += "x";
    EXPECT_EQ(matchPicture("*[*[#]]", text, false), prError);
    // The same digits without the x must still match, so a matcher cannot pass by refusing nested
    // repetition outright.
    std::string ok(200, '1');
    EXPECT_EQ(matchPicture("*[*[#]]", ok, false), prComplete);
}

// Takes over the message box handler for its own lifetime and records what would have been shown.
// The handler holds a pointer to this object, so the object must stay where it was built. Catchers
// that overlap must end in reverse order for the right handler to come back.
struct MessageCatcher {
    std::vector<std::string> texts;
    std::vector<uint16_t> options;
    MessageBoxHandler previous;
    MessageCatcher() {
        previous = setMessageBoxHandler([this](const std::string& text, uint16_t opts) {
            texts.push_back(text);
            options.push_back(opts);
            // The caller gets the answer it would get had the user pressed OK.
            return cmOK;
        });
    }
    ~MessageCatcher() { setMessageBoxHandler(previous); }
};

TEST(PictureValidator, TypingUpperCasesAndFinishedTextIsChecked) {
    TPXPictureValidator v("*!", false);
    std::string typed = "c:\\doom2";
    EXPECT_TRUE(v.isValidInput(typed, false));
    EXPECT_EQ(typed, "C:\\DOOM2");
    // isValid takes a const pointer, so lower-case text is judged as it stands and the caller sees
    // no rewriting.
    EXPECT_TRUE(v.isValid("c:\\doom2"));
    EXPECT_TRUE(v.isValid(""));

    TPXPictureValidator digits("*#", false);
    std::string bad = "12x";
    EXPECT_FALSE(digits.isValidInput(bad, false));
    MessageCatcher catcher;
    // valid puts the refusal into words: one error box with an OK button, whose text quotes the
    // picture.
    EXPECT_FALSE(digits.valid("12x"));
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_EQ(catcher.options[0], mfError | mfOKButton);
    EXPECT_NE(catcher.texts[0].find("*#"), std::string::npos);
    EXPECT_TRUE(digits.valid("12"));
    // Still one message: text that passes is accepted silently.
    EXPECT_EQ(catcher.texts.size(), 1u);
}

TEST(PictureValidator, FillOnlyWhenAskedAndNotSuppressed) {
    TPXPictureValidator fill("##/##", true);
    std::string a = "12";
    EXPECT_TRUE(fill.isValidInput(a, false));
    EXPECT_EQ(a, "12/");
    std::string b = "12";  // after a deletion the field does not fill again
    EXPECT_TRUE(fill.isValidInput(b, true));
    EXPECT_EQ(b, "12");
    // The text that filling has just produced is fine while typing but is not a finished entry, as
    // two digits are still due.
    EXPECT_FALSE(fill.isValid("12/"));

    TPXPictureValidator noFill("##/##", false);
    std::string c = "12";
    EXPECT_TRUE(noFill.isValidInput(c, false));
    EXPECT_EQ(c, "12");
}

TEST(PictureValidator, MalformedPictureRefusesAndSaysSo) {
    TPXPictureValidator v("[##", false);
    // The constructor already checks the picture, so the status is known before any text arrives.
    EXPECT_EQ(v.status, vsSyntax);
    MessageCatcher catcher;
    // "12" would fit the two digit places, yet nothing is accepted under a picture that does not
    // parse.
    EXPECT_FALSE(v.valid("12"));
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(catcher.texts[0].find("[##"), std::string::npos);
}

// A subclass in the way the system's own validators are written: it
// narrows isValid and brings its own message.
struct HexLike : TPXPictureValidator {
    HexLike() : TPXPictureValidator("*!", false) {}
    // The base picture "*!" takes any characters, so the loop decides: "0X3F8" passes and "3G8"
    // stops at the G. An empty text skips the loop and is valid.
    bool isValid(const char* text) override {
        if (!TPXPictureValidator::isValid(text)) return false;
        for (const char* c = text; *c; ++c)
            if (!std::isxdigit(static_cast<unsigned char>(*c)) && *c != 'x' && *c != 'X') return false;
        return true;
    }
    void error() override { messageBox("hex only", mfError | mfOKButton); }
};

// valid is inherited, so it must reach both overrides through virtual calls. The single recorded
// text shows that the base class's own message is not raised as well.
TEST(PictureValidator, SubclassOverridesReachValid) {
    HexLike v;
    MessageCatcher catcher;
    EXPECT_TRUE(v.valid("0X3F8"));
    EXPECT_FALSE(v.valid("3G8"));
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_EQ(catcher.texts[0], "hex only");
}

// One unlisted character refuses the whole text: "CAD" fails for its D. An empty text has nothing
// to refuse.
TEST(FilterValidator, OnlyListedCharacters) {
    TFilterValidator v("ABC");
    std::string ok = "CAB", bad = "CAD";
    EXPECT_TRUE(v.isValidInput(ok, false));
    EXPECT_FALSE(v.isValidInput(bad, false));
    EXPECT_TRUE(v.isValid(""));
}

// Unlike the filter and the "*!" picture, a range refuses an empty text, because there is no
// number to compare.
TEST(RangeValidator, RangeAndTransfer) {
    TRangeValidator v(0, 250);
    std::string minus = "-1";
    EXPECT_FALSE(v.isValidInput(minus, false));  // no sign for a range from 0
    EXPECT_TRUE(v.isValid("250"));
    EXPECT_FALSE(v.isValid("251"));
    EXPECT_FALSE(v.isValid(""));
    // Twenty nines do not fit even 64 bits; the conversion must refuse them and not wrap round to
    // a number inside the range.
    EXPECT_FALSE(v.isValid("99999999999999999999"));

    MessageCatcher catcher;
    EXPECT_FALSE(v.valid("300"));
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_EQ(catcher.texts[0], "Value not in the range 0 to 250");

    std::string text = "42";
    int32_t value = 0;
    // The return value is the number of bytes moved. Zero tells the caller that the validator left
    // the transfer to it, and with voTransfer set the result is 4, the size of the int32_t.
    EXPECT_EQ(v.transfer(text, &value, TVTransfer::vtGetData), 0);  // voTransfer off
    v.options |= voTransfer;
    EXPECT_EQ(v.transfer(text, &value, TVTransfer::vtGetData), 4);
    EXPECT_EQ(value, 42);
    // Setting the data does not apply the range: -7 lies below 0 and still becomes the text.
    value = -7;
    EXPECT_EQ(v.transfer(text, &value, TVTransfer::vtSetData), 4);
    EXPECT_EQ(text, "-7");
}

}  // namespace
}  // namespace tui
