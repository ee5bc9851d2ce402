// Terminal bytes to BIOS key codes, by table and through a real terminal.
#include "platform/keyboard/terminal_keys.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/keyboard/keyboard.h"

namespace {

// One key as the terminal sends it and the code expected for it, with -1 for bytes that are no
// known key. The decoder test and the pseudo-terminal test both use it.
struct KeyCase {
    std::string bytes;
    int code;
};

// Control characters take the scan code of their letter: byte 3 is Ctrl+C, so C's 0x2E goes above
// it to give 0x2E03. The literal for Alt+C is split in two because C is a hex digit and would
// otherwise become part of the \x escape.
const KeyCase keyCases[] = {
    {"\r", 0x1C0D},         {"\x1b", 0x011B},       {"\t", 0x0F09},         {"\x7f", 0x0E08},
    {"\b", 0x0E08},         {" ", 0x3920},          {"a", 0x1E61},          {"Z", 0x2C5A},
    {"q", 0x1071},          {"\x03", 0x2E03},       {"\x1a", 0x2C1A},       {"5", 0x0035},
    {"-", 0x002D},          {"\x1b[A", 0x4800},     {"\x1b[B", 0x5000},     {"\x1b[C", 0x4D00},
    {"\x1b[D", 0x4B00},     {"\x1bOA", 0x4800},     {"\x1b[1;5A", 0x4800},  {"\x1b[H", 0x4700},
    {"\x1b[F", 0x4F00},     {"\x1b[1~", 0x4700},    {"\x1b[4~", 0x4F00},    {"\x1b[2~", 0x5200},
    {"\x1b[3~", 0x5300},    {"\x1b[5~", 0x4900},    {"\x1b[6~", 0x5100},    {"\x1bOP", 0x3B00},
    {"\x1bOS", 0x3E00},     {"\x1b[11~", 0x3B00},   {"\x1b[15~", 0x3F00},   {"\x1b[17~", 0x4000},
    {"\x1b[21~", 0x4400},   {"\x1b[23~", 0x8500},   {"\x1b[24~", 0x8600},   {"\x1b[[A", 0x3B00},
    {"\x1b[[E", 0x3F00},    {"\x1b[Z", 0x0F00},     {"\x1bx", 0x2D00},      {"\x1b" "C", 0x2E00},
    {"\x1b[99~", -1},       {"\x1b[", -1},          {"\x1b[1;x", -1},       {"", -1},
};

TEST(TerminalKeys, DecodesTheCommonKeys) {
    for (const KeyCase& c : keyCases) {
        std::string shown;
        // Unprintable bytes are spelled out so that a failure message does not send live escape
        // sequences to the terminal showing it.
        for (unsigned char b : c.bytes) shown += b < 0x20 || b > 0x7E ? "\\x" + std::to_string(b) : std::string(1, b);
        EXPECT_EQ(keyboard::decodeTerminalKey(c.bytes), c.code) << shown;
    }
}

TEST(TerminalKeys, LetterScanCodesFollowTheKeyboardRows) {
    const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Scan codes rise by one along each row, so the row's first code plus the column gives the
    // expected value: W is one past Q, 0x10 + 1 = 0x11. Adding 32 to a capital below gives the
    // small letter, which must have the same code.
    const uint8_t first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (size_t i = 0; i < rows[r].size(); ++i) {
            EXPECT_EQ(keyboard::letterScanCode(rows[r][i]), first[r] + i) << rows[r][i];
            EXPECT_EQ(keyboard::letterScanCode(static_cast<char>(rows[r][i] + 32)), first[r] + i);
        }
    EXPECT_EQ(keyboard::letterScanCode('1'), 0);
}

TEST(TerminalKeys, UnicodeToThePcCharacterSet) {
    // The expected value is 0x80 plus the place in the table: 0x2591 stands at index 48, giving
    // 0xB0. The last code point does not fit in 16 bits, so it also shows that the lookup does not
    // cut it down first.
    const struct {
        uint32_t codePoint;
        int character;
    } cases[] = {{'A', 'A'},     {0x00C7, 0x80}, {0x00E9, 0x82}, {0x2591, 0xB0}, {0x2588, 0xDB},
                 {0x25A0, 0xFE}, {0x00A0, 0xFF}, {0x00DF, 0xE1}, {0x20AC, -1},   {0x1F600, -1}};
    for (const auto& c : cases) EXPECT_EQ(keyboard::pcCharacterFor(c.codePoint), c.character) << c.codePoint;
}

// Runs waitConsoleKey in a child whose controlling terminal is a new pty,
// types `bytes` on it and gives the key code the child saw (-2 on trouble).
int keyThroughTerminal(const std::string& bytes) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -2;
    termios settings{};
    ::tcgetattr(slave, &settings);
    // This is done before the fork, so echo is already off when the first byte is typed; echoed
    // keys would arrive at the master ahead of the report and be read as part of it.
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // keep the report free of echoes
    ::tcsetattr(slave, TCSANOW, &settings);
    pid_t child = ::fork();
    if (child < 0) return -2;
    if (child == 0) {
        ::close(master);
        ::setsid();
        // Only a session leader without a terminal can take one, which is why setsid comes first.
        // From here on /dev/tty in the child is the pty.
        if (::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(255);
        // An empty buffer makes the wait read the terminal instead of returning a stored key.
        keyboard::installBuffer(keyboard::makeMemoryBuffer());
        int code = keyboard::waitConsoleKey();
        // Report the code, and whether the terminal is back in line mode.
        termios after{};
        ::tcgetattr(slave, &after);
        bool restored = (after.c_lflag & ICANON) != 0;
        char report[8];
        // The report is always five characters: four hex digits, then R if line mode is back or r
        // if not. A negative code is written as NONE instead, since the mask would turn -1 into
        // FFFF, which looks like a key.
        int n = std::snprintf(report, sizeof report, "%04X%c", code & 0xFFFF, restored ? 'R' : 'r');
        if (code < 0) n = std::snprintf(report, sizeof report, "NONE%c", restored ? 'R' : 'r');
        ::_exit(n > 0 && ::write(slave, report, static_cast<size_t>(n)) == n ? 0 : 254);
    }
    ::close(slave);
    // Type the key once the child has put the terminal in raw mode (the
    // master shows the terminal's settings).
    for (int tries = 0; tries < 5000; ++tries) {
        // In line mode a key such as x would be held back until a newline. The wait lasts about
        // five seconds at most (5000 tries of 1 ms), after which the key is typed anyway.
        termios now{};
        if (::tcgetattr(master, &now) == 0 && (now.c_lflag & ICANON) == 0) break;
        ::usleep(1000);
    }
    if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -2;
    // The parent has closed its own slave end, so if the child dies without reporting, the read
    // fails and the loop ends instead of blocking.
    std::string report;
    char c;
    while (report.size() < 5 && ::read(master, &c, 1) == 1) report += c;
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    // A terminal left in raw mode counts as trouble, so comparing the key code alone also tests
    // the restoring.
    if (report.size() != 5 || report[4] != 'R') return -2;
    if (report.substr(0, 4) == "NONE") return -1;
    return static_cast<int>(std::stoul(report.substr(0, 4), nullptr, 16));
}

TEST(TerminalKeys, ConsoleKeyWaitReadsOneKeyInRawModeAndRestoresTheTerminal) {
    // The bytes of é decode to code point 0x00E9, which is character 0x82 with scan code 0. In the
    // last case the wait must go on past the dropped character and return the q behind it.
    const KeyCase cases[] = {
        {"\r", 0x1C0D}, {"x", 0x2D78}, {"\x1b[3~", 0x5300}, {"\x1bOP", 0x3B00},
        {"\x1b", 0x011B}, {"\xc3\xa9", 0x0082},  // UTF-8 "é" is PC character 82
        {"\xe2\x82\xac" "q", 0x1071},          // the euro sign is not in the set: dropped
    };
    for (const KeyCase& c : cases) EXPECT_EQ(keyThroughTerminal(c.bytes), c.code) << c.bytes.size();
}

}  // namespace
