// HeadlessScreen: the in-memory screen backend for tests.
//
// Constructing one makes it the process's screen (TScreen::install) and
// puts an in-memory keyboard buffer in place of the machine's; destroying
// it undoes both. Only one may exist at a time. Make it before the
// application (or root group) and let it go after: the screen starts and
// ends without a root view.
//
// Input is a script: pushKey, pushText and the mouse calls queue events
// that the event loop takes in order, after posted events and keys in the
// keyboard buffer.
//
// Two ways to run views:
// - Directly on the test's thread: push the whole script, then call
//   execView or TProgram::run. When the script runs out, every modal loop
//   ends with cmCancel, so the call returns.
// - Step by step: start(body) runs body (usually app.run() or an
//   execView) on a thread of its own. runUntilIdle() lets it handle all
//   queued input and returns once it waits for more (the screen is painted
//   by then); the test may then read the screen, push more and repeat.
//   While the loop waits, it does nothing else, so the test may also touch
//   the views. stop() (also called by the destructor) ends every modal loop
//   with cmCancel and waits for body to return.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/tui/screen.h"

namespace tui {

class TGroup;

class HeadlessScreen : public TScreenBackend {
public:
    explicit HeadlessScreen(int width = 80, int height = 25);
    ~HeadlessScreen() override;
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // --- the script
    void pushKey(uint16_t keyCode, uint16_t shiftState = 0);
    // Each character of a UTF-8 text as a typed key (mapped into the PC
    // character set; characters outside it are dropped; "\r", "\t",
    // "\b" and "\x1b" are Enter, Tab, Backspace and Esc).
    void pushText(std::string_view utf8);
    void pushEvent(const TEvent& event);
    // A mouse event at screen cell (x, y) with `buttons` held: a press when
    // buttons go from none to some, a release when they go back to none,
    // otherwise a move. doubleClick marks a press as the second of a pair.
    void mouse(int x, int y, uint8_t buttons, bool doubleClick = false);
    void click(int x, int y);        // left press and release
    void doubleClick(int x, int y);  // two clicks, the second marked
    // The screen takes a new size; the application follows at its next event.
    void resizeTo(int width, int height);
    bool pendingInput();

    // --- step-by-step runs
    void start(std::function<void()> body);
    void runUntilIdle();
    bool finished();
    void stop();
    // start() on owner->execView(view); modalResult() holds its result
    // once finished() is true.
    void startModal(TGroup* owner, TView* view);
    uint16_t modalResult() const { return lastModalResult; }

    // --- reading the screen (repainted first when a view asked for it)
    std::string rowText(int y);     // UTF-8, the whole width
    std::string rowBytes(int y);    // PC character set codes
    std::string text();             // all rows, each ended by '\n'
    uint8_t charAt(int x, int y);
    uint8_t attrAt(int x, int y);
    // Where the first occurrence of a UTF-8 text starts; {-1,-1} when absent.
    TPoint find(std::string_view utf8);
    // The deepest current view under the root (the one keys go to).
    TView* focusedView();
    std::string statusLineText();  // the bottom row
    bool cursorVisible() const { return shownCursorVisible; }
    TPoint cursorPosition() const { return shownCursor; }
    int frames() const { return shownFrames; }
    int pauses() const { return pauseCount; }

    // --- TScreenBackend
    TPoint size() const override;
    void show(const std::vector<TScreenCell>& cells, TPoint size, TPoint cursor, bool cursorVisible,
              bool insertCursor) override;
    bool pollEvent(TEvent& event) override;
    void waitForInput(int timeoutMs) override;
    void pause(int ms) override;
    bool inputEnded() const override;
    bool takeResize() override;

private:
    void waitUntilIdle(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<TEvent> script;
    TPoint screenSize;
    bool resizePending = false;
    uint8_t lastButtons = 0;

    std::thread loop;
    bool threaded = false;
    bool bodyDone = true;
    bool stopping = false;
    bool loopWaiting = false;
    unsigned long wakeGeneration = 0;
    unsigned long waitGeneration = 0;
    uint16_t lastModalResult = 0;

    TPoint shownCursor;
    bool shownCursorVisible = false;
    int shownFrames = 0;
    int pauseCount = 0;
};

}  // namespace tui
