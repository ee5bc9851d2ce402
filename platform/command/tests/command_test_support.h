// Shared pieces of the interpreter tests: a scripted console and a
// throw-away machine with stand-in programs.
//
// Stand-in programs are small shell scripts made executable by the test.
// They are the child programs the interpreter starts (directly, as it
// starts every program); they append one line to a log file: their name and
// each argument in brackets ("STAND [a;b] [$(x)]").
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/command/console.h"
#include "platform/command/interpreter.h"
#include "platform/command/key_source.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"

namespace command::testing {

// A console whose terminal "types" the characters of `input` and whose
// screen is the string `output`.
class ScriptedConsole : public Console {
public:
    explicit ScriptedConsole(std::string input = "") : input_(std::move(input)) {}

    void write(std::string_view text) override { output.append(text); }
    void clearScreen() override { output += "<CLS>"; }
    int readTerminalKey() override {
        if (next_ >= input_.size()) return -1;
        ++keysRead;
        return static_cast<unsigned char>(input_[next_++]);
    }
    bool takeInterrupt() override {
        bool arrived = interruptPending;
        interruptPending = false;
        return arrived;
    }
    void releaseTerminal() override {
        ++releases;
        // A Ctrl+C pressed while the program runs.
        if (interruptDuringPrograms) interruptPending = true;
    }
    void reclaimTerminal() override { ++reclaims; }

    // Terminal input not read yet.
    std::string unread() const { return input_.substr(next_); }

    std::string output;
    int keysRead = 0;
    int releases = 0;
    int reclaims = 0;
    bool interruptPending = false;
    bool interruptDuringPrograms = false;

private:
    std::string input_;
    size_t next_ = 0;
};

// A machine with drives C and D, PATH "C:\BIN;D:\TOOLS", and C:\WORK as
// the current directory.
class CommandMachine {
public:
    CommandMachine() : machine_("CD", "path = C:\\BIN;D:\\TOOLS\n") {
        makeDirectory('C', "WORK");
        makeDirectory('C', "BIN");
        makeDirectory('D', "TOOLS");
        dos::changeDirectory("C:\\WORK");
        keyboard::buffer().clear();
        logPath_ = machine_.root() + "/programs.log";
    }

    dos::testing::TempMachine& machine() { return machine_; }

    void makeDirectory(char drive, const std::string& relative) {
        dos::testing::TempMachine::makeDirs(machine_.hostPath(drive, relative));
    }
    // Writes a file; `relative` is "/"-separated from the drive's root.
    void writeFile(char drive, const std::string& relative, const std::string& content) {
        dos::testing::TempMachine::writeFile(machine_.hostPath(drive, relative), content);
    }
    std::string readFile(char drive, const std::string& relative) {
        return dos::testing::TempMachine::readFile(machine_.hostPath(drive, relative));
    }
    bool exists(char drive, const std::string& relative) {
        struct stat info {};
        return ::stat(machine_.hostPath(drive, relative).c_str(), &info) == 0;
    }
    // A batch file; lines joined with CR LF as DOS writes them.
    void writeBatch(char drive, const std::string& relative, const std::vector<std::string>& lines) {
        std::string content;
        for (const std::string& line : lines) content += line + "\r\n";
        writeFile(drive, relative, content);
    }
    // A stand-in program that logs "NAME [arg]..." and then runs `extra`
    // (more shell lines written by the test, e.g. pushing keys).
    void addProgram(char drive, const std::string& relative, const std::string& name, const std::string& extra = "") {
        std::string script = "#!/bin/sh\n{ printf '%s' '" + name +
                             "'; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; printf '\\n'; } >> '" + logPath_ +
                             "'\n" + extra;
        writeFile(drive, relative, script);
        ::chmod(machine_.hostPath(drive, relative).c_str(), 0755);
    }
    // The lines the stand-in programs logged, in order.
    std::vector<std::string> programLog() {
        std::vector<std::string> lines;
        std::string text = dos::testing::TempMachine::readFile(logPath_);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // Keys as the keyboard buffer holds them, as text.
    std::string bufferText() {
        std::string text;
        for (uint16_t key : keyboard::buffer().peekAll()) text += static_cast<char>(key & 0xFF);
        return text;
    }
    void pushKeys(const std::string& text) { keyboard::pushKeystrokes(text.c_str()); }

private:
    dos::testing::TempMachine machine_;
    std::string logPath_;
};

// Runs `line` as typed at the prompt on a scripted console with terminal
// input `typed`; answers the console so the test can read the screen.
inline ScriptedConsole runLine(const std::string& line, const std::string& typed = "") {
    ScriptedConsole console(typed);
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys);
    interpreter.runCommandLine(line);
    return console;
}

// True when `part` appears somewhere in `text`.
inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace command::testing
