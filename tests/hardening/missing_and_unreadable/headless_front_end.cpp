// The whole front end on the in-memory screen, driven by keys named on the
// command line, for tests that must run it as another user (setpriv) on a
// machine of their own. It runs in the program's directory (the current
// directory) on the machine DOSMACHINE names, like ZORBIN.EXE, but every
// message box is printed instead of shown (and answered with OK), and the
// exit step's result is printed at the end:
//
//   headless_front_end [--driver] PROGRAMDIR KEY...
//
//   --driver    started by the loader driver ("ZEMLOAD")
//   PROGRAMDIR  the program's DOS directory, e.g. C:\ZORBIN
//   KEY         Alt-X (any letter or digit), Enter, Esc, Tab, F5, or one
//               character typed as it stands; Show prints the screen
//
// Output, one line each:
//   box <Warning|Error|Information|Confirm>: <text, line breaks as \n>
//   screen <row>              for each row of the screen, at Show
//   running                   the keys ran out before the front end ended
//   exit <code>               the exit step's exit code
//   typed <text>              what the exit step left in the keyboard buffer
//   request <dir>|<program>|<args>   the request file the exit step would write
#include <cstdio>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "app/ui/message_box_notices.h"
#include "app/ui/application.h"
#include "core/settings.h"
#include "fileio/ini_io.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/tui.h"

namespace {

// A key named on the command line; 0 for a name it does not know.
uint16_t keyNamed(const std::string& name) {
    if (name == "Enter") return tui::kbEnter;
    if (name == "Esc") return tui::kbEsc;
    if (name == "Tab") return tui::kbTab;
    if (name == "F5") return tui::kbF5;
    if (name.size() == 5 && name.compare(0, 4, "Alt-") == 0) return tui::getAltCode(name[4]);
    if (name.size() == 1) return tui::keyCodeOfChar(static_cast<uint8_t>(name[0]));
    return 0;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int next = 1;
    runState().startedByDriver = 0;
    if (next < argc && std::strcmp(argv[next], "--driver") == 0) {
        runState().startedByDriver = 1;
        ++next;
    }
    if (next >= argc) {
        std::fputs("usage: headless_front_end [--driver] PROGRAMDIR KEY...\n", stderr);
        return 2;
    }
    if (dos::useMachineFromEnvironment() != dos::errNone) {
        std::fputs("headless_front_end: DOSMACHINE names no machine\n", stderr);
        return 2;
    }
    runState().programDir = argv[next++];
    runState().setupMode = fileExists("ZORBIN.INI") ? 0 : 1;
    if (runState().setupMode == 0) {
        // UseZEM is read at start-up, before the application exists.
        IniIO ini("ZORBIN.INI");
        settings().UseZEM = static_cast<int16_t>(ini.readBool("Zorbin", "UseZEM", 0));
    }

    tui::HeadlessScreen screen(80, 25);
    installNotices(&messageBoxNotices());
    tui::setMessageBoxHandler([](const std::string& text, uint16_t options) -> uint16_t {
        std::printf("box %s: %s\n", tui::messageBoxTitle(options), escaped(text).c_str());
        std::fflush(stdout);
        return tui::cmOK;
    });
    screen.start([] {
        TVovoDedevApp app;
        app.run();
    });
    screen.runUntilIdle();
    for (; next < argc && !screen.finished(); ++next) {
        if (std::strcmp(argv[next], "Show") == 0) {
            for (int y = 0; y < 25; ++y) std::printf("screen %s\n", screen.rowText(y).c_str());
            continue;
        }
        const uint16_t key = keyNamed(argv[next]);
        if (key == 0) {
            std::fprintf(stderr, "headless_front_end: unknown key %s\n", argv[next]);
            screen.stop();
            return 2;
        }
        screen.pushKey(key);
        screen.runUntilIdle();
    }
    if (!screen.finished()) {
        std::puts("running");
        screen.stop();
    }
    tui::setMessageBoxHandler({});
    const int code = finishRun([](const char* directory, const char* program, const char* args) {
        std::printf("request %s|%s|%s\n", directory, program, args);
        return 0;
    });
    std::string typed;
    for (uint16_t key : keyboard::buffer().peekAll()) typed += escaped(std::string(1, static_cast<char>(key & 0xFF)));
    std::printf("exit %d\ntyped %s\n", code, typed.c_str());
    return 0;
}
