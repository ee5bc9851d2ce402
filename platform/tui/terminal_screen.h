// The terminal backend: the screen on the process's terminal through
// ncurses, opened on /dev/tty so that standard output and error may be
// redirected.
#pragma once

#include "platform/tui/screen.h"

namespace tui {

// Opens the terminal; nullptr when there is none (or it cannot be used).
// Deleting the backend gives the terminal back as it was found.
TScreenBackend* makeTerminalScreen();

}  // namespace tui
