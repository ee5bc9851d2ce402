// Buttons, static texts and labels on the in-memory screen.
#include <gtest/gtest.h>

#include "platform/tui/button.h"
#include "platform/tui/input_line.h"
#include "platform/tui/keys.h"
#include "platform/tui/label.h"
#include "platform/tui/static_text.h"
#include "platform/tui/tests/controls_support.h"

namespace tui {
namespace {

using testing::ControlsFixture;
using testing::RecordingDialog;

// Dialog at (10,5); its buttons at (2,2) and (14,2), an input line below.
struct ButtonDialog {
    // No destructor frees these views. Each test destroys the dialog itself, once its modal run is
    // over, and never deletes the inserted controls one by one.
    RecordingDialog* dialog = new RecordingDialog(TRect(10, 5, 50, 15), "Buttons");
    // Rectangles are relative to the dialog and exclude their right and bottom edges. With the
    // dialog at (10,5), "Yes" covers screen columns 12 to 21 and rows 7 and 8, which is where the
    // tests read and click.
    TButton* yes = new TButton(TRect(2, 2, 12, 4), "~Y~es", cmYes, bfDefault);
    TButton* no = new TButton(TRect(14, 2, 24, 4), "~N~o", cmNo, bfNormal);
    TInputLine* line = new TInputLine(TRect(2, 5, 20, 6), 10);
    ButtonDialog() {
        dialog->insert(yes);
        dialog->insert(no);
        dialog->insert(line);
    }
};

using ButtonTest = ControlsFixture;

TEST_F(ButtonTest, DrawsCentredTitleAndHalfBlockShadow) {
    ButtonDialog d;
    d.no->select();
    startModal(d.dialog);
    // Face of nine cells, title centred, shadow in the last column and row.
    EXPECT_EQ(cells(12, 7, 10), std::string("   Yes   \xDC"));
    // The shadow row starts one cell in, so its first cell is blank and the nine upper half blocks
    // end under the shadow column.
    EXPECT_EQ(cells(12, 8, 10), std::string(" \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"));
    EXPECT_EQ(screen.attrAt(15, 7), 0x24);  // hotkey letter red on green
    // The focused "No" took the default role, so "Yes" is plain black on green.
    EXPECT_EQ(screen.attrAt(16, 7), 0x20);
    EXPECT_EQ(screen.attrAt(21, 7), 0x70);  // shadow black on the dialog's grey
    // The face of "No" starts at column 10 + 14 = 24. Column 28 is its fifth cell, which lies
    // within the two-letter title whichever side gets the odd blank.
    EXPECT_EQ(screen.attrAt(28, 7), 0x2F);  // focused button: bright white on green
    EXPECT_FALSE(d.yes->amDefault);
    EXPECT_TRUE(d.no->amDefault);
    // No key or click has ended this modal run, so it is stopped before its dialog is destroyed.
    // Tests that press a button find the run finished and need no stop.
    screen.stop();
    TObject::destroy(d.dialog);
}

struct KeyCase {
    const char* name;
    bool focusNo;     // focus the "No" button first (else the input line)
    uint16_t key;
    uint16_t result;  // cmCancel: nothing ended the dialog
};

TEST_F(ButtonTest, KeyboardPressesEndTheDialogWithTheButtonsCommand) {
    const KeyCase cases[] = {
        {"Alt+hotkey from the input line", false, kbAltY, cmYes},
        {"plain hotkey letter while a button has the focus", true, 'y', cmYes},
        {"plain hotkey letter typed into the input line", false, 'y', cmCancel},
        {"Space on the focused button", true, kbSpace, cmNo},
        {"Enter presses the focused button", true, kbEnter, cmNo},
        {"Enter presses the default button", false, kbEnter, cmYes},
    };
    // A fresh dialog for each row keeps typed text, focus and the default role from leaking into
    // the next one.
    for (const KeyCase& c : cases) {
        ButtonDialog d;
        if (c.focusNo)
            d.no->select();
        else
            d.line->select();
        // The key is queued first because execView returns only when the modal run is over.
        screen.pushKey(c.key);
        EXPECT_EQ(root.execView(d.dialog), c.result) << c.name;
        // Only the third row meets this condition. It shows that the letter reached the input
        // line's text and was not merely ignored.
        if (!c.focusNo && c.key == 'y' && c.result == cmCancel) {
            EXPECT_EQ(d.line->data, "y") << c.name;
        }
        TObject::destroy(d.dialog);
    }
}

TEST_F(ButtonTest, KeyboardPressShowsThePushedLookForAMoment) {
    ButtonDialog d;
    d.line->select();
    startModal(d.dialog);
    // Counted after the dialog is up, so the difference below belongs to the key press alone.
    int before = screen.pauses();
    keys({kbAltN});
    EXPECT_EQ(screen.pauses(), before + 1);
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmNo);
    TObject::destroy(d.dialog);
}

TEST_F(ButtonTest, MouseReleaseInsidePressesReleaseOutsideDoesNot) {
    {
        ButtonDialog d;
        screen.mouse(14, 7, mbLeftButton);
        screen.mouse(15, 7, 0);
        EXPECT_EQ(root.execView(d.dialog), cmYes);
        TObject::destroy(d.dialog);
    }
    {
        ButtonDialog d;
        screen.mouse(14, 7, mbLeftButton);
        // Row 12 is below the button's rows 7 and 8 but still inside the dialog, which ends at row
        // 14. The button is held while the mouse moves and let go there.
        screen.mouse(14, 12, mbLeftButton);
        screen.mouse(14, 12, 0);
        EXPECT_EQ(root.execView(d.dialog), cmCancel);
        EXPECT_EQ(d.dialog->count(evCommand, cmYes), 0);
        TObject::destroy(d.dialog);
    }
}

TEST_F(ButtonTest, MousePressShowsThePushedInFace) {
    ButtonDialog d;
    startModal(d.dialog);
    // Press and release are sent separately, so that the screen can be read while the button is
    // held.
    screen.mouse(14, 7, mbLeftButton);
    screen.runUntilIdle();
    // Pushed in: face one cell to the right, shadow gone.
    EXPECT_EQ(cells(12, 7, 10), std::string("    Yes   "));
    EXPECT_EQ(cells(12, 8, 10), std::string(10, ' '));
    screen.mouse(14, 7, 0);
    screen.runUntilIdle();
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmYes);
    TObject::destroy(d.dialog);
}

TEST_F(ButtonTest, DisabledCommandDisablesTheButton) {
    // The command is disabled before the button exists, so the button has to pick up the state
    // without a broadcast.
    TView::disableCommand(cmNo);
    ButtonDialog d;
    EXPECT_TRUE(d.no->getState(sfDisabled));
    d.line->select();
    screen.pushKey(kbAltN);
    EXPECT_EQ(root.execView(d.dialog), cmCancel);
    TView::enableCommand(cmNo);
    // The button follows the change of the command set.
    TEvent changed = TEvent::broadcast(cmCommandSetChanged);
    // No modal loop runs between the two execView calls, so the broadcast is handed to the dialog
    // directly.
    d.dialog->handleEvent(changed);
    EXPECT_FALSE(d.no->getState(sfDisabled));
    screen.pushKey(kbAltN);
    EXPECT_EQ(root.execView(d.dialog), cmNo);
    TObject::destroy(d.dialog);
}

TEST_F(ButtonTest, BroadcastButtonSendsItsCommandToTheOwner) {
    auto* dialog = new RecordingDialog(TRect(10, 5, 50, 15), "B");
    auto* button = new TButton(TRect(2, 2, 14, 4), "~G~o", 1234, bfBroadcast);
    dialog->insert(button);
    screen.pushKey(kbAltG);
    // The result is not checked: the test looks at what the dialog recorded, one broadcast and no
    // command.
    root.execView(dialog);
    EXPECT_EQ(dialog->count(evBroadcast, 1234, button), 1);
    EXPECT_EQ(dialog->count(evCommand, 1234), 0);
    TObject::destroy(dialog);
}

using StaticTextTest = ControlsFixture;

TEST_F(StaticTextTest, WrapsAtBlanksBreaksAtNewlinesAndCentres) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // At width 8, "one two" takes 7 cells and "three" no longer fits; the blank at the break is
    // dropped. A ten-letter word at width 4 is cut into 4, 4 and 2, and an empty line is kept.
    const Case cases[] = {
        {"one two three", 8, {"one two", "three"}},
        {"one\ntwo", 10, {"one", "two"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a\n\nb", 5, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& line : TStaticText::wrap(c.text, c.width)) got.push_back(line.text);
        EXPECT_EQ(got, c.lines) << c.text;
    }
    auto* dialog = new TDialog(TRect(0, 0, 30, 8), "T");
    // The literal is split because a hex escape takes in every hex digit after it, and "ab" would
    // become part of the number. The \x03 centres its own line only: "ab" in 10 cells gets 4
    // blanks on each side, while "left" stays at the left.
    dialog->insert(new TStaticText(TRect(2, 2, 12, 5), "\x03" "ab\nleft"));
    root.insert(dialog);
    EXPECT_EQ(cells(2, 2, 10), "    ab    ");
    EXPECT_EQ(cells(2, 3, 10), "left      ");
    EXPECT_EQ(screen.attrAt(2, 2), 0x70);
    // Taken out of root first, so that root does not keep a destroyed view.
    root.remove(dialog);
    TObject::destroy(dialog);
}

using LabelTest = ControlsFixture;

TEST_F(LabelTest, HotkeyFocusesTheLinkAndTheLabelLightsUp) {
    auto* dialog = new TDialog(TRect(10, 5, 50, 15), "L");
    auto* first = new TInputLine(TRect(10, 2, 30, 3), 10);
    auto* second = new TInputLine(TRect(10, 4, 30, 5), 10);
    dialog->insert(first);
    // The label is inserted between the two input lines, so the Shift+Tab below also shows that it
    // is no stop of its own on the way back to the first.
    dialog->insert(new TLabel(TRect(2, 4, 10, 5), "~N~ame", second));
    dialog->insert(second);
    first->select();
    startModal(dialog);
    // Label text from column 1 of the label: screen (13,9).
    EXPECT_EQ(cells(13, 9, 4), "Name");
    EXPECT_EQ(screen.attrAt(13, 9), 0x7E);  // shortcut letter yellow
    EXPECT_EQ(screen.attrAt(14, 9), 0x70);  // normal
    keys({kbAltN});
    EXPECT_EQ(screen.focusedView(), second);
    EXPECT_EQ(screen.attrAt(14, 9), 0x7F);  // highlighted while its control is focused
    keys({kbShiftTab});
    EXPECT_EQ(screen.focusedView(), first);
    EXPECT_EQ(screen.attrAt(14, 9), 0x70);
    // The plain letter goes to the focused input line, not to the label.
    keys({'n'});
    EXPECT_EQ(screen.focusedView(), first);
    screen.stop();
    TObject::destroy(dialog);
}

TEST_F(LabelTest, ClickOnTheLabelFocusesTheLink) {
    auto* dialog = new TDialog(TRect(10, 5, 50, 15), "L");
    auto* first = new TInputLine(TRect(10, 2, 30, 3), 10);
    auto* second = new TInputLine(TRect(10, 4, 30, 5), 10);
    dialog->insert(first);
    dialog->insert(new TLabel(TRect(2, 4, 10, 5), "~N~ame", second));
    dialog->insert(second);
    first->select();
    startModal(dialog);
    // The label covers columns 12 to 19 of row 9 and its input line starts at column 20, so this
    // click lands on the label and not on the control it focuses.
    screen.click(14, 9);
    screen.runUntilIdle();
    EXPECT_EQ(screen.focusedView(), second);
    screen.stop();
    TObject::destroy(dialog);
}

}  // namespace
}  // namespace tui
