/*
 * Runs the event loop from a prepared script and keeps a record of the cursor and frames it is
 * shown, so that views can be driven without a terminal. The input calls fill a queue that
 * pollEvent() empties. In a step-by-step run the loop has its own thread, and the two sides meet
 * through one mutex, one condition variable and a pair of generation counters: waitForInput()
 * reports that the loop rests, and runUntilIdle() wakes it and waits for the next rest.
 */
#include "platform/tui/headless_screen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/keyboard/keyboard.h"
#include "platform/tui/cp437.h"
#include "platform/tui/event_queue.h"
#include "platform/tui/group.h"
#include "platform/tui/keys.h"
#include "platform/tui/terminal_keys.h"

namespace tui {

namespace {

// A loop that does not come to rest within this long is stuck: the test
// cannot go on, and a hang would hide which test it was.
constexpr auto stuckAfter = std::chrono::seconds(60);

}  // namespace

HeadlessScreen::HeadlessScreen(int width, int height) : screenSize{width, height} {
    keyboard::installBuffer(keyboard::makeMemoryBuffer());
    eventQueue::clearPosted();
    TScreen::install(this);
    TScreen::setRoot(nullptr);  // a root left by an earlier screen is gone
}

HeadlessScreen::~HeadlessScreen() {
    // The loop's thread must have ended before the backend and the keyboard buffer it uses are
    // taken away.
    stop();
    if (TScreen::backend() == this) TScreen::install(nullptr);
    TScreen::setRoot(nullptr);
    eventQueue::clearPosted();
    keyboard::installBuffer(nullptr);
}

// ---- the script

void HeadlessScreen::pushEvent(const TEvent& event) {
    std::lock_guard<std::mutex> lock(mutex);
    script.push_back(event);
    changed.notify_all();
}

void HeadlessScreen::pushKey(uint16_t keyCode, uint16_t shiftState) {
    pushEvent(TEvent::key(keyCode, shiftState));
}

void HeadlessScreen::pushText(std::string_view utf8) {
    for (char c : utf8ToCp437(utf8)) {
        // Where char is signed, a code such as 0x84 would be negative without this cast and be
        // taken for a control character.
        auto code = static_cast<uint8_t>(c);
        // Control characters are the keys a terminal sends them for
        // ("\r" Enter, "\t" Tab, "\x1b" Esc), as typed input would be.
        pushKey(code < 0x20 || code == 0x7F ? keyCodeOfTyped(code) : keyCodeOfChar(code));
    }
}

// Compares with the buttons of the previous call, so going from 1 to 3 is a move, not a second
// press.
void HeadlessScreen::mouse(int x, int y, uint8_t buttons, bool doubleClick) {
    TEvent e;
    if (buttons != 0 && lastButtons == 0)
        e.what = evMouseDown;
    else if (buttons == 0 && lastButtons != 0)
        e.what = evMouseUp;
    else
        e.what = evMouseMove;
    e.mouse.where = TPoint{x, y};
    e.mouse.buttons = buttons;
    e.mouse.eventFlags = (doubleClick && e.what == evMouseDown) ? meDoubleClick : 0;
    if (e.what == evMouseMove) e.mouse.eventFlags = meMouseMoved;
    e.mouse.controlKeyState = 0;
    lastButtons = buttons;
    pushEvent(e);
}

void HeadlessScreen::click(int x, int y) {
    mouse(x, y, mbLeftButton);
    mouse(x, y, 0);
}

void HeadlessScreen::doubleClick(int x, int y) {
    click(x, y);
    mouse(x, y, mbLeftButton, true);
    mouse(x, y, 0);
}

void HeadlessScreen::resizeTo(int width, int height) {
    std::lock_guard<std::mutex> lock(mutex);
    screenSize = TPoint{width, height};
    resizePending = true;
    changed.notify_all();
}

bool HeadlessScreen::pendingInput() {
    std::lock_guard<std::mutex> lock(mutex);
    return !script.empty();
}

// ---- step-by-step runs

void HeadlessScreen::start(std::function<void()> body) {
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        threaded = true;
        // Must be false before the thread starts, or waitUntilIdle() below would take the finished
        // state of an earlier run for this one.
        bodyDone = false;
        loopWaiting = false;
    }
    loop = std::thread([this, body = std::move(body)] {
        body();
        std::lock_guard<std::mutex> lock(mutex);
        bodyDone = true;
        changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    waitUntilIdle(lock);
}

void HeadlessScreen::startModal(TGroup* owner, TView* view) {
    lastModalResult = 0;
    start([this, owner, view] { lastModalResult = owner->execView(view); });
}

// The caller holds the lock; the wait gives it up so that the loop can work. Rest means that body
// has returned, or that the loop waits in the present generation with an empty script.
void HeadlessScreen::waitUntilIdle(std::unique_lock<std::mutex>& lock) {
    bool rested = changed.wait_for(lock, stuckAfter, [this] {
        return bodyDone || (loopWaiting && waitGeneration == wakeGeneration && script.empty());
    });
    if (!rested) {
        std::fprintf(stderr, "HeadlessScreen: the event loop did not come to rest\n");
        std::abort();
    }
}

void HeadlessScreen::runUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    if (!threaded) return;
    // Stops an old wait from passing for a new one. If the loop waits in generation 4, this makes
    // 5: the counters differ until the loop has woken, done its work and called waitForInput()
    // again, which stores 5.
    ++wakeGeneration;
    changed.notify_all();
    waitUntilIdle(lock);
}

bool HeadlessScreen::finished() {
    std::lock_guard<std::mutex> lock(mutex);
    return bodyDone;
}

void HeadlessScreen::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!threaded) return;
        stopping = true;
        changed.notify_all();
    }
    // Joined without the mutex, since the loop needs it in waitForInput() and inputEnded() to
    // learn that it should stop.
    if (loop.joinable()) loop.join();
    std::lock_guard<std::mutex> lock(mutex);
    threaded = false;
    stopping = false;
    bodyDone = true;
    script.clear();
}

// ---- reading

std::string HeadlessScreen::rowBytes(int y) {
    TScreen::paint();
    std::string row;
    // One byte for each cell, so find() can use an offset in the row as the column.
    for (int x = 0; x < TScreen::width(); ++x) row += static_cast<char>(TScreen::cell(x, y).ch);
    return row;
}

std::string HeadlessScreen::rowText(int y) { return cp437ToUtf8(rowBytes(y)); }

std::string HeadlessScreen::text() {
    std::string all;
    for (int y = 0; y < TScreen::height(); ++y) all += rowText(y) + "\n";
    return all;
}

uint8_t HeadlessScreen::charAt(int x, int y) {
    TScreen::paint();
    return TScreen::cell(x, y).ch;
}

uint8_t HeadlessScreen::attrAt(int x, int y) {
    TScreen::paint();
    return TScreen::cell(x, y).attr;
}

TPoint HeadlessScreen::find(std::string_view utf8) {
    std::string wanted = utf8ToCp437(utf8);
    for (int y = 0; y < TScreen::height(); ++y) {
        size_t at = rowBytes(y).find(wanted);
        if (at != std::string::npos) return TPoint{static_cast<int>(at), y};
    }
    return TPoint{-1, -1};
}

TView* HeadlessScreen::focusedView() {
    TView* v = TScreen::root();
    for (;;) {
        auto* g = dynamic_cast<TGroup*>(v);
        if (g == nullptr || g->current == nullptr) return v;
        v = g->current;
    }
}

std::string HeadlessScreen::statusLineText() { return rowText(TScreen::height() - 1); }

// ---- backend

TPoint HeadlessScreen::size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return screenSize;
}

void HeadlessScreen::show(const std::vector<TScreenCell>&, TPoint, TPoint cursor, bool visible, bool) {
    shownCursor = cursor;
    shownCursorVisible = visible;
    ++shownFrames;
}

bool HeadlessScreen::pollEvent(TEvent& event) {
    std::lock_guard<std::mutex> lock(mutex);
    if (script.empty()) return false;
    event = script.front();
    script.pop_front();
    return true;
}

void HeadlessScreen::waitForInput(int) {
    std::unique_lock<std::mutex> lock(mutex);
    // A direct run does not block here; with the script empty, inputEnded() then ends the modal
    // loop.
    if (!threaded || stopping) return;
    loopWaiting = true;
    waitGeneration = wakeGeneration;
    changed.notify_all();
    // The condition is tested before sleeping, so an event pushed since the last poll is not
    // missed.
    changed.wait(lock, [this] {
        return stopping || !script.empty() || resizePending || wakeGeneration != waitGeneration;
    });
    loopWaiting = false;
}

void HeadlessScreen::pause(int) { ++pauseCount; }

bool HeadlessScreen::inputEnded() const {
    std::lock_guard<std::mutex> lock(mutex);
    // An empty script is the end only in a direct run; with a thread, the test may still push
    // more.
    return stopping || (!threaded && script.empty());
}

bool HeadlessScreen::takeResize() {
    std::lock_guard<std::mutex> lock(mutex);
    // Reading clears the flag, so several resizeTo() calls before this one count as a single
    // change to the last size.
    bool was = resizePending;
    resizePending = false;
    return was;
}

}  // namespace tui
