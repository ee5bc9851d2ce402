// A throw-away machine for running a program as the unprivileged user
// nobody (setpriv), so that file modes hold: root, which runs the tests in
// CI, reads and writes everything whatever the mode. The whole tree is
// given to nobody; a test then takes away the modes of the parts that must
// be unreadable. Programs are copied into the machine (the build tree need
// not be open to nobody).
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/tests/temp_machine.h"

namespace hardening {

class NobodyMachine {
public:
    NobodyMachine() : machine_("C") {}

    // Why the programs cannot run as nobody here, or "" when they can.
    static std::string cannotRunAsNobody() {
        if (::geteuid() != 0) return "needs root to run the program as the user nobody";
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) return "setpriv is not installed";
        if (::getpwnam("nobody") == nullptr || ::getgrnam("nogroup") == nullptr)
            return "no user nobody or group nogroup";
        return "";
    }

    // Host path of a C: path given with "/" ("ZORBIN/ZORBIN.INI").
    std::string host(const std::string& relative = "") const { return machine_.hostPath('C', relative); }
    const std::string& machineDir() const { return machine_.machineDir(); }
    void writeFile(const std::string& relative, const std::string& bytes) const {
        EXPECT_TRUE(dos::testing::TempMachine::writeFile(host(relative), bytes)) << relative;
    }
    std::string readFile(const std::string& relative) const {
        return dos::testing::TempMachine::readFile(host(relative));
    }
    bool exists(const std::string& relative) const {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(host(relative), ignored));
    }
    // Copies a host program into the machine, executable.
    void copyProgram(const std::string& from, const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
        std::filesystem::copy_file(from, host(relative), std::filesystem::copy_options::overwrite_existing);
        ::chmod(host(relative).c_str(), 0755);
    }

    // Gives the whole tree to nobody (the tree's root open to all, so that
    // nobody can reach it below /tmp).
    void giveToNobody() const {
        const passwd* user = ::getpwnam("nobody");
        const group* nogroup = ::getgrnam("nogroup");
        if (user == nullptr || nogroup == nullptr) return;
        ::chmod(machine_.root().c_str(), 0755);
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(machine_.root(), ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (::lchown(it->path().c_str(), user->pw_uid, nogroup->gr_gid) != 0) ADD_FAILURE() << it->path();
        }
        if (::lchown(machine_.root().c_str(), user->pw_uid, nogroup->gr_gid) != 0) ADD_FAILURE() << machine_.root();
    }
    void setMode(const std::string& relative, mode_t mode) const {
        EXPECT_EQ(::chmod(host(relative).c_str(), mode), 0) << relative;
    }
    mode_t modeOf(const std::string& relative) const {
        struct stat info {};
        if (::stat(host(relative).c_str(), &info) != 0) return 0;
        return info.st_mode & 07777;
    }

    // The shell command that runs `program` (a host path) with `arguments`
    // as nobody in the host directory `workHost`, on this machine. The
    // sanitizer's leak check stays off: its report would change the exit
    // code, and the program's own is what the tests look at.
    std::string asNobody(const std::string& workHost, const std::string& program,
                         const std::string& arguments = "") const {
        return "cd " + workHost + " && exec env DOSMACHINE=" + machine_.machineDir() +
               " ASAN_OPTIONS=detect_leaks=0 setpriv --reuid=nobody --regid=nogroup --clear-groups " + program +
               (arguments.empty() ? "" : " " + arguments);
    }

private:
    dos::testing::TempMachine machine_;
};

}  // namespace hardening
