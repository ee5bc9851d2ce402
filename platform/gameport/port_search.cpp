#include "platform/gameport/port_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/host_path.h"
#include "platform/gameport/setup_search.h"

namespace gameport {
namespace {

// What is wrong with `path` as a program; empty when it can be started.
std::string programProblem(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return "does not exist";
    if (S_ISDIR(info.st_mode)) return "is a directory";
    if (!S_ISREG(info.st_mode)) return "is not a file";
    if (::access(path.c_str(), X_OK) != 0) return "is not executable";
    return "";
}

}  // namespace

std::string findPortProgram(const std::string& name, std::string& why) {
    why.clear();
    if (name.empty()) {
        why = "is no program name";
        return "";
    }
    if (name.find('/') != std::string::npos) {
        const std::string path = dos::normalizeHostPath(name);
        why = programProblem(path);
        return why.empty() ? path : "";
    }
    for (const std::string& folder : portSearchDirectories()) {
        // An empty or relative entry would make the answer depend on the
        // working directory.
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = dos::joinHostPath(folder, name);
        if (programProblem(candidate).empty()) return dos::normalizeHostPath(candidate);
    }
    why = "is not on PATH or in /usr/games";
    return "";
}

}  // namespace gameport
