// The application: the root view, holding the desktop, the status line
// and the menu bar, and running the event loop.
//
// Construction opens the screen: the backend installed before (a
// HeadlessScreen in tests) or else the terminal. The three views are made
// by the functions given to TProgInit, as in
//
//   MyApp::MyApp() : TProgInit(&MyApp::initStatusLine, &MyApp::initMenuBar,
//                              &TApplication::initDeskTop) {}
//
// The event loop (run, and every modal execView under it) takes events
// through getEvent:
// 1. commands and broadcasts posted with putEvent, in order: each waits
//    until the event being handled is done, and goes to the modal view of
//    the moment;
// 2. keys waiting in the keyboard buffer (keyboard::buffer());
// 3. terminal (or scripted) input.
// When none is waiting it calls idle() (also inside modal dialogs), shows
// the screen, and waits a little for input. The status line sees every
// key first, then the menu bar (before the desktop), so their keys win over
// the hotkeys of the controls in windows.
//
// Destruction destroys the views and gives the terminal back as it was;
// a terminal backend also restores the terminal when the process is ended
// by SIGINT, SIGTERM, SIGHUP or a fatal signal. With an ending hook set
// (setEndingHook, terminal_screen.h), SIGHUP and SIGTERM are acted on by
// getEvent: the hook runs before the process ends.
#pragma once

#include <string>

#include "platform/tui/desktop.h"
#include "platform/tui/group.h"
#include "platform/tui/menu_view.h"
#include "platform/tui/screen.h"
#include "platform/tui/status_line.h"

namespace tui {

class TDialog;
class TWindow;

class TProgInit {
public:
    TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect), TDeskTop* (*cDeskTop)(TRect));
    TProgInit();  // the standard status line, an empty menu bar, the standard desktop

protected:
    TStatusLine* (*createStatusLine)(TRect);
    TMenuBar* (*createMenuBar)(TRect);
    TDeskTop* (*createDeskTop)(TRect);
};

class TProgram : public TGroup, public virtual TProgInit {
public:
    TProgram();
    ~TProgram() override;

    static TProgram* application;
    static TStatusLine* statusLine;
    static TMenuBar* menuBar;
    static TDeskTop* deskTop;

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDeskTop* initDeskTop(TRect r);

    void getEvent(TEvent& event) override;
    void putEvent(TEvent& event) override;
    void handleEvent(TEvent& event) override;
    // Called whenever no event is waiting: updates the status line and
    // tells the views when the set of enabled commands changed.
    virtual void idle();
    // The main loop; returns when cmQuit ends it (or input has ended).
    virtual void run();
    TPalette& getPalette() const override;
    void shutDown() override;
    void eventError(TEvent& event) override;

    // Inserts a window into the desktop when it is valid; otherwise
    // destroys it and returns nullptr.
    TWindow* insertWindow(TWindow* window);
    // Runs a dialog modally on the desktop. When `data` is given, the
    // dialog is loaded from it first and, unless it was cancelled, written
    // back to it afterwards. The dialog is destroyed. Returns the command
    // that ended it (cmCancel also when the dialog was not valid).
    uint16_t executeDialog(TDialog* dialog, void* data = nullptr);
    // p when it is valid(cmValid); otherwise destroys it and returns nullptr.
    TView* validView(TView* p);
    // False when no screen could be opened (no terminal): run() then
    // returns at once.
    bool screenReady() const { return screenOpen; }
    // Why no screen could be opened ("TERM=dumb cannot place the cursor").
    const std::string& screenProblem() const { return screenError; }

    // How long getEvent waits for input before it returns an empty event
    // (and idle() runs again).
    static int eventTimeoutMs;

private:
    void followScreenSize();
    static void followApplicationScreen();
    TScreenBackend* ownBackend = nullptr;
    std::string screenError;
    bool screenOpen = false;
};

class TApplication : public TProgram {
public:
    TApplication();
    ~TApplication() override;
    // Gives the terminal back for a while (a shell), and takes it again.
    virtual void suspend();
    virtual void resume();
};

}  // namespace tui
