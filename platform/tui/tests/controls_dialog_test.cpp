// Controls together in a dialog under the application: the dialog's data
// record moved byte for byte through every kind of control, and the status
// line following the focused control's help context.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/tui/button.h"
#include "platform/tui/cluster.h"
#include "platform/tui/dialog.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/input_line.h"
#include "platform/tui/keys.h"
#include "platform/tui/label.h"
#include "platform/tui/list_viewer.h"
#include "platform/tui/program.h"
#include "platform/tui/scroll_bar.h"
#include "platform/tui/static_text.h"

namespace tui {
namespace {

// The dialog's record: the data views in insertion order, packed.
#pragma pack(push, 1)
struct Record {
    // Each input line takes its maximum length plus one byte for the NUL, so 7 characters need 8
    // bytes and the age field's 2 need 3.
    char name[8];  // input line of at most 7 characters
    uint16_t boxes;
    uint16_t choice;
    TListBoxRec list;
    char age[3];  // input line of at most 2 characters
};
#pragma pack(pop)
// These offsets fix the layout at compile time. The list part takes 10 bytes, from 12 to 22, so a
// change in the size of TListBoxRec, for instance through a different pointer width, stops the
// build instead of shifting the age field.
static_assert(offsetof(Record, boxes) == 8);
static_assert(offsetof(Record, choice) == 10);
static_assert(offsetof(Record, list) == 12);
static_assert(offsetof(Record, age) == 22);
static_assert(sizeof(Record) == 25);

class HintLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    // Clusters report their base context plus the current item, so boxes with base 3010 ask for
    // 3010 or 3011. The age field is given no context and falls to the empty default.
    const char* hint(uint16_t ctx) override {
        switch (ctx) {
            case 3000: return "Name hint";
            case 3010: return "First box";
            case 3011: return "Second box";
            case 3020: return "Radio one";
            case 3021: return "Radio two";
            case 3030: return "List hint";
            default: return "";
        }
    }
};

class App : public TApplication {
public:
    // TProgInit is a virtual base, so the most derived class must initialize it. That is how this
    // class puts its own status line in place while keeping the standard menu bar and desktop.
    App() : TProgInit(&App::initStatusLine, &TProgram::initMenuBar, &TApplication::initDeskTop) {}
    static TStatusLine* initStatusLine(TRect r) {
        // Keeps only the bottom row of the rectangle it is given.
        r.a.y = r.b.y - 1;
        // One definition spans the contexts 0 to 0xFFFF, so the same items stay visible while the
        // hint changes.
        return new HintLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit));
    }
};

// Members are initialized in the order they are declared, so the scroll bar has to stay above the
// list that takes it as an argument.
struct Built {
    TDialog* dialog = new TDialog(TRect(5, 2, 65, 20), "Record");
    TInputLine* name = new TInputLine(TRect(10, 2, 30, 3), 7);
    TCheckBoxes* boxes = new TCheckBoxes(TRect(2, 4, 20, 6), new TSItem("~F~irst", new TSItem("~S~econd", nullptr)));
    TRadioButtons* choice =
        new TRadioButtons(TRect(22, 4, 40, 6), new TSItem("~O~ne", new TSItem("~T~wo", nullptr)));
    TScrollBar* bar = new TScrollBar(TRect(20, 8, 21, 12));
    TListBox* list = new TListBox(TRect(2, 8, 20, 12), 1, bar);
    TInputLine* age = new TInputLine(TRect(30, 8, 36, 9), 2, new TPXPictureValidator("*#", false));
    Built() {
        name->helpCtx = 3000;
        boxes->helpCtx = 3010;
        choice->helpCtx = 3020;
        list->helpCtx = 3030;
        // Insertion order sets both the Tab order and the order of fields in the record. The
        // static text, label, scroll bar and button add no bytes, so they may stand between the
        // data controls.
        dialog->insert(new TStaticText(TRect(2, 1, 40, 2), "Every field below is in the record"));
        dialog->insert(name);
        dialog->insert(new TLabel(TRect(2, 2, 10, 3), "~N~ame", name));
        dialog->insert(boxes);
        dialog->insert(choice);
        dialog->insert(bar);
        dialog->insert(list);
        dialog->insert(age);
        dialog->insert(new TButton(TRect(40, 14, 50, 16), "O~K~", cmOK, bfDefault));
        // Selected last so that the dialog opens on the name field, where both keyboard walks
        // begin.
        name->select();
    }
};

TStringCollection* someRows() {
    auto* rows = new TStringCollection(10, 10, true);
    for (const char* s : {"alpha", "beta", "gamma", "delta"}) rows->insert(newStr(s));
    return rows;
}

// The screen is declared first so that it exists before the application is built and outlives it.
struct DialogTest : ::testing::Test {
    HeadlessScreen screen;
    App app;
};

TEST_F(DialogTest, RecordGoesInAndComesOutByteForByte) {
    Built b;
    EXPECT_EQ(b.dialog->dataSize(), sizeof(Record));

    Record in;
    // Clears the bytes behind each text too, since the whole record is compared later and getData
    // fills unused text bytes with zeros.
    std::memset(&in, 0, sizeof in);
    std::strcpy(in.name, "Bob");
    in.boxes = 0x0002;
    in.choice = 1;
    in.list.items = someRows();  // sorted: alpha beta delta gamma
    in.list.selection = 2;
    std::strcpy(in.age, "42");
    b.dialog->setData(&in);
    EXPECT_EQ(b.name->data, "Bob");
    EXPECT_EQ(b.boxes->value, 2);
    EXPECT_EQ(b.choice->value, 1);
    EXPECT_EQ(b.list->focused, 2);
    EXPECT_EQ(b.age->data, "42");

    // The four extra bytes keep the filler value and reveal any write past the end of the record.
    unsigned char out[sizeof(Record) + 4];
    std::memset(out, 0xEE, sizeof out);
    b.dialog->getData(out);
    // The comparison includes the list pointer, so the list box must give back the very collection
    // it was given, not a copy.
    EXPECT_EQ(std::memcmp(out, &in, sizeof in), 0);
    EXPECT_EQ(out[sizeof(Record)], 0xEE);  // nothing past the record

    // Changes made with the keyboard land in their own fields only.
    screen.startModal(TProgram::deskTop, b.dialog);
    screen.runUntilIdle();
    screen.pushText("Al");       // replaces the selected "Bob"
    screen.pushKey(kbTab);       // to the check boxes
    screen.pushKey(kbSpace);     // First on
    screen.pushKey(kbTab);       // to the radio buttons
    screen.pushKey(kbUp);        // One
    screen.pushKey(kbTab);       // to the list
    screen.pushKey(kbDown);      // gamma
    screen.pushKey(kbTab);       // to the age
    screen.pushText("7");
    screen.pushKey(kbEnter);
    screen.runUntilIdle();
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmOK);
    Record after;
    b.dialog->getData(&after);
    EXPECT_STREQ(after.name, "Al");
    EXPECT_EQ(std::memcmp(after.name + 3, "\0\0\0\0\0", 5), 0);
    // Packed fields are copied out before the checks take references to them.
    const uint16_t boxes = after.boxes, choice = after.choice, row = after.list.selection;
    TCollection* const listAfter = after.list.items;
    TCollection* const listBefore = in.list.items;
    // The record had switched on the second box, value 2, and Space added the first, value 1.
    EXPECT_EQ(boxes, 0x0003);
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(listAfter, listBefore);
    // Down moves from row 2 to row 3, which is "gamma" because the rows are sorted, although it
    // was added third.
    EXPECT_EQ(row, 3);
    EXPECT_STREQ(after.age, "7");
    TObject::destroy(b.dialog);
}

TEST_F(DialogTest, StatusLineShowsTheHintOfTheFocusedControlAndItem) {
    Built b;
    b.list->newList(someRows());
    screen.startModal(TProgram::deskTop, b.dialog);
    screen.runUntilIdle();
    EXPECT_NE(screen.statusLineText().find("Name hint"), std::string::npos) << screen.statusLineText();
    // Down inside a cluster must change the hint without a change of focus, so the steps mix Tab
    // with arrows. The last one reaches the age field, which has no hint.
    const struct {
        uint16_t key;
        const char* hint;
    } steps[] = {
        {kbTab, "First box"}, {kbDown, "Second box"}, {kbTab, "Radio one"},
        {kbDown, "Radio two"}, {kbTab, "List hint"}, {kbTab, ""},
    };
    for (const auto& step : steps) {
        screen.pushKey(step.key);
        screen.runUntilIdle();
        std::string line = screen.statusLineText();
        if (*step.hint) {
            EXPECT_NE(line.find(step.hint), std::string::npos) << line;
        } else {
            // The step before showed "List hint", so this proves that the old text is cleared and
            // not just left in place.
            EXPECT_EQ(line.find("hint"), std::string::npos) << line;
        }
    }
    screen.stop();
    TObject::destroy(b.dialog);
}

TEST_F(DialogTest, ErrorBoxRunsOnTheDesktopWithItsTitle) {
    Built b;
    // Written straight into the field because the picture would refuse the x as a typed key. Only
    // the check on OK is left to catch it.
    b.age->data = "4x";  // not digits: refused on OK
    screen.startModal(TProgram::deskTop, b.dialog);
    screen.runUntilIdle();
    // Enter reaches the default OK button from the name field, and the dialog then checks its
    // controls before it may close.
    screen.pushKey(kbEnter);
    screen.runUntilIdle();
    // This fixture installs no message box handler, so a real box is drawn and needs its own
    // Enter.
    EXPECT_NE(screen.text().find("Error"), std::string::npos);
    EXPECT_NE(screen.text().find("Input does not match the picture:"), std::string::npos) << screen.text();
    screen.pushKey(kbEnter);  // OK in the error box
    screen.runUntilIdle();
    EXPECT_FALSE(screen.finished());
    // The refusal moves the focus from the name field to the one that failed.
    EXPECT_EQ(screen.focusedView(), b.age);
    screen.stop();
    TObject::destroy(b.dialog);
}

}  // namespace
}  // namespace tui
