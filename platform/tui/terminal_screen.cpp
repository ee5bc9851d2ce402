#include "platform/tui/terminal_screen.h"

namespace tui {

TScreenBackend* makeTerminalScreen() { return nullptr; }

}  // namespace tui
