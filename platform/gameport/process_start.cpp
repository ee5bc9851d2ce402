#include "platform/gameport/process_start.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/gameport/text_util.h"

extern char** environ;

namespace gameport {
namespace {

std::string nameOf(const std::string& pair) { return pair.substr(0, pair.find('=')); }

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> argumentVector(const Command& command) {
    std::vector<std::string> argv{command.program};
    argv.insert(argv.end(), command.arguments.begin(), command.arguments.end());
    return argv;
}

}  // namespace

std::vector<std::string> commandEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string pair = *entry;
        bool replaced = false;
        for (const std::string& override : overrides) replaced = replaced || nameOf(override) == nameOf(pair);
        if (!replaced) entries.push_back(pair);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

std::string replaceProcess(const Command& command) {
    std::vector<std::string> argv = argumentVector(command);
    std::vector<std::string> envp = commandEnvironment(command.environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);
    std::fflush(nullptr);
    ::execve(command.program.c_str(), argvPointers.data(), envPointers.data());
    return "cannot start " + command.program + ": " + std::strerror(errno);
}

int runAndWait(const Command& command, std::string& error) {
    std::vector<std::string> argv = argumentVector(command);
    std::vector<std::string> envp = commandEnvironment(command.environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);
    std::fflush(nullptr);
    pid_t child = 0;
    int failed = ::posix_spawn(&child, command.program.c_str(), nullptr, nullptr, argvPointers.data(),
                               envPointers.data());
    if (failed != 0) {
        error = "cannot start " + command.program + ": " + std::strerror(failed);
        return -1;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost the engine's process";
            return -1;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string describeCommand(const Command& command) {
    return joinWords(argumentVector(command));
}

}  // namespace gameport
