// Running a program of the machine for a test: started directly (never a
// shell) in its own process group, with a chosen argv[0] (a DOS path, as
// the machine gives its children), extra environment, a working directory
// and its standard output and error in one file. Waits are bounded: a child
// still running at the deadline is ended with its group.
//
// Header-only, shared by the launcher, reload stub and real-engine tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace gameport::testing {

struct ChildSetup {
    std::string program;                  // host path of the executable
    std::vector<std::string> argv;        // argv[0] included; {program} when empty
    std::vector<std::string> environment; // NAME=VALUE set on top of ours
    std::string workingDirectory;         // empty: ours
    std::string outputFile;               // stdout and stderr; empty: /dev/null
};

class Child {
public:
    Child() = default;
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts the child; false when it could not be started.
    bool start(const ChildSetup& setup) {
        setup_ = setup;
        // Children the child leaves behind (a wrapper's) become ours, so
        // that stop() can reap them instead of leaving them to init.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::vector<std::string> argv = setup.argv.empty() ? std::vector<std::string>{setup.program} : setup.argv;
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string pair = *entry;
            bool replaced = false;
            for (const std::string& extra : setup.environment) {
                replaced = replaced || extra.substr(0, extra.find('=')) == pair.substr(0, pair.find('='));
            }
            if (!replaced) env.push_back(pair);
        }
        env.insert(env.end(), setup.environment.begin(), setup.environment.end());
        // A sanitizer build's leak check at exit would add its own report
        // and exit code to a launcher's; memory errors still show.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> argvPointers = pointers(argv);
        std::vector<char*> envPointers = pointers(env);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string output = setup.outputFile.empty() ? "/dev/null" : setup.outputFile;
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!setup.workingDirectory.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, setup.workingDirectory.c_str());
        }
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        int failed = posix_spawn(&pid_, setup.program.c_str(), &actions, &attributes, argvPointers.data(),
                                 envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (failed != 0) pid_ = -1;
        group_ = pid_ > 0 ? pid_ : 0;
        return pid_ > 0;
    }

    // Waits up to `seconds` for the child to end by itself: its exit code
    // (128 + signal), or -1 when it had to be stopped or never started.
    int wait(double seconds) {
        if (pid_ <= 0) return exitCode_;
        if (waitUntil(seconds)) return exitCode_;
        stop();
        return -1;
    }

    // Polls the output for `text` for up to `seconds`; true once it appears.
    bool waitForOutput(const std::string& text, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.05) {
            if (output().find(text) != std::string::npos) return true;
            if (pid_ > 0 && waitUntil(0)) return output().find(text) != std::string::npos;
            pause(0.05);
        }
        return output().find(text) != std::string::npos;
    }

    // Ends the child's process group (TERM, then KILL) and reaps the
    // child. Members of the group that outlive it (a wrapper's children)
    // are ended too.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(-group_, SIGTERM);
        if (!waitUntil(2)) {
            ::kill(-group_, SIGKILL);
            waitUntil(5);
        }
        ::kill(-group_, SIGKILL);
        while (::waitpid(-group_, nullptr, 0) > 0) {
        }
    }

    std::string output() const {
        std::ifstream in(setup_.outputFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    static void pause(double seconds) {
        struct timespec delay {};
        delay.tv_sec = static_cast<time_t>(seconds);
        delay.tv_nsec = static_cast<long>((seconds - static_cast<double>(delay.tv_sec)) * 1e9);
        nanosleep(&delay, nullptr);
    }

    // True once the child has ended (exit code kept), within `seconds`.
    bool waitUntil(double seconds) {
        for (double waited = 0;; waited += 0.02) {
            int status = 0;
            pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
                pid_ = -1;
                return true;
            }
            if (waited >= seconds) return false;
            pause(0.02);
        }
    }

    ChildSetup setup_;
    pid_t pid_ = -1;
    pid_t group_ = 0;
    int exitCode_ = -1;
};

// Runs a child to its end within `seconds`; its exit code, or -1.
inline int runChild(const ChildSetup& setup, double seconds, std::string* output = nullptr) {
    Child child;
    int code = child.start(setup) ? child.wait(seconds) : -1;
    if (output != nullptr) *output = child.output();
    return code;
}

}  // namespace gameport::testing
