// The terminal backend: the screen on the process's terminal through
// ncurses, opened on /dev/tty so that standard output and error may be
// redirected.
#pragma once

#include <string>

#include "platform/tui/screen.h"

namespace tui {

// Opens the terminal; nullptr when there is none (or it cannot be used:
// TERM unset or unknown, or a terminal that cannot place the cursor).
// Deleting the backend gives the terminal back as it was found.
TScreenBackend* makeTerminalScreen();
// Why the last makeTerminalScreen gave nullptr, naming TERM where it is
// the reason ("TERM=dumb cannot place the cursor").
std::string terminalScreenProblem();

// SIGHUP and SIGTERM end the process by default at once (the terminal
// given back). With an ending hook set, the signal is only noted; the
// event loop then calls endForSignal, which runs the hook once (saving
// what must not be lost), gives the terminal back and ends the process
// by that signal. A second signal while the hook runs ends at once.
void setEndingHook(void (*hook)());
// The signal waiting for endForSignal, or 0.
int pendingEndingSignal();
[[noreturn]] void endForSignal(int sig);

}  // namespace tui
