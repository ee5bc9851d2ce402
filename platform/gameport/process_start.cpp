/*
 * Turns a Command into argument and environment arrays and starts it in one of three ways: in
 * place of this process, as a child that is only waited for, or as a child whose error output is
 * also read through a pipe. The third way changes the process-wide signal dispositions for its
 * duration and shares the child's pid with a signal handler through runningChild, so it must not
 * run twice at once. Each way flushes stdio first and reports a failed start as text.
 */
#include "platform/gameport/process_start.h"

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/gameport/text_util.h"

extern char** environ;

namespace gameport {
namespace {

// An entry without "=" counts as a name as a whole, since find returns npos and substr then takes
// everything.
std::string nameOf(const std::string& pair) { return pair.substr(0, pair.find('=')); }

// The pointers lead into `texts`, which must outlive them and stay unchanged until the exec or
// spawn call. The closing nullptr marks the end of the array for those calls.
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

// The child that TERM and HUP are passed on to.
volatile sig_atomic_t runningChild = 0;

// Runs as a signal handler, so it only reads a sig_atomic_t and calls kill, which is
// async-signal-safe. The test matters because kill with pid 0 would signal our whole process
// group.
void passSignalOn(int signal) {
    if (runningChild > 0) ::kill(static_cast<pid_t>(runningChild), signal);
}

// Blanks at the line's end (and a CR) go; true when something is left.
bool trimmed(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line.find_first_not_of(" \t") != std::string::npos;
}

// Our signal dispositions while a child runs, restored on destruction.
class SignalsWhileWaiting {
public:
    // With PIPE ignored, writing to a closed error output fails with an error and does not end
    // this process. The two passing handlers are installed without SA_RESTART, so a blocked read
    // or waitpid can return EINTR and has to be repeated.
    SignalsWhileWaiting() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGINT, &ignore, &savedInt_);
        ::sigaction(SIGQUIT, &ignore, &savedQuit_);
        ::sigaction(SIGPIPE, &ignore, &savedPipe_);
        struct sigaction pass {};
        pass.sa_handler = passSignalOn;
        ::sigaction(SIGTERM, &pass, &savedTerm_);
        ::sigaction(SIGHUP, &pass, &savedHup_);
    }
    ~SignalsWhileWaiting() {
        ::sigaction(SIGINT, &savedInt_, nullptr);
        ::sigaction(SIGQUIT, &savedQuit_, nullptr);
        ::sigaction(SIGPIPE, &savedPipe_, nullptr);
        ::sigaction(SIGTERM, &savedTerm_, nullptr);
        ::sigaction(SIGHUP, &savedHup_, nullptr);
    }
    // A copy would restore the saved dispositions a second time, possibly over newer ones.
    SignalsWhileWaiting(const SignalsWhileWaiting&) = delete;
    SignalsWhileWaiting& operator=(const SignalsWhileWaiting&) = delete;

private:
    struct sigaction savedInt_ {}, savedQuit_ {}, savedPipe_ {}, savedTerm_ {}, savedHup_ {};
};

}  // namespace

std::vector<std::string> commandEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string pair = *entry;
        bool replaced = false;
        // With HOME=/a inherited and HOME=/b among the overrides, the inherited pair is dropped
        // here and only HOME=/b is appended below.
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
    // A successful execve discards whatever stdio still holds in its buffers, so messages must be
    // written out now.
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
    // posix_spawn returns the error number itself, so strerror gets `failed` and not errno.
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
    // A child killed by signal 9 gives 137, as a shell would report it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

RunOutcome runKeepingErrors(const Command& command, size_t keepLines) {
    RunOutcome outcome;
    std::vector<std::string> argv = argumentVector(command);
    std::vector<std::string> envp = commandEnvironment(command.environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);
    int pipeEnds[2];
    // With O_CLOEXEC both pipe ends close in the child at exec, while its descriptor 2, made by
    // dup2, stays open. No stray copy of the write end is then left in the child to hold back the
    // end of the output.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        outcome.error = std::string("cannot start ") + command.program + ": " + std::strerror(errno);
        return outcome;
    }
    std::fflush(nullptr);
    SignalsWhileWaiting signals;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with the signals as they were before we changed them.
    sigset_t defaults;
    // Ignored signals stay ignored across exec, so without this set the child would not react to
    // Ctrl+C.
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    int failed = ::posix_spawn(&child, command.program.c_str(), &actions, &attributes, argvPointers.data(),
                               envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    // Our own write end is closed by now; while it was open, the read loop could never see the end
    // of the output.
    if (failed != 0) {
        ::close(pipeEnds[0]);
        outcome.error = "cannot start " + command.program + ": " + std::strerror(failed);
        return outcome;
    }
    outcome.started = true;
    runningChild = child;
    std::deque<std::string> kept;
    std::string partial;
    auto keep = [&](std::string line) {
        if (!trimmed(line)) return;
        kept.push_back(line);
        while (kept.size() > keepLines) kept.pop_front();
    };
    char chunk[4096];
    // The pipe is emptied before waitpid is called: a child blocked on a full pipe would never
    // exit, and both sides would wait forever.
    for (;;) {
        ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Passed on as it comes; a closed error output of ours loses only the copy.
        for (ssize_t written = 0; written < got;) {
            ssize_t now = ::write(2, chunk + written, static_cast<size_t>(got - written));
            if (now < 0 && errno == EINTR) continue;
            if (now <= 0) break;
            written += now;
        }
        // A read may stop in the middle of a line, so the unfinished part stays in `partial` until
        // its line feed arrives.
        partial.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
            keep(partial.substr(0, end));
            partial.erase(0, end + 1);
        }
        // A line that never ends is kept by its last part only.
        if (partial.size() > 4096) partial.erase(0, partial.size() - 1024);
    }
    // Output that ends without a line feed still counts as a last line.
    keep(partial);
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            runningChild = 0;
            outcome.started = false;
            outcome.error = "lost the engine's process";
            return outcome;
        }
    }
    // Once reaped, the pid may be given to another process, so the handler must no longer use it.
    runningChild = 0;
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : 0;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.lastErrorLines.assign(kept.begin(), kept.end());
    return outcome;
}

std::string describeCommand(const Command& command) {
    return joinWords(argumentVector(command));
}

}  // namespace gameport
