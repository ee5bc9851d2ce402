#include "loader/driver_console.h"

#include <vector>

#include "platform/keyboard/keyboard.h"

namespace {

// What a failure menu entry leads to.
struct MenuEntry {
    std::string text;
    int16_t nextState;
};

}  // namespace

KeySource consoleKeySource() {
    return [] { return keyboard::waitConsoleKey(); };
}

int16_t runFailureMenu(std::FILE* console, const std::string& appName, const KeySource& waitKey) {
    const std::vector<MenuEntry> entries = {
        {"Reload " + appName, 2},
        {"Exit to operating system", 1},
    };
    for (size_t i = 0; i < entries.size(); ++i) std::fprintf(console, "%d.  %s\n", static_cast<int>(i + 1), entries[i].text.c_str());
    std::fflush(console);

    int16_t answer = 1;
    for (;;) {
        const int key = waitKey ? waitKey() : -1;
        if (key < 0) break;  // no input will ever come: end the driver
        const int digit = (key & 0xFF) - '0';
        if (digit >= 1 && digit <= static_cast<int>(entries.size())) {
            answer = entries[static_cast<size_t>(digit - 1)].nextState;
            break;
        }
    }
    std::fputc('\n', console);
    std::fflush(console);
    return answer;
}

void pauseForKey(std::FILE* console, const std::string& appName, const KeySource& waitKey) {
    std::fprintf(console, "[Pause Request] Press any key to return to %s...", appName.c_str());
    std::fflush(console);
    if (waitKey) waitKey();
    std::fputc('\n', console);
    std::fflush(console);
}

void clearConsoleScreen(std::FILE* console) {
    // Home the cursor, then erase the whole screen (ANSI, as every
    // terminal the machine runs on understands).
    std::fputs("\x1b[H\x1b[2J", console);
    std::fflush(console);
}
