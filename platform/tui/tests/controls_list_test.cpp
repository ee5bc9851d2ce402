// List viewers, list boxes and scroll bars on the in-memory screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/tui/input_line.h"
#include "platform/tui/keys.h"
#include "platform/tui/list_viewer.h"
#include "platform/tui/scroll_bar.h"
#include "platform/tui/tests/controls_support.h"

namespace tui {
namespace {

using testing::ControlsFixture;
using testing::RecordingDialog;

TStringCollection* rows(int n) {
    auto* list = new TStringCollection(n + 1, 10, true);
    for (int i = 0; i < n; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "Row %02d", i);
        list->insert(newStr(text));
    }
    return list;
}

// Counts every change of the focused row, as the system's lists hear them.
class CountingListBox : public TListBox {
public:
    using TListBox::TListBox;
    void focusItem(int item) override {
        TListBox::focusItem(item);
        ++focusCalls;
    }
    int focusCalls = 0;
};

// A list of 5 rows at dialog (2,2) with its scroll bar at (14,2); the dialog
// is at (10,5), so row r of the list is screen row 7 + r, from column 12.
struct ListTest : ControlsFixture {
    RecordingDialog* dialog = new RecordingDialog(TRect(10, 5, 50, 18), "Lists");
    TScrollBar* bar = new TScrollBar(TRect(14, 2, 15, 7));
    CountingListBox* list = new CountingListBox(TRect(2, 2, 14, 7), 1, bar);
    TInputLine* line = new TInputLine(TRect(2, 9, 20, 10), 10);

    void SetUp() override {
        ControlsFixture::SetUp();
        dialog->insert(bar);
        dialog->insert(list);
        dialog->insert(line);
    }
    void TearDown() override {
        screen.stop();
        TObject::destroy(dialog);
        ControlsFixture::TearDown();
    }
};

TStringCollection* named(std::initializer_list<const char*> names) {
    auto* list = new TStringCollection(10, 10, true);
    for (const char* name : names) list->insert(newStr(name));
    return list;
}

TEST_F(ListTest, TypingACharacterJumpsToTheFirstRowBeginningWithIt) {
    // Sorted: " 7 LIVES", ALPHA, BARON, BRAVO, DELTA, EAGLE, charlie.
    list->newList(named({"DELTA", "BRAVO", "ALPHA", "charlie", "BARON", "EAGLE", " 7 LIVES"}));
    list->select();
    startModal(dialog);
    const struct {
        uint16_t key;
        int focused;
    } steps[] = {
        {'b', 2},  // the first row that begins with B, in any case
        {'B', 3},  // on one already: the next
        {'b', 2},  // past the last, round to the first again
        {'c', 6},  {'E', 5}, {'a', 1},
        {'7', 0},  // leading blanks do not count
        {'z', 0},  // no row begins with it: nothing moves
        {kbEnd, 6}, {'d', 4},
    };
    for (const auto& step : steps) {
        keys({step.key});
        EXPECT_EQ(list->focused, step.focused) << "key " << char(step.key);
    }
}

TEST_F(ListTest, ACharacterNoRowBeginsWithIsLeftForTheOthers) {
    list->newList(named({"ALPHA", "BRAVO"}));
    for (const uint16_t key : {uint16_t('x'), uint16_t('B')}) {
        TEvent event{};
        event.what = evKeyDown;
        event.keyDown.keyCode = key;
        list->handleEvent(event);
        // Unclaimed, a plain letter can still press a button of the dialog.
        EXPECT_EQ(event.what, key == 'x' ? evKeyDown : evNothing) << char(key);
    }
    EXPECT_EQ(list->focused, 1);
}

TEST_F(ListTest, KeysMoveTheFocusAndTheScrollBarFollows) {
    list->newList(rows(20));
    list->select();
    startModal(dialog);
    const struct {
        uint16_t key;
        int focused;
        int top;
    } steps[] = {
        {kbDown, 1, 0}, {kbDown, 2, 0}, {kbUp, 1, 0}, {kbPgDn, 6, 2},
        {kbEnd, 19, 15}, {kbDown, 19, 15}, {kbHome, 0, 0}, {kbUp, 0, 0}, {kbCtrlPgDn, 19, 15},
    };
    for (const auto& step : steps) {
        keys({step.key});
        EXPECT_EQ(list->focused, step.focused) << "key " << std::hex << step.key;
        EXPECT_EQ(list->topItem, step.top) << "key " << std::hex << step.key;
        EXPECT_EQ(bar->value, step.focused);
    }
    EXPECT_EQ(cells(13, 11, 6), "Row 19");
    EXPECT_EQ(screen.attrAt(13, 11), 0x2F);  // focused row bright white on green
    EXPECT_EQ(screen.attrAt(13, 10), 0x30);  // others black on cyan
}

TEST_F(ListTest, DrawsRowsScrollBarAndEmptyList) {
    line->select();
    startModal(dialog);
    EXPECT_EQ(cells(12, 7, 8), " <empty>");
    list->newList(rows(10));
    screen.runUntilIdle();
    EXPECT_EQ(cells(12, 7, 12), " Row 00     ");
    EXPECT_EQ(cells(12, 11, 12), " Row 04     ");
    // Unfocused list: its focused row yellow on cyan.
    EXPECT_EQ(screen.attrAt(13, 7), 0x3E);
    // Scroll bar: arrows, page shade and thumb, blue on cyan.
    std::string bar;
    for (int y = 7; y < 12; ++y) bar += static_cast<char>(screen.charAt(24, y));
    EXPECT_EQ(bar, "\x1E\xFE\xB1\xB1\x1F");
    EXPECT_EQ(screen.attrAt(24, 8), 0x31);
}

TEST_F(ListTest, ClickFocusesDoubleClickAndSpaceSelect) {
    list->newList(rows(10));
    line->select();
    startModal(dialog);
    screen.click(14, 9);
    screen.runUntilIdle();
    EXPECT_EQ(list->focused, 2);
    EXPECT_EQ(screen.focusedView(), list);
    EXPECT_EQ(dialog->count(evBroadcast, cmListItemSelected), 0);
    screen.doubleClick(14, 10);
    screen.runUntilIdle();
    EXPECT_EQ(list->focused, 3);
    EXPECT_EQ(dialog->count(evBroadcast, cmListItemSelected, list), 1);
    keys({kbSpace});
    EXPECT_EQ(dialog->count(evBroadcast, cmListItemSelected, list), 2);
}

TEST_F(ListTest, ScrollBarArrowMovesTheFocus) {
    list->newList(rows(10));
    list->select();
    startModal(dialog);
    screen.click(24, 11);  // the down arrow
    screen.runUntilIdle();
    EXPECT_EQ(bar->value, 1);
    EXPECT_EQ(list->focused, 1);
    screen.click(24, 7);  // the up arrow
    screen.runUntilIdle();
    EXPECT_EQ(list->focused, 0);
}

TEST_F(ListTest, ScrollBarPageAreaAndThumbDrag) {
    list->newList(rows(41));  // values 0..40 on a bar of 5 cells: 3 cells of travel
    list->select();
    startModal(dialog);
    screen.click(24, 10);  // page area below the thumb: one page (4 rows)
    screen.runUntilIdle();
    EXPECT_EQ(bar->value, 4);
    EXPECT_EQ(list->focused, 4);
    // Drag the thumb to the last cell of its travel: the end of the list.
    const int thumbRow = 7 + bar->getPos();
    screen.mouse(24, thumbRow, mbLeftButton);
    screen.mouse(24, 10, mbLeftButton);
    screen.mouse(24, 10, 0);
    screen.runUntilIdle();
    EXPECT_EQ(bar->value, 40);
    EXPECT_EQ(list->focused, 40);
    EXPECT_EQ(screen.charAt(24, 10), 0xFE);
}

TEST_F(ListTest, FocusingTheSameRowAgainIsOneCall) {
    list->newList(rows(10));
    list->select();
    startModal(dialog);
    const int before = list->focusCalls;
    keys({kbDown});
    // One call for the key; the scroll bar's echo does not focus again.
    EXPECT_EQ(list->focusCalls, before + 1);
}

TEST_F(ListTest, SpaceAndDoubleClickFocusTheRowAgain) {
    // Lists that act in focusItem (a marker that follows the chosen row)
    // rely on hearing of the choice there.
    list->newList(rows(10));
    list->select();
    startModal(dialog);
    keys({kbDown});
    int before = list->focusCalls;
    keys({kbSpace});
    EXPECT_EQ(list->focusCalls, before + 1);
    EXPECT_EQ(list->focused, 1);
    before = list->focusCalls;
    screen.doubleClick(14, 8);
    screen.runUntilIdle();
    EXPECT_GE(list->focusCalls, before + 1);
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(dialog->count(evBroadcast, cmListItemSelected, list), 2);
}

TEST_F(ListTest, RecordIsTheListPointerAndASixteenBitRowPacked) {
    static_assert(sizeof(TListBoxRec) == 10);
    EXPECT_EQ(list->dataSize(), 10u);
    TStringCollection* first = rows(8);
    unsigned char record[12];
    std::memset(record, 0xEE, sizeof record);
    std::memcpy(record, &first, sizeof first);
    const uint16_t row = 5;
    std::memcpy(record + 8, &row, 2);
    list->setData(record);
    EXPECT_EQ(list->list(), first);
    EXPECT_EQ(list->focused, 5);

    unsigned char out[12];
    std::memset(out, 0xAA, sizeof out);
    list->getData(out);
    EXPECT_EQ(std::memcmp(out, record, 10), 0);
    EXPECT_EQ(out[10], 0xAA);  // nothing written past the record

    // The same list again is kept, not freed (ASan would catch a reuse).
    list->setData(record);
    EXPECT_EQ(list->list(), first);
    EXPECT_STREQ(static_cast<const char*>(first->at(0)), "Row 00");
    // A new list replaces (and frees) the old one; focus goes to row 0.
    list->newList(rows(3));
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(list->range, 3);
    list->newList(nullptr);
    EXPECT_EQ(list->range, 0);
}

TEST_F(ListTest, OutOfRangeFocusIsClamped) {
    list->newList(rows(4));
    list->focusItem(9);
    EXPECT_EQ(list->focused, 3);
    list->focusItem(-2);
    EXPECT_EQ(list->focused, 0);
}

TEST_F(ListTest, MultiColumnListMovesAcrossColumns) {
    auto* grid = new TListBox(TRect(16, 2, 36, 5), 2, nullptr);
    dialog->insert(grid);
    grid->newList(rows(7));
    grid->select();
    startModal(dialog);
    // Two columns of 11 cells each (the second cut by the view), a divider between.
    EXPECT_EQ(cells(26, 7, 20), " Row 00   \xB3 Row 03  ");
    keys({kbRight});
    EXPECT_EQ(grid->focused, 3);
    keys({kbLeft, kbLeft});
    EXPECT_EQ(grid->focused, 0);
}

}  // namespace
}  // namespace tui
