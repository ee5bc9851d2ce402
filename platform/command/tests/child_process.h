// Starts one of our programs as a child for a test: standard input fed from
// a string, standard output and error captured, DOSMACHINE set (or unset).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/tests/temp_machine.h"

extern char** environ;

namespace command::testing {

struct ChildResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Output is collected from files, so a child that fills a pipe never blocks.
inline ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input, const std::string& machine, const std::string& scratchDir) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "DOSMACHINE=", 11) != 0 && std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0) {
            env.emplace_back(*entry);
        }
    }
    if (!machine.empty()) env.push_back("DOSMACHINE=" + machine);
    // Exit codes stay the program's own in the sanitizer build.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string inPath = scratchDir + "/child.in", outPath = scratchDir + "/child.out",
                errPath = scratchDir + "/child.err";
    {
        int fd = ::open(inPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ssize_t ignored = ::write(fd, input.data(), input.size());
            (void)ignored;
            ::close(fd);
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildResult result;
    pid_t child = 0;
    int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return result;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = dos::testing::TempMachine::readFile(outPath);
    result.err = dos::testing::TempMachine::readFile(errPath);
    return result;
}

}  // namespace command::testing
