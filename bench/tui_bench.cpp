// tui_bench: how quickly the control gallery shows its first screen on a
// terminal, and how many bytes one arrow-key step in a list costs.
//
// The gallery runs on a pseudo terminal of 80 x 25 (TERM=xterm-256color).
// The first frame counts as complete at the last byte written before the
// program falls quiet; the time is measured from just before the program is
// started. Then a Down key goes to the focused list a few times, and the
// bytes written in answer to each are counted. Prints its figures.
//
// Usage: tui_bench [path to tuigallery]   (default: beside this program)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Output stops counting as one burst after this long without a byte.
constexpr int quietMs = 200;
constexpr int arrowSteps = 8;
constexpr double frameTargetMs = 50.0;
constexpr long stepTargetBytes = 300;

std::string besideSelf(const char* name) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    std::string dir(self);
    size_t slash = dir.rfind('/');
    return (slash == std::string::npos ? std::string(".") : dir.substr(0, slash)) + "/" + name;
}

struct Burst {
    long bytes = 0;
    Clock::time_point last;
    std::string text;  // what was written, for checking the frame is all there
};

// Reads until the terminal has been quiet for quietMs (or `limitMs` ran out).
Burst readBurst(int fd, int limitMs) {
    Burst burst;
    burst.last = Clock::now();
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int wait = burst.bytes == 0 ? 1000 : quietMs;
        if (Clock::now() > deadline) break;
        int r = poll(&p, 1, wait);
        if (r <= 0) {
            if (burst.bytes > 0) break;
            continue;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        burst.bytes += n;
        burst.last = Clock::now();
        burst.text.append(buffer, static_cast<size_t>(n));
    }
    return burst;
}

bool writeAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = write(fd, text, left);
        if (n <= 0) return false;
        text += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string gallery = argc > 1 ? argv[1] : besideSelf("tuigallery");
    if (access(gallery.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "tui_bench: cannot run %s\n", gallery.c_str());
        return 2;
    }

    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("tui_bench: forkpty");
        return 2;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("ESCDELAY", "25", 1);
        execl(gallery.c_str(), gallery.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    Burst first = readBurst(master, 10000);
    const double frameMs = std::chrono::duration<double, std::milli>(first.last - start).count();
    // The status line is the last row: seeing its items and the list's last
    // visible row means the whole screen went out.
    const bool complete = first.text.find("Controls") != std::string::npos &&
                          first.text.find("Yellow") != std::string::npos;
    if (!complete) std::fprintf(stderr, "tui_bench: the first burst of output did not hold a whole screen\n");

    // Down in the terminal's application keypad mode, as ncurses asks for it.
    std::vector<long> steps;
    for (int i = 0; i < arrowSteps; ++i) {
        if (!writeAll(master, "\x1bOB")) break;
        steps.push_back(readBurst(master, 3000).bytes);
    }

    writeAll(master, "\x1bx");  // Alt+X ends the gallery
    readBurst(master, 2000);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
    close(master);

    long total = 0, most = 0;
    for (long b : steps) {
        total += b;
        if (b > most) most = b;
    }
    const double average = steps.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(steps.size());

    std::printf("first complete frame: %.1f ms after start (%ld bytes)   target under %.0f ms: %s\n", frameMs,
                first.bytes, frameTargetMs, frameMs < frameTargetMs ? "met" : "MISSED");
    std::printf("one arrow-key step in a list: %.0f bytes on average, %ld at most, over %zu steps   "
                "target under %ld: %s\n",
                average, most, steps.size(), stepTargetBytes, most < stepTargetBytes ? "met" : "MISSED");
    return complete ? 0 : 1;
}
