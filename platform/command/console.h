// The interpreter's screen and terminal, below the BIOS keyboard buffer.
//
// The interpreter writes everything it shows through a Console and reads
// the terminal's keys through it; the keyboard buffer is read first by the
// key source (key_source.h). The terminal console works on the process's
// standard input and output; tests use a scripted one.
#pragma once

#include <memory>
#include <string_view>

namespace command {

class Console {
public:
    virtual ~Console() = default;

    // Shows `text`, in the PC character set, as it stands ("\n" ends a line).
    virtual void write(std::string_view text) = 0;
    // Clears the screen and puts the cursor at its top left corner.
    virtual void clearScreen() = 0;
    // Waits for one key from the terminal and answers its BIOS code
    // (character in the low byte; plain characters may come with scan code
    // 0), or -1 when the terminal's input has ended. Ctrl+C during the wait
    // is answered as the key Ctrl+C (character 03h).
    virtual int readTerminalKey() = 0;
    // True once for every interrupt (Ctrl+C) that arrived while no key was
    // being read, e.g. while a program ran; the flag is cleared by asking.
    virtual bool takeInterrupt() = 0;
    // Called before a program starts: the terminal goes back to the mode the
    // interpreter found it in, so the program inherits a normal terminal.
    virtual void releaseTerminal() = 0;
    // Called after a program ended: whatever mode the program left the
    // terminal in, the interpreter's own is set again.
    virtual void reclaimTerminal() = 0;
};

// The console on standard input and output. On a terminal, input is read in
// raw mode (no echo, no line editing by the host; Ctrl+C stays a signal, the
// other signal keys are off) and the terminal's mode is restored when the
// console goes, on releaseTerminal and on a fatal signal. A pipe or file on
// standard input is read as it is. Shown text goes through toScreenText.
// Also installs the Ctrl+C handler that feeds takeInterrupt.
std::unique_ptr<Console> makeTerminalConsole();

}  // namespace command
