/*
 * Builds a throw-away drive tree, starts the front end on it in a tmux pane and reports how the
 * run ended and which calls it made. The pane's shell writes the program's exit status to a file,
 * and the waits poll that file, so no wait blocks on the process itself. A finished run's strace
 * log becomes a list of numbered calls; the start-up's calls are taken off, the rest thinned, and
 * one of them goes back in through TraceOptions as the place to kill. Tree snapshots then let a
 * caller compare the files before and after.
 */
#include "tests/hardening/kill_loops/kill_harness.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace killtest {

namespace {

// mkdtemp writes the chosen name over the X's, so it needs a writable, NUL-terminated copy. An
// empty result means failure.
std::string makeTempDir(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made != nullptr ? made : "";
}

// The children of a process, from /proc.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    // For a process that has already gone the file does not open, and the list stays empty.
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (in >> child) children.push_back(child);
    return children;
}

// Empty when the process has gone. The kernel cuts this name to 15 characters, so a longer one
// would never match in findBelow.
std::string commandName(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The first process named `name` at or below `pid`, or -1.
pid_t findBelow(pid_t pid, const std::string& name) {
    // Depth first, the process itself before its children. A strace between the shell and the
    // program has another name and is passed through.
    if (commandName(pid) == name) return pid;
    for (pid_t child : childrenOf(pid)) {
        const pid_t found = findBelow(child, name);
        if (found > 0) return found;
    }
    return -1;
}

// A path in double quotes for the command line of the pane's shell:
// "ZORBIN.$$$" must stay three dollar signs.
std::string quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        // These four keep their meaning inside double quotes: an unescaped $$ would become the
        // shell's process id.
        if (c == '$' || c == '`' || c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

// ---- Machine ---------------------------------------------------------------

KillMachine::KillMachine() : root_(makeTempDir("zorbin-kill-")) {
    // An empty root_ is the mark of failure that ok() tests.
    if (root_.empty()) return;
    fs::create_directories(root_ + "/machine");
    fs::create_directories(root_ + "/c");
    if (!writeWhole(root_ + "/machine/MACHINE.CFG", "drive C = " + root_ + "/c\n")) root_.clear();
}

KillMachine::~KillMachine() {
    if (root_.empty()) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// The walk yields a directory before its contents, so each file's parent exists by the time it is
// copied. Hard links work only within one file system, so the template must be on the same one as
// root_. The first error stops the copy and returns false.
bool KillMachine::fillFrom(const std::string& templateDrive) const {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(templateDrive, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path target = fs::path(root_ + "/c") / fs::relative(it->path(), templateDrive);
        if (it->is_directory()) {
            fs::create_directories(target, error);
        } else if (it->path().extension() == ".EXE") {
            // The programs are never written to: a link saves copying them.
            fs::create_hard_link(it->path(), target, error);
        } else {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error);
            // The same file times in every machine: PWAD.LST and the trash
            // header record them.
            if (!error) fs::last_write_time(target, fs::last_write_time(it->path()), error);
        }
        if (error) return false;
    }
    return !error;
}

// ---- Front end -------------------------------------------------------------

FrontEnd::FrontEnd(const KillMachine& machine, const TraceOptions& options) {
    statusFile = machine.root() + "/status";
    // A status left by an earlier front end on the same machine would make this one look ended at
    // once.
    std::remove(statusFile.c_str());
    std::string strace;
    if (options.traced) {
        // With -f strace starts each log line with the process id, which callOfTraceLine relies
        // on.
        strace = "strace -f -o " + (options.logPath.empty() ? std::string("/dev/null") : options.logPath);
        for (const std::string& path : options.watched) strace += " -P " + quoted(path);
        strace += std::string(" -e trace=") + tracedCalls;
        if (options.kill != nullptr)
            strace += " -e inject=" + options.kill->call + ":signal=SIGKILL:when=" + std::to_string(options.kill->number);
        strace += " ";
    }
    // The shell of the pane writes the exit status where this test reads it
    // without waiting.
    const std::string program = "env -C " + quoted(machine.onC("ZORBIN")) + " DOSMACHINE=" +
                                quoted(machine.machineDir()) + " " + strace + "./ZORBIN.EXE; echo $? > " + statusFile;
    pane_ = std::make_unique<tui::testing::TmuxPane>(program, "tmux-256color");
}

// The kill comes first because it finds the program through the pane. The status file goes last,
// when the pane's shell is no longer there to write it.
FrontEnd::~FrontEnd() {
    killNow();
    pane_.reset();
    std::remove(statusFile.c_str());
}

bool FrontEnd::ended() const { return exitStatus() != -1; }

// The shell's redirection creates the file before echo fills it, so an empty file also counts as
// still running.
int FrontEnd::exitStatus() const {
    std::ifstream in(statusFile);
    int status = -1;
    if (in >> status) return status;
    return -1;
}

bool FrontEnd::waitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        // The program may have done its last work between the check above and its end, so `done`
        // is asked once more.
        if (ended()) return done();
        pause(20);
    }
    return done();
}

bool FrontEnd::waitForText(const std::string& text, double seconds) {
    return waitUntil([&] { return screen().find(text) != std::string::npos; }, seconds);
}

bool FrontEnd::waitForEnd(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended() && std::chrono::steady_clock::now() < deadline) pause(20);
    return ended();
}

pid_t FrontEnd::programPid() const {
    const int shell = pane_->programPid();
    return shell > 0 ? findBelow(shell, "ZORBIN.EXE") : -1;
}

// The status appears only after strace, if used, has ended too, so after a successful wait the log
// is complete.
bool FrontEnd::killNow() {
    if (!pane_ || ended()) return false;
    const pid_t pid = programPid();
    if (pid <= 0) return false;
    if (::kill(pid, SIGKILL) != 0) return false;
    waitForEnd(10);
    return true;
}

// ---- Traces ----------------------------------------------------------------

// The call's name of a trace line "1234  openat(...": the process id,
// blanks, the name, "("; empty for any other line (signals, exits,
// resumed calls). Parsed by hand: std::regex trips a false
// maybe-uninitialized warning of gcc in the sanitizer build.
static std::string callOfTraceLine(const std::string& line) {
    size_t at = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at == 0) return {};
    const size_t digitsEnd = at;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at == digitsEnd) return {};
    const size_t nameStart = at;
    while (at < line.size() && (std::islower(static_cast<unsigned char>(line[at])) ||
                                std::isdigit(static_cast<unsigned char>(line[at])) || line[at] == '_'))
        ++at;
    // Lines such as "1234 +++ exited" or "1234 <... write resumed>" stop here with no name. An
    // interrupted call is therefore counted once, at its start.
    if (at == nameStart || at >= line.size() || line[at] != '(') return {};
    return line.substr(nameStart, at - nameStart);
}

std::vector<KillPoint> callsInOrder(const std::string& logPath) {
    std::vector<KillPoint> calls;
    std::map<std::string, int> seen;
    std::ifstream in(logPath);
    std::string line;
    while (std::getline(in, line)) {
        const std::string call = callOfTraceLine(line);
        if (call.empty()) continue;
        // Numbers start at 1 for each kind: write, close, write gives write 1, close 1, write 2.
        calls.push_back({call, ++seen[call]});
    }
    return calls;
}

// Numbers rise within a kind, so the last one stored is the count.
std::map<std::string, int> countCalls(const std::string& logPath) {
    std::map<std::string, int> counts;
    for (const KillPoint& point : callsInOrder(logPath)) counts[point.call] = point.number;
    return counts;
}

// If the start-up made 3 openat calls, openat 3 is dropped and openat 4 kept; a kind the start-up
// never used is kept whole. This holds only if both runs start up with the same calls.
std::vector<KillPoint> operationCalls(const std::vector<KillPoint>& whole, const std::map<std::string, int>& startup) {
    std::vector<KillPoint> own;
    for (const KillPoint& point : whole) {
        const auto before = startup.find(point.call);
        if (before == startup.end() || point.number > before->second) own.push_back(point);
    }
    return own;
}

std::vector<KillPoint> spread(const std::vector<KillPoint>& all, size_t limit) {
    if (all.size() <= limit || limit < 2) return all;
    std::vector<KillPoint> chosen;
    // For 100 points and a limit of 40 the indexes are i * 99 / 39: 0, 2, 5 and so on up to 99.
    // Multiplying before dividing makes the last index exact, and a limit of 1 would divide by
    // zero.
    for (size_t i = 0; i < limit; ++i) chosen.push_back(all[i * (all.size() - 1) / (limit - 1)]);
    return chosen;
}

// ---- Files -----------------------------------------------------------------

bool readWhole(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    // `content` keeps its old value when the file cannot be opened.
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    content = text.str();
    return true;
}

bool writeWhole(const std::string& path, const std::string& content) {
    std::error_code ignored;
    // An error here is ignored because opening the file then fails and gives false.
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

Snapshot snapshotTree(const std::string& directory) {
    Snapshot files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(directory, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string content;
        // A file that cannot be opened gets no entry, which keeps it distinct from an empty file.
        if (readWhole(it->path().string(), content))
            files[fs::relative(it->path(), directory).string()] = content;
    }
    return files;
}

// Tracing a real command also shows whether ptrace is allowed, not just whether strace is
// installed.
bool haveStrace() { return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0; }

std::string zorbinBinDir() { return tui::testing::binDir(); }

}  // namespace killtest
