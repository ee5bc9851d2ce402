// Runs a program of the build in a tmux pane of a private tmux server, for
// tests of the terminal backend: keys and mouse reports go in with
// send-keys, the pane comes back as text with capture-pane. Waits poll the
// pane until the expected text shows (or give up after a generous while).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tui::testing {


inline std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

inline bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The build's programs: ZORBIN_BIN_DIR, or bin/ beside the tests/ folder
// this test program runs from.
inline std::string binDir() {
    if (const char* dir = std::getenv("ZORBIN_BIN_DIR")) return dir;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/bin";
}

class TmuxPane {
public:
    TmuxPane(const std::string& program, const std::string& term) {
        char pattern[] = "/tmp/zorbin-tmux-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made != nullptr ? made : "/tmp";
        static int panes = 0;  // each pane its own server, also within one test program
        socket = "zorbin-tui-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
        tmux = "tmux -L " + socket + " ";
        // Sanitizer reports and handlers of the child must not change its
        // exit code or its signals.
        std::string command = "env TERM=" + term + " LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_abort=0 " + program +
                              "; echo $? > " + dir + "/rc; exec sleep 120";
        run(tmux + "-f /dev/null new-session -d -s s -x 80 -y 25 '" + command + "'");
    }
    ~TmuxPane() {
        run(tmux + "kill-server 2>/dev/null");
        std::remove((dir + "/rc").c_str());
        rmdir(dir.c_str());
    }
    std::string screen(bool colours = false) {
        return run(tmux + "capture-pane -p " + (colours ? "-e " : "") + "-t s");
    }
    void keys(const std::string& names) { run(tmux + "send-keys -t s " + names); }
    void bytes(const std::string& raw) {
        std::string hex;
        char b[4];
        for (unsigned char c : raw) {
            std::snprintf(b, sizeof b, "%02x ", c);
            hex += b;
        }
        run(tmux + "send-keys -t s -H " + hex);
    }
    void resize(int w, int h) {
        run(tmux + "resize-window -t s -x " + std::to_string(w) + " -y " + std::to_string(h));
    }
    std::string flags() {
        return run(tmux + "display -p -t s '#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}#{cursor_flag}'");
    }
    // The process id of the program in the pane (the child of the pane's
    // shell), or -1.
    int programPid() {
        int shell = std::atoi(run(tmux + "display -p -t s '#{pane_pid}'").c_str());
        if (shell <= 0) return -1;
        std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
        int pid = -1;
        if (children >> pid) return pid;
        return -1;
    }
    // Waits until the pane shows `text`; false after the time is up.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The program's exit code once it has ended, or -1.
    int exitCode() {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(dir + "/rc");
            int rc = -1;
            if (in >> rc) return rc;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    // The private server's socket name (for tmux calls of a test's own).
    const std::string& socketName() const { return socket; }
    std::string row(int y) {
        std::istringstream in(screen());
        std::string line;
        for (int i = 0; i <= y && std::getline(in, line); ++i) {
        }
        return line;
    }

private:
    std::string dir, socket, tmux;
};

}  // namespace tui::testing
