// Starting the engine or editor: directly with execve, never through a
// host shell, so every argument reaches the program whole.
#pragma once

#include <string>
#include <vector>

#include "platform/gameport/engine_command.h"

namespace gameport {

// Our environment with the command's NAME=VALUE pairs set on top (a pair
// replaces our value of the same name).
std::vector<std::string> commandEnvironment(const std::vector<std::string>& overrides);

// Replaces this process with the command. Returns only when that fails,
// with the reason.
std::string replaceProcess(const Command& command);

// Starts the command as a child and waits for it: its exit code (128 plus
// the signal number when a signal ended it), or -1 with `error` when it
// could not be started.
int runAndWait(const Command& command, std::string& error);

// How a command run with runKeepingErrors ended.
struct RunOutcome {
    bool started = false;  // false: `error` says why it could not start
    std::string error;
    bool exited = false;   // ended by exit (`code`), else by `signal`
    int code = 0;
    int signal = 0;
    std::vector<std::string> lastErrorLines;  // the last non-blank lines of its error output
};

// Starts the command as a child, passes its error output on to ours as it
// comes while keeping its last `keepLines` non-blank lines, and waits for
// it. While it runs, Ctrl+C and Ctrl+\ are the child's alone (it gets them
// from the terminal; we wait for it to end), and a TERM or HUP sent to us is
// passed on to it.
RunOutcome runKeepingErrors(const Command& command, size_t keepLines);

// The one-line description of a command for the launchers' messages.
std::string describeCommand(const Command& command);

}  // namespace gameport
