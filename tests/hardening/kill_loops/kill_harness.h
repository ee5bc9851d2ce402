// Tools for killing the real front end at chosen system calls.
//
// The front end runs in a tmux pane on a throw-away machine, under strace.
// strace watches only the files an operation works on (-P): its counters
// then count only the calls on those files, so they do not depend on the
// screen output or on the idle polling of the keyboard buffer. A dry run
// logs those calls; the kill runs then stop the program with SIGKILL as it
// enters the N-th call of one kind (`-e inject=KIND:signal=SIGKILL:when=N`).
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tui/tests/core_tmux_pane.h"

namespace killtest {

// The calls counted and killed at.
inline constexpr const char* tracedCalls =
    "write,pwrite64,rename,renameat,renameat2,fsync,fdatasync,unlink,unlinkat,openat,close,ftruncate";

// One kill point: the `number`-th call of `call` (1-based, counted over the
// watched files from the program's start).
struct KillPoint {
    std::string call;
    int number = 0;
    std::string describe() const { return call + " #" + std::to_string(number); }
};

// A throw-away machine: <root>/machine with MACHINE.CFG mapping drive C to
// <root>/c. Removed with everything in it when the object goes.
class KillMachine {
public:
    KillMachine();
    ~KillMachine();
    KillMachine(const KillMachine&) = delete;
    KillMachine& operator=(const KillMachine&) = delete;

    bool ok() const { return !root_.empty(); }
    // Host path of a path on drive C ("ZORBIN/ZORBIN.INI").
    std::string onC(const std::string& relative) const { return root_ + "/c/" + relative; }
    std::string machineDir() const { return root_ + "/machine"; }
    std::string root() const { return root_; }
    // Copies a whole drive-C tree in (a prepared template).
    bool fillFrom(const std::string& templateDrive) const;

private:
    std::string root_;
};

// How one start of the front end is traced.
struct TraceOptions {
    std::vector<std::string> watched;  // host paths given to strace -P
    std::string logPath;               // strace -o (empty: /dev/null)
    const KillPoint* kill = nullptr;   // the injected SIGKILL, if any
    bool traced = true;                // false: the program alone, no strace
};

// The front end of one machine in a tmux pane, started from C:\ZORBIN.
class FrontEnd {
public:
    FrontEnd(const KillMachine& machine, const TraceOptions& options);
    ~FrontEnd();

    tui::testing::TmuxPane& pane() { return *pane_; }
    // True once the program (with its strace) has ended.
    bool ended() const;
    // Its exit status as the shell gives it (137 after SIGKILL), or -1 while
    // it runs.
    int exitStatus() const;
    // Waits until `done` holds or the program has ended; true when `done`
    // held. Gives up after `seconds`.
    bool waitUntil(const std::function<bool()>& done, double seconds = 10);
    bool waitForText(const std::string& text, double seconds = 10);
    bool waitForEnd(double seconds = 10);
    // Kills the front end itself (not its strace) with SIGKILL; true when
    // this call did it, false when it had already gone.
    bool killNow();
    std::string screen() { return pane_->screen(); }
    void keys(const std::string& names) { pane_->keys(names); }

private:
    pid_t programPid() const;

    std::string statusFile;
    std::unique_ptr<tui::testing::TmuxPane> pane_;
};

// Counts per call kind in an strace log (-o file of one run).
std::map<std::string, int> countCalls(const std::string& logPath);
// The calls of a log in order, each with its number among the calls of its
// kind.
std::vector<KillPoint> callsInOrder(const std::string& logPath);
// The calls of `whole` that come after the first `startup` counts: the
// operation's own calls.
std::vector<KillPoint> operationCalls(const std::vector<KillPoint>& whole, const std::map<std::string, int>& startup);
// At most `limit` points of `all`, spread evenly, the first and the last
// always among them.
std::vector<KillPoint> spread(const std::vector<KillPoint>& all, size_t limit);

// File contents by path; a missing file has no entry.
using Snapshot = std::map<std::string, std::string>;
// Every regular file below `directory` (host path), keyed by the path
// relative to it.
Snapshot snapshotTree(const std::string& directory);
bool readWhole(const std::string& path, std::string& content);
bool writeWhole(const std::string& path, const std::string& content);

bool haveStrace();
std::string zorbinBinDir();

}  // namespace killtest
