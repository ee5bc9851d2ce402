// Keys and typed lines for the interpreter: the BIOS keyboard buffer first,
// the terminal second, as DOS reads them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/command/console.h"

namespace command {

// Longest typed line, as DOS's line input holds it (127 characters and the
// carriage return).
constexpr size_t maxTypedLine = 127;

// How a typed line ended.
enum class LineEnd {
    enter,      // carriage return (or a line feed after text)
    interrupt,  // Ctrl+C: the line is abandoned
    endOfInput, // no keys left anywhere; `line` holds what was typed
};

class KeySource {
public:
    explicit KeySource(Console& console) : console_(console) {}

    // One key: the oldest in the keyboard buffer, else one from the terminal.
    // A line feed directly after the carriage return of a line read from the
    // terminal is dropped here. -1 when the terminal's input has ended.
    int readKey();

    // True while keystrokes wait in the keyboard buffer ("typed input").
    bool typedInputWaiting();

    // Reads one line, echoing what is typed. A line ends at carriage
    // return; a line feed at the start of a line is skipped, one after text
    // ends it too (terminals and pipes send it for Enter). The line feed
    // that directly follows the ending carriage return is taken with the
    // line, so a later key wait does not get it. Backspace removes the last
    // character, Esc the whole line; keys without a character are ignored;
    // characters beyond maxTypedLine are refused with a bell.
    // With `typedAheadOnly` the line must begin in the keyboard buffer: when
    // the buffer runs dry before the line has a character, reading ends
    // with endOfInput instead of waiting for the terminal (a line begun in
    // the buffer is finished from the terminal).
    LineEnd readLine(std::string& line, bool typedAheadOnly = false);

private:
    // After a line ended in carriage return: takes a line feed waiting in
    // the keyboard buffer at once, or drops one still to come from the
    // terminal.
    void takeLineFeedAfter(bool fromBuffer);
    void echoCharacter(uint8_t character);

    Console& console_;
    bool lastFromBuffer_ = false;
    bool dropTerminalLineFeed_ = false;
};

}  // namespace command
