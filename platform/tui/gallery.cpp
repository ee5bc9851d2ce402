// tuigallery: every control of the framework on one screen, for looking at
// the classic look in a terminal and for the terminal benchmark.
//
// At start a list window (a list box with its scroll bar) has the focus on
// the desktop. F2 opens a dialog with every kind of control; its data is
// shown in a message box after OK. The Messages menu opens each kind of
// message box. The status line shows a hint for whatever has the focus.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/tui/button.h"
#include "platform/tui/cluster.h"
#include "platform/tui/dialog.h"
#include "platform/tui/input_line.h"
#include "platform/tui/label.h"
#include "platform/tui/list_viewer.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/program.h"
#include "platform/tui/scroll_bar.h"
#include "platform/tui/static_text.h"
#include "platform/tui/validator.h"

using namespace tui;

namespace {

// The menu, the status line and Gallery::handleEvent share these numbers; a new menu command needs
// a case in that switch, or it passes through unhandled.
constexpr uint16_t cmControls = 100;
constexpr uint16_t cmListWindow = 101;
constexpr uint16_t cmErrorBox = 110;
constexpr uint16_t cmWarningBox = 111;
constexpr uint16_t cmInfoBox = 112;
constexpr uint16_t cmConfirmBox = 113;
constexpr uint16_t cmAbout = 120;
constexpr uint16_t cmShowMessage = 130;  // a button inside the controls dialog

// Values without a number follow on from the one before, so hcAge is 1202 and hcMessage 1242. The
// gaps after hcOptions and hcLevel leave room for ten items each, because an item's context is the
// base plus its index: "Hard" in the level group is 1222.
enum : uint16_t {
    hcControlsItem = 1000,
    hcListItem,
    hcExitItem,
    hcErrorItem,
    hcWarningItem,
    hcInfoItem,
    hcConfirmItem,
    hcAboutItem,
    hcList = 1100,
    hcName = 1200,
    hcDirectory,
    hcAge,
    hcOptions = 1210,  // + item
    hcLevel = 1220,    // + item
    hcRows = 1230,
    hcOk = 1240,
    hcCancel,
    hcMessage,
};

struct Hint {
    uint16_t helpCtx;
    const char* text;
};

// Searched from the top by helpCtx, so of two entries with the same context only the first would
// show. A group of check boxes or radio buttons needs an entry for each of its items.
const Hint hints[] = {
    {hcControlsItem, "A dialog with every kind of control"},
    {hcListItem, "A window with a list and its scroll bar"},
    {hcExitItem, "Leave the gallery"},
    {hcErrorItem, "An error box with OK"},
    {hcWarningItem, "A warning box with OK and Cancel"},
    {hcInfoItem, "An information box with OK"},
    {hcConfirmItem, "A confirmation box with Yes, No and Cancel"},
    {hcAboutItem, "What this program is"},
    {hcList, "Arrows, PgUp, PgDn move; Space or a double click picks a row"},
    {hcName, "Any text; it scrolls when longer than the field"},
    {hcDirectory, "Letters become capitals as you type"},
    {hcAge, "A number from 0 to 120, checked when you leave the field"},
    {hcOptions + 0, "Check box: toggle with Space or its hotkey"},
    {hcOptions + 1, "Check box: toggle with Space or its hotkey"},
    {hcOptions + 2, "Check box: toggle with Space or its hotkey"},
    {hcLevel + 0, "Radio buttons: the arrow keys choose"},
    {hcLevel + 1, "Radio buttons: the arrow keys choose"},
    {hcLevel + 2, "Radio buttons: the arrow keys choose"},
    {hcLevel + 3, "Radio buttons: the arrow keys choose"},
    {hcRows, "A list box inside a dialog"},
    {hcOk, "Accept the values and show them"},
    {hcCancel, "Close without keeping anything"},
    {hcMessage, "A message box from inside a dialog"},
};

const char* const colourNames[16] = {
    "Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "Light grey",
    "Dark grey", "Light blue", "Light green", "Light cyan", "Light red", "Light magenta", "Yellow", "White",
};

class GalleryStatusLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    // The texts are string literals and outlive the call. A context without an entry gives an
    // empty hint, not a null pointer.
    const char* hint(uint16_t helpCtx) override {
        for (const Hint& h : hints)
            if (h.helpCtx == helpCtx) return h.text;
        return "";
    }
};

// Rows "NN  colour name" for the lists.
TStringCollection* makeRows(int count) {
    // The caller takes over the new collection; in this program it passes to a list box.
    auto* rows = new TStringCollection(count, 10, true);
    for (int i = 0; i < count; ++i) {
        char text[48];
        // The names repeat every 16 rows, so row 17 is "17  Black". The two-digit number keeps the
        // names aligned.
        std::snprintf(text, sizeof text, "%02d  %s", i + 1, colourNames[i % 16]);
        // text is reused in the next round, so the collection receives a separate string from
        // newStr, not the buffer.
        rows->insert(newStr(text));
    }
    return rows;
}

// The controls dialog's data record, in the order of its data views.
#pragma pack(push, 1)
struct ControlsData {
    // Each character array has room for the limit given to its input line and the closing NUL: 30
    // + 1, 40 + 1 and 3 + 1.
    char name[31];
    char directory[41];
    char age[4];
    // One bit for each check box, the first in bit 0.
    uint16_t options;
    // Index of the chosen radio button, from 0.
    uint16_t level;
    // Holds the pointer to the row collection and the selected index, so copying the record does
    // not copy the rows.
    TListBoxRec rows;
};
#pragma pack(pop)

// Builds the modal dialog whose values runControls passes in and reads back. The controls with
// data are inserted in the field order of ControlsData: name, directory, age, options, level,
// rows. Moving one of them without moving its field would put values in the wrong control.
class ControlsDialog : public TDialog {
public:
    ControlsDialog() : TDialog(TRect(0, 0, 66, 19), "Every control") {
        options |= ofCentered;
        // The leading \x03 centres the line.
        insert(new TStaticText(TRect(2, 1, 64, 2), "\x03Tab and Shift+Tab move; Alt+letter jumps to a control"));

        auto* name = new TInputLine(TRect(14, 3, 40, 4), 30);
        name->helpCtx = hcName;
        insert(name);
        // The label keeps a pointer to its control, so the control is made first; the label's
        // hotkey then moves the focus there.
        insert(new TLabel(TRect(2, 3, 14, 4), "~N~ame", name));

        // In the picture, ! takes any character and turns letters into capitals, and * repeats it
        // for any length.
        auto* dir = new TInputLine(TRect(14, 5, 40, 6), 40, new TPXPictureValidator("*!", false));
        dir->helpCtx = hcDirectory;
        insert(dir);
        insert(new TLabel(TRect(2, 5, 14, 6), "~D~irectory", dir));

        // Three characters are enough for the upper limit of 120.
        auto* age = new TInputLine(TRect(14, 7, 20, 8), 3, new TRangeValidator(0, 120));
        age->helpCtx = hcAge;
        insert(age);
        insert(new TLabel(TRect(2, 7, 14, 8), "A~g~e", age));

        // The items form a linked list, written from the inside out and ended by nullptr. The
        // three items fill rows 10 to 12, as the bottom edge of a TRect is exclusive.
        auto* opts = new TCheckBoxes(TRect(2, 10, 22, 13),
                                     new TSItem("~F~ast", new TSItem("~Q~uiet", new TSItem("~R~epeat", nullptr))));
        opts->helpCtx = hcOptions;
        insert(opts);
        insert(new TLabel(TRect(2, 9, 22, 10), "~O~ptions", opts));

        auto* level = new TRadioButtons(
            TRect(24, 10, 40, 14),
            new TSItem("~E~asy", new TSItem("~M~edium", new TSItem("~H~ard", new TSItem("~I~nsane", nullptr)))));
        level->helpCtx = hcLevel;
        insert(level);
        insert(new TLabel(TRect(24, 9, 40, 10), "~L~evel", level));

        // Made before the list box, which takes the pointer in its constructor. It stands in
        // column 62, just right of the list, which ends at column 61.
        auto* bar = new TScrollBar(TRect(62, 4, 63, 13));
        insert(bar);
        auto* rows = new TListBox(TRect(43, 4, 62, 13), 1, bar);
        rows->helpCtx = hcRows;
        insert(rows);
        insert(new TLabel(TRect(43, 3, 62, 4), "Ro~w~s", rows));

        // bfDefault makes this the button that answers the cmDefault broadcast sent by TDialog for
        // Enter.
        auto* ok = new TButton(TRect(8, 15, 20, 17), "O~K~", cmOK, bfDefault);
        ok->helpCtx = hcOk;
        insert(ok);
        auto* cancel = new TButton(TRect(23, 15, 35, 17), "Cancel", cmCancel, bfNormal);
        cancel->helpCtx = hcCancel;
        insert(cancel);
        // cmShowMessage is not among the commands that end a TDialog, so pressing this button
        // leaves the dialog open.
        auto* msg = new TButton(TRect(38, 15, 54, 17), "~S~ay hello", cmShowMessage, bfNormal);
        msg->helpCtx = hcMessage;
        insert(msg);

        // Starts the user in the first field, whichever control the inserts left current.
        name->select();
    }

    void handleEvent(TEvent& event) override {
        TDialog::handleEvent(event);
        if (event.what == evCommand && event.message.command == cmShowMessage) {
            // Cleared before the box opens, so the command is finished here and does not travel on
            // to the application.
            clearEvent(event);
            messageBox("\x03Hello from inside a dialog.", mfInformation | mfOKButton);
        }
    }
};

// A non-modal window of rows with a scroll bar; it has the focus at start.
class ListWindow : public TDialog {
public:
    explicit ListWindow(const TRect& r) : TDialog(r, "Colours") {
        flags = wfMove | wfClose;
        // Positions follow from the window's size: the 32 by 19 window made by openListWindow gets
        // its bar in column 29 and a list 27 columns wide and 15 rows high.
        auto* bar = new TScrollBar(TRect(size.x - 3, 2, size.x - 2, size.y - 2));
        insert(bar);
        list = new TListBox(TRect(2, 2, size.x - 3, size.y - 2), 1, bar);
        list->helpCtx = hcList;
        // The list box owns the collection from here on.
        list->newList(makeRows(48));
        insert(list);
        insert(new TLabel(TRect(2, 1, size.x - 3, 2), "~R~ows", list));
        list->select();
    }
    void handleEvent(TEvent& event) override {
        TDialog::handleEvent(event);
        // The sender is compared too, so a selection broadcast from another list box is left
        // alone.
        if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
            event.message.infoPtr == list) {
            clearEvent(event);
            // The row goes in as an argument for %s and not as part of the format, so a percent
            // sign in it would be shown as it is.
            std::string row = list->getText(list->focused, 40);
            messageBox(mfInformation | mfOKButton, "\x03You picked\n\x03%s", row.c_str());
        }
    }
    // Kept to recognise the list's broadcasts; the window owns the list box as one of its
    // subviews.
    TListBox* list;
};

class Gallery : public TApplication {
public:
    // TProgInit is a virtual base, so the functions named here are the ones used to build the
    // status line, menu bar and desktop. The base constructors have run before the body, which
    // needs deskTop for its insert.
    Gallery() : TProgInit(&Gallery::initStatusLine, &Gallery::initMenuBar, &TApplication::initDeskTop) {
        openListWindow();
    }

    // r arrives as the area of the whole screen and is cut to its top row. The + operators run
    // from left to right: an item joins the submenu before it, and a new TSubMenu starts the next
    // one.
    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(
            r, *new TSubMenu("~F~ile", kbAltF) +
                   *new TMenuItem("~C~ontrols...", cmControls, kbF2, hcControlsItem, "F2") +
                   *new TMenuItem("~L~ist window", cmListWindow, kbF3, hcListItem, "F3") + newLine() +
                   *new TMenuItem("E~x~it", cmQuit, kbAltX, hcExitItem, "Alt-X") +
                   *new TSubMenu("~M~essages", kbAltM) +
                   *new TMenuItem("~E~rror", cmErrorBox, kbNoKey, hcErrorItem) +
                   *new TMenuItem("~W~arning", cmWarningBox, kbNoKey, hcWarningItem) + newLine() +
                   *new TMenuItem("~I~nformation", cmInfoBox, kbNoKey, hcInfoItem) +
                   *new TMenuItem("~C~onfirm", cmConfirmBox, kbF4, hcConfirmItem, "F4") +
                   *new TSubMenu("~H~elp", kbAltH) +
                   *new TMenuItem("~A~bout", cmAbout, kbNoKey, hcAboutItem));
    }

    static TStatusLine* initStatusLine(TRect r) {
        // Keeps only the bottom row of the screen.
        r.a.y = r.b.y - 1;
        // One definition covers the help contexts 0 to 0xFFFF, so the items stay the same whatever
        // has the focus. The item without text draws nothing and only ties F10 to cmMenu.
        return new GalleryStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                            *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                            *new TStatusItem("~F2~ Controls", kbF2, cmControls) +
                                            *new TStatusItem(nullptr, kbF10, cmMenu));
    }

    void handleEvent(TEvent& event) override {
        // The application goes first and handles commands such as cmQuit, which have no case
        // below.
        TApplication::handleEvent(event);
        if (event.what != evCommand) return;
        switch (event.message.command) {
        case cmControls: runControls(); break;
        case cmListWindow: openListWindow(); break;
        case cmErrorBox:
            messageBox("The file could not be opened.  Nothing was changed.", mfError | mfOKButton);
            break;
        case cmWarningBox:
            messageBox("This will overwrite the old copy.", mfWarning | mfOKCancel);
            break;
        case cmInfoBox:
            messageBox("Three rows were copied.\nThe list is up to date.", mfInformation | mfOKButton);
            break;
        case cmConfirmBox: {
            uint16_t r = messageBox("Save the changes before leaving?", mfConfirmation | mfYesNoCancel);
            // Whatever is neither Yes nor No counts as Cancel, which includes closing the box with
            // Esc.
            const char* answer = r == cmYes ? "Yes" : r == cmNo ? "No" : "Cancel";
            messageBox(mfInformation | mfOKButton, "\x03The answer was %s.", answer);
            break;
        }
        case cmAbout:
            messageBox("\x03Text-mode control gallery\n\n\x03Every control of the framework.",
                       mfInformation | mfOKButton);
            break;
        // Returns past the clearEvent below, so a command unknown here stays available to others.
        default: return;
        }
        clearEvent(event);
    }

private:
    // The desktop takes ownership. Each call adds another window at the same place, on top of any
    // opened before.
    void openListWindow() { deskTop->insert(new ListWindow(TRect(2, 1, 34, 20))); }

    void runControls() {
        ControlsData data{};
        std::strcpy(data.name, "A name longer than its field, to scroll");
        std::strcpy(data.directory, "C:\\GAMES");
        std::strcpy(data.age, "42");
        // Bits 0 and 2 check "Fast" and "Repeat"; level 1 below chooses "Medium".
        data.options = 0x5;
        data.level = 1;
        // A fresh collection for each run, because the list box destroys its rows together with
        // the dialog.
        data.rows.items = makeRows(30);
        // Counted from 0, so this is the row "04  Cyan"; the message at the end adds 1 to show it
        // as row 4.
        data.rows.selection = 3;
        // data serves both ways: it fills the controls before the dialog runs and receives their
        // values when it is accepted.
        uint16_t result = executeDialog(new ControlsDialog, &data);
        data.rows.items = nullptr;  // the dialog's list box owned the rows and is gone
        if (result == cmCancel) return;
        messageBox(mfInformation | mfOKButton, "Name: %s\nDirectory: %s\nAge: %s\nOptions %u, level %u, row %u",
                   data.name, data.directory, data.age, data.options, data.level,
                   static_cast<unsigned>(data.rows.selection) + 1);
    }
};

}  // namespace

int main() {
    Gallery gallery;
    // Tested before run, so a start without a terminal ends with a message on stderr and exit code
    // 1.
    if (!gallery.screenReady()) {
        std::fprintf(stderr, "tuigallery: no terminal to run on\n");
        return 1;
    }
    gallery.run();
    return 0;
}
