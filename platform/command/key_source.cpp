// Keys from the keyboard buffer, then the terminal; the line editor.
#include "platform/command/key_source.h"

#include <vector>

#include "platform/keyboard/keyboard.h"

namespace command {
namespace {

// Builds edited, echoed lines out of single keys. Each key comes from the keyboard buffer if one
// waits there, else from the console, and the object remembers which source answered last. When a
// carriage return ends a line, that memory decides where a paired line feed is swallowed: from the
// buffer at once, or from the terminal at the next key read.
constexpr uint8_t carriageReturn = 0x0D;
constexpr uint8_t lineFeed = 0x0A;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t deleteCharacter = 0x7F;
constexpr uint8_t escape = 0x1B;
constexpr uint8_t controlC = 0x03;
constexpr uint8_t tab = 0x09;

}  // namespace

int KeySource::readKey() {
    uint16_t key = 0;
    if (keyboard::buffer().pop(key)) {
        lastFromBuffer_ = true;
        // The drop is meant for the key directly after the carriage return; a buffered key has now
        // come between, so a later terminal line feed counts.
        dropTerminalLineFeed_ = false;
        return key;
    }
    for (;;) {
        int terminalKey = console_.readTerminalKey();
        lastFromBuffer_ = false;
        // The flag is cleared before reading again, so of "\r\n\n" just the first line feed is
        // swallowed.
        if (terminalKey >= 0 && dropTerminalLineFeed_ && (terminalKey & 0xFF) == lineFeed) {
            dropTerminalLineFeed_ = false;
            continue;
        }
        dropTerminalLineFeed_ = false;
        return terminalKey;
    }
}

bool KeySource::typedInputWaiting() {
    return !keyboard::buffer().peekAll().empty();
}

void KeySource::takeLineFeedAfter(bool fromBuffer) {
    if (!fromBuffer) {
        dropTerminalLineFeed_ = true;
        return;
    }
    // Looking without taking leaves any other waiting key for the next reader.
    std::vector<uint16_t> waiting = keyboard::buffer().peekAll();
    uint16_t key = 0;
    if (!waiting.empty() && (waiting.front() & 0xFF) == lineFeed) keyboard::buffer().pop(key);
}

void KeySource::echoCharacter(uint8_t character) {
    char shown = static_cast<char>(character);
    console_.write(std::string_view(&shown, 1));
}

LineEnd KeySource::readLine(std::string& line, bool typedAheadOnly) {
    line.clear();
    for (;;) {
        // Tested before each key, so a line emptied again by Backspace or Esc also ends here once
        // the buffer is dry.
        if (typedAheadOnly && line.empty() && !typedInputWaiting()) return LineEnd::endOfInput;
        int key = readKey();
        if (key < 0) return LineEnd::endOfInput;
        uint8_t character = static_cast<uint8_t>(key & 0xFF);
        if (character == carriageReturn) {
            console_.write("\n");
            // No key has been read since the carriage return, so lastFromBuffer_ still tells where
            // it came from.
            takeLineFeedAfter(lastFromBuffer_);
            return LineEnd::enter;
        }
        if (character == lineFeed) {
            if (line.empty()) continue;
            console_.write("\n");
            return LineEnd::enter;
        }
        if (character == controlC) {
            console_.write("^C\n");
            line.clear();
            return LineEnd::interrupt;
        }
        if (character == backspace || character == deleteCharacter) {
            if (!line.empty()) {
                line.pop_back();
                console_.write("\b \b");
            }
            continue;
        }
        if (character == escape) {
            // As DOS: the line is abandoned and typing starts again below it.
            console_.write("\\\n");
            line.clear();
            continue;
        }
        if (character == 0 || (character < 0x20 && character != tab)) continue;
        // The editing keys and Enter are handled above, so they still work on a full line.
        if (line.size() >= maxTypedLine) {
            console_.write("\a");
            continue;
        }
        line += static_cast<char>(character);
        echoCharacter(character);
    }
}

}  // namespace command
