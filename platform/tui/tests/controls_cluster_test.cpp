// Check boxes and radio buttons on the in-memory screen.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/tui/cluster.h"
#include "platform/tui/input_line.h"
#include "platform/tui/keys.h"
#include "platform/tui/tests/controls_support.h"

namespace tui {
namespace {

using testing::ControlsFixture;

// Counts presses and moves, as the system's own clusters hear them.
template <typename Base>
class Counting : public Base {
public:
    using Base::Base;
    // Calls the base first, so the cluster reacts as usual and the count is the only addition.
    // Space on a check box ends up here, while the arrow keys go through movedTo instead.
    void press(int item) override {
        Base::press(item);
        ++presses;
    }
    void movedTo(int item) override {
        Base::movedTo(item);
        ++moves;
    }
    int presses = 0;
    int moves = 0;
};

// The letter between tildes is the hotkey. "Three" uses h because "Two" already has t, which lets
// the hotkey test tell the items apart.
TSItem* threeItems() { return new TSItem("~O~ne", new TSItem("~T~wo", new TSItem("T~h~ree", nullptr))); }
TSItem* otherItems() { return new TSItem("~A~lpha", new TSItem("~B~eta", new TSItem("~G~amma", nullptr))); }

// The controls are created by the member initializers, before SetUp runs, and only become part of
// the dialog when SetUp inserts them. Insertion order matters to the tests: the check boxes come
// just before the input line, so one Shift+Tab from the line reaches them.
struct ClusterTest : ControlsFixture {
    TDialog* dialog = new TDialog(TRect(10, 5, 60, 18), "Clusters");
    Counting<TRadioButtons>* radio = new Counting<TRadioButtons>(TRect(2, 2, 20, 5), threeItems());
    Counting<TCheckBoxes>* checks = new Counting<TCheckBoxes>(TRect(22, 2, 40, 5), otherItems());
    TInputLine* line = new TInputLine(TRect(2, 7, 20, 8), 10);

    void SetUp() override {
        ControlsFixture::SetUp();
        dialog->insert(radio);
        dialog->insert(checks);
        dialog->insert(line);
    }
    // The modal run is stopped before the dialog it shows is destroyed, and the base fixture is
    // torn down last.
    void TearDown() override {
        screen.stop();
        TObject::destroy(dialog);
        ControlsFixture::TearDown();
    }
};

TEST_F(ClusterTest, RadioArrowsMoveTheChoiceOnceEachAndWrap) {
    radio->select();
    startModal(dialog);
    // With three items the choices are 0 to 2, so the third Down wraps from 2 to 0 and the Up
    // after it wraps back to 2.
    const struct {
        uint16_t key;
        uint16_t value;
    } steps[] = {{kbDown, 1}, {kbDown, 2}, {kbDown, 0}, {kbUp, 2}, {kbUp, 1}};
    int expectedMoves = 0;
    for (const auto& step : steps) {
        keys({step.key});
        ++expectedMoves;
        EXPECT_EQ(radio->value, step.value);
        EXPECT_EQ(radio->sel, step.value);
        EXPECT_EQ(radio->moves, expectedMoves);
    }
    // Arrow keys change a radio choice through movedTo alone, so no press may be counted.
    EXPECT_EQ(radio->presses, 0);
}

TEST_F(ClusterTest, CheckBoxesToggleWithSpaceAndArrowsOnlyMove) {
    checks->select();
    startModal(dialog);
    keys({kbSpace});
    EXPECT_EQ(checks->value, 1);
    // Two Downs bring the current item from 0 to 2, but the value is a bit mask here and stays as
    // it was.
    keys({kbDown, kbDown});
    EXPECT_EQ(checks->value, 1);
    keys({kbSpace});
    // Item 2 stands for bit 2, so the mask becomes 1 + 4 = 5, and the next Space takes the 4 away
    // again.
    EXPECT_EQ(checks->value, 5);
    keys({kbSpace});
    EXPECT_EQ(checks->value, 1);
    EXPECT_EQ(checks->presses, 3);
}

TEST_F(ClusterTest, DrawsMarksWithTheClassicGlyphs) {
    // The same record type is read in two ways: a radio value is the index of the chosen item, so
    // 1 means "Two", while a check box value has one bit per item, so 0b101 marks the first and
    // third.
    uint16_t two = 1;
    radio->setData(&two);
    uint16_t bits = 0b101;
    checks->setData(&bits);
    // Focus starts on the input line so that both clusters are first drawn in their unfocused
    // colours.
    line->select();
    startModal(dialog);
    // Dialog at (10,5): radio rows from screen (12,7), check boxes from (32,7).
    EXPECT_EQ(cells(12, 7, 9), " ( ) One ");
    EXPECT_EQ(cells(12, 8, 9), " (\x07) Two ");
    EXPECT_EQ(cells(32, 7, 11), " [X] Alpha ");
    EXPECT_EQ(cells(32, 8, 11), " [ ] Beta  ");
    EXPECT_EQ(cells(32, 9, 11), " [X] Gamma ");
    EXPECT_EQ(screen.attrAt(12, 7), 0x30);  // black on cyan
    // Column 17 is the O of "One": the blank, the three cells of the mark and another blank fill
    // 12 to 16.
    EXPECT_EQ(screen.attrAt(17, 7), 0x3E);  // hotkey letter yellow
    keys({kbShiftTab});                     // to the check boxes
    EXPECT_EQ(screen.attrAt(32, 7), 0x3F);  // focused item bright white
    EXPECT_EQ(screen.attrAt(32, 8), 0x30);
    // The cursor sits on the mark itself, between the brackets at columns 33 and 35.
    EXPECT_EQ(screen.cursorPosition(), (TPoint{34, 7}));
}

TEST_F(ClusterTest, HotkeysChooseAndFocus) {
    line->select();
    startModal(dialog);
    keys({kbAltH});  // "T~h~ree" of the radio buttons comes first
    EXPECT_EQ(screen.focusedView(), radio);
    EXPECT_EQ(radio->value, 2);
    // The plain letter works while the cluster itself is focused.
    keys({'t'});
    EXPECT_EQ(radio->value, 1);
}

TEST_F(ClusterTest, MouseClickPressesTheItemUnderIt) {
    line->select();
    startModal(dialog);
    // The rows start at y = 7, so y = 9 is item 2. For the check boxes, y = 8 is item 1, whose bit
    // gives the value 2.
    screen.click(14, 9);  // radio "Three"
    screen.runUntilIdle();
    EXPECT_EQ(radio->value, 2);
    EXPECT_EQ(screen.focusedView(), radio);
    screen.click(35, 8);  // check box "Beta"
    screen.runUntilIdle();
    EXPECT_EQ(checks->value, 2);
    // Pressed on one item and released on another: nothing.
    screen.mouse(35, 7, mbLeftButton);
    screen.mouse(35, 9, 0);
    screen.runUntilIdle();
    EXPECT_EQ(checks->value, 2);
}

TEST_F(ClusterTest, RecordIsSixteenBitsAndHelpContextFollowsTheItem) {
    EXPECT_EQ(radio->dataSize(), 2u);
    EXPECT_EQ(checks->dataSize(), 2u);
    // The record holds the low byte first, so these bytes read as 2. Setting a radio record also
    // moves the current item to the choice.
    uint8_t in[2] = {0x02, 0x00};
    radio->setData(in);
    EXPECT_EQ(radio->value, 2);
    EXPECT_EQ(radio->sel, 2);
    uint8_t out[3] = {0xEE, 0xEE, 0xEE};
    // The two bytes differ so that a swapped order would show, and the third byte of the buffer
    // proves that getData writes only two.
    checks->value = 0x0106;
    checks->getData(out);
    EXPECT_EQ(out[0], 0x06);
    EXPECT_EQ(out[1], 0x01);
    EXPECT_EQ(out[2], 0xEE);
    radio->helpCtx = 2005;
    // The help context is the base plus the current item: 2005 + 2 = 2007. A cluster with
    // hcNoContext adds nothing, even with item 2 current.
    EXPECT_EQ(radio->getHelpCtx(), 2007);
    checks->helpCtx = hcNoContext;
    checks->sel = 2;
    EXPECT_EQ(checks->getHelpCtx(), hcNoContext);
}

TEST_F(ClusterTest, ItemsFillColumnsOfTheViewsHeight) {
    // The view is two rows high, so items 0 and 1 fill the first column and items 2 and 3 the
    // second.
    auto* wide = new TRadioButtons(TRect(2, 9, 40, 11),
                                   new TSItem("A", new TSItem("Bbbb", new TSItem("C", new TSItem("D", nullptr)))));
    dialog->insert(wide);
    wide->select();
    startModal(dialog);
    // Column 0 holds A and Bbbb (4 wide + 6), so C starts at column 10.
    EXPECT_EQ(cells(12, 14, 16), " (\x07) A     ( ) C");
    // Right moves by one column height, from 0 to 2. From item 3 it would land on 5, past the end,
    // so it returns to the same row of the first column, item 1.
    keys({kbRight});
    EXPECT_EQ(wide->value, 2);
    keys({kbDown});
    EXPECT_EQ(wide->value, 3);
    keys({kbRight});  // no third column: back to the first
    EXPECT_EQ(wide->value, 1);
}

TEST_F(ClusterTest, DisabledClusterIsGreyAndIgnoresItsHotkeys) {
    // Alt+H would otherwise choose item 2 and take the focus, as the hotkey test shows, so an
    // unchanged value and focus prove that the key was ignored.
    radio->setState(sfDisabled, true);
    line->select();
    startModal(dialog);
    EXPECT_EQ(screen.attrAt(12, 7), 0x38);
    keys({kbAltH});
    EXPECT_EQ(radio->value, 0);
    EXPECT_EQ(screen.focusedView(), line);
}

}  // namespace
}  // namespace tui
