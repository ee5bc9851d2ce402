// The interpreter's loop, its batch stack and program starts.
#include "platform/command/interpreter.h"

#include <csignal>

#include "platform/command/batch_file.h"
#include "platform/command/builtins.h"
#include "platform/command/command_line.h"
#include "platform/command/program_search.h"
#include "platform/dos/dos.h"
#include "platform/text/text.h"

namespace command {

CommandInterpreter::CommandInterpreter(Console& console, KeySource& keys, InterpreterOptions options)
    : console_(console), keys_(keys), options_(options) {}

// Inside a batch only echo_ changes, so "echo off" there lasts until runBatches copies promptEcho_
// back.
void CommandInterpreter::setEcho(bool on) {
    echo_ = on;
    if (!inBatch()) promptEcho_ = on;
}

// Emptying the stack also drops the callers of the running batch, so no further batch line runs.
// The flag is not reset, so run() ends at its next check.
void CommandInterpreter::requestExit() {
    exitRequested_ = true;
    batches_.clear();
}

std::string CommandInterpreter::prompt() const {
    int drive = dos::currentDrive();
    std::string directory;
    dos::currentDirectory(drive, directory);
    // The backslash is put in here, so an empty directory name gives the root's prompt, "C:\>".
    return std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory + ">";
}

int CommandInterpreter::run() {
    // Stays false at the first prompt and after an empty or interrupted line, so no blank line is
    // printed above those prompts.
    bool commandSincePrompt = false;
    while (!exitRequested_) {
        // Tested before each prompt, when the previous line and its batches have finished, so a
        // one-shot run shows no prompt it will not use.
        if (options_.oneShot && !keys_.typedInputWaiting()) break;
        if (echo_) {
            // DOS leaves an empty line between a command's output and the next prompt.
            if (commandSincePrompt) print("\n");
            print(prompt());
        }
        std::string line;
        LineEnd end = keys_.readLine(line, options_.oneShot);
        console_.takeInterrupt();  // a Ctrl+C before this line is spent
        commandSincePrompt = false;
        if (end == LineEnd::interrupt) continue;
        if (end == LineEnd::endOfInput) {
            // The input ended in the middle of the prompt's line.
            print("\n");
            // A last line without a line end, as a piped file may have, still runs before the loop
            // ends.
            if (!text::trim(line).empty()) runCommandLine(line);
            break;
        }
        commandSincePrompt = !parseCommandLine(line).empty;
        runCommandLine(line);
    }
    if (!options_.oneShot) return 0;
    return lastExitCode_ < 0 ? 1 : lastExitCode_;
}

void CommandInterpreter::runCommandLine(const std::string& line) {
    execute(line);
    // execute only puts a batch on the stack; its lines run here. Batches that call each other
    // therefore deepen batches_, not the C++ call stack.
    runBatches();
}

void CommandInterpreter::runBatches() {
    if (batches_.empty()) return;
    while (!batches_.empty() && !exitRequested_) runNextBatchLine();
    // Echo returns to what it was at the prompt once the batches are done.
    echo_ = promptEcho_;
    // A Ctrl+C during the last batch line has no batch left to end, so it is dropped here.
    console_.takeInterrupt();
}

void CommandInterpreter::runNextBatchLine() {
    // Asked before the next line is read: after "N" the batch goes on with that line and loses
    // none.
    if (console_.takeInterrupt()) {
        askTerminateBatch();
        return;
    }
    // This reference is good only until execute, which may push, replace or clear batches_. Do not
    // use it after that call.
    BatchContext& batch = batches_.back();
    std::string line;
    BatchRead read = readBatchLine(batch.dosPath, batch.offset, line);
    if (read == BatchRead::end) {
        // The batch below, if there is one, is the caller, and goes on from its own offset.
        batches_.pop_back();
        return;
    }
    if (read == BatchRead::missing) {
        print("Batch file missing\n");
        batches_.clear();
        return;
    }
    CommandLine parsed = parseCommandLine(line);
    if (parsed.empty) return;
    if (echo_ && !parsed.silent) print(std::string("\n").append(prompt()).append(text::trim(line)).append("\n"));
    execute(line);
}

void CommandInterpreter::execute(const std::string& line) {
    CommandLine parsed = parseCommandLine(line);
    if (parsed.empty) return;
    std::string upper = text::upper(parsed.word);
    // Just the two characters count as a drive change; "C:X" goes on to the program search.
    if (upper.size() == 2 && upper[1] == ':' && upper[0] >= 'A' && upper[0] <= 'Z') {
        changeDrive(upper[0]);
        return;
    }
    // Built-ins come before the program search, so a program with the same bare name is not
    // started by it.
    if (BuiltinFunction builtin = findBuiltin(upper)) {
        builtin(*this, parsed.tail);
        return;
    }
    runExternal(parsed.word, parsed.tail, false);
}

void CommandInterpreter::changeDrive(char letter) {
    if (dos::setCurrentDrive(letter - 'A') != dos::errNone)
        print(std::string(dos::errorMessage(dos::errInvalidDrive)) + "\n");
}

void CommandInterpreter::runExternal(const std::string& word, const std::string& tail, bool viaCall) {
    FoundProgram found;
    if (!findProgram(word, found)) {
        print("Bad command or file name\n");
        return;
    }
    if (found.isBatch) {
        BatchContext batch{found.dosPath, 0};
        // A batch is only entered on the stack here. If A calls B and B names C without CALL, the
        // stack goes from A, B to A, C, and the end of C leads back to A.
        if (viaCall || batches_.empty()) {
            batches_.push_back(batch);
        } else {
            batches_.back() = batch;  // DOS: the new batch takes the old one's place
        }
        return;
    }
    console_.releaseTerminal();
    lastExitCode_ = dos::spawn(found.dosPath, tail);
    console_.reclaimTerminal();
    if (lastExitCode_ < 0) print("Cannot execute " + found.dosPath + "\n");
    // Ctrl+C at the terminal goes to the program while it runs; a program
    // it ended answers 128 + SIGINT.
    bool interrupted = console_.takeInterrupt() || lastExitCode_ == 128 + SIGINT;
    // At the prompt an interrupted program needs no question. takeInterrupt is evaluated first
    // above, so the flag is cleared whichever sign of the interrupt was seen.
    if (interrupted && inBatch()) {
        // The question goes on a line of its own, below the terminal's "^C".
        print("\n");
        askTerminateBatch();
    }
}

void CommandInterpreter::runNested(const std::optional<std::string>& singleLine) {
    // The nested interpreter has its own batches, echo state and exit flag, so its `exit` leaves
    // this one running. Default options keep it from being one-shot.
    CommandInterpreter nested(console_, keys_, InterpreterOptions{});
    if (singleLine) {
        nested.runCommandLine(*singleLine);
    } else {
        nested.run();
    }
}

void CommandInterpreter::askTerminateBatch() {
    if (batches_.empty()) return;
    print("Terminate batch job (Y/N)?");
    for (;;) {
        int key = keys_.readKey();
        // The end of input counts as "Y"; otherwise this loop would wait forever for an answer.
        char answer = key < 0 ? 'Y' : static_cast<char>(key & 0xFF);
        if (answer == 'y' || answer == 'Y') {
            print("Y\n");
            batches_.clear();
            break;
        }
        if (answer == 'n' || answer == 'N') {
            print("N\n");
            break;
        }
    }
    // A Ctrl+C pressed around the question is dropped, so it does not bring the same question up
    // again at the next batch line.
    console_.takeInterrupt();
}

}  // namespace command
