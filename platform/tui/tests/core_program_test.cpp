// The application's event loop on the in-memory screen: modal dialogs,
// Esc and Enter, Tab order, posted commands, idle calls, the keyboard
// buffer, the menu bar and the status line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/tui/cp437.h"
#include "platform/tui/dialog.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/program.h"
#include "platform/tui/window.h"

namespace tui {
namespace {

// The log holds these as decimal text, so a changed value also needs new expected strings such as
// "cmd 200".
constexpr uint16_t cmFirst = 200, cmSecond = 201, cmThird = 202, cmShell = 405, cmAbout = 101;
constexpr uint16_t cmLocked = 150;  // below 256: can be disabled
constexpr uint16_t cmInner = 301, cmOther = 302;

// Points at the running fixture's log and is null between tests, when note drops what it is given.
// The event loop writes to it from its own thread, so tests read the log only once the loop rests
// or has stopped.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
    if (journal != nullptr) journal->push_back(s);
}

// A selectable view that notes the keys and commands it sees.
class Probe : public TView {
public:
    // Selectable makes the view a stop for Tab. The broadcast bit is needed for the cmDefault that
    // a dialog sends on Enter; without it the view would not hear the broadcast.
    Probe(const TRect& r, const char* aName, uint16_t aHelpCtx = hcNoContext) : TView(r), name(aName) {
        options |= ofSelectable;
        eventMask |= evBroadcast;
        helpCtx = aHelpCtx;
    }
    // The base class goes first, and an event it has cleared matches none of the branches below.
    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        // The menu has the same key for its DOS shell item, so a log entry from here would show
        // that the view got the key before the menu.
        if (event.what == evKeyDown && event.keyDown.keyCode == kbAltS) {
            note(name + ":Alt-S");
            clearEvent(event);
        } else if (event.what == evKeyDown && event.keyDown.charScan.charCode == 'p') {
            // Posts a command, then finishes its own work.
            TEvent e = TEvent::command(cmFirst);
            // putEvent only stores the event for a later round of the loop, so the note below is
            // written before the command arrives anywhere.
            putEvent(e);
            note(name + ":posted");
            clearEvent(event);
        } else if (event.what == evBroadcast && event.message.command == cmDefault) {
            // Plays the part of a dialog's default button. Clearing the broadcast keeps the other
            // probes in the same dialog from answering it again.
            TEvent ok = TEvent::command(cmOK);
            putEvent(ok);
            clearEvent(event);
        }
    }
    std::string name;
};

// Hints by help context, as an application's own status line gives them.
class HintLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    // An unknown context gives an empty string and not null, so the caller has text to work with
    // in each case.
    const char* hint(uint16_t ctx) override {
        switch (ctx) {
            case 2045: return "Move this pwad to the trashcan";
            case 2064: return "Run a DOS shell";
            case 77: return "Probe hint";
            default: return "";
        }
    }
};

// A selectable view with a 16-bit value in its data record; '+' adds one.
class Counter : public TView {
public:
    Counter(const TRect& r, uint16_t v) : TView(r), value(v) { options |= ofSelectable; }
    // A dialog's record is its views' values laid end to end, so this size also sets where the
    // next view's value begins.
    uint32_t dataSize() override { return sizeof value; }
    void getData(void* rec) override { std::memcpy(rec, &value, sizeof value); }
    void setData(void* rec) override { std::memcpy(&value, rec, sizeof value); }
    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        if (event.what == evKeyDown && event.keyDown.charScan.charCode == '+') {
            ++value;
            clearEvent(event);
        } else if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
            // Enter posts cmOK from here because the dialogs made of counters hold no view that
            // would answer cmDefault.
            TEvent ok = TEvent::command(cmOK);
            putEvent(ok);
            clearEvent(event);
        }
    }
    uint16_t value;
};

#pragma pack(push, 1)
struct TwoCounters {
    uint8_t marker;  // not the dialog's: shows the record is used from its start
    uint16_t first;
    uint16_t second;
};
#pragma pack(pop)
static_assert(sizeof(TwoCounters) == 5);

class TestApp : public TApplication {
public:
    // TProgInit is a virtual base, so this most derived class must initialise it itself; the
    // functions handed over by TApplication's constructor would not be used.
    TestApp() : TProgInit(&TestApp::initStatusLine, &TestApp::initMenuBar, &TApplication::initDeskTop) {}

    // The rectangle that comes in is the whole screen. Raising its top to one above the bottom
    // leaves the last row, row 24 of 25.
    static TStatusLine* initStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        // The definition covers contexts 0 to 0xFFFF, so the same items serve whatever has the
        // focus. The second item has no text: F10 works but takes no room on the line.
        return new HintLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~F2~ First", kbF2, cmFirst) +
                                   *new TStatusItem(nullptr, kbF10, cmMenu));
    }
    // Keeps only the top row. In the chain below, an item joins the submenu begun last, so moving
    // a TSubMenu also moves the items after it to another menu. Tests count on the order: Down
    // from First must reach Trash across the separator, and Game must be the first item under Run.
    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(
            r, *new TSubMenu("~F~ile", kbAltF) +
                   *new TMenuItem("~F~irst", cmFirst, kbF5, 2042, "F5") + newLine() +
                   *new TMenuItem("~T~rash", cmThird, kbDel, 2045, "Del") +
                   *new TSubMenu("~R~un", kbAltR) + *new TMenuItem("~G~ame", cmSecond, kbAltG, 2060, "Alt-G") +
                   *new TMenuItem("DOS ~S~hell", cmShell, kbAltS, 2064, "Alt-S") +
                   *new TSubMenu("~H~elp", kbAltH) + *new TMenuItem("~A~bout", cmAbout, kbNoKey, 2090) +
                   *new TMenuItem("~L~ocked", cmLocked, kbAltL, 2091, "Alt-L") +
                   *new TMenuItem("~M~ore", kbNoKey,
                                  new TMenu(*new TMenuItem("~I~nner", cmInner, kbNoKey, 2092,
                                                           nullptr, new TMenuItem("~O~ther", cmOther, kbF7, 2093, "F7")))));
    }
    // Only commands that the application class leaves unanswered get logged. Clearing them
    // afterwards marks them as handled.
    void handleEvent(TEvent& event) override {
        TApplication::handleEvent(event);
        if (event.what == evCommand) {
            note("cmd " + std::to_string(event.message.command));
            clearEvent(event);
        }
    }
    void idle() override {
        TApplication::idle();
        ++idleCalls;
    }
    int idleCalls = 0;
};

// Members are built in the order written and destroyed in reverse, so the application finds its
// screen in place when it is built and is gone before the screen and the log are.
struct AppFixture : ::testing::Test {
    std::vector<std::string> log;
    HeadlessScreen screen;
    TestApp app;
    void SetUp() override { journal = &log; }
    // The loop is stopped first, since a running one could still call note while the journal
    // pointer is being cleared.
    void TearDown() override {
        screen.stop();
        journal = nullptr;
    }
    // Tests look at the screen and the log right after this call, so they rely on start returning
    // only when the loop rests. Windows and keys prepared beforehand are therefore already dealt
    // with.
    void runApp() {
        screen.start([this] { app.run(); });
    }
    // Positions are relative to the desktop, which begins on screen row 1, so this dialog's top
    // line is on row 4. The first probe inserted gets the focus. A caller that runs the dialog
    // with startModal deletes it afterwards; one that inserts it or gives it to executeDialog does
    // not.
    TDialog* makeDialog() {
        auto* d = new TDialog(TRect(10, 3, 50, 13), "Probe");
        d->insert(new Probe(TRect(2, 2, 10, 3), "one"));
        d->insert(new Probe(TRect(2, 4, 10, 5), "two"));
        d->insert(new Probe(TRect(2, 6, 10, 7), "three"));
        return d;
    }
};

TEST_F(AppFixture, EscEndsAModalDialogWithCancel) {
    TDialog* d = makeDialog();
    screen.startModal(TProgram::deskTop, d);
    EXPECT_FALSE(screen.finished());
    // find gives -1 when the text is nowhere on the screen.
    EXPECT_NE(screen.find("Probe").x, -1);
    screen.pushKey(kbEsc);
    screen.runUntilIdle();
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmCancel);
    EXPECT_EQ(d->owner, nullptr);  // taken out of the desktop again
    delete d;
}

TEST_F(AppFixture, AWindowUnderAModalDialogLooksInactiveUntilItEnds) {
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Under", 1);
    TProgram::deskTop->insert(w);
    runApp();
    EXPECT_EQ(screen.charAt(0, 1), 0xC9);  // active: double frame
    // The application's loop has to end before the same screen can run the dialog. The window
    // stays in the desktop meanwhile.
    screen.stop();
    TDialog* d = makeDialog();
    screen.startModal(TProgram::deskTop, d);
    EXPECT_EQ(screen.charAt(0, 1), 0xDA);  // passive: single frame
    EXPECT_EQ(screen.charAt(10, 4), 0xC9);
    screen.pushKey(kbEsc);
    screen.runUntilIdle();
    ASSERT_TRUE(screen.finished());
    // Ending the dialog must make the window current again, and the frame must be redrawn to show
    // it.
    EXPECT_EQ(screen.charAt(0, 1), 0xC9);
    EXPECT_EQ(TProgram::deskTop->current, w);
    delete d;
}

// The dialog turns Enter into the cmDefault broadcast, a probe answers with a posted cmOK, and
// that command ends the modal loop.
TEST_F(AppFixture, EnterBroadcastsDefaultAndTheAnswerEndsTheDialog) {
    TDialog* d = makeDialog();
    screen.startModal(TProgram::deskTop, d);
    screen.pushKey(kbEnter);
    screen.runUntilIdle();
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmOK);
    delete d;
}

TEST_F(AppFixture, TabAndShiftTabFollowInsertionOrder) {
    TDialog* d = makeDialog();
    screen.startModal(TProgram::deskTop, d);
    // The cast holds because probes are the only selectable views put into this dialog.
    auto focused = [&] { return static_cast<Probe*>(screen.focusedView())->name; };
    EXPECT_EQ(focused(), "one");
    screen.pushKey(kbTab);
    screen.runUntilIdle();
    EXPECT_EQ(focused(), "two");
    screen.pushKey(kbTab);
    screen.pushKey(kbTab);
    screen.runUntilIdle();
    EXPECT_EQ(focused(), "one");  // wraps past the last
    screen.pushKey(kbShiftTab);
    screen.runUntilIdle();
    EXPECT_EQ(focused(), "three");
    // The dialog has not ended, so its loop must stop before the object is deleted.
    screen.stop();
    delete d;
}

TEST_F(AppFixture, ExecuteDialogMovesTheDataRecordAndDestroysTheDialog) {
    // Without data the dialog still runs and the result comes back.
    screen.pushKey(kbEsc);
    // executeDialog blocks this thread, so the key that ends the dialog has to be queued
    // beforehand. It also destroys the dialog, which is why there is no delete.
    EXPECT_EQ(app.executeDialog(makeDialog()), cmCancel);
    EXPECT_EQ(TProgram::deskTop->count(), 1);  // only the background is left
}

TEST_F(AppFixture, ExecuteDialogLoadsTheRecordAndWritesItBackUnlessCancelled) {
    auto makeCounters = [] {
        auto* d = new TDialog(TRect(0, 0, 30, 8), "Counters");
        d->insert(new Counter(TRect(2, 2, 6, 3), 0));
        d->insert(new Counter(TRect(2, 4, 6, 3), 0));
        return d;
    };
    // Two little-endian words, 0x1234 and 0x5678, one for each counter in insertion order. One
    // plus gives 0x1235 and two give 0x567A, so only the low bytes change, to 0x35 and 0x7A.
    uint8_t record[4] = {0x34, 0x12, 0x78, 0x56};
    screen.pushText("+");
    screen.pushKey(kbTab);
    screen.pushText("++");
    screen.pushKey(kbEnter);
    EXPECT_EQ(app.executeDialog(makeCounters(), record), cmOK);
    const uint8_t expected[4] = {0x35, 0x12, 0x7A, 0x56};
    EXPECT_EQ(std::memcmp(record, expected, 4), 0);

    // The second dialog loads 0x1235 and counts to 0x1236, but Esc must leave that value in the
    // view and out of the record.
    screen.pushText("+");
    screen.pushKey(kbEsc);
    EXPECT_EQ(app.executeDialog(makeCounters(), record), cmCancel);
    EXPECT_EQ(std::memcmp(record, expected, 4), 0);  // untouched
}

TEST_F(AppFixture, ModalDialogStillHearsStatusLineKeysButNotMenuShortcuts) {
    TDialog* d = makeDialog();
    screen.startModal(TProgram::deskTop, d);
    screen.pushKey(kbF5);    // a menu shortcut: the menu bar is not reachable
    screen.pushKey(kbAltR);  // nor its titles
    screen.pushKey(kbF2);    // the status line's key becomes its command
    screen.runUntilIdle();
    EXPECT_FALSE(screen.finished());
    EXPECT_EQ(screen.find("Game").x, -1);
    screen.stop();
    // Had the command gone past the dialog to the application, TestApp would have logged "cmd
    // 200".
    EXPECT_TRUE(log.empty());  // the dialog got cmFirst and did not answer it
    delete d;
}

TEST_F(AppFixture, CloseIconEndsAModalDialogAsCancelled) {
    TDialog* d = makeDialog();  // at (10,3) in the desktop: row 4 on the screen
    screen.startModal(TProgram::deskTop, d);
    // The icon's three cells lie two to four columns right of the corner at column 10, so column
    // 13 is the middle one.
    screen.click(13, 4);
    screen.runUntilIdle();
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmCancel);
    delete d;
}

TEST_F(AppFixture, DraggingTheTitleLineMovesTheWindow) {
    auto* w = new TWindow(TRect(10, 3, 40, 10), "Drag", 1);
    TProgram::deskTop->insert(w);
    runApp();
    // The pointer is pressed on the title line and moves 5 columns and 2 rows, so the origin goes
    // from (10,3) to (15,5). On the screen that corner is one row lower, on row 6.
    screen.mouse(20, 4, mbLeftButton);
    screen.mouse(25, 6, mbLeftButton);
    screen.mouse(25, 6, 0);
    screen.runUntilIdle();
    EXPECT_EQ(w->origin, (TPoint{15, 5}));
    EXPECT_EQ(screen.charAt(15, 6), 0xC9);
}

TEST_F(AppFixture, ClickingABackWindowBringsItToTheFront) {
    auto* back = new TWindow(TRect(0, 0, 30, 10), "Back", 1);
    auto* front = new TWindow(TRect(20, 5, 50, 15), "Front", 2);
    TProgram::deskTop->insert(back);
    TProgram::deskTop->insert(front);
    runApp();
    EXPECT_EQ(TProgram::deskTop->current, front);
    EXPECT_EQ(screen.charAt(20, 6), 0xC9);  // front's corner over back
    // Screen (25,8) is desktop (25,7), which both windows cover. Column 5 lies left of the front
    // window, which starts at column 20.
    screen.click(25, 8);  // inside both: front gets it
    screen.click(5, 5);   // only back
    screen.runUntilIdle();
    EXPECT_EQ(TProgram::deskTop->current, back);
    EXPECT_EQ(screen.charAt(29, 6), 0xBA);  // back's double side, now over front
    EXPECT_EQ(screen.charAt(29, 10), 0xD9);  // the grow corner of an active window
    screen.pushKey(kbAlt2);  // the window numbered 2 comes forward
    screen.runUntilIdle();
    EXPECT_EQ(TProgram::deskTop->current, front);
}

TEST_F(AppFixture, PostedCommandWaitsUntilTheCurrentEventIsDone) {
    auto* d = makeDialog();
    d->flags = 0;
    // Inserted and not run modally, so a command that no view answers climbs on to TestApp and is
    // logged. The desktop owns the dialog from here on.
    TProgram::deskTop->insert(d);
    runApp();
    screen.pushText("p");
    screen.runUntilIdle();
    ASSERT_EQ(log.size(), 2u);
    // A putEvent that delivered at once would put these two entries the other way round.
    EXPECT_EQ(log[0], "one:posted");
    EXPECT_EQ(log[1], "cmd 200");
}

TEST_F(AppFixture, IdleRunsWhenNothingWaitsAlsoInsideModalDialogs) {
    runApp();
    int before = app.idleCalls;
    EXPECT_GT(before, 0);
    TDialog* d = makeDialog();
    screen.stop();
    screen.startModal(TProgram::deskTop, d);
    int inDialog = app.idleCalls;
    // The dialog's own loop must call the application's idle too, or background work would stand
    // still while a dialog is open.
    EXPECT_GT(inDialog, before);
    screen.runUntilIdle();
    EXPECT_GT(app.idleCalls, inDialog);
    screen.stop();
    delete d;
}

TEST_F(AppFixture, KeyboardBufferKeysComeBeforeTerminalInput) {
    // The keys are queued before the loop starts, so both sources have something waiting at the
    // first read.
    screen.pushKey(kbF2);  // terminal: the status line's F2 -> cmFirst
    keyboard::pushKeystroke(0, 0x3F);  // buffer: F5 -> menu shortcut cmFirst? no: F5 is File/First
    keyboard::pushKeystroke(0, 0x2D);  // buffer: Alt-X has no binding here
    runApp();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "cmd 200");  // F5 from the buffer
    EXPECT_EQ(log[1], "cmd 200");  // then F2 from the terminal
}

TEST_F(AppFixture, MenuShortcutWinsOverAWindowHotkey) {
    auto* d = makeDialog();
    d->flags = 0;
    TProgram::deskTop->insert(d);
    runApp();
    screen.pushKey(kbAltS);
    screen.runUntilIdle();
    // A single entry shows that the menu used up the key: the focused probe would have added
    // "one:Alt-S".
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 405");
}

TEST_F(AppFixture, AltLetterOpensAMenuAndItsHotkeyLetterChooses) {
    runApp();
    screen.pushKey(kbAltR);
    screen.runUntilIdle();
    // The box under "Run" shows the items with their shortcut names.
    TPoint game = screen.find("Game");
    ASSERT_NE(game.y, -1);
    // The bar is row 0 and the box's frame row 1, so the first item is on row 2.
    EXPECT_EQ(game.y, 2);
    EXPECT_NE(screen.rowText(2).find("Alt-G"), std::string::npos);
    // The G at game.x is the hotkey and has 0x24, red on green; the letter after it has 0x20,
    // black on green.
    EXPECT_EQ(screen.attrAt(game.x, 2), 0x24);      // the first item is selected: black on green,
    EXPECT_EQ(screen.attrAt(game.x + 1, 2), 0x20);  // its hotkey letter red
    EXPECT_EQ(screen.statusLineText().find("Probe"), std::string::npos);
    // With the box open a plain letter is enough to choose DOS Shell; Alt is needed only for the
    // titles on the bar.
    screen.pushText("s");
    screen.runUntilIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 405");
    EXPECT_EQ(screen.find("Game").x, -1);  // the box is gone
}

TEST_F(AppFixture, KeyboardBufferAltLetterThenLetterChoosesAMenuItem) {
    // As a program pushes them: Alt-R with character 0, then the letter.
    keyboard::pushKeystroke(0, 0x13);
    // There is no scan code here, so the menu has to match the letter by its character alone.
    keyboard::pushKeystroke('G', 0);
    runApp();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 201");
}

TEST_F(AppFixture, F10ArrowsAndEnterNavigateTheMenus) {
    runApp();
    screen.pushKey(kbF10);
    screen.runUntilIdle();
    // Column 2 holds the hotkey letter with its own colour, so column 3 is read to tell a selected
    // title (0x20) from an unselected one (0x70).
    EXPECT_EQ(screen.attrAt(3, 0), 0x20);  // "File" selected, not yet open
    EXPECT_EQ(screen.find("Trash").x, -1);
    screen.pushKey(kbDown);
    screen.runUntilIdle();
    EXPECT_NE(screen.find("Trash").x, -1);
    screen.pushKey(kbDown);  // skips the separator
    screen.runUntilIdle();
    // The hint belongs to help context 2045, the Trash item, which proves where the selection
    // landed.
    EXPECT_NE(screen.statusLineText().find("Move this pwad to the trashcan"), std::string::npos);
    screen.pushKey(kbRight);  // to the Run menu, opened
    screen.runUntilIdle();
    EXPECT_NE(screen.find("Game").x, -1);
    EXPECT_EQ(screen.find("Trash").x, -1);
    // A newly opened box has its first item selected, so one Down moves from Game to DOS Shell.
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    screen.runUntilIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 405");
}

TEST_F(AppFixture, EscClosesTheBoxThenTheBar) {
    runApp();
    screen.pushKey(kbAltF);
    screen.runUntilIdle();
    EXPECT_NE(screen.find("Trash").x, -1);
    screen.pushKey(kbEsc);
    screen.runUntilIdle();
    EXPECT_EQ(screen.find("Trash").x, -1);
    // The first Esc closes just the box and leaves the bar active; it takes the second to give the
    // keyboard back.
    EXPECT_EQ(screen.attrAt(3, 0), 0x20);  // the title stays selected
    screen.pushKey(kbEsc);
    screen.runUntilIdle();
    EXPECT_EQ(screen.attrAt(3, 0), 0x70);
    EXPECT_TRUE(log.empty());
}

TEST_F(AppFixture, SubmenusOpenBesideTheirItem) {
    runApp();
    screen.pushKey(kbAltH);
    screen.pushText("m");  // "More" opens its submenu to the right
    screen.runUntilIdle();
    TPoint more = screen.find("More");
    TPoint inner = screen.find("Inner");
    ASSERT_NE(inner.y, -1);
    EXPECT_GT(inner.x, more.x);
    EXPECT_EQ(inner.y, more.y);
    // rowText gives UTF-8, so the arrow that marks a submenu is looked for as its three bytes, not
    // as one CP437 code.
    EXPECT_NE(screen.rowText(more.y).find("\xE2\x96\xBA"), std::string::npos) << screen.text();
    screen.pushKey(kbLeft);  // closes only the inner box
    screen.runUntilIdle();
    EXPECT_EQ(screen.find("Inner").x, -1);
    EXPECT_NE(screen.find("More").x, -1);
    // Right opens the inner box again with Inner selected, Down goes to Other and Enter chooses
    // it. F7 then gives the same command with the menus closed, hence two equal entries.
    screen.pushKey(kbRight);
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    screen.pushKey(kbF7);  // a shortcut inside a submenu works from anywhere
    screen.runUntilIdle();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "cmd 302");
    EXPECT_EQ(log[1], "cmd 302");
}

TEST_F(AppFixture, MouseOpensAMenuAndChoosesAnItem) {
    runApp();
    TPoint help = screen.find("Help");
    ASSERT_EQ(help.y, 0);
    // A click is a press and a release on the title; the box must stay open after the release for
    // the second click to find its item.
    screen.click(help.x, 0);
    screen.runUntilIdle();
    TPoint about = screen.find("About");
    ASSERT_NE(about.y, -1);
    screen.click(about.x, about.y);
    screen.runUntilIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 101");
}

TEST_F(AppFixture, DisabledCommandsAreGreyAndCannotBeChosen) {
    // The set of enabled commands belongs to TView and not to one application, so the test turns
    // the command on again at the end to keep later tests unaffected.
    TView::disableCommand(cmLocked);
    runApp();
    screen.pushKey(kbAltL);  // its shortcut does nothing
    screen.pushKey(kbAltH);
    screen.runUntilIdle();
    TPoint locked = screen.find("Locked");
    ASSERT_NE(locked.y, -1);
    // Dark grey on grey, read one cell past the hotkey letter.
    EXPECT_EQ(screen.attrAt(locked.x + 1, locked.y), 0x78);
    // Choosing the disabled item does nothing and leaves the box open, so two Escs follow, one for
    // the box and one for the bar.
    screen.pushText("l");
    screen.pushKey(kbEsc);
    screen.pushKey(kbEsc);
    screen.runUntilIdle();
    EXPECT_TRUE(log.empty());
    TView::enableCommand(cmLocked);
}

TEST_F(AppFixture, StatusLineShowsTheHintOfTheFocusedView) {
    auto* d = new TDialog(TRect(0, 0, 40, 10), "Hints");
    d->insert(new Probe(TRect(2, 2, 10, 3), "a", 2045));
    // HintLine has no text for 1234, so moving here must clear the earlier hint and the divider
    // before it.
    d->insert(new Probe(TRect(2, 4, 10, 5), "b", 1234));
    d->flags = 0;
    TProgram::deskTop->insert(d);
    runApp();
    // rfind from position 0 that returns 0 means that the line begins with this text.
    EXPECT_EQ(screen.statusLineText().rfind(" F2 First \xE2\x94\x82 Move this pwad to the trashcan", 0), 0u)
        << screen.statusLineText();
    screen.pushKey(kbTab);
    screen.runUntilIdle();
    EXPECT_EQ(screen.statusLineText().find("Move"), std::string::npos);
    EXPECT_EQ(screen.statusLineText().substr(0, 11), " F2 First  ");
}

TEST_F(AppFixture, StatusLineItemsAreClickable) {
    runApp();
    // The F2 item starts at the left edge of the last row, so column 3 is inside it.
    screen.click(3, 24);
    screen.runUntilIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 200");
}

TEST_F(AppFixture, TypedTextGivesTheKeysATerminalWould) {
    TDialog* d = makeDialog();
    screen.startModal(TProgram::deskTop, d);
    // A tab character must arrive as the Tab key, and the escape byte below as Esc, as they would
    // from a real terminal.
    screen.pushText("\t");
    screen.runUntilIdle();
    EXPECT_EQ(static_cast<Probe*>(screen.focusedView())->name, "two");
    screen.pushText("\x1b");
    screen.runUntilIdle();
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmCancel);
    delete d;
}

TEST_F(AppFixture, ScriptedRunEndsWhenTheScriptRunsOut) {
    screen.pushKey(kbF2);
    app.run();  // on this thread: returns once the script is used up
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cmd 200");
}

TEST_F(AppFixture, TheClassicLook) {
    auto* d = new TDialog(TRect(10, 3, 40, 10), "Look");
    // The dialog's corner goes to screen (10,4) and its last cell to (39,10), one row below the
    // desktop coordinates.
    TProgram::deskTop->insert(d);
    runApp();
    EXPECT_EQ(screen.charAt(0, 5), 0xB0);  // desktop shade
    EXPECT_EQ(screen.attrAt(0, 5), 0x71);
    EXPECT_EQ(screen.attrAt(0, 0), 0x70);  // menu bar
    EXPECT_EQ(screen.attrAt(2, 0), 0x74);  // hotkey letter red
    // An active dialog: double frame in bright white on grey, title centred.
    EXPECT_EQ(screen.charAt(10, 4), 0xC9);
    EXPECT_EQ(screen.attrAt(10, 4), 0x7F);
    EXPECT_EQ(cp437ToUtf8(screen.rowBytes(4).substr(10, 30)), "╔═[■]═══════ Look ═══════════╗");
    EXPECT_EQ(screen.charAt(39, 10), 0xBC);
    // The shadow: one row down, two columns right.
    EXPECT_EQ(screen.attrAt(40, 5), 0x08);
    // The dialog covers columns 10 to 39 and rows 4 to 10, so the shadow takes columns 40 and 41
    // from row 5 down and row 11 from column 12 to 41. The two cells checked last lie just outside
    // it and keep the desktop's colour.
    EXPECT_EQ(screen.attrAt(41, 11), 0x08);
    EXPECT_EQ(screen.attrAt(12, 11), 0x08);
    EXPECT_EQ(screen.attrAt(11, 11), 0x71);
    EXPECT_EQ(screen.attrAt(42, 5), 0x71);
}

TEST_F(AppFixture, ResizeFollowsTheScreen) {
    runApp();
    screen.resizeTo(100, 30);
    screen.runUntilIdle();
    EXPECT_EQ(TScreen::width(), 100);
    // The status line must keep to the last row, now 29 of 30, and the desktop must take the full
    // new width.
    EXPECT_EQ(TProgram::statusLine->origin.y, 29);
    EXPECT_EQ(TProgram::deskTop->size.x, 100);
    EXPECT_EQ(screen.rowText(29).substr(0, 10), " F2 First ");
}

}  // namespace
}  // namespace tui
