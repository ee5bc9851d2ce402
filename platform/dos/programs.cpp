// The running program's own DOS path, and starting child programs.
//
// A child is a host-executable file inside the machine (an ELF binary or a
// script with its run bit), started directly with posix_spawn and never
// through a host shell. It gets its full DOS path as argv[0], the command
// tail split at blanks with DOS absolute paths translated to host paths,
// DOSMACHINE naming this machine, and the host directory of the DOS
// current directory as its working directory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/machine_state.h"

extern char** environ;

namespace dos {
namespace {

bool isAbsoluteDosPath(const std::string& text) {
    if (text.size() < 3 || text[1] != ':' || text[2] != '\\') return false;
    char letter = text[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

int driveOf(const std::string& dosPath) {
    char letter = dosPath[0];
    return (letter >= 'a' ? letter - 'a' : letter - 'A');
}

// Host path of an absolute DOS path: the existing entry, else where a new
// one would go, else the components joined onto the drive's directory.
std::string hostPathOfArgument(const std::string& dosPath) {
    std::string hostPath;
    if (resolvePath(dosPath, hostPath) == errNone) return hostPath;
    if (resolveForCreate(dosPath, hostPath) == errNone) return hostPath;
    DosPath path;
    if (parseDosPath(dosPath, path) != errNone) return dosPath;
    hostPath = machineState().roots[path.drive];
    for (const std::string& part : path.parts) hostPath = joinHostPath(hostPath, part);
    return hostPath;
}

// The host file a program name given without a directory was found by:
// the first executable of that name on the host's PATH.
std::string searchHostPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path == nullptr ? "/usr/bin:/bin" : path;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        start = end + 1;
        std::string candidate = joinHostPath(dir.empty() ? "." : dir, name);
        if (::access(candidate.c_str(), X_OK) == 0) return normalizeHostPath(candidate);
    }
    return std::string();
}

// True for a regular file with a run bit that the host can execute itself:
// an ELF binary or a "#!" script. A DOS program file is neither.
bool isHostExecutable(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0 || ::access(hostPath.c_str(), X_OK) != 0) return false;
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4] = {};
    ssize_t got = ::read(fd, magic, sizeof magic);
    ::close(fd);
    if (got >= 4 && std::memcmp(magic, "\x7F" "ELF", 4) == 0) return true;
    return got >= 2 && magic[0] == '#' && magic[1] == '!';
}

// The environment for a child: ours, with DOSMACHINE naming this machine
// and PWD its working directory (as a shell sets it), so that the child
// sees the same DOS current directory even below a linked host directory.
std::vector<std::string> childEnvironment(const std::string& workingDirectory) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "DOSMACHINE=", 11) == 0) continue;
        if (!workingDirectory.empty() && std::strncmp(*entry, "PWD=", 4) == 0) continue;
        entries.emplace_back(*entry);
    }
    entries.push_back("DOSMACHINE=" + machineDir());
    if (!workingDirectory.empty()) entries.push_back("PWD=" + workingDirectory);
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Host directory of the DOS current directory of the current drive.
std::string currentHostDirectory() {
    const MachineState& state = machineState();
    std::string hostPath;
    std::string dosPath = formatDosPath(state.currentDrive, state.currentDirs[state.currentDrive]);
    if (resolvePath(dosPath, hostPath) != errNone) return std::string();
    return hostPath;
}

}  // namespace

int programPath(const char* argv0, std::string& dosPath) {
    if (argv0 == nullptr || argv0[0] == '\0') return errPathNotFound;
    std::string given = argv0;
    if (isAbsoluteDosPath(given)) {
        // Started inside the machine: argv[0] is already its DOS path.
        return fullPath(given, dosPath) == errNone ? errNone : errPathNotFound;
    }
    // Started from the host: the path it was started by, links kept as
    // they are, so a program reached through a drive maps to that drive.
    std::string hostPath = given.find('/') == std::string::npos ? searchHostPath(given) : normalizeHostPath(given);
    if (hostPath.empty()) return errPathNotFound;
    return hostToDosPath(hostPath, dosPath) == errNone ? errNone : errPathNotFound;
}

std::vector<std::string> translateArguments(const std::string& commandTail) {
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < commandTail.size()) {
        while (start < commandTail.size() && (commandTail[start] == ' ' || commandTail[start] == '\t')) ++start;
        size_t end = start;
        while (end < commandTail.size() && commandTail[end] != ' ' && commandTail[end] != '\t') ++end;
        if (end == start) break;
        std::string argument = commandTail.substr(start, end - start);
        start = end;
        bool responseFile = argument[0] == '@';
        std::string path = responseFile ? argument.substr(1) : argument;
        if (isAbsoluteDosPath(path) && isMappedDrive(driveOf(path))) {
            // Built by appending: GCC 12 reports a false overlap (-Wrestrict)
            // for a text put in front of a temporary string.
            std::string translated = responseFile ? "@" : "";
            translated += hostPathOfArgument(path);
            argument = std::move(translated);
        }
        arguments.push_back(argument);
    }
    return arguments;
}

int spawn(const std::string& dosProgram, const std::string& commandTail) {
    ResolvedPath program;
    if (resolveExisting(dosProgram, program) != errNone || program.isRoot) return -1;
    if (program.entry().isDirectory || !isHostExecutable(program.hostPath)) return -1;

    std::vector<std::string> parts = program.parent.dosParts;
    parts.push_back(program.entry().shortName);
    std::vector<std::string> arguments{formatDosPath(program.parent.drive, parts)};
    for (std::string& argument : translateArguments(commandTail)) arguments.push_back(std::move(argument));
    std::string workingDirectory = currentHostDirectory();
    std::vector<std::string> environment = childEnvironment(workingDirectory);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    // As system() does it: while the child runs, Ctrl+C and Ctrl+Backslash at the
    // terminal are for the child, not for the program waiting on it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, unblocked;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&unblocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    struct sigaction ignore {}, savedInterrupt {}, savedQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt);
    sigaction(SIGQUIT, &ignore, &savedQuit);

    pid_t child = 0;
    int failed = posix_spawn(&child, program.hostPath.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    int status = 0;
    bool waited = failed == 0;
    while (waited && waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) waited = false;
    }
    sigaction(SIGINT, &savedInterrupt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    if (!waited) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace dos
