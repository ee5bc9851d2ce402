/*
 * Builds the root view with its desktop, status line and menu bar, feeds events to the modal loops
 * and runs dialogs on the desktop. The constructor needs a fixed order: backend, own bounds, root,
 * then the child views, which are sized from those bounds. Afterwards the loops call getEvent,
 * which draws on the event queue, does idle work and shows the screen when nothing is waiting. The
 * static pointers let other code reach the running program and its views, and the destructor
 * resets them before it removes the backend it created.
 */
#include "platform/tui/program.h"

#include <cstdint>

#include "platform/tui/dialog.h"
#include "platform/tui/event_queue.h"
#include "platform/tui/keys.h"
#include "platform/tui/terminal_screen.h"
#include "platform/tui/window.h"

namespace tui {

TProgram* TProgram::application = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
int TProgram::eventTimeoutMs = 50;

TProgInit::TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect),
                     TDeskTop* (*cDeskTop)(TRect))
    : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop) {}

TProgInit::TProgInit()
    : createStatusLine(&TProgram::initStatusLine), createMenuBar(&TProgram::initMenuBar),
      createDeskTop(&TProgram::initDeskTop) {}

// TProgInit is a virtual base, so the most derived class initialises it. The TProgInit() written
// here counts only when a plain TProgram is created; a subclass chooses its own view functions in
// its own constructor. The 80 x 25 bounds hold only until the screen size is known.
TProgram::TProgram() : TProgInit(), TGroup(TRect(0, 0, 80, 25)) {
    application = this;
    // A new program starts from the standard command set and no top view.
    setCommands(initialCommands());
    commandSetChanged = false;
    theTopView = nullptr;
    // A backend installed earlier is used but not owned. ownBackend is set only for the terminal
    // made here, and the destructor deletes only that one.
    if (TScreen::backend() == nullptr) {
        ownBackend = makeTerminalScreen();
        if (ownBackend != nullptr) TScreen::install(ownBackend);
        else screenError = terminalScreenProblem();
    }
    screenOpen = TScreen::backend() != nullptr;
    setBounds(TRect(0, 0, TScreen::width(), TScreen::height()));
    clip = getExtent();
    // The root has no owner that could select, focus or expose it, so these flags are set
    // directly.
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    TScreen::setRoot(this);
    // Long work that draws progress follows a resize too.
    TScreen::setResizeFollower(&TProgram::followApplicationScreen);

    // Insertion order is stacking order: getEvent searches the children from the last to the first
    // as front to back, so the menu bar lies in front of the desktop.
    if (createDeskTop != nullptr && (deskTop = createDeskTop(getExtent())) != nullptr) insert(deskTop);
    if (createStatusLine != nullptr && (statusLine = createStatusLine(getExtent())) != nullptr) insert(statusLine);
    if (createMenuBar != nullptr && (menuBar = createMenuBar(getExtent())) != nullptr) insert(menuBar);
}

TProgram::~TProgram() {
    // Nothing is painted while the views go.
    if (TScreen::root() == this) TScreen::setRoot(nullptr);
    removeAll();
    deskTop = nullptr;
    statusLine = nullptr;
    menuBar = nullptr;
    theTopView = nullptr;
    if (application == this) {
        application = nullptr;
        TScreen::setResizeFollower(nullptr);
    }
    if (TScreen::root() == this) TScreen::setRoot(nullptr);
    eventQueue::clearPosted();
    // The screen forgets the backend before it is deleted, so TScreen never holds a pointer to a
    // dead object.
    if (ownBackend != nullptr) {
        TScreen::install(nullptr);
        delete ownBackend;
        ownBackend = nullptr;
    }
}

void TProgram::shutDown() {
    removeAll();
    deskTop = nullptr;
    statusLine = nullptr;
    menuBar = nullptr;
    TGroup::shutDown();
}

TStatusLine* TProgram::initStatusLine(TRect r) {
    // r is a copy of the program's extent, cut down to its last row: on 25 rows, row 24.
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu));
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, new TMenu());
}

TDeskTop* TProgram::initDeskTop(TRect r) {
    // Leaves the top row to the menu bar and the bottom row to the status line, so 25 rows give a
    // desktop of 23.
    r.a.y++;
    r.b.y--;
    return new TDeskTop(r);
}

TPalette& TProgram::getPalette() const {
    // A copy made on first use and shared by all programs, because the return type is a non-const
    // reference and colorAppPalette() gives a const one.
    static TPalette palette = colorAppPalette();
    return palette;
}

void TProgram::followScreenSize() {
    TScreenBackend* backend = TScreen::backend();
    // takeResize() reports a change just once, so the steps below must all follow: the buffer
    // takes the new size first, then the views, then everything is marked for repainting.
    if (backend == nullptr || !backend->takeResize()) return;
    TPoint s = backend->size();
    TScreen::resize(s);
    changeBounds(TRect(0, 0, s.x, s.y));
    TScreen::invalidate();
}

void TProgram::followApplicationScreen() {
    if (application != nullptr) application->followScreenSize();
}

// Asks the queue again after each stage that may have brought something: the wait for typed-ahead
// keys, the idle work, and the wait for input. Each later stage runs only while the event is still
// evNothing, and the caller can get evNothing back when the last wait runs out.
void TProgram::getEvent(TEvent& event) {
    if (int sig = pendingEndingSignal()) endForSignal(sig);
    followScreenSize();
    eventQueue::next(event);
    if (event.what == evNothing) {
        // Keys typed right after a button press come before the idle work,
        // which may start something new (a rescan asked for at start-up).
        if (int held = TScreen::holdIdleLeft(); held > 0) {
            // What is shown meanwhile has the hints of the view now in front.
            if (statusLine != nullptr) statusLine->update();
            TScreen::flush();
            if (TScreenBackend* backend = TScreen::backend()) backend->awaitTypeAhead(held);
            // Ends the hold even if no key came, so one button press delays the idle work once and
            // not on every pass.
            TScreen::holdIdle(0);
            followScreenSize();
            eventQueue::next(event);
        }
    }
    if (event.what == evNothing) {
        idle();
        // Idle work may have posted events; they are taken before the program would go to sleep.
        eventQueue::next(event);
        if (event.what == evNothing) {
            // Shows the result of everything handled so far before the wait, which may last
            // eventTimeoutMs.
            TScreen::flush();
            if (TScreenBackend* backend = TScreen::backend()) backend->waitForInput(eventTimeoutMs);
            // A signal may have arrived during the wait, so it is acted on now and not one event
            // later.
            if (int sig = pendingEndingSignal()) endForSignal(sig);
            followScreenSize();
            eventQueue::next(event);
        }
    }
    if (statusLine == nullptr) return;
    bool toStatusLine = (event.what & evKeyDown) != 0;
    if ((event.what & evMouseDown) != 0) {
        // Only when the status line is the front-most view under the mouse.
        for (auto it = children().rbegin(); it != children().rend(); ++it) {
            if ((*it)->containsMouse(event)) {
                toStatusLine = *it == statusLine;
                break;
            }
        }
    }
    // The event is passed by reference, so whatever the status line makes of it is what the caller
    // of getEvent receives.
    if (toStatusLine) statusLine->handleEvent(event);
}

void TProgram::putEvent(TEvent& event) { eventQueue::post(event); }

void TProgram::handleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        char c = getAltChar(event.keyDown.keyCode);
        // Alt+3 sends the number 3 in the pointer argument. A null answer means no view took it,
        // and the key goes on to the group like any other.
        if (c >= '1' && c <= '9' && deskTop != nullptr) {
            // Alt+digit brings the window of that number forward.
            if (message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(static_cast<intptr_t>(c - '0'))) != nullptr)
                clearEvent(event);
        }
    }
    TGroup::handleEvent(event);
    // Tested after the group has had the event, so a view that clears cmQuit keeps the program
    // running.
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::idle() {
    if (statusLine != nullptr) statusLine->update();
    // Several command changes between two idle passes lead to a single broadcast.
    if (commandSetChanged) {
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
        commandSetChanged = false;
    }
}

void TProgram::run() {
    if (!screenOpen) return;
    execute();
}

void TProgram::eventError(TEvent&) {}

// Takes over a view that fails the check: after a nullptr result the caller's own pointer must not
// be used again.
TView* TProgram::validView(TView* p) {
    if (p == nullptr) return nullptr;
    if (!p->valid(cmValid)) {
        TObject::destroy(p);
        return nullptr;
    }
    return p;
}

TWindow* TProgram::insertWindow(TWindow* window) {
    if (validView(window) == nullptr) return nullptr;
    (deskTop != nullptr ? static_cast<TGroup*>(deskTop) : this)->insert(window);
    return window;
}

// Data goes in before the dialog runs and comes out before it is destroyed. With cmCancel the
// caller's data stays as it was. The dialog is gone on every path, so the caller must not keep the
// pointer.
uint16_t TProgram::executeDialog(TDialog* dialog, void* data) {
    if (validView(dialog) == nullptr) return cmCancel;
    if (data != nullptr) dialog->setData(data);
    TGroup* host = deskTop != nullptr ? static_cast<TGroup*>(deskTop) : this;
    uint16_t result = host->execView(dialog);
    if (result != cmCancel && data != nullptr) dialog->getData(data);
    TObject::destroy(dialog);
    return result;
}

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::suspend() {
    if (TScreenBackend* backend = TScreen::backend()) backend->suspend();
}

void TApplication::resume() {
    if (TScreenBackend* backend = TScreen::backend()) backend->resume();
    // The display was in other hands, so the buffer counts as outdated even if no view changed.
    TScreen::invalidate();
    redraw();
}

}  // namespace tui
