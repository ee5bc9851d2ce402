// A throw-away DOS machine for tests: a fresh directory under /tmp with a
// MACHINE.CFG mapping the given drive letters to fresh host directories,
// installed as the process's current machine (dos::useMachine) and named
// by DOSMACHINE for child programs. Everything is removed, and DOSMACHINE
// restored, when the object goes.
//
//   dos::testing::TempMachine machine("CD");
//   machine.writeFile(machine.hostPath('C', "WADS/X.WAD"), "PWAD...");
//   int handle; dos::open("C:\\WADS\\X.WAD", dos::openRead, handle);
//
// Header-only, so any module's tests can use it by linking zorbin_dos.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"

namespace dos::testing {

class TempMachine {
public:
    // `drives`: the drive letters to map ("C", "CD"); each gets its own
    // empty host directory <root>/drive-<letter>. `extraConfig` is appended
    // to MACHINE.CFG as it stands (e.g. "path = C:\\ZORBIN\n").
    explicit TempMachine(const std::string& drives = "C", const std::string& extraConfig = "") {
        char pattern[] = "/tmp/zorbin-machine-XXXXXX";
        const char* made = mkdtemp(pattern);
        root_ = made != nullptr ? made : "";
        machineDir_ = root_ + "/machine";
        ::mkdir(machineDir_.c_str(), 0755);
        std::string config;
        for (char letter : drives) {
            char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
            std::string dir = driveDir(upper);
            ::mkdir(dir.c_str(), 0755);
            config += std::string("drive ") + upper + " = " + dir + "\n";
        }
        config += extraConfig;
        writeFile(machineDir_ + "/MACHINE.CFG", config);
        const char* previous = getenv("DOSMACHINE");
        hadPrevious_ = previous != nullptr;
        if (hadPrevious_) previous_ = previous;
        setenv("DOSMACHINE", machineDir_.c_str(), 1);
        useResult_ = dos::useMachine(machineDir_);
    }

    ~TempMachine() {
        if (hadPrevious_) {
            setenv("DOSMACHINE", previous_.c_str(), 1);
        } else {
            unsetenv("DOSMACHINE");
        }
        if (root_.empty()) return;
        // Read-only directories left by a test would stop the removal.
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                ::chmod(it->path().c_str(), 0755);
            }
        }
        std::filesystem::remove_all(root_, ignored);
    }

    TempMachine(const TempMachine&) = delete;
    TempMachine& operator=(const TempMachine&) = delete;

    // 0 when the machine was installed (the result of dos::useMachine).
    int useResult() const { return useResult_; }
    // The whole throw-away tree, the machine directory, a drive's directory.
    const std::string& root() const { return root_; }
    const std::string& machineDir() const { return machineDir_; }
    std::string driveDir(char drive) const {
        char lower = static_cast<char>(drive >= 'A' && drive <= 'Z' ? drive - 'A' + 'a' : drive);
        return root_ + "/drive-" + lower;
    }
    // Host path of `relative` ("WADS/X.WAD", "/" separated) on a drive;
    // the drive's directory itself for an empty `relative`.
    std::string hostPath(char drive, const std::string& relative = "") const {
        return relative.empty() ? driveDir(drive) : driveDir(drive) + "/" + relative;
    }

    // Writes a host file, making its parent directories; true on success.
    static bool writeFile(const std::string& hostPath, const std::string& content) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ignored);
        std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
        out << content;
        return static_cast<bool>(out);
    }
    // The whole content of a host file; empty when it cannot be read.
    static std::string readFile(const std::string& hostPath) {
        std::ifstream in(hostPath, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Makes a host directory and its parents; true when it exists after.
    static bool makeDirs(const std::string& hostPath) {
        std::error_code ignored;
        std::filesystem::create_directories(hostPath, ignored);
        return std::filesystem::is_directory(hostPath, ignored);
    }

private:
    std::string root_;
    std::string machineDir_;
    std::string previous_;
    bool hadPrevious_ = false;
    int useResult_ = -1;
};

}  // namespace dos::testing
