#include "tests/hardening/scale/scale_machine.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/dos/dos.h"
#include "tests/hardening/scale/scale_collection.h"

namespace scale {

ScaleMachine::ScaleMachine() {
    char pattern[] = "/tmp/zorbin-scale-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error_ = "mkdtemp failed";
        return;
    }
    root = pattern;
    // As root, the whole machine lives on a tmpfs of its own: tens of
    // thousands of files and directories are made and removed in moments
    // however busy the host's disk and processors are. Elsewhere it stays
    // a plain directory.
    mounted_ = ::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=1g,mode=0755") == 0;
    // Others must reach the drives: an unprivileged rescan walks them.
    ::chmod(root.c_str(), 0755);
    machineDir = root + "/machine";
    driveC = root + "/c";
    driveD = root + "/d";
    for (const std::string& dir : {machineDir, driveC, driveD}) {
        if (::mkdir(dir.c_str(), 0755) != 0) error_ = "cannot make " + dir;
    }
    std::ofstream config(machineDir + "/MACHINE.CFG");
    config << "drive C = " << driveC << "\ndrive D = " << driveD << "\n";
    if (!config) error_ = "cannot write MACHINE.CFG";
    char* cwd = getcwd(nullptr, 0);
    if (cwd != nullptr) {
        previousDir_ = cwd;
        free(cwd);
    }
}

ScaleMachine::~ScaleMachine() {
    if (!previousDir_.empty() && chdir(previousDir_.c_str()) != 0) {
        // The tree goes either way.
    }
    if (root.empty()) return;
    if (mounted_) {
        // A program still ending may hold it a moment: detach it then.
        if (::umount2(root.c_str(), 0) != 0) ::umount2(root.c_str(), MNT_DETACH);
        ::rmdir(root.c_str());
        return;
    }
    removeTree(root);
}

int ScaleMachine::install() {
    setenv("DOSMACHINE", machineDir.c_str(), 1);
    if (chdir(driveD.c_str()) != 0) return dos::errPathNotFound;
    return dos::useMachine(machineDir);
}

bool ScaleMachine::handToNobody() const {
    int status = 0;
    runCommand("chown -R nobody:nogroup " + machineDir + " " + driveD, status);
    return status == 0;
}

bool runningAsRoot() { return geteuid() == 0; }

std::string runCommand(const std::string& command, int& status) {
    std::string out;
    status = -1;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    return out;
}

std::string binDir() {
    if (const char* dir = getenv("ZORBIN_BIN_DIR")) return dir;
    return ZORBIN_BIN_DIR_DEFAULT;
}

std::string testBinDir() { return std::string(ZORBIN_BUILD_DIR_DEFAULT) + "/tests"; }

}  // namespace scale
