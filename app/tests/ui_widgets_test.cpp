// The notifying widgets and the character-set validators.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/widgets.h"

namespace {

using tui::TRect;
using tui::testing::RecordingDialog;
using uitest::UiFixture;

// Exercises the controls that broadcast cmControlChanged and the validators that limit what a
// field accepts. The two fixtures insert their controls into a RecordingDialog and run it modally,
// and the tests then count the broadcasts and commands it received after simulated keys and mouse
// events. The validators are also called directly, without a dialog, for whole texts, single
// characters and error messages. Focus is set before the dialog starts, since it decides which
// control gets the keys.
tui::TSItem* threeItems() {
    return new tui::TSItem("One", new tui::TSItem("Two", new tui::TSItem("Three", nullptr)));
}

// A dialog at (10,5) with a plain button first (focused), the notifying
// button at dialog (2,5)-(13,7), a radio cluster and a check box cluster.
struct WidgetTest : UiFixture {
    // Once inserted, the controls belong to the dialog and are destroyed with it.
    RecordingDialog* dialog = new RecordingDialog(TRect(10, 5, 60, 20), "Widgets");
    tui::TButton* other = new tui::TButton(TRect(2, 2, 13, 4), "~O~ther", 900, tui::bfNormal);
    TPushButton* restore = new TPushButton(TRect(2, 5, 13, 7), "Re~S~tore", 1005, tui::bfNormal);
    TRadioButton* radio = new TRadioButton(TRect(20, 2, 40, 5), threeItems());
    // This name hides the fixture's list of recorded message boxes: in these tests boxes is the
    // check box cluster.
    TCheckItBox* boxes = new TCheckItBox(TRect(20, 7, 40, 10), threeItems());

    void SetUp() override {
        UiFixture::SetUp();
        dialog->insert(other);
        dialog->insert(restore);
        dialog->insert(radio);
        dialog->insert(boxes);
        // Another control takes the focus, so the notifying button has to react to its letter
        // without being focused.
        other->select();
    }
    // The screen has to stop before the dialog it is running is destroyed.
    void TearDown() override {
        UiFixture::TearDown();
        tui::TObject::destroy(dialog);
    }
    // Counts only broadcasts that carry this control, so those of its neighbours do not disturb
    // the result.
    int changes(void* control) const {
        return dialog->count(tui::evBroadcast, cmControlChanged, control);
    }
};

TEST_F(WidgetTest, PushButtonAnswersItsLetterOnceAndPostsItsCommand) {
    startModal(dialog);
    screen.pushText("s");
    screen.runUntilIdle();
    EXPECT_EQ(changes(restore), 1);
    EXPECT_EQ(dialog->count(tui::evCommand, 1005), 1);
}

TEST_F(WidgetTest, PushButtonClickedBroadcastsOnceReleasedOutsideNothing) {
    startModal(dialog);
    // The button's face is dialog row 5, screen row 10, columns 12..22.
    screen.mouse(15, 10, 1);
    // The button is pressed on its face, then the mouse is dragged off and released there. That
    // must count as no press at all.
    screen.mouse(40, 17, 1);
    screen.mouse(40, 17, 0);
    screen.runUntilIdle();
    EXPECT_EQ(changes(restore), 0);
    EXPECT_EQ(dialog->count(tui::evCommand, 1005), 0);

    click(15, 10);
    EXPECT_EQ(changes(restore), 1);
}

TEST_F(WidgetTest, RadioButtonsBroadcastForEveryMoveAndPress) {
    radio->select();
    startModal(dialog);
    // The choice goes from 0 to 1, to 2 and back to 1, with one broadcast for each move.
    keys({tui::kbDown, tui::kbDown, tui::kbUp});
    EXPECT_EQ(changes(radio), 3);
    EXPECT_EQ(radio->value, 1);
    // Pressing the item already chosen reports too.
    keys({tui::kbSpace});
    EXPECT_EQ(changes(radio), 4);
    EXPECT_EQ(radio->value, 1);
}

TEST_F(WidgetTest, CheckBoxesDrawTheirOwnMarkAndBroadcastEachToggle) {
    boxes->select();
    startModal(dialog);
    // Cluster at dialog (20,7): screen column 30, row 12.
    EXPECT_EQ(cells(30, 12, 5), " [ ] ");
    keys({tui::kbSpace});
    // The value is a bit mask in which the first item is bit 0.
    EXPECT_EQ(boxes->value, 1);
    // Character 254 of the PC set is a small filled square. The cells are compared as bytes, not
    // as UTF-8.
    EXPECT_EQ(cells(30, 12, 5), std::string(" [") + static_cast<char>(254) + "] ");
    // The second item is switched on and off again, which returns the mask to 1. Together with the
    // first toggle that makes three broadcasts: unlike in the radio cluster, moving alone reports
    // nothing.
    keys({tui::kbDown, tui::kbSpace, tui::kbSpace});
    EXPECT_EQ(changes(boxes), 3);
    EXPECT_EQ(boxes->value, 1);
}

const std::string fileNameMessage =
    "This field may contain only these characters: \\:.-$~_{}&#%@!\n"
    "including any letters\n"
    " including any digits";

TEST(PicValidator, AcceptsAndRefusesWholeTexts) {
    // In the picture, "*" repeats what follows, "!" takes any character and capitalises it, and
    // "#" takes a digit. Both picture and character set have to agree: "25A" fails the second
    // validator although its mode allows letters, and "MY DOOM" fails the first because of the
    // blank.
    TPicValidator names("*!", fileNameChars, picLettersAndDigits);
    TPicValidator numbers("*#", fileNameChars, picLettersAndDigits);
    THexValidator hex;
    const struct {
        TPicValidator* validator;
        const char* text;
        bool valid;
    } cases[] = {
        {&names, "C:\\DOOM2", true},   {&names, "", true},          {&names, "A+B", false},
        {&names, "MY DOOM", false},    {&names, "{GAME}~1", true},  {&numbers, "250", true},
        {&numbers, "25A", false},      {&numbers, "", true},        {&hex, "3F8", true},
        {&hex, "0X3F8", true},         {&hex, "3f8", true},         {&hex, "3G8", false},
        {&hex, "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.validator->isValid(c.text), c.valid) << c.text;
}

TEST(PicValidator, ModesDecideLettersAndDigits) {
    // The three modes differ only in which groups they accept besides the characters listed in the
    // second argument.
    TPicValidator letters("*!", "-", picLetters);
    TPicValidator digits("*!", "-", picDigits);
    TPicValidator anything("*!", "", picDigits);
    EXPECT_TRUE(letters.isValidChar('q', "-"));
    EXPECT_FALSE(letters.isValidChar('7', "-"));
    EXPECT_TRUE(digits.isValidChar('7', "-"));
    EXPECT_FALSE(digits.isValidChar('q', "-"));
    EXPECT_TRUE(digits.isValidChar('-', "-"));
    EXPECT_TRUE(anything.isValidChar('+', ""));
    // Allowed characters match without regard to case.
    EXPECT_TRUE(digits.isValidChar('x', "ABCDEFX"));
}

TEST(PicValidator, ErrorTextsNameTheAllowedCharacters) {
    TPicValidator names("*!", fileNameChars, picLettersAndDigits);
    EXPECT_EQ(names.errorText(), fileNameMessage);
    THexValidator hex;
    // The hexadecimal letters and the X of a 0X prefix are listed one by one, while the digits
    // come from the mode.
    EXPECT_EQ(hex.errorText(), "This field may contain only these characters: ABCDEFX\n including any digits");
    TPicValidator letters("*!", "-", picLetters);
    // The line about letters brings its own line break, so the text ends with one when no line
    // about digits follows.
    EXPECT_EQ(letters.errorText(), "This field may contain only these characters: -\nincluding any letters\n");
}

struct FieldTest : UiFixture {
    RecordingDialog* dialog = new RecordingDialog(TRect(10, 5, 60, 15), "Field");
    // The field owns its validator and destroys it.
    tui::TInputLine* field = new tui::TInputLine(TRect(2, 2, 30, 3), 40,
                                                 new TPicValidator("*!", fileNameChars, picLettersAndDigits));
    tui::TInputLine* next = new tui::TInputLine(TRect(2, 4, 30, 5), 40);
    void SetUp() override {
        UiFixture::SetUp();
        dialog->insert(field);
        dialog->insert(next);
        // Selected after both insertions, so typing starts in the field that has the validator.
        field->select();
    }
    void TearDown() override {
        UiFixture::TearDown();
        tui::TObject::destroy(dialog);
    }
};

TEST_F(FieldTest, TypedLettersBecomeCapitalsAndABadTextIsRefusedOnLeaving) {
    startModal(dialog);
    // Typed in small letters; the "!" of the picture turns them into capitals as they arrive.
    screen.pushText("c:\\doom2");
    screen.runUntilIdle();
    EXPECT_STREQ(field->text(), "C:\\DOOM2");
    // Leaving the field is what triggers the check of the whole text. This one is valid, so the
    // focus moves on without a box.
    keys({tui::kbTab});
    EXPECT_TRUE(boxes.empty());

    keys({tui::kbShiftTab});
    // The plus sign is not among the allowed characters, so the Tab that follows brings up the
    // validator's own message.
    screen.pushText("a+b");
    keys({tui::kbTab});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, fileNameMessage);
    EXPECT_EQ(boxes[0].options & 0xFF, tui::mfError);
    // The buttons are separate bits above the kind of box, so they are tested with their own mask.
    EXPECT_EQ(boxes[0].options & tui::mfOKButton, tui::mfOKButton);
}

}  // namespace
