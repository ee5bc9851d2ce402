#include "platform/gameport/port_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/host_path.h"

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

const std::vector<std::string>& knownPortNames() {
    static const std::vector<std::string> names = {"chocolate-doom", "crispy-doom", "dsda-doom", "prboom-plus"};
    return names;
}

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
    std::string folders;
    if (const char* path = std::getenv("PATH")) folders = path;
    folders += ":/usr/games";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        // An empty or relative entry would make the answer depend on the
        // working directory.
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = dos::joinHostPath(folder, name);
        if (programProblem(candidate).empty()) return dos::normalizeHostPath(candidate);
    }
    why = "is not on PATH or in /usr/games";
    return "";
}

std::string findKnownPort() {
    for (const std::string& name : knownPortNames()) {
        std::string why;
        std::string path = findPortProgram(name, why);
        if (!path.empty()) return path;
    }
    return "";
}

}  // namespace gameport
