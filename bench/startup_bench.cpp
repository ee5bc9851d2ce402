// Start-up benchmark: how long the front end takes from its start to its
// first complete frame with a full PWAD.LST (1,000 PWADs of 32 maps), against
// the least a full-screen program does (full_screen_curses: the terminal
// library started and 80 x 25 cells drawn). Prints its figures; never fails
// a build.
//
//   startup_bench [--rounds N]
//
// Both run on a pseudo terminal of 80 x 25 (TERM=xterm-256color), in turns.
// A frame counts as complete with the burst of output that shows the last
// row's text (the front end's free memory item, the curses program's
// "END"), at its last byte; the time is taken from just before the program
// is started. (The front end's free memory item changes later on its own.)
// The figure is the median of the rounds, the ratio that of the pairs.
// Target: at most 1.3.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/pwad_list_format.h"
#include "platform/dos/dos.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A burst of output ends after this long without a byte.
constexpr int quietMs = 30;
constexpr double targetRatio = 1.3;

std::string besideSelf(const char* name) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    std::string dir(self);
    size_t slash = dir.rfind('/');
    return (slash == std::string::npos ? std::string(".") : dir.substr(0, slash)) + "/" + name;
}

struct Frame {
    double ms = 0;
    std::string text;
};

// Starts `program` in `directory` on a new pseudo terminal and reads until
// the burst that shows `lastRow`; then ends the program.
Frame firstFrame(const std::string& program, const std::string& directory, const std::string& machine,
                 const char* lastRow) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return Frame{};
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        if (!machine.empty()) setenv("DOSMACHINE", machine.c_str(), 1);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Frame frame;
    Clock::time_point last = start;
    char buffer[65536];
    const auto deadline = start + std::chrono::seconds(10);
    bool shown = false;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        int r = poll(&p, 1, shown ? quietMs : 100);
        if (r <= 0) {
            if (shown || Clock::now() > deadline) break;
            continue;
        }
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        last = Clock::now();
        frame.text.append(buffer, static_cast<size_t>(n));
        shown = shown || frame.text.find(lastRow) != std::string::npos;
    }
    frame.ms = std::chrono::duration<double, std::milli>(last - start).count();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    return frame;
}

std::string fullList() {
    std::string text;
    for (int p = 0; p < 1000; ++p) {
        if (p % 5 == 0) appendDirectoryLine(text, ("C:\\WADS\\DIR" + std::to_string(p / 5)).c_str());
        appendPwadLine(text, ("PWAD" + std::to_string(p)).c_str(), 1234567, dos::packDate(2005, 7, 14),
                       dos::packTime(15, 4, 0));
        for (int m = 1; m <= 32; ++m) {
            char name[8];
            std::snprintf(name, sizeof name, "MAP%02d", m);
            appendMapLine(text, name, 123456);
        }
    }
    return text;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: startup_bench [--rounds N]\n");
            return 2;
        }
    }
    const std::string frontEnd = besideSelf("ZORBIN.EXE");
    const std::string least = besideSelf("full_screen_curses");
    if (access(frontEnd.c_str(), X_OK) != 0 || access(least.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "startup_bench: needs ZORBIN.EXE and full_screen_curses beside it\n");
        return 2;
    }

    // A machine whose C:\ZORBIN holds the program, its settings and a full list.
    char pattern[] = "/tmp/zorbin-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string base = pattern;
    const std::string programDir = base + "/c/ZORBIN";
    fs::create_directories(programDir);
    fs::create_directories(base + "/c/WADS");
    std::ofstream(base + "/MACHINE.CFG") << "drive C = " << base << "/c\n";
    fs::copy_file(frontEnd, programDir + "/ZORBIN.EXE");
    std::ofstream(programDir + "/ZORBIN.INI") << "[Zorbin]\r\n";
    const std::string list = fullList();
    std::ofstream(programDir + "/PWAD.LST", std::ios::binary) << list;

    std::vector<double> frontEndMs, leastMs, ratios;
    bool complete = true;
    const char* frontEndLastRow = "Free ";
    const char* leastLastRow = "END";
    firstFrame(least, "", "", leastLastRow);  // warm-up: libraries and terminfo in the cache
    firstFrame(programDir + "/ZORBIN.EXE", programDir, base, frontEndLastRow);
    for (int round = 0; round < rounds; ++round) {
        Frame a = firstFrame(programDir + "/ZORBIN.EXE", programDir, base, frontEndLastRow);
        Frame b = firstFrame(least, "", "", leastLastRow);
        complete = complete && a.text.find("PWAD0") != std::string::npos &&
                   a.text.find(frontEndLastRow) != std::string::npos && b.text.find(leastLastRow) != std::string::npos;
        frontEndMs.push_back(a.ms);
        leastMs.push_back(b.ms);
        if (b.ms > 0) ratios.push_back(a.ms / b.ms);
    }
    if (!complete) std::fprintf(stderr, "startup_bench: a first frame did not show the list\n");
    double ratio = median(ratios);
    std::printf("start-up to the first complete frame, %zu-byte PWAD.LST of 1000 PWADs (median of %d):\n",
                list.size(), rounds);
    std::printf("  front end            %8.1f ms\n", median(frontEndMs));
    std::printf("  full-screen curses   %8.1f ms\n", median(leastMs));
    std::printf("  ratio                %8.2f (target: at most %.1f): %s\n", ratio, targetRatio,
                ratio <= targetRatio ? "met" : "MISSED");
    fs::remove_all(base);
    return complete ? 0 : 1;
}
