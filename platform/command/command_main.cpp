// COMMAND.COM: the interpreter as a program of the machine, so that a
// request to run "COMMAND.COM" (found through the PATH) opens a nested,
// interactive shell; "exit" returns to whoever started it.
//
//   COMMAND.COM [/C LINE]    /C runs LINE and ends; other switches are ignored
#include <cstdio>
#include <string>
#include <vector>

#include "platform/command/command_line.h"
#include "platform/command/console.h"
#include "platform/command/interpreter.h"
#include "platform/command/key_source.h"
#include "platform/dos/dos.h"
#include "platform/text/text.h"

namespace {

// dos::spawn hands absolute DOS paths over as host paths; the interpreter
// works in DOS paths, so they are mapped back (also after a leading "@").
// A word with one slash only ("/C", "/E:512") is a DOS switch and stays.
std::string asDosArgument(const std::string& argument) {
    bool response = !argument.empty() && argument[0] == '@';
    std::string path = response ? argument.substr(1) : argument;
    if (path.empty() || path[0] != '/' || path.find('/', 1) == std::string::npos) return argument;
    std::string dosPath;
    if (dos::hostToDosPath(path, dosPath) != dos::errNone) return argument;
    return (response ? "@" : "") + dosPath;
}

}  // namespace

int main(int argc, char** argv) {
    if (dos::useMachineFromEnvironment() != dos::errNone) {
        std::fprintf(stderr, "COMMAND.COM: no machine (%s)\n", dos::environmentMachineProblem().c_str());
        return 2;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(asDosArgument(argv[i]));

    std::unique_ptr<command::Console> console = command::makeTerminalConsole();
    command::KeySource keys(*console);
    command::CommandInterpreter interpreter(*console, keys);
    for (size_t i = 0; i < args.size(); ++i) {
        if (text::upper(args[i]) != "/C") continue;
        std::string line;
        for (size_t j = i + 1; j < args.size(); ++j) line += (line.empty() ? "" : " ") + args[j];
        interpreter.runCommandLine(line);
        return interpreter.lastExitCode() < 0 ? 1 : 0;
    }
    return interpreter.run();
}
