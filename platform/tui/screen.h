// The screen: a buffer of cells that the view tree paints, and the backend
// that shows it and delivers input (the terminal, or an in-memory screen in
// tests).
//
// Painting is deferred: TView::drawView() marks the screen dirty, and the
// next flush() (before the event loop waits for input, or called directly)
// repaints the whole tree from the root view into the buffer and hands it
// to the backend, which writes only the cells that changed.
// A view may also write outside draw() (a button drawn pressed for a
// moment): the buffer is brought up to date first, so the write shows at
// the next flush and lasts until the view is redrawn.
#pragma once

#include <vector>

#include "platform/tui/event.h"
#include "platform/tui/geometry.h"
#include "platform/tui/screen_cell.h"

namespace tui {

class TView;

class TScreenBackend {
public:
    virtual ~TScreenBackend() = default;
    // Width and height in cells.
    virtual TPoint size() const = 0;
    // Shows the buffer (width x height cells, row by row) and the cursor
    // (cursorVisible false hides it).
    virtual void show(const std::vector<TScreenCell>& cells, TPoint size, TPoint cursor,
                      bool cursorVisible, bool insertCursor) = 0;
    // Takes one input event that is already waiting; false when there is none.
    virtual bool pollEvent(TEvent& event) = 0;
    // Waits until input may be there, at most timeoutMs milliseconds.
    virtual void waitForInput(int timeoutMs) = 0;
    // Holds still for a moment of visual feedback (a pressed button).
    virtual void pause(int ms) = 0;
    // Waits up to `ms` for keys typed right after a button press, so they
    // are handled before the program's idle work. Scripted input is queued
    // in full already: such backends need not wait.
    virtual void awaitTypeAhead(int ms) { (void)ms; }
    // True when no input will come any more (a script that ran out or was
    // stopped): modal loops then end with cmCancel.
    virtual bool inputEnded() const { return false; }
    // True once after the screen changed size; size() gives the new size.
    virtual bool takeResize() { return false; }
    // Gives the display back to the plain terminal for a while (a shell
    // run), and takes it again; the next show() then redraws everything.
    virtual void suspend() {}
    virtual void resume() {}
};

class TScreen {
public:
    // Makes `backend` the process's screen (not owned; nullptr removes it)
    // and sizes the buffer to it.
    static void install(TScreenBackend* backend);
    static TScreenBackend* backend();

    // The view painted from (the application; tests may set a group).
    static void setRoot(TView* root);
    static TView* root();

    static int width();
    static int height();
    static TPoint size();
    // Resizes the buffer (the terminal changed size).
    static void resize(TPoint newSize);
    // Called before progress drawn during long work is shown, so that the
    // views follow a resize the event loop has not seen (the application
    // takes the backend's takeResize there).
    static void setResizeFollower(void (*follow)());

    static void invalidate();
    // A view asked to be redrawn (drawView): marks the screen dirty, and
    // shows it at once when the event loop has not shown anything for a
    // while, so that progress drawn during long work is seen.
    static void drawRequested();
    static bool dirty();
    // True while paint() runs the views' draw().
    static bool painting();
    // Repaints the buffer from the root when dirty.
    static void paint();
    // Repaints when dirty and shows the buffer.
    static void flush();
    // flush(), then the backend's pause.
    static void pause(int ms);
    // Keys typed in the next `ms` come before the idle work: the program
    // waits for them (see TScreenBackend::awaitTypeAhead) when it would
    // otherwise go idle. holdIdleLeft() gives the time still to wait.
    static void holdIdle(int ms);
    static int holdIdleLeft();

    // Cells in screen coordinates; reads outside the screen give a blank.
    static TScreenCell cell(int x, int y);
    static void setCell(int x, int y, TScreenCell c);
    static const std::vector<TScreenCell>& cells();
};

}  // namespace tui
