/*
 * Handles host paths mostly as text: normalizeHostPath yields the absolute form without a trailing
 * slash that hostPathWithin compares. It and logicalWorkingDirectory call each other, but the way
 * back always carries an absolute path, so the recursion ends. realHostPath and hostFolderProblem
 * ask the host instead.
 */
#include "platform/dos/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace dos {

std::string logicalWorkingDirectory() {
    const char* pwd = std::getenv("PWD");
    struct stat here {}, there {};
    // $PWD is only text and may be stale, so device and inode must match those of "." before it is
    // believed.
    if (pwd != nullptr && pwd[0] == '/' && ::stat(".", &here) == 0 && ::stat(pwd, &there) == 0 &&
        here.st_dev == there.st_dev && here.st_ino == there.st_ino) {
        return normalizeHostPath(pwd);
    }
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE is cured by more room; doubling from 4096 bytes, the last try has 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string normalizeHostPath(const std::string& path) {
    std::string full = path;
    // With no working directory found, a relative path ends up below "/".
    if (full.empty() || full[0] != '/') full = logicalWorkingDirectory() + "/" + full;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root ".." has nothing to remove: "/a/./b//../c" gives "/a/c", and "/.." gives
            // "/".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

bool hostPathWithin(const std::string& path, const std::string& root, std::string& rest) {
    if (root == "/") {
        rest = path.size() > 1 ? path.substr(1) : std::string();
        return !path.empty() && path[0] == '/';
    }
    if (path.compare(0, root.size(), root) != 0) return false;
    if (path.size() == root.size()) {
        rest.clear();
        return true;
    }
    // The prefix must end at a slash: "/srv/dos2" is not within "/srv/dos", while "/srv/dos/A/B"
    // leaves "A/B".
    if (path[root.size()] != '/') return false;
    rest = path.substr(root.size() + 1);
    return true;
}

std::string realHostPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::string();
    return buffer;
}

std::string joinHostPath(const std::string& dir, const std::string& name) {
    if (dir == "/") return "/" + name;
    return dir + "/" + name;
}

std::string hostFolderProblem(const std::string& path) {
    if (path.empty() || path[0] != '/') return "is not an absolute path";
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return errno == EACCES ? "cannot be read" : "does not exist";
    if (!S_ISDIR(info.st_mode)) return "is not a directory";
    // Listing it is what a drive needs: read and search permission.
    DIR* dir = ::access(path.c_str(), R_OK | X_OK) == 0 ? ::opendir(path.c_str()) : nullptr;
    if (dir == nullptr) return "cannot be read";
    ::closedir(dir);
    return "";
}

}  // namespace dos
