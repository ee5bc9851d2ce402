// The console on standard input and output.
//
// On a terminal the input is read in raw mode, so the interpreter does its
// own echo and line editing. The mode the terminal had when the console was
// made is put back before every program starts, when the console goes, and
// when a fatal signal ends the process, so a person is never left with a
// terminal that does not echo.
//
// Ctrl+C always arrives as SIGINT (the raw mode keeps it, and only it, as a
// signal key) and is only noted: it must never end the interpreter. A key
// wait that it interrupts answers the Ctrl+C key; otherwise the interpreter
// finds it through takeInterrupt, e.g. between two lines of a batch.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/command/console.h"
#include "platform/command/screen_text.h"
#include "platform/keyboard/terminal_keys.h"

namespace command {
namespace {

// How long the rest of an escape sequence or UTF-8 character may take.
constexpr int sequenceWaitMs = 40;
// The BIOS code of Ctrl+C.
constexpr int controlCKey = 0x2E03;
// readByte's answer when Ctrl+C interrupted the wait.
constexpr int interrupted = -2;

volatile sig_atomic_t interruptArrived = 0;
volatile sig_atomic_t savedModeValid = 0;
termios savedMode{};

void noteInterrupt(int) { interruptArrived = 1; }

// A fatal signal: the terminal gets its mode back, then the signal does
// what it would have done.
void restoreAndRaise(int signalNumber) {
    if (savedModeValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void installSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction interrupt {};
    interrupt.sa_handler = noteInterrupt;
    sigemptyset(&interrupt.sa_mask);
    // A handler, not SIG_IGN: programs started later get the default again.
    ::sigaction(SIGINT, &interrupt, nullptr);
    struct sigaction fatal {};
    fatal.sa_handler = restoreAndRaise;
    sigemptyset(&fatal.sa_mask);
    for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signalNumber, &fatal, nullptr);
}

class TerminalConsole : public Console {
public:
    TerminalConsole() {
        installSignalHandlers();
        isTerminal_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &savedMode) == 0;
        savedModeValid = isTerminal_ ? 1 : 0;
    }
    ~TerminalConsole() override {
        leaveRawMode();
        savedModeValid = 0;
    }
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void write(std::string_view dosText) override { writeRaw(toScreenText(dosText)); }

    void clearScreen() override { writeRaw("\x1b[H\x1b[2J"); }

    int readTerminalKey() override {
        enterRawMode();
        for (;;) {
            int byte = readByte(-1);
            if (byte == interrupted) {
                interruptArrived = 0;
                return controlCKey;
            }
            if (byte < 0) return -1;
            if (byte == 0x1B) {
                int code = keyboard::decodeTerminalKey(readSequence());
                if (code >= 0) return code;
                continue;  // a sequence we do not know
            }
            if (byte >= 0x80) {
                int character = readUtf8(byte);
                if (character >= 0) return character;
                continue;  // outside the PC character set: dropped
            }
            return keyboard::decodeTerminalKey(std::string(1, static_cast<char>(byte)));
        }
    }

    bool takeInterrupt() override {
        bool arrived = interruptArrived != 0;
        interruptArrived = 0;
        return arrived;
    }

    void releaseTerminal() override { leaveRawMode(); }

    void reclaimTerminal() override {
        // The program may have left any mode behind; raw mode comes back
        // with the next key read.
        if (isTerminal_) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
        raw_ = false;
    }

private:
    // Bytes for the terminal as they stand: the interpreter's own controls.
    void writeRaw(const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t put = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return;
            done += static_cast<size_t>(put);
        }
    }

    void enterRawMode() {
        if (!isTerminal_ || raw_) return;
        termios raw = savedMode;
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        raw.c_lflag |= ISIG;
        // Ctrl+C stays the interrupt; Ctrl+\ and Ctrl+Z mean nothing to DOS.
        raw.c_cc[VQUIT] = _POSIX_VDISABLE;
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // Output processing stays on: "\n" still reaches the screen as a new line.
        if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) raw_ = true;
    }

    void leaveRawMode() {
        if (!raw_) return;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
        raw_ = false;
    }

    // One byte; waits at most `timeoutMs` (-1: forever). -1 on timeout, end
    // or error; `interrupted` when Ctrl+C came during a wait without end.
    int readByte(int timeoutMs) {
        if (pushedBack_ >= 0) {
            int byte = pushedBack_;
            pushedBack_ = -1;
            return byte;
        }
        for (;;) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            int ready = waitForInput(p, timeoutMs);
            if (ready < 0 && errno == EINTR) {
                if (timeoutMs < 0 && interruptArrived) return interrupted;
                continue;
            }
            if (ready <= 0) return -1;
            unsigned char byte = 0;
            ssize_t got = ::read(STDIN_FILENO, &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            return got == 1 ? byte : -1;
        }
    }

    // poll() with SIGINT held back until the wait begins, so an interrupt
    // that comes just before it still ends the wait.
    static int waitForInput(pollfd& p, int timeoutMs) {
        sigset_t interruptOnly, previous;
        sigemptyset(&interruptOnly);
        sigaddset(&interruptOnly, SIGINT);
        ::sigprocmask(SIG_BLOCK, &interruptOnly, &previous);
        if (timeoutMs < 0 && interruptArrived) {
            ::sigprocmask(SIG_SETMASK, &previous, nullptr);
            errno = EINTR;
            return -1;
        }
        timespec limit{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
        sigset_t during = previous;
        sigdelset(&during, SIGINT);
        int ready = ::ppoll(&p, 1, timeoutMs < 0 ? nullptr : &limit, &during);
        int saved = errno;
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        errno = saved;
        return ready;
    }

    // The rest of an escape sequence after ESC.
    std::string readSequence() {
        std::string bytes = "\x1b";
        int next = readByte(sequenceWaitMs);
        if (next < 0) return bytes;
        if (next == 0x1B) {
            // Esc, then the next key's own sequence.
            pushedBack_ = next;
            return bytes;
        }
        bytes += static_cast<char>(next);
        if (next == 'O') {
            int final = readByte(sequenceWaitMs);
            if (final >= 0) bytes += static_cast<char>(final);
        } else if (next == '[') {
            for (;;) {
                int c = readByte(sequenceWaitMs);
                if (c < 0) break;
                bytes += static_cast<char>(c);
                if (c == '[' && bytes.size() == 3) continue;  // the console's "ESC [ [ x"
                if ((c >= 0x40 && c <= 0x7E) || bytes.size() > 16) break;
            }
        }
        return bytes;
    }

    // A UTF-8 character whose lead byte is `lead`, as a PC character; -1
    // when malformed or outside the set.
    int readUtf8(int lead) {
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0) return -1;
        uint32_t codePoint = static_cast<uint32_t>(lead) & (0x3Fu >> extra);
        for (int i = 0; i < extra; ++i) {
            int c = readByte(sequenceWaitMs);
            if (c < 0 || (c & 0xC0) != 0x80) {
                pushedBack_ = c;  // only the bad lead is dropped
                return -1;
            }
            codePoint = codePoint << 6 | (static_cast<uint32_t>(c) & 0x3F);
        }
        return keyboard::pcCharacterFor(codePoint);
    }

    bool isTerminal_ = false;
    bool raw_ = false;
    int pushedBack_ = -1;  // a byte read too far, taken again first
};

}  // namespace

std::unique_ptr<Console> makeTerminalConsole() {
    return std::make_unique<TerminalConsole>();
}

}  // namespace command
