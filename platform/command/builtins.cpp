// The table of built-in commands, and those that do not work on files:
// echo, cd, cls, pause, call, exit, rem, command.
#include "platform/command/builtins.h"

#include "platform/command/command_line.h"
#include "platform/command/interpreter.h"
#include "platform/dos/dos.h"
#include "platform/text/text.h"

namespace command {
namespace {

constexpr uint8_t controlC = 0x03;

void echoCommand(CommandInterpreter& interpreter, const std::string& tail) {
    // "echo." prints an empty line (or what follows the dot).
    if (!tail.empty() && tail[0] == '.') {
        interpreter.print(tail.substr(1) + "\n");
        return;
    }
    size_t start = 0;
    // Drops one separator at most, then the blanks behind it: "echo ,hello" and "echo hello" would
    // differ only there.
    if (start < tail.size() && (tail[start] == ',' || tail[start] == ';' || tail[start] == '=')) ++start;
    while (start < tail.size() && text::isBlank(tail[start])) ++start;
    std::string text = tail.substr(start);
    // The trimmed upper-case copy serves only to recognise ON, OFF and nothing at all. What gets
    // printed is `text`, with its own case and trailing blanks, so "on now" is printed and
    // switches nothing.
    std::string word = text::upper(text::trim(text));
    if (word.empty()) {
        interpreter.print(interpreter.echoOn() ? "ECHO is on\n" : "ECHO is off\n");
    } else if (word == "ON") {
        interpreter.setEcho(true);
    } else if (word == "OFF") {
        interpreter.setEcho(false);
    } else {
        interpreter.print(text + "\n");
    }
}

// Drives count from 0 for A. Any failure to get the directory is reported as an invalid drive.
void printDriveDirectory(CommandInterpreter& interpreter, int drive) {
    std::string directory;
    if (dos::currentDirectory(drive, directory) != dos::errNone) {
        interpreter.print(std::string(dos::errorMessage(dos::errInvalidDrive)) + "\n");
        return;
    }
    // The directory comes without drive and leading backslash, so both are put in front: drive 2
    // with "DOOM" prints C:\DOOM.
    interpreter.print(std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory + "\n");
}

void cdCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string target(text::trim(tail));
    if (target.empty()) {
        printDriveDirectory(interpreter, dos::currentDrive());
        return;
    }
    std::string upper = text::upper(target);
    // A drive letter alone asks where that drive stands; it changes neither the drive nor its
    // directory.
    if (upper.size() == 2 && upper[1] == ':' && upper[0] >= 'A' && upper[0] <= 'Z') {
        printDriveDirectory(interpreter, upper[0] - 'A');
        return;
    }
    int error = dos::changeDirectory(target);
    if (error == dos::errInvalidDrive) {
        interpreter.print(std::string(dos::errorMessage(dos::errInvalidDrive)) + "\n");
    } else if (error != dos::errNone) {
        interpreter.print("Invalid directory\n");
    }
}

void clsCommand(CommandInterpreter& interpreter, const std::string&) { interpreter.console().clearScreen(); }

void pauseCommand(CommandInterpreter& interpreter, const std::string&) {
    interpreter.print("Press any key to continue . . .");
    int key = interpreter.keys().readKey();
    // The character is in the low byte. A negative value carries none, so it is ruled out first
    // and pause then just ends its line.
    if (key >= 0 && (key & 0xFF) == controlC) {
        interpreter.print("^C\n");
        interpreter.askTerminateBatch();
        return;
    }
    interpreter.print("\n");
}

void callCommand(CommandInterpreter& interpreter, const std::string& tail) {
    CommandLine called = parseCommandLine(tail);
    if (called.empty) return;
    // Built-ins win over programs of the same name. The table holds upper-case names, hence the
    // conversion; the external command gets the word as typed.
    if (BuiltinFunction builtin = findBuiltin(text::upper(called.word))) {
        builtin(interpreter, called.tail);
        return;
    }
    interpreter.runExternal(called.word, called.tail, true);
}

void exitCommand(CommandInterpreter& interpreter, const std::string&) { interpreter.requestExit(); }

// Does nothing, but needs its place in the table: otherwise findBuiltin would not know the word.
void remCommand(CommandInterpreter&, const std::string&) {}

// "command" alone is an interactive nested interpreter; "command /c LINE"
// runs LINE in one and returns. Other switches mean nothing here.
void commandCommand(CommandInterpreter& interpreter, const std::string& tail) {
    std::string rest(text::trim(tail));
    std::string upper = text::upper(rest);
    // The search uses the upper-case copy and the position is then applied to `rest`, so the line
    // keeps its case: "/c dir" is found at 0 and leaves "dir" from position 2.
    size_t run = upper.find("/C");
    if (run != std::string::npos) {
        interpreter.runNested(std::string(text::trim(std::string_view(rest).substr(run + 2))));
    } else {
        interpreter.runNested(std::nullopt);
    }
}

struct Builtin {
    const char* name;
    BuiltinFunction run;
};

// Names must be in upper case, since findBuiltin compares them exactly; an alias is simply a
// second row with the same function.
constexpr Builtin builtins[] = {
    {"ECHO", echoCommand},     {"CD", cdCommand},         {"CHDIR", cdCommand},
    {"REN", renameCommand},    {"RENAME", renameCommand}, {"DEL", deleteCommand},
    {"ERASE", deleteCommand},  {"CLS", clsCommand},       {"PAUSE", pauseCommand},
    {"CALL", callCommand},     {"EXIT", exitCommand},     {"REM", remCommand},
    {"DIR", dirCommand},       {"COMMAND", commandCommand}, {"TYPE", typeCommand},
    {"MD", makeDirectoryCommand}, {"MKDIR", makeDirectoryCommand},
    {"RD", removeDirectoryCommand}, {"RMDIR", removeDirectoryCommand},
};

}  // namespace

// Null means the word is no built-in, which callCommand takes as the sign to run an external
// command.
BuiltinFunction findBuiltin(const std::string& upperName) {
    for (const Builtin& builtin : builtins) {
        if (upperName == builtin.name) return builtin.run;
    }
    return nullptr;
}

// Other keys are passed over without an echo until Y or N comes.
bool askYesNo(CommandInterpreter& interpreter) {
    for (;;) {
        int key = interpreter.keys().readKey();
        // A negative key counts as no; waiting on would loop without end once no more keys can
        // come.
        if (key < 0) {
            interpreter.print("\n");
            return false;
        }
        char answer = static_cast<char>(key & 0xFF);
        if (answer == 'y' || answer == 'Y') {
            interpreter.print("Y\n");
            return true;
        }
        if (answer == 'n' || answer == 'N') {
            interpreter.print("N\n");
            return false;
        }
    }
}

}  // namespace command
