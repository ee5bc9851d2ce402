// End to end on a real terminal (tmux): "dosmachine run --once --type"
// through the test driver, a batch whose program types the next batch's
// name into the keyboard buffer, a pause answered at the keyboard, the
// terminal's mode given back at the end; and line editing at the prompt.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/command/tests/command_test_support.h"

extern char** environ;

namespace command {
namespace {

using testing::CommandMachine;
using testing::contains;

// Runs a program with arguments (no shell) and gives its standard output.
// Without `capture` the output goes to /dev/null: a tmux server started by
// the call would keep a pipe open for as long as it lives.
std::string runCapture(const std::vector<std::string>& args, bool capture = true) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char chunk[4096];
    ssize_t got;
    while (failed == 0 && (got = ::read(fds[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    if (failed == 0) waitpid(child, &status, 0);
    return out;
}

// A tmux server of this test's own (its own socket), ended when it goes.
class TmuxSession {
public:
    explicit TmuxSession(const std::string& shellCommand) {
        socket_ = "zorbin-command-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions_);
        runCapture({"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "s", "-x", "80", "-y", "25",
                    shellCommand},
                   false);
    }
    ~TmuxSession() { runCapture({"tmux", "-L", socket_, "kill-server"}); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    void sendLiteral(const std::string& text) { runCapture({"tmux", "-L", socket_, "send-keys", "-t", "s", "-l", text}); }
    void sendKey(const std::string& key) { runCapture({"tmux", "-L", socket_, "send-keys", "-t", "s", key}); }
    std::string screen() { return runCapture({"tmux", "-L", socket_, "capture-pane", "-p", "-t", "s"}); }
    // Bytes as the terminal sends them, in one burst.
    void sendBytes(const std::string& bytes) {
        std::vector<std::string> args = {"tmux", "-L", socket_, "send-keys", "-t", "s", "-H"};
        char hex[4];
        for (unsigned char c : bytes) {
            std::snprintf(hex, sizeof hex, "%02x", c);
            args.push_back(hex);
        }
        runCapture(args);
    }

    // The screen once it shows `text`; what it shows after a generous wait
    // otherwise (a failing test then prints it).
    std::string waitFor(const std::string& text) {
        std::string shown;
        for (int attempt = 0; attempt < 400; ++attempt) {
            shown = screen();
            if (contains(shown, text)) return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return shown;
    }

private:
    std::string socket_;
    static inline int sessions_ = 0;
};

bool haveTmux() { return runCapture({"sh", "-c", "command -v tmux"}).find("tmux") != std::string::npos; }

// The shell line tmux runs: the driver on the machine, then its exit code
// and whether the terminal echoes and edits lines again.
std::string sessionCommand(CommandMachine& machine, const std::string& driverArgs) {
    return "env DOSMACHINE='" + machine.machine().machineDir() +
           "' ASAN_OPTIONS=detect_leaks=0 TERM=tmux-256color LANG=C.UTF-8 '" + COMMAND_RUN_DRIVER + "' " + driverArgs +
           "; echo EXIT=$?; stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo | tr '\\n' ' '; echo END; sleep 600";
}

TEST(CommandTerminalSession, TypedBatchChainsThroughTheKeyboardBuffer) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    CommandMachine machine;
    machine.makeDirectory('C', "ZORBIN");
    machine.addProgram('C', "BIN/PUSHER.EXE", "PUSHER", "'" + std::string(COMMAND_PUSH_KEYS) + "' 'ECHO2.BAT\\r'\n");
    machine.writeBatch('C', "ZORBIN/GO.BAT", {"@echo off", "echo first batch", "PUSHER"});
    machine.writeBatch('C', "ZORBIN/ECHO2.BAT", {"@echo off", "echo CHAIN WORKS", "pause", "echo after pause"});

    TmuxSession session(sessionCommand(machine, "--cwd 'C:\\ZORBIN' --type GO.BAT --once"));
    std::string shown = session.waitFor("Press any key to continue . . .");
    ASSERT_TRUE(contains(shown, "Press any key to continue . . .")) << shown;
    session.sendLiteral("x");
    shown = session.waitFor("END");
    EXPECT_TRUE(contains(shown,
                         "C:\\ZORBIN>GO.BAT\nfirst batch\n\nC:\\ZORBIN>ECHO2.BAT\nCHAIN WORKS\n"
                         "Press any key to continue . . .\nafter pause\nEXIT=0\nicanon echo END\n"))
        << shown;
    EXPECT_EQ(machine.programLog(), std::vector<std::string>{"PUSHER"});
}

TEST(CommandTerminalSession, PromptEditsLinesAndExitEnds) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    CommandMachine machine;
    TmuxSession session(sessionCommand(machine, ""));
    session.waitFor("C:\\>");
    session.sendLiteral("echo hellx");
    session.sendKey("BSpace");
    session.sendLiteral("o wörld");
    session.sendKey("Enter");
    std::string shown = session.waitFor("\nhello w");
    // Typed in UTF-8, kept as a PC character, shown in UTF-8 again.
    EXPECT_TRUE(contains(shown, "C:\\>echo hello wörld\nhello wörld\n")) << shown;
    session.sendLiteral("exit");
    session.sendKey("Enter");
    shown = session.waitFor("END");
    EXPECT_TRUE(contains(shown, "C:\\>exit\nEXIT=0\nicanon echo END\n")) << shown;
}

TEST(CommandTerminalSession, EscRightBeforeAnotherKeysSequenceIsEscAndThatKey) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    CommandMachine machine;
    TmuxSession session(sessionCommand(machine, ""));
    session.waitFor("C:\\>");
    // Esc, then Left, F6, Up and an SS3 F1, each in the same burst as the Esc.
    session.sendLiteral("echo gone");
    session.sendBytes("\x1b\x1b[D");
    session.sendBytes("\x1b\x1b[17~");
    session.sendBytes("\x1b\x1bOA");
    session.sendBytes("\x1b\x1bOP");
    session.sendLiteral("echo kept");
    session.sendKey("Enter");
    std::string shown = session.waitFor("\nkept\n");
    EXPECT_TRUE(contains(shown, "C:\\>echo gone\\\n\\\n\\\n\\\necho kept\nkept\n")) << shown;
    EXPECT_FALSE(contains(shown, "[D")) << shown;
    EXPECT_FALSE(contains(shown, "[17~")) << shown;
    // A stray byte is dropped alone: what follows it is still typed.
    session.sendBytes("echo a\xff" "b\xc3" "c\r");
    shown = session.waitFor("\nabc\n");
    EXPECT_TRUE(contains(shown, "echo abc\nabc\n")) << shown;
    session.sendLiteral("exit");
    session.sendKey("Enter");
    shown = session.waitFor("END");
    EXPECT_TRUE(contains(shown, "EXIT=0\nicanon echo END\n")) << shown;
}

TEST(CommandTerminalSession, CtrlCEndsProgramsAndBatchesButNeverTheInterpreter) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    CommandMachine machine;
    machine.addProgram('C', "BIN/SLEEPER.EXE", "SLEEPER", "exec sleep 30\n");
    machine.writeBatch('C', "WORK/SLOW.BAT", {"@echo off", "SLEEPER", "echo after sleeper", "pause", "echo after pause"});
    TmuxSession session(sessionCommand(machine, "--cwd 'C:\\WORK'"));
    session.waitFor("C:\\WORK>");
    session.sendKey("C-c");  // at the prompt: the line is abandoned
    session.waitFor("^C");
    session.sendLiteral("SLOW");
    session.sendKey("Enter");
    for (int attempt = 0; attempt < 400 && machine.programLog().empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    session.sendKey("C-c");  // ends the program, then the batch asks
    session.waitFor("Terminate batch job (Y/N)?");
    session.sendLiteral("n");
    session.waitFor("Press any key to continue . . .");
    session.sendKey("C-c");
    session.waitFor(". . .^C\nTerminate batch job (Y/N)?");
    session.sendLiteral("y");
    session.waitFor("?Y\n\nC:\\WORK>");
    session.sendLiteral("exit");
    session.sendKey("Enter");
    std::string shown = session.waitFor("END");
    // The first "^C" after SLOW is the terminal's own echo while the program ran.
    EXPECT_TRUE(contains(shown,
                         "C:\\WORK>^C\nC:\\WORK>SLOW\n^C\n"
                         "Terminate batch job (Y/N)?N\nafter sleeper\n"
                         "Press any key to continue . . .^C\nTerminate batch job (Y/N)?Y\n\n"
                         "C:\\WORK>exit\nEXIT=0\nicanon echo END\n"))
        << shown;
}

}  // namespace
}  // namespace command
