// A throw-away machine for running ZEM.DRV as a person would: the driver
// installed as C:\ZORBIN\ZORBIN.EXE, stand-in programs made of tiny shell
// scripts (each appends a line to a log: its name, its working directory and
// its arguments), keys waiting in the machine's keyboard buffer, and the
// driver's console captured to a file. The driver runs in a session of its
// own with no terminal, so a key wait with an empty buffer answers at once
// instead of waiting for a person.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"

extern char** environ;

namespace loader::testing {

struct DriverRun {
    int exitCode = -1;
    std::string console;
};

class DriverMachine {
public:
    // `home`: the driver's directory on C:, "/"-separated ("ZORBIN").
    explicit DriverMachine(const std::string& home = "ZORBIN")
        : machine_("C", "path = C:\\DOS;C:\\BIN\n"), home_(home) {
        machine_.makeDirs(host(home_));
        machine_.makeDirs(host("DOS"));
        const char* bin = std::getenv("ZORBIN_BIN_DIR");
        driverSource_ = bin != nullptr && bin[0] != '\0' ? std::string(bin) + "/ZEM.DRV" : builtDriver();
        std::error_code ignored;
        std::filesystem::copy_file(driverSource_, driverHost(), std::filesystem::copy_options::overwrite_existing,
                                   ignored);
        keyboard::buffer().clear();
    }

    DriverMachine(const DriverMachine&) = delete;
    DriverMachine& operator=(const DriverMachine&) = delete;

    bool ready() const {
        return machine_.useResult() == 0 && ::access(driverHost().c_str(), X_OK) == 0;
    }
    const std::string& driverSource() const { return driverSource_; }

    // Host path of a C: path given with "/" ("ZORBIN/ZEM.RSP").
    std::string host(const std::string& relative) const { return machine_.hostPath('C', relative); }
    std::string homeHost(const std::string& name = "") const { return name.empty() ? host(home_) : host(home_ + "/" + name); }
    std::string driverHost() const { return homeHost("ZORBIN.EXE"); }
    std::string logHost() const { return machine_.root() + "/run.log"; }
    // The throw-away tree's root, which lies outside every drive.
    const std::string& rootHost() const { return machine_.root(); }

    void writeFile(const std::string& relative, const std::string& bytes) const {
        machine_.writeFile(host(relative), bytes);
    }
    std::string readFile(const std::string& relative) const { return machine_.readFile(host(relative)); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(host(relative)); }
    std::string log() const { return machine_.readFile(logHost()); }

    // A stand-in program: logs "<tag> <working dir> <arguments>" and exits 0.
    void makeProgram(const std::string& relative, const std::string& tag) const {
        makeScript(relative, "echo \"" + tag + " $(pwd) $*\" >> '" + logHost() + "'\nexit 0\n");
    }

    // The stand-in main program. Each start takes the next line of `plan`,
    // "CODE [REQUEST]": it copies the host file REQUEST (when given) to
    // ZEM.RSP in its working directory, then exits with CODE (0 once the
    // plan is used up).
    void makeMainProgram(const std::vector<std::string>& plan, const std::string& name = "ZORBIN.BIN") const {
        const std::string planHost = machine_.root() + "/main.plan";
        std::string lines;
        for (const std::string& line : plan) lines += line + "\n";
        machine_.writeFile(planHost, lines);
        makeScript(home_ + "/" + name,
                   "echo \"main $(pwd) $*\" >> '" + logHost() + "'\n"
                   "line=$(head -n 1 '" + planHost + "')\n"
                   "sed -i 1d '" + planHost + "'\n"
                   "set -- $line\n"
                   "if [ -n \"$2\" ]; then cp \"$2\" ZEM.RSP; fi\n"
                   "exit ${1:-0}\n");
    }

    // A request file kept outside the drives, for a plan line to hand over.
    std::string makeRequest(const std::string& name, const std::string& bytes) const {
        const std::string path = machine_.root() + "/" + name;
        machine_.writeFile(path, bytes);
        return path;
    }

    void pushKeys(const char* text) const { keyboard::pushKeystrokes(text); }
    size_t keysLeft() const { return keyboard::buffer().peekAll().size(); }

    // Runs the driver with `arguments`, its working directory the C: path
    // `startDirectory` ("/"-separated, "" for the root).
    DriverRun run(const std::vector<std::string>& arguments = {}, const std::string& startDirectory = "ZORBIN") const {
        const std::string workHost = startDirectory.empty() ? machine_.driveDir('C') : host(startDirectory);
        return runHost(driverHost(), arguments, workHost);
    }

    // Runs the host program `program` (a copy of the driver somewhere) in
    // the host directory `workHost`.
    DriverRun runHost(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workHost) const {
        DriverRun result;
        const std::string consoleHost = machine_.root() + "/console.txt";
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0) env.emplace_back(*entry);
        }
        // Leak reports would change the exit code; the driver's own code is what is tested.
        env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> argv = pointers(args);
        std::vector<char*> envp = pointers(env);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, consoleHost.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, workHost.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        pid_t child = 0;
        const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (failed != 0) return result;
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) return result;
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.console = machine_.readFile(consoleHost);
        return result;
    }

    void makeScript(const std::string& relative, const std::string& body) const {
        machine_.writeFile(host(relative), "#!/bin/sh\n" + body);
        ::chmod(host(relative).c_str(), 0755);
    }

private:
    static std::string builtDriver() {
#ifdef ZEM_DRIVER_PATH
        return ZEM_DRIVER_PATH;
#else
        return "ZEM.DRV";
#endif
    }
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    dos::testing::TempMachine machine_;
    std::string home_;
    std::string driverSource_;
};

}  // namespace loader::testing
