// The BIOS keyboard buffer. It outlives the program that fills it: the
// machine keeps it as the file KEYBUF in the machine directory, a FIFO of at
// most 15 keystrokes, locked against a second process touching it at once.
//
// Key codes follow the BIOS convention: scan code in the high byte,
// character in the low byte (Alt+C 0x2E00, F5 0x3F00, Enter 0x1C0D).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace keyboard {

constexpr int bufferCapacity = 15;

inline uint16_t keyCode(uint8_t character, uint8_t scanCode) {
    return static_cast<uint16_t>(scanCode << 8 | character);
}

// A keyboard buffer. The machine's is file-backed; tests and the headless
// screen backend use an in-memory one behind the same interface.
class KeyboardBuffer {
public:
    virtual ~KeyboardBuffer() = default;
    // Appends one keystroke; 1 when stored, 0 when the buffer is full.
    virtual int push(uint8_t character, uint8_t scanCode) = 0;
    // Takes the oldest keystroke; false when the buffer is empty.
    virtual bool pop(uint16_t& key) = 0;
    // The waiting keystrokes, oldest first, without taking them.
    virtual std::vector<uint16_t> peekAll() = 0;
    virtual void clear() = 0;
};

// The machine's buffer: the KEYBUF file in the current machine's directory.
std::unique_ptr<KeyboardBuffer> makeMachineBuffer();
std::unique_ptr<KeyboardBuffer> makeMemoryBuffer();

// The process's buffer: the machine's unless a test installed another.
// installBuffer takes ownership; nullptr goes back to the machine's.
KeyboardBuffer& buffer();
void installBuffer(std::unique_ptr<KeyboardBuffer> replacement);

// BIOS INT 16h function 05h: 1 when stored, 0 when the buffer is full.
int pushKeystroke(uint8_t character, uint8_t scanCode);
// Each character of `text` with scan code 0; returns how many were stored.
int pushKeystrokes(const char* text);

// A console key wait for programs without the framework: the buffer first,
// then one key from the terminal in raw mode. Returns the BIOS key code
// (plain characters with scan code 0 when the terminal gives no scan code),
// or -1 when no terminal is there and the buffer is empty.
int waitConsoleKey();

}  // namespace keyboard
