// Input lines: editing keys, scrolling, selection, the data record and
// validators on the in-memory screen.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/tui/button.h"
#include "platform/tui/input_line.h"
#include "platform/tui/keys.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/tests/controls_support.h"

namespace tui {
namespace {

using testing::ControlsFixture;

// Tests call make to build the dialog and start it. The message handler is swapped for one that
// records the text, so validation errors can be checked without a box on screen.
struct InputLineTest : ControlsFixture {
    TDialog* dialog = nullptr;
    TInputLine* line = nullptr;
    TInputLine* other = nullptr;
    std::vector<std::string> messages;
    MessageBoxHandler previous;

    void SetUp() override {
        ControlsFixture::SetUp();
        // Answers every message with cmOK at once, so no second modal dialog waits for keys. The
        // old handler is kept so that TearDown can put it back.
        previous = setMessageBoxHandler([this](const std::string& text, uint16_t) {
            messages.push_back(text);
            return cmOK;
        });
    }
    // The installed handler points to this fixture, so it has to be replaced before the fixture
    // goes away. The modal run ends before its dialog is destroyed.
    void TearDown() override {
        screen.stop();
        TObject::destroy(dialog);
        dialog = nullptr;
        setMessageBoxHandler(previous);
        ControlsFixture::TearDown();
    }
    // A line of `width` cells at dialog (2,2), i.e. screen (12,7), and a
    // second line below it to move the focus to.
    void make(int width, int maxLen, TValidator* validator = nullptr, const char* initial = nullptr) {
        // A test may create the dialog first to add its own button, and make then uses that dialog
        // instead of building another.
        if (!dialog) dialog = new TDialog(TRect(10, 5, 50, 15), "Input");
        line = new TInputLine(TRect(2, 2, 2 + width, 3), maxLen, validator);
        other = new TInputLine(TRect(2, 4, 20, 5), 20);
        dialog->insert(line);
        dialog->insert(other);
        if (initial) {
            // The zeroed buffer gives setData a full record of text to read, whatever the length
            // of the initial string. It suits text records shorter than 256 bytes, not a validator
            // that transfers a number.
            char buffer[256] = {};
            std::strncpy(buffer, initial, sizeof buffer - 1);
            line->setData(buffer);
        }
        // Entering the line selects all its text, a starting state that many tests rely on.
        line->select();
        startModal(dialog);
    }
};

// The keys may be key codes or plain characters. The name is only printed when a case fails.
struct EditCase {
    const char* name;
    const char* initial;
    std::vector<uint16_t> keys;
    const char* text;
    int cursor;
};

TEST_F(InputLineTest, EditingKeys) {
    // Each case starts with the whole text selected, so those that edit at one place first press
    // Home, End or an arrow to drop the selection. For Ctrl+Right, "one two" goes from 0 to 4,
    // where Del removes the t and leaves "one wo".
    const EditCase cases[] = {
        {"typing replaces the whole selected text", "hello", {'x'}, "x", 1},
        {"Home then Del", "abcdef", {kbHome, kbDel}, "bcdef", 0},
        {"Right moves one on", "abcdef", {kbHome, kbRight, kbDel}, "acdef", 1},
        {"Backspace at the end", "abc", {kbEnd, kbBack}, "ab", 2},
        {"Backspace on the selection", "abc", {kbBack}, "", 0},
        {"Backspace at the start does nothing", "abc", {kbHome, kbBack}, "abc", 0},
        {"Left then insert", "ac", {kbEnd, kbLeft, 'b'}, "abc", 2},
        {"Ins switches to overwrite", "abc", {kbHome, kbIns, 'X', 'Y'}, "XYc", 2},
        {"overwrite at the end appends", "ab", {kbEnd, kbIns, 'c'}, "abc", 3},
        {"Ctrl+Y clears", "abc", {kbHome, kbCtrlY}, "", 0},
        {"Ctrl+Right jumps a word", "one two", {kbHome, kbCtrlRight, kbDel}, "one wo", 4},
        {"Ctrl+Left jumps back a word", "one two", {kbCtrlLeft, kbDel}, "one wo", 4},
    };
    for (const EditCase& c : cases) {
        make(20, 20, nullptr, c.initial);
        for (uint16_t k : c.keys) screen.pushKey(k);
        screen.runUntilIdle();
        EXPECT_EQ(line->data, c.text) << c.name;
        EXPECT_EQ(line->curPos, c.cursor) << c.name;
        // Each case gets a fresh dialog. The pointer is cleared because make keeps a dialog that
        // is already set, and TearDown would otherwise destroy the last one twice.
        screen.stop();
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

TEST_F(InputLineTest, ShiftArrowsExtendTheSelectionAndTypingReplacesIt) {
    make(20, 20, nullptr, "abcd");
    keys({kbEnd});
    screen.pushKey(kbLeft, kbLeftShift);
    screen.pushKey(kbLeft, kbLeftShift);
    screen.runUntilIdle();
    // The cursor starts behind the d at 4 and moves left twice, so the selection covers "cd",
    // which Z then replaces.
    EXPECT_EQ(line->selStart, 2);
    EXPECT_EQ(line->selEnd, 4);
    type("Z");
    EXPECT_EQ(line->data, "abZ");
}

TEST_F(InputLineTest, WholeTextIsSelectedOnEntryAndShownSo) {
    make(20, 20, nullptr, "abc");
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 3);
    EXPECT_EQ(cells(12, 7, 5), " abc ");
    // Text starts one cell in, since the first cell is kept for the scroll arrow: a is at 13 and
    // column 16 is the first cell after c.
    EXPECT_EQ(screen.attrAt(13, 7), 0x2F);  // selected: white on green
    EXPECT_EQ(screen.attrAt(16, 7), 0x1F);  // the rest: bright white on blue
    keys({kbTab});
    EXPECT_EQ(screen.focusedView(), other);
    // Leaving the line drops the selection, and coming back selects everything again.
    EXPECT_EQ(line->selEnd, 0);
    keys({kbShiftTab});
    EXPECT_EQ(line->selEnd, 3);
}

TEST_F(InputLineTest, KeepsToMaxLenAndTheRecordIsMaxLenPlusOneBytes) {
    make(20, 5);
    type("abcdefg");
    EXPECT_EQ(line->data, "abcde");
    EXPECT_EQ(line->dataSize(), 6u);
    char record[8];
    std::memset(record, '#', sizeof record);
    line->getData(record);
    // Five characters and the NUL make the six bytes of the record, and the two # signs show that
    // nothing is written beyond them.
    EXPECT_EQ(std::memcmp(record, "abcde\0##", 8), 0);
    // A record without a NUL within maxLen still gives at most maxLen characters.
    char longRecord[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    line->setData(longRecord);
    EXPECT_EQ(line->data, "12345");
    // The bytes after the NUL are not part of the text, so they must come back as zeros and not as
    // x, y and z.
    char shortRecord[6] = {'a', 'b', 0, 'x', 'y', 'z'};
    line->setData(shortRecord);
    std::memset(record, '#', sizeof record);
    line->getData(record);
    EXPECT_EQ(std::memcmp(record, "ab\0\0\0\0##", 8), 0);
}

// Twelve characters do not fit in eight cells, so the view scrolls by four and starts at e. The
// expected arrow stands in a string of its own because e and f would be read as further digits of
// its hex escape.
TEST_F(InputLineTest, ScrollsSidewaysWithArrowsAtTheEnds) {
    make(10, 30);  // eight visible characters between the arrow cells
    type("abcdefghijkl");
    // The end is in view, the cursor after it in the last cell; an arrow on
    // the left says there is more before it.
    EXPECT_EQ(cells(12, 7, 10), std::string("\x11") + "efghijkl" + " ");
    EXPECT_EQ(screen.cursorPosition(), (TPoint{21, 7}));
    EXPECT_EQ(screen.attrAt(12, 7), 0x1A);  // arrows green on blue
    keys({kbHome});
    EXPECT_EQ(cells(12, 7, 10), std::string(" abcdefgh\x10"));
    // Home scrolls back to the start, which removes the left arrow and brings up the right one for
    // the four hidden characters.
    EXPECT_EQ(screen.cursorPosition(), (TPoint{13, 7}));
}

TEST_F(InputLineTest, PictureUpperCasesWhileTyping) {
    make(20, 20, new TPXPictureValidator("*!", false));
    // The picture changes letters to capitals as they are typed, while the colon, backslash and
    // digit pass unchanged.
    type("c:\\doom2");
    EXPECT_EQ(line->data, "C:\\DOOM2");
}

TEST_F(InputLineTest, RefusedKeysAreUndone) {
    make(20, 20, new TPXPictureValidator("*#", false));
    // The a does not fit a picture of digits, so the text goes back to "1" and the 2 is added to
    // that.
    type("1a2");
    EXPECT_EQ(line->data, "12");
    EXPECT_TRUE(messages.empty());  // refusing a key is silent
}

TEST_F(InputLineTest, AutoFillAddsLiteralsButNotAfterDeleting) {
    make(20, 20, new TPXPictureValidator("##/##", true));
    type("12");
    EXPECT_EQ(line->data, "12/");
    // Filling in the slash again after Backspace would make it impossible to delete, so it stays
    // away until the next digit, which brings it back in front of the 3.
    keys({kbBack});
    EXPECT_EQ(line->data, "12");
    type("3");
    EXPECT_EQ(line->data, "12/3");
}

TEST_F(InputLineTest, LeavingAnInvalidFieldShowsTheErrorAndKeepsTheFocus) {
    make(20, 20, new TRangeValidator(0, 10), "50");
    keys({kbTab});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Value not in the range 0 to 10");
    EXPECT_EQ(screen.focusedView(), line);
    // Ctrl+Y clears the 50 and 7 lies within the range, so this Tab moves on and the message count
    // stays at one.
    keys({kbCtrlY, '7', kbTab});
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(screen.focusedView(), other);
}

TEST_F(InputLineTest, OkChecksTheFieldCancelDoesNot) {
    dialog = new TDialog(TRect(10, 5, 50, 15), "Input");
    dialog->insert(new TButton(TRect(25, 6, 35, 8), "O~K~", cmOK, bfDefault));
    // The invalid text comes in through setData, which lets the x past the check made on typed
    // keys.
    make(20, 20, new TPXPictureValidator("*#", false), "12x");
    keys({kbEnter});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(screen.finished());
    EXPECT_EQ(screen.focusedView(), line);
    // Cancel skips validation, so the dialog closes with the bad text still in the field and no
    // second message.
    keys({kbEsc});
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmCancel);
}

TEST_F(InputLineTest, ValidFieldLetsOkThrough) {
    dialog = new TDialog(TRect(10, 5, 50, 15), "Input");
    dialog->insert(new TButton(TRect(25, 6, 35, 8), "O~K~", cmOK, bfDefault));
    // Differs from the previous test only in its valid text, so the same Enter now closes the
    // dialog with cmOK.
    make(20, 20, new TPXPictureValidator("*#", false), "12");
    keys({kbEnter});
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmOK);
}

TEST_F(InputLineTest, TransferringValidatorMakesTheRecordANumber) {
    auto* range = new TRangeValidator(-50, 50);
    // With this option the line exchanges a 32-bit number instead of text, so its record is 4
    // bytes and not the 11 that ten characters would take.
    range->options |= voTransfer;
    make(20, 10, range);
    EXPECT_EQ(line->dataSize(), 4u);
    int32_t value = -12;
    line->setData(&value);
    EXPECT_EQ(line->data, "-12");
    // Backspace cuts "-12" to "-1" and the 9 makes it "-19". The variable is zeroed before reading
    // so that an old value cannot pass for the result.
    keys({kbEnd, kbBack, '9'});
    value = 0;
    line->getData(&value);
    EXPECT_EQ(value, -19);
}

TEST_F(InputLineTest, MouseClickPlacesTheCursorAndDoubleClickSelectsAll) {
    make(20, 20, nullptr, "abcdef");
    // Text begins at column 13, so column 15 is index 2. A single click leaves an empty selection
    // there, while a double click selects all six characters.
    screen.click(15, 7);  // on 'c'
    screen.runUntilIdle();
    EXPECT_EQ(line->curPos, 2);
    EXPECT_EQ(line->selStart, line->selEnd);
    screen.doubleClick(15, 7);
    screen.runUntilIdle();
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 6);
}

}  // namespace
}  // namespace tui
