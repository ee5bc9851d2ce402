// MOLTRAKE.EXE, the reload stub: the last line of every launch batch.
//
// It types "ZORBIN.EXE" and a carriage return into the keyboard buffer, one
// keystroke a character with scan code 0, so that the command interpreter
// starts the main program again once the batch has ended. It takes no
// arguments, reads no file and always exits with 0; keystrokes that do not
// fit into a full buffer are lost, as with the BIOS service.
#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"

namespace {

const char reloadCommand[] = "ZORBIN.EXE\r";

}  // namespace

int main() {
    std::fputs("Reloading ZORBIN...\n", stdout);
    std::fflush(stdout);
    if (dos::useMachineFromEnvironment() != dos::errNone) {
        // Without a machine there is no keyboard buffer to type into.
        std::fputs("MOLTRAKE: no DOS machine (DOSMACHINE); nothing typed\n", stderr);
        return 0;
    }
    for (const char* key = reloadCommand; *key != '\0'; ++key) {
        keyboard::pushKeystroke(static_cast<unsigned char>(*key), 0);
    }
    return 0;
}
