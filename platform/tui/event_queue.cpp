/*
 * Merges posted events, buffered keys and backend input into one stream, with the posted queue
 * shared by the whole program.
 */
#include "platform/tui/event_queue.h"

#include <deque>

#include "platform/keyboard/keyboard.h"
#include "platform/tui/screen.h"

namespace tui {

namespace eventQueue {

namespace {

// Built on first use, so it exists even for a call made during static initialisation.
std::deque<TEvent>& posted() {
    static std::deque<TEvent> queue;
    return queue;
}

}  // namespace

void post(const TEvent& event) { posted().push_back(event); }

bool hasPosted() { return !posted().empty(); }

bool takePosted(TEvent& event) {
    if (posted().empty()) return false;
    event = posted().front();
    posted().pop_front();
    return true;
}

void clearPosted() { posted().clear(); }

bool takeInput(TEvent& event) {
    uint16_t key = 0;
    if (keyboard::buffer().pop(key)) {
        event = TEvent::key(key);
        return true;
    }
    TScreenBackend* backend = TScreen::backend();
    return backend != nullptr && backend->pollEvent(event);
}

void next(TEvent& event) {
    if (takePosted(event)) return;
    if (takeInput(event)) return;
    // Resets the caller's event, so an old one is not handled twice.
    event = TEvent();
}

}  // namespace eventQueue

}  // namespace tui
