// A throw-away DOS machine for the scale tests: a fresh directory under
// /tmp holding the machine directory (MACHINE.CFG), drive C (the
// collection) and drive D (the work directory, where PWAD.LST goes). As
// root the directory is a tmpfs mounted for the test (1 GB at most) and
// unmounted by the destructor; otherwise the destructor removes the tree,
// however deep it grew.
#pragma once

#include <string>

namespace scale {

class ScaleMachine {
public:
    ScaleMachine();
    ~ScaleMachine();
    ScaleMachine(const ScaleMachine&) = delete;
    ScaleMachine& operator=(const ScaleMachine&) = delete;

    // Empty when the directories could not be made.
    const std::string& error() const { return error_; }

    // Installs the machine in this process (dos::useMachine, DOSMACHINE)
    // with drive D's directory current; 0 or a DOS error number.
    int install();
    // Gives the machine directory and drive D to user nobody, so that an
    // unprivileged rescan can record aliases and write its list there.
    // Drive C stays root's: nobody reads what others may read.
    bool handToNobody() const;

    std::string root, machineDir, driveC, driveD;

private:
    std::string error_;
    std::string previousDir_;
    bool mounted_ = false;
};

// True when the tests run as root (needed for setpriv and modes that hold).
bool runningAsRoot();

// Runs `command` through the host shell (the tests' own commands only),
// with its output; `status` gets the exit status.
std::string runCommand(const std::string& command, int& status);

// The build's programs: ZORBIN_BIN_DIR, or the compile-time default.
std::string binDir();
// The build's test programs (beside this test).
std::string testBinDir();

}  // namespace scale
