// Where events come from, before the application's own policy (idle,
// status line) is applied in TProgram::getEvent.
//
// Posted events (TView::putEvent) wait in a first-in first-out queue until
// the event being handled is done; they come out before any input. Input
// comes from the keyboard buffer first (keys a program pushed with
// keyboard::pushKeystroke), then from the screen backend.
#pragma once

#include "platform/tui/event.h"

namespace tui {

namespace eventQueue {

void post(const TEvent& event);
bool hasPosted();
bool takePosted(TEvent& event);
void clearPosted();

// A waiting key of the keyboard buffer or backend event; false when none.
bool takeInput(TEvent& event);
// Posted events first, then input; `event.what` is evNothing when none.
void next(TEvent& event);

}  // namespace eventQueue

}  // namespace tui
