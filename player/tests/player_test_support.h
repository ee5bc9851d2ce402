// Helpers of the player's command tests: a throw-away directory, files in
// it, and the command run with its output and exit status.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/tui/tests/core_tmux_pane.h"

namespace player::testing {

namespace fs = std::filesystem;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every file under `dir` with its bytes: a machine's whole state.
inline std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        files[it->path().string()] = it->is_regular_file() ? readFile(it->path().string()) : "<dir>";
    }
    return files;
}

struct TempDir {
    std::string path;
    TempDir() {
        char pattern[] = "/tmp/zorbin-player-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? made : "";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

struct Result {
    int status = -1;
    std::string output;
};

// Runs `command` through the shell with standard error joined to the output.
inline Result runCommand(const std::string& command, const std::string& outputFile) {
    Result result;
    int raw = std::system((command + " > " + outputFile + " 2>&1").c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.output = readFile(outputFile);
    return result;
}

}  // namespace player::testing
