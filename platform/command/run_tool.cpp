// dosmachine run: machine, keyboard buffer, start directory, interpreter.
#include "platform/command/run_tool.h"

#include <cstdio>
#include <cstdlib>

#include "platform/command/console.h"
#include "platform/command/interpreter.h"
#include "platform/command/key_source.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"

namespace {

// Keys --type may put before its Enter: the buffer holds 15.
constexpr size_t maxTypedText = keyboard::bufferCapacity - 1;
constexpr uint8_t enterScanCode = 0x1C;

// Empty strings mean that --machine or --cwd was not given. The typed text needs its own flag,
// because an empty --type text still queues an Enter.
struct RunOptions {
    std::string machine;
    std::string startDirectory;
    std::string typed;
    bool haveTyped = false;
    bool once = false;
};

int usage() {
    std::fprintf(stderr, "usage: dosmachine run [--machine DIR] [--cwd DOSDIR] [--type TEXT] [--once]\n");
    return 2;
}

// False (after a message) for arguments it does not know.
bool parseOptions(const std::vector<std::string>& args, RunOptions& options) {
    // A value is taken as it stands, even if it looks like an option: "--cwd --once" makes
    // "--once" the directory. An option in last place has no value and ends in the message below.
    // When an option is repeated, the last value wins.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == "--once") {
            options.once = true;
        } else if (arg == "--machine" && hasValue) {
            options.machine = args[++i];
        } else if (arg == "--cwd" && hasValue) {
            options.startDirectory = args[++i];
        } else if (arg == "--type" && hasValue) {
            options.typed = args[++i];
            options.haveTyped = true;
        } else {
            std::fprintf(stderr, "dosmachine run: unknown or incomplete argument \"%s\"\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// A machine named in the options comes first, then one that is already current; the environment is
// consulted only when there is neither.
int useMachine(const std::string& machine) {
    int error = dos::errNone;
    if (!machine.empty()) {
        error = dos::useMachine(machine);
    } else if (dos::machineDir().empty()) {
        // A caller that took --machine itself has made its machine current.
        error = dos::useMachineFromEnvironment();
    }
    if (error != dos::errNone) {
        std::fprintf(stderr, "dosmachine run: no machine: give --machine DIR or set DOSMACHINE (%s)\n",
                     (machine.empty() ? dos::environmentMachineProblem() : dos::machineProblem(machine)).c_str());
        return error;
    }
    // Programs started inside find the same machine.
    setenv("DOSMACHINE", dos::machineDir().c_str(), 1);
    return dos::errNone;
}

// Each step runs only if the one before succeeded. The path is made absolute first because the
// drive is taken from its first letter, counted from A as 0, so "C:\WORK" selects drive 2.
int enterStartDirectory(const std::string& directory) {
    std::string absolute;
    int error = dos::fullPath(directory, absolute);
    if (error == dos::errNone) error = dos::changeDirectory(absolute);
    if (error == dos::errNone) error = dos::setCurrentDrive(absolute[0] - 'A');
    if (error != dos::errNone) {
        std::fprintf(stderr, "dosmachine run: %s: %s\n", directory.c_str(),
                     error == dos::errInvalidDrive ? dos::errorMessage(dos::errInvalidDrive) : "Invalid directory");
    }
    return error;
}

}  // namespace

int runMachineTool(const std::vector<std::string>& args) {
    RunOptions options;
    if (!parseOptions(args, options)) return usage();
    // Tested before the machine is touched, so a refused text leaves the current directory and the
    // keyboard buffer as they were.
    if (options.typed.size() > maxTypedText) {
        std::fprintf(stderr, "dosmachine run: --type takes at most %zu characters (the keyboard buffer holds %d keys)\n",
                     maxTypedText, keyboard::bufferCapacity);
        return 2;
    }
    // The machine has to be current before the start directory can be resolved, since that path
    // belongs to its drives.
    if (useMachine(options.machine) != dos::errNone) return 2;
    if (!options.startDirectory.empty() && enterStartDirectory(options.startDirectory) != dos::errNone) return 2;

    // As a boot does: keys left by an earlier run are not replayed.
    keyboard::buffer().clear();
    // Must follow the clearing, which would otherwise remove these keys as well.
    if (options.haveTyped) {
        keyboard::pushKeystrokes(options.typed.c_str());
        keyboard::pushKeystroke('\r', enterScanCode);
    }

    // The key source keeps a reference to the console, so the console is made first and destroyed
    // last. Its destructor gives the terminal its old mode back after run() has returned.
    std::unique_ptr<command::Console> console = command::makeTerminalConsole();
    command::KeySource keys(*console);
    command::CommandInterpreter interpreter(*console, keys, command::InterpreterOptions{options.once});
    return interpreter.run();
}
