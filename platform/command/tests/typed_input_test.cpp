// Typed lines: the keyboard buffer before the terminal, line endings, the
// line feed taken with its line, editing keys, and the one-shot prompt.
#include <gtest/gtest.h>

#include "platform/command/tests/command_test_support.h"

namespace command {
namespace {

using testing::CommandMachine;
using testing::ScriptedConsole;

// One line read by KeySource::readLine, with all it may touch: the text, the reason it ended, the
// echo, and what stays in both sources for the next reader.
struct LineCase {
    const char* buffered;  // keys waiting in the keyboard buffer
    const char* typed;     // then the terminal
    const char* line;      // the line read
    LineEnd end;
    const char* shown;     // the echo
    // Keys after the line's end have to stay where they were, because a program or a later prompt
    // may want them.
    const char* leftInBuffer;
    const char* leftTyped;
};

TEST(CommandTypedInput, LinesFromBufferThenTerminal) {
    // Backspace (08) and 7F both erase one character: "abc" becomes "ab", then "a", and "d" makes
    // "ad", each erasure echoed as "\b \b". On an empty line they do and echo nothing. Esc echoes
    // a backslash and starts the line again. Ctrl+C gives back an empty line, while the end of
    // input keeps what was typed. The literal is split before "d" because a hex escape would take
    // that letter as a digit.
    const LineCase cases[] = {
        {"ZORB-IN.BAT\r\n", "x", "ZORB-IN.BAT", LineEnd::enter, "ZORB-IN.BAT\n", "", "x"},
        {"ZORB", "-IN.BAT\r", "ZORB-IN.BAT", LineEnd::enter, "ZORB-IN.BAT\n", "", ""},
        {"\nDIR\r", "", "DIR", LineEnd::enter, "DIR\n", "", ""},
        {"", "\n\ncd\n", "cd", LineEnd::enter, "cd\n", "", ""},
        {"A\rB\r", "", "A", LineEnd::enter, "A\n", "B\r", ""},
        {"", "abc\x08\x7f" "d\r", "ad", LineEnd::enter, "abc\b \b\b \bd\n", "", ""},
        {"", "\x08x\r", "x", LineEnd::enter, "x\n", "", ""},
        {"", "junk\x1bok\r", "ok", LineEnd::enter, "junk\\\nok\n", "", ""},
        {"", "no\x03rest\r", "", LineEnd::interrupt, "no^C\n", "", "rest\r"},
        {"", "part", "part", LineEnd::endOfInput, "part", "", ""},
        {"", "", "", LineEnd::endOfInput, "", "", ""},
    };
    for (const LineCase& c : cases) {
        // A new machine for each case, so keys left over by one, such as "B\r", cannot reach the
        // next.
        CommandMachine machine;
        machine.pushKeys(c.buffered);
        ScriptedConsole console(c.typed);
        KeySource keys(console);
        std::string line;
        LineEnd end = keys.readLine(line);
        SCOPED_TRACE(std::string("buffer \"") + c.buffered + "\" typed \"" + c.typed + "\"");
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(console.output, c.shown);
        EXPECT_EQ(machine.bufferText(), c.leftInBuffer);
        EXPECT_EQ(console.unread(), c.leftTyped);
    }
}

TEST(CommandTypedInput, KeysWithoutACharacterAreIgnored) {
    CommandMachine machine;
    // Such a key has character 0 and only a scan code. Taken as text, it would put a NUL in front
    // of "ok".
    keyboard::pushKeystroke(0, 0x2E);  // Alt+C
    keyboard::pushKeystroke(0, 0x3F);  // F5
    machine.pushKeys("ok\r");
    ScriptedConsole console("");
    KeySource keys(console);
    std::string line;
    EXPECT_EQ(keys.readLine(line), LineEnd::enter);
    EXPECT_EQ(line, "ok");
}

TEST(CommandTypedInput, LongLinesStopAtTheDosLimit) {
    CommandMachine machine;
    // Three characters too many: each is dropped with a bell instead of an echo, and the Enter
    // after them still ends the line.
    ScriptedConsole console(std::string(maxTypedLine + 3, 'x') + "\r");
    KeySource keys(console);
    std::string line;
    keys.readLine(line);
    EXPECT_EQ(line, std::string(maxTypedLine, 'x'));
    EXPECT_EQ(console.output, std::string(maxTypedLine, 'x') + "\a\a\a\n");
}

TEST(CommandTypedInput, TheLineFeedAfterATypedBatchNameIsNotThePauseKey) {
    // Buffer: the line feed goes with the line at once. Terminal: it is
    // dropped when it comes.
    for (bool viaBuffer : {true, false}) {
        CommandMachine machine;
        machine.writeBatch('C', "WORK/P.BAT", {"@echo off", "pause", "echo after"});
        // The "k" is the key meant for the pause. If the line feed answered it instead, "k" would
        // be left unread and the check at the end would fail.
        std::string typed = viaBuffer ? "k" : "P.BAT\r\nk";
        if (viaBuffer) machine.pushKeys("P.BAT\r\n");
        ScriptedConsole console(typed);
        // One KeySource serves both the line and the pause. In the terminal case readLine stops at
        // the return, so the line feed is still to come when the batch starts.
        KeySource keys(console);
        CommandInterpreter interpreter(console, keys, InterpreterOptions{viaBuffer});
        // A one-shot run takes its line from the buffer. With that empty it would end before
        // reading the terminal, so the other case reads the line and runs it by hand, without a
        // prompt loop.
        if (viaBuffer) {
            interpreter.run();
        } else {
            std::string line;
            keys.readLine(line);
            interpreter.runCommandLine(line);
        }
        SCOPED_TRACE(viaBuffer ? "buffer" : "terminal");
        EXPECT_TRUE(testing::contains(console.output, "Press any key to continue . . .\nafter\n")) << console.output;
        EXPECT_EQ(console.unread(), "");
        EXPECT_EQ(machine.bufferText(), "");
    }
}

TEST(CommandOneShot, EndsAtOnceWithoutTypedInput) {
    CommandMachine machine;
    ScriptedConsole console("echo from terminal\r");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys, InterpreterOptions{true});
    // The empty buffer is noticed before the prompt is printed, so there is neither output nor a
    // key taken from the terminal.
    EXPECT_EQ(interpreter.run(), 0);
    EXPECT_EQ(console.output, "");
    EXPECT_EQ(console.keysRead, 0);
}

TEST(CommandOneShot, KeysThatMakeNoLineDoNotWaitForTheTerminal) {
    CommandMachine machine;
    keyboard::pushKeystroke(0, 0x2E);  // Alt+C, left by nothing that reads it
    machine.pushKeys("\n");
    ScriptedConsole console("echo from terminal\r");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys, InterpreterOptions{true});
    interpreter.run();
    // The buffer was not empty, so a prompt appears. Neither key begins a line, though, and once
    // they are used up the run closes the prompt's line and ends.
    EXPECT_EQ(console.output, "C:\\WORK>\n");
    EXPECT_EQ(console.keysRead, 0);

    // A line begun in the buffer is finished at the terminal.
    machine.pushKeys("ec");
    ScriptedConsole finishing("ho done\r");
    KeySource finishingKeys(finishing);
    CommandInterpreter oneShot(finishing, finishingKeys, InterpreterOptions{true});
    oneShot.run();
    EXPECT_EQ(finishing.output, "C:\\WORK>echo done\ndone\n");
}

TEST(CommandOneShot, RunsWhatProgramsLeaveInTheBufferThenEnds) {
    CommandMachine machine;
    std::string pushKeys = std::string(COMMAND_PUSH_KEYS);
    // The game's stand-in, then the reload stub's, which types the next command.
    machine.addProgram('C', "BIN/GAME.EXE", "GAME");
    // The shell's single quotes pass on the backslash and the "r" as two characters, and the
    // helper turns them into the return that ends the line.
    machine.addProgram('C', "BIN/STUB.EXE", "STUB", "'" + pushKeys + "' 'AGAIN.BAT\\r'\n");
    machine.writeBatch('C', "WORK/GO.BAT", {"@echo off", "GAME -warp 1", "STUB"});
    machine.writeBatch('C', "WORK/AGAIN.BAT", {"@echo off", "echo second batch"});
    machine.pushKeys("GO.BAT\r\n");
    ScriptedConsole console("echo never\r");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys, InterpreterOptions{true});
    // STUB only stores the name, so AGAIN.BAT waits until GO.BAT is over. The interpreter then
    // finds keys in the buffer, prompts once more, and ends when the buffer is empty.
    interpreter.run();
    EXPECT_EQ(machine.programLog(), (std::vector<std::string>{"GAME [-warp] [1]", "STUB"}));
    EXPECT_EQ(console.output, "C:\\WORK>GO.BAT\n\nC:\\WORK>AGAIN.BAT\nsecond batch\n");
    EXPECT_EQ(console.keysRead, 0);
    EXPECT_EQ(machine.bufferText(), "");
}

TEST(CommandInteractive, PromptLoopEndsWithTheTerminal) {
    CommandMachine machine;
    // The literal is split after \x03 because "c" and "d" are hex digits and would become part of
    // the escape.
    ScriptedConsole console("echo one\r\r\x03" "cd\r");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys);
    EXPECT_EQ(interpreter.run(), 0);
    // An empty line and Ctrl+C lead straight to the next prompt, while a command is followed by a
    // blank line first. The input ends at the last prompt, which gets its line feed.
    EXPECT_EQ(console.output,
              "C:\\WORK>echo one\none\n\nC:\\WORK>\nC:\\WORK>^C\nC:\\WORK>cd\nC:\\WORK\n\nC:\\WORK>\n");
    // The end of the input stops the loop as well, but it does not count as the "exit" command.
    EXPECT_FALSE(interpreter.exitRequested());
}

TEST(CommandInteractive, EchoOffHidesThePrompt) {
    CommandMachine machine;
    ScriptedConsole console("echo off\recho shown\recho on\r");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys);
    interpreter.run();
    // Echo off drops the prompt and the blank line before it, but typed keys are still echoed.
    // Both come back right after "echo on".
    EXPECT_EQ(console.output, "C:\\WORK>echo off\necho shown\nshown\necho on\n\nC:\\WORK>\n");
}

}  // namespace
}  // namespace command
