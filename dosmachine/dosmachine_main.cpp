// dosmachine [--machine DIR] COMMAND [ARGS...]
//
// The machine is DIR, or the one DOSMACHINE names. The commands sit in one
// table; a new command is one more row.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dosmachine/commands.h"
#include "platform/command/run_tool.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keys_tool.h"

namespace {

using dosmachine::Arguments;

// One row ties a command's name to its function, its help and the setup main does before the call.
struct Command {
    const char* name;
    // When true, main selects the machine through dos::useMachine before calling run and ends with
    // 2 if that fails. When false, the command is started without that step.
    bool needsMachine;
    // Receives only the arguments after the command name; its result becomes the exit status of
    // the program.
    int (*run)(const Arguments& args);
    // printUsage indents the first line alone, so the further lines of a text must bring their own
    // spaces.
    const char* usage;
};

int runKeys(const Arguments& args) { return keyboard::runKeysTool(args); }
// The command interpreter finds its machine itself, so that --machine may
// also follow "run".
int runInterpreter(const Arguments& args) { return runMachineTool(args); }

// The order of the rows is the order in which the help lists the commands.
const Command commands[] = {
    {"init", false, dosmachine::runInit,
     "init DIR --drive C=HOSTDIR [--drive D=HOSTDIR ...] [--path P]\n"
     "      creates the machine directory DIR and its MACHINE.CFG; on an existing\n"
     "      machine adds or replaces only the drives given (and PATH), keeping\n"
     "      every other line; each HOSTDIR must be an absolute path to a readable\n"
     "      directory, else nothing is written"},
    {"demo", false, dosmachine::runDemo,
     "demo DIR\n"
     "      makes a ready demo machine in DIR from the programs beside dosmachine:\n"
     "      C:\\ZORBIN, C:\\DOOM, C:\\DOOM2, C:\\DMAPEDIT, C:\\DOS and PWADs in C:\\WADS;\n"
     "      an existing machine in DIR is left as it is"},
    {"resolve", true, dosmachine::runResolve,
     "resolve DOSPATH\n"
     "      prints the host path of an existing file or directory; on failure\n"
     "      prints the DOS error number and its message (\"3 Path not found\")\n"
     "      and exits with 1"},
    {"dir", true, dosmachine::runDir,
     "dir DOSPATH\n"
     "      lists a directory (or the matches of a wildcard pattern) as DOS shows\n"
     "      it, one entry a line, hidden entries included:\n"
     "        NAME.EXT     DHR       SIZE YYYY-MM-DD HH:MM:SS\n"
     "      the 8.3 name padded to 12 columns, the attributes D (directory),\n"
     "      H (hidden), R (read-only) or \"-\", the size right-aligned in 10\n"
     "      columns, the DOS date and time; errors as for resolve"},
    {"keys", true, runKeys,
     "keys push TEXT | keys show | keys clear\n"
     "      the machine's keyboard buffer"},
    {"run", false, runInterpreter,
     "run [--machine DIR] [--cwd DOSDIR] [--type TEXT] [--once]\n"
     "      starts the machine: empties the keyboard buffer, types TEXT and Enter\n"
     "      (at most 14 characters) and runs the command interpreter; --once ends\n"
     "      it when no typed input is left and the last program has ended"},
};

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: dosmachine [--machine DIR] COMMAND [ARGS...]\n"
                      "The machine is DIR, else the one DOSMACHINE names.\nCommands:\n");
    for (const Command& command : commands) std::fprintf(out, "  %s\n", command.usage);
}

// The match is exact, including case. The pointer leads into the constant table, so the caller
// never frees it; nullptr means an unknown name.
const Command* findCommand(const std::string& name) {
    for (const Command& command : commands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args(argv + 1, argv + argc);
    std::string machine;
    size_t next = 0;
    // The option counts here only before the command name; after it, it is handed on as one of the
    // command's own arguments.
    if (next < args.size() && args[next] == "--machine") {
        if (next + 1 >= args.size()) {
            printUsage(stderr);
            return 2;
        }
        machine = args[next + 1];
        next += 2;
    }
    // A missing command is a usage error, on standard error with status 2, while help that was
    // asked for goes to standard output with status 0.
    if (next >= args.size() || args[next] == "--help" || args[next] == "-h") {
        printUsage(next >= args.size() ? stderr : stdout);
        return next >= args.size() ? 2 : 0;
    }
    const Command* command = findCommand(args[next]);
    if (command == nullptr) {
        std::fprintf(stderr, "dosmachine: unknown command \"%s\"\n", args[next].c_str());
        printUsage(stderr);
        return 2;
    }
    // The environment carries the option to commands that look for the machine themselves. The
    // last argument 1 makes it replace a DOSMACHINE already set.
    if (!command->needsMachine && !machine.empty()) setenv("DOSMACHINE", machine.c_str(), 1);
    if (command->needsMachine) {
        // --machine wins over the environment, and an empty DOSMACHINE counts the same as an unset
        // one.
        if (machine.empty()) {
            const char* fromEnvironment = std::getenv("DOSMACHINE");
            machine = fromEnvironment == nullptr ? "" : fromEnvironment;
        }
        if (machine.empty()) {
            std::fprintf(stderr, "dosmachine: no machine: give --machine DIR or set DOSMACHINE\n");
            return 2;
        }
        // This has to come before run, because commands such as dir go straight to the dos
        // functions. Failing here gives status 2, which keeps it apart from the 1 that dir and
        // resolve return for a DOS error.
        int error = dos::useMachine(machine);
        if (error != dos::errNone) {
            std::fprintf(stderr, "dosmachine: cannot use machine %s: %s\n", machine.c_str(),
                         dos::machineProblem(machine).c_str());
            return 2;
        }
        // Libraries that look for the machine themselves find the same one.
        setenv("DOSMACHINE", dos::machineDir().c_str(), 1);
    }
    // The extra 1 skips the command name: for "--machine M dir C:\" next is 2, so the command
    // receives the arguments from index 3, just "C:\".
    return command->run(Arguments(args.begin() + static_cast<long>(next) + 1, args.end()));
}
