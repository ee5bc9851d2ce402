// Installing a machine: reading its MACHINE.CFG and placing the DOS current
// drive and directory where the host working directory is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/alias_store.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/listing.h"
#include "platform/dos/machine_state.h"

namespace dos {
namespace {

bool readConfigFile(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return got == 0;
}

// Splits a DOS path "C:\A\B" (as hostToDosPath gives it) into its drive and
// its components.
void placeCurrentDirectory(MachineState& state, const std::string& dosPath) {
    state.currentDrive = dosPath[0] - 'A';
    std::vector<std::string>& parts = state.currentDirs[state.currentDrive];
    parts.clear();
    size_t start = 3;
    while (start < dosPath.size()) {
        size_t end = dosPath.find('\\', start);
        if (end == std::string::npos) end = dosPath.size();
        parts.push_back(dosPath.substr(start, end - start));
        start = end + 1;
    }
}

int firstMappedDrive(const MachineState& state) {
    if (!state.roots[2].empty()) return 2;  // C: when there is one, as DOS boots
    for (int drive = 0; drive < 26; ++drive) {
        if (!state.roots[drive].empty()) return drive;
    }
    return 2;
}

// The host's views of processes and of the kernel: a drive there would
// let a walk follow other processes' directories and files that never end.
bool isProcessView(const std::string& root) {
    std::string rest;
    for (const char* refused : {"/proc", "/sys"}) {
        if (hostPathWithin(root, refused, rest)) return true;
        const std::string real = realHostPath(root);
        if (!real.empty() && hostPathWithin(real, refused, rest)) return true;
    }
    return false;
}

bool environmentTried = false;
int environmentResult = errPathNotFound;

}  // namespace

MachineState& machineState() {
    static MachineState state;
    return state;
}

bool isMappedDrive(int drive) {
    const MachineState& state = machineState();
    return state.present && drive >= 0 && drive < 26 && !state.roots[drive].empty();
}

int useMachine(const std::string& dir) {
    if (dir.empty()) return errPathNotFound;
    std::string text;
    std::string absolute = normalizeHostPath(dir);
    if (::access(absolute.c_str(), F_OK) != 0) return errPathNotFound;
    if (!readConfigFile(absolute + "/MACHINE.CFG", text)) return errFileNotFound;

    MachineState& state = machineState();
    state = MachineState();
    state.present = true;
    state.dir = absolute;
    state.config = parseMachineConfig(text);
    for (int drive = 0; drive < 26; ++drive) {
        const std::string& given = state.config.drives[drive];
        if (given.empty()) continue;
        // A relative drive directory is taken from the machine directory,
        // wherever the program that reads the machine was started.
        std::string root = normalizeHostPath(given[0] == '/' ? given : absolute + "/" + given);
        if (!isProcessView(root)) state.roots[drive] = root;
    }
    forgetAllListings();
    forgetWalks();
    forgetAliases();

    state.currentDrive = firstMappedDrive(state);
    std::string here = logicalWorkingDirectory();
    std::string dosHere;
    if (!here.empty() && hostToDosPath(here, dosHere) == errNone) {
        placeCurrentDirectory(state, dosHere);
        state.startedInside = true;
    }
    return errNone;
}

int useMachineFromEnvironment() {
    // A machine installed directly (a test's) stands for the environment's,
    // also after an earlier call found none.
    if (machineState().present) return errNone;
    if (environmentTried) return environmentResult;
    environmentTried = true;
    const char* dir = std::getenv("DOSMACHINE");
    environmentResult = dir == nullptr || dir[0] == '\0' ? errPathNotFound : useMachine(dir);
    if (environmentResult != errNone) environmentResult = errPathNotFound;
    return environmentResult;
}

bool workingDirectoryInside() { return machineState().present && machineState().startedInside; }

std::string machineProblem(const std::string& dir) {
    if (dir.empty()) return "no machine directory given";
    const std::string absolute = normalizeHostPath(dir);
    struct stat info;
    if (::stat(absolute.c_str(), &info) != 0) return absolute + " does not exist";
    if (!S_ISDIR(info.st_mode)) return absolute + " is not a directory";
    const std::string config = absolute + "/MACHINE.CFG";
    if (::stat(config.c_str(), &info) != 0) return config + " is missing";
    std::string text;
    if (S_ISDIR(info.st_mode) || !readConfigFile(config, text)) return config + " cannot be read";
    return "";
}

std::string environmentMachineProblem() {
    const char* dir = std::getenv("DOSMACHINE");
    if (dir == nullptr || dir[0] == '\0') return "DOSMACHINE is not set";
    const std::string problem = machineProblem(dir);
    return problem.empty() ? problem : std::string("DOSMACHINE names ") + dir + ": " + problem;
}

std::string machineDir() { return machineState().present ? machineState().dir : std::string(); }

const MachineConfig& machineConfig() { return machineState().config; }

}  // namespace dos
