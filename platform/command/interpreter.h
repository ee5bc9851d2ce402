// The command interpreter: reads command lines (keyboard buffer first, then
// the terminal), runs built-in commands, batch files and programs.
//
// Lines are taken literally: no variables, no pipes, no redirection, and
// nothing ever reaches a host shell; programs are started with dos::spawn.
// Batches follow DOS: a batch named on a batch line without CALL replaces
// the running batch, with CALL it returns to it afterwards. Ctrl+C during a
// batch asks "Terminate batch job (Y/N)?" and may end the batches, never
// the interpreter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/command/console.h"
#include "platform/command/key_source.h"

namespace command {

struct InterpreterOptions {
    // One-shot: run() ends at a prompt where the keyboard buffer holds no
    // typed line, i.e. when the last program has ended and left nothing to
    // run. Pauses and nested interpreters still read the terminal.
    bool oneShot = false;
};

class CommandInterpreter {
public:
    // `console` and `keys` must outlive the interpreter; nested interpreters
    // share them.
    CommandInterpreter(Console& console, KeySource& keys, InterpreterOptions options = {});

    // Shows the prompt (while echo is on), reads and runs lines until
    // `exit`, the end of the terminal's input, or (one-shot) a prompt with
    // no typed line waiting. Returns 0; one-shot, the exit code of the last
    // program started (1 when it could not start), so that a machine run
    // ends as the program it ran did.
    int run();

    // Runs one line as if typed at the prompt, and every batch it starts,
    // to the end.
    void runCommandLine(const std::string& line);

    // True after `exit`: the interpreter ends.
    bool exitRequested() const { return exitRequested_; }

    // ---- For the built-in commands ------------------------------------

    Console& console() { return console_; }
    KeySource& keys() { return keys_; }
    void print(const std::string& text) { console_.write(text); }

    bool echoOn() const { return echo_; }
    // Sets echo; outside a batch also the state the prompt returns to.
    void setEcho(bool on);

    bool inBatch() const { return !batches_.empty(); }
    void requestExit();

    // The prompt: the current drive and directory followed by ">".
    std::string prompt() const;

    // Runs `word` as a program or batch file with `tail` as its command
    // tail; "Bad command or file name" when nothing of that name is found.
    // A batch replaces the running one unless `viaCall` is set.
    void runExternal(const std::string& word, const std::string& tail, bool viaCall);

    // Runs a nested interpreter on the same console: interactive, or only
    // `singleLine` when given. Its `exit` returns here.
    void runNested(const std::optional<std::string>& singleLine);

    // Ctrl+C while a batch runs: asks whether to end it; "Y" ends every
    // batch of this interpreter, "N" goes on.
    void askTerminateBatch();

    // Exit code of the last program started (-1 when it could not start).
    int lastExitCode() const { return lastExitCode_; }

private:
    struct BatchContext {
        std::string dosPath;
        uint32_t offset = 0;
    };

    // Runs one parsed line (from the prompt or a batch).
    void execute(const std::string& line);
    void runNextBatchLine();
    void runBatches();
    void changeDrive(char letter);

    Console& console_;
    KeySource& keys_;
    InterpreterOptions options_;
    std::vector<BatchContext> batches_;
    bool echo_ = true;
    bool promptEcho_ = true;
    bool exitRequested_ = false;
    int lastExitCode_ = 0;
};

}  // namespace command
