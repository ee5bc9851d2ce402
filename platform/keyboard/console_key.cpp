// waitConsoleKey: the keyboard buffer first, then one key from the terminal.
//
// The terminal is /dev/tty, so a program whose standard streams are
// redirected still reads its keys. It is put in raw mode for the one key and
// restored before returning. Escape sequences are gathered with a short
// wait after each byte: a lone ESC is the Esc key.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/terminal_keys.h"

namespace keyboard {

namespace {

// How long the rest of an escape sequence may take to arrive.
constexpr int sequenceWaitMs = 40;

class RawTerminal {
public:
    RawTerminal() {
        fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return;
        if (::tcgetattr(fd_, &saved_) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        termios raw = saved_;
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(fd_, TCSANOW, &raw);
    }
    ~RawTerminal() {
        if (fd_ < 0) return;
        ::tcsetattr(fd_, TCSANOW, &saved_);
        ::close(fd_);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    bool ok() const { return fd_ >= 0; }
    // `byte` is read again by the next readByte.
    void pushBack(int byte) { pushedBack_ = byte; }

    // One byte; waits at most `timeoutMs` (-1: forever). -1 on timeout or error.
    int readByte(int timeoutMs) {
        if (pushedBack_ >= 0) {
            int byte = pushedBack_;
            pushedBack_ = -1;
            return byte;
        }
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return -1;
            unsigned char byte = 0;
            ssize_t got = ::read(fd_, &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            return got == 1 ? byte : -1;
        }
    }

private:
    int fd_ = -1;
    // Kept from one key wait to the next: the terminal is opened per key.
    static inline int pushedBack_ = -1;
    termios saved_{};
};

// The rest of an escape sequence after ESC.
std::string readSequence(RawTerminal& terminal) {
    std::string bytes = "\x1b";
    int next = terminal.readByte(sequenceWaitMs);
    if (next < 0) return bytes;
    if (next == 0x1B) {
        // Esc, then the next key's own sequence.
        terminal.pushBack(next);
        return bytes;
    }
    bytes += static_cast<char>(next);
    if (next == 'O') {
        int final = terminal.readByte(sequenceWaitMs);
        if (final >= 0) bytes += static_cast<char>(final);
    } else if (next == '[') {
        // Parameters, then one final byte; "ESC [ [ x" is the console's F-key form.
        for (;;) {
            int c = terminal.readByte(sequenceWaitMs);
            if (c < 0) break;
            bytes += static_cast<char>(c);
            if (c == '[' && bytes.size() == 3) continue;
            if (c >= 0x40 && c <= 0x7E) break;
            if (bytes.size() > 16) break;
        }
    }
    return bytes;
}

// A UTF-8 character whose lead byte is `lead`, mapped to the PC character
// set; -1 when it is malformed or outside the set.
int readUtf8(RawTerminal& terminal, int lead) {
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return -1;
    uint32_t codePoint = static_cast<uint32_t>(lead) & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        int c = terminal.readByte(sequenceWaitMs);
        if (c < 0 || (c & 0xC0) != 0x80) {
            terminal.pushBack(c);  // only the bad lead is dropped
            return -1;
        }
        codePoint = codePoint << 6 | (static_cast<uint32_t>(c) & 0x3F);
    }
    return pcCharacterFor(codePoint);
}

}  // namespace

int waitConsoleKey() {
    uint16_t key = 0;
    if (buffer().pop(key)) return key;
    RawTerminal terminal;
    if (!terminal.ok()) return -1;
    for (;;) {
        int byte = terminal.readByte(-1);
        if (byte < 0) return -1;
        if (byte == 0x1B) {
            int code = decodeTerminalKey(readSequence(terminal));
            if (code >= 0) return code;
            continue;  // a sequence we do not know: wait for the next key
        }
        if (byte >= 0x80) {
            int character = readUtf8(terminal, byte);
            if (character >= 0) return character;
            continue;  // outside the PC character set: dropped
        }
        return decodeTerminalKey(std::string(1, static_cast<char>(byte)));
    }
}

}  // namespace keyboard
