// The keyboard buffer: FIFO, capacity, the KEYBUF file shared between
// processes, and the keys tool.
#include "platform/keyboard/keyboard.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/keyboard/keys_tool.h"
#include "platform/keyboard/machine_buffer.h"

namespace {

// mkdtemp writes the unique name over the six X characters, so the template has to be a writable
// array and not a pointer to a literal. An empty string reports failure.
std::string makeTempDir() {
    char name[] = "/tmp/zorbin-keys-XXXXXX";
    return ::mkdtemp(name) == nullptr ? std::string() : std::string(name);
}

// A directory that lives as long as one test. The forked children in these tests leave through
// _exit, which runs no destructors; a normal return would let the child's copy of this object
// delete the directory while the parent still uses it.
class TempDir {
public:
    TempDir() : path(makeTempDir()) {}
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Waits for a forked child and gives its exit code (-1 when it did not exit).
int waitChild(pid_t pid) {
    int status = 0;
    // A child killed by a signal has no exit code. Giving -1 for it makes a crash fail the
    // callers' comparison with 0.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The contract that the memory and file buffers share. Key i is the character 'a' + i with scan
// code i, so each of the fifteen keys is distinct and a swap of order or of the two bytes shows.
void expectFifoAndCapacity(keyboard::KeyboardBuffer& buffer) {
    buffer.clear();
    for (int i = 0; i < keyboard::bufferCapacity; ++i)
        EXPECT_EQ(buffer.push(static_cast<uint8_t>('a' + i), static_cast<uint8_t>(i)), 1) << i;
    EXPECT_EQ(buffer.push('z', 0), 0);  // full, as the BIOS says
    std::vector<uint16_t> waiting = buffer.peekAll();
    // This stops the helper on a wrong count, since front() below needs a vector that is not
    // empty.
    ASSERT_EQ(waiting.size(), 15u);
    EXPECT_EQ(waiting.front(), keyboard::keyCode('a', 0));
    uint16_t key = 0;
    ASSERT_TRUE(buffer.pop(key));
    // The scan code is the high byte: 'a' (0x61) went in with scan code 0, and the next key, 'b'
    // (0x62), with scan code 1, which gives 0x0162.
    EXPECT_EQ(key, 0x0061);
    ASSERT_TRUE(buffer.pop(key));
    EXPECT_EQ(key, 0x0162);
    // Two pops left 13 keys, so this push is accepted and lands behind the keys still waiting.
    EXPECT_EQ(buffer.push(0x0D, 0x1C), 1);  // room again
    EXPECT_EQ(buffer.peekAll().back(), 0x1C0D);
    buffer.clear();
    EXPECT_FALSE(buffer.pop(key));
    EXPECT_TRUE(buffer.peekAll().empty());
}

TEST(KeyboardBuffer, MemoryBufferIsAFifoOfFifteen) {
    auto buffer = keyboard::makeMemoryBuffer();
    expectFifoAndCapacity(*buffer);
}

TEST(KeyboardBuffer, FileBufferIsAFifoOfFifteen) {
    TempDir dir;
    auto buffer = keyboard::makeFileBuffer(dir.path);
    expectFifoAndCapacity(*buffer);
}

TEST(KeyboardBuffer, FileHoldsCharacterThenScanCode) {
    TempDir dir;
    auto buffer = keyboard::makeFileBuffer(dir.path);
    buffer->push('Z', 0x2C);
    buffer->push(0, 0x3F);
    // The file is read while the buffer object is still alive, so the keys must already be in
    // KEYBUF when push returns, not only when the buffer is destroyed.
    std::ifstream in(dir.file("KEYBUF"), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The explicit length 4 is needed because the third byte is a zero character, where a plain C
    // string would end.
    EXPECT_EQ(bytes, std::string("Z\x2C\0\x3F", 4));
}

TEST(KeyboardBuffer, DamagedFileIsReadAsFarAsItMakesSense) {
    TempDir dir;
    // 41 bytes are 20 whole keys and one odd byte, of which only the first 15 keys count. The
    // temporary stream closes at the end of this statement, so the bytes are in the file before
    // the buffer looks at it.
    std::ofstream(dir.file("KEYBUF"), std::ios::binary) << std::string(41, 'k');  // too long, odd
    auto buffer = keyboard::makeFileBuffer(dir.path);
    EXPECT_EQ(buffer->peekAll().size(), 15u);
    EXPECT_EQ(buffer->push('x', 0), 0);
    uint16_t key = 0;
    ASSERT_TRUE(buffer->pop(key));
    EXPECT_EQ(key, keyboard::keyCode('k', 'k'));
    // One pop leaves 14 keys, not 15: the surplus pairs of the damaged file do not move up into
    // the freed place.
    EXPECT_EQ(buffer->peekAll().size(), 14u);
}

TEST(KeyboardBuffer, NoMachineDirectoryStoresNothing) {
    auto buffer = keyboard::makeFileBuffer("/nonexistent/zorbin-machine");
    // A push that cannot reach its file gives 0, the same answer as a full buffer.
    EXPECT_EQ(buffer->push('a', 0), 0);
    uint16_t key = 0;
    EXPECT_FALSE(buffer->pop(key));
}

TEST(KeyboardBuffer, KeysPushedByOneProcessAreReadByAnother) {
    TempDir dir;
    // The child pushes and exits before the parent reads, so the keys can only have travelled
    // through the file.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto buffer = keyboard::makeFileBuffer(dir.path);
        keyboard::installBuffer(std::move(buffer));
        // Eleven characters and the Enter key make 12 stored keys. The sum goes back as an exit
        // code because a gtest failure recorded in the child would not reach the parent.
        int stored = keyboard::pushKeystrokes("ZORB-IN.BAT") + keyboard::pushKeystroke('\r', 0);
        ::_exit(stored == 12 ? 0 : 1);
    }
    ASSERT_EQ(waitChild(child), 0);
    auto buffer = keyboard::makeFileBuffer(dir.path);
    std::string typed;
    uint16_t key = 0;
    while (buffer->pop(key)) typed += static_cast<char>(key & 0xFF);
    EXPECT_EQ(typed, "ZORB-IN.BAT\r");
}

// A producer and a consumer touching the file at once: the lock keeps every
// key exactly once and in order.
TEST(KeyboardBuffer, ConcurrentPushAndPopLoseNothing) {
    TempDir dir;
    // 300 keys are twenty times the capacity, so the producer depends on the consumer making room.
    // It is also more than one byte can number, hence the split over both bytes of a key: number
    // 299 (0x012B) travels as character 0x2B with scan code 1.
    constexpr int total = 300;
    pid_t consumer = ::fork();
    ASSERT_GE(consumer, 0);
    if (consumer == 0) {
        auto buffer = keyboard::makeFileBuffer(dir.path);
        int expected = 0;
        // The limit on attempts ends the child with exit code 1 if keys stop coming, instead of
        // letting it poll forever.
        for (long spins = 0; expected < total && spins < 2000000; ++spins) {
            uint16_t key = 0;
            if (!buffer->pop(key)) continue;
            // Comparing with the next expected number catches a lost, doubled or reordered key at
            // once, and exit code 2 tells that apart from running out of attempts.
            if (key != keyboard::keyCode(static_cast<uint8_t>(expected & 0xFF), static_cast<uint8_t>(expected >> 8)))
                ::_exit(2);
            ++expected;
        }
        ::_exit(expected == total ? 0 : 1);
    }
    auto buffer = keyboard::makeFileBuffer(dir.path);
    // A push that finds the buffer full gives 0 and is simply repeated, so no number is skipped.
    for (int i = 0; i < total; ++i)
        while (!buffer->push(static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>(i >> 8))) {
        }
    EXPECT_EQ(waitChild(consumer), 0);
    EXPECT_TRUE(buffer->peekAll().empty());
}

TEST(KeyboardBuffer, PushKeystrokesStopsWhenFull) {
    keyboard::installBuffer(keyboard::makeMemoryBuffer());
    // Twenty characters are offered and the count of those stored comes back; a null text counts
    // as no keys.
    EXPECT_EQ(keyboard::pushKeystrokes("0123456789ABCDEFGHIJ"), 15);
    EXPECT_EQ(keyboard::pushKeystroke('x', 0), 0);
    EXPECT_EQ(keyboard::pushKeystrokes(nullptr), 0);
    keyboard::installBuffer(nullptr);
}

TEST(KeyboardBuffer, ConsoleKeyWaitTakesTheBufferFirst) {
    keyboard::installBuffer(keyboard::makeMemoryBuffer());
    keyboard::pushKeystroke(0, 0x3F);
    keyboard::pushKeystroke('y', 0);
    // With keys waiting, no terminal is needed. The first key has character 0 and keeps its scan
    // code in the high byte; the second has scan code 0, so its code equals the plain character.
    EXPECT_EQ(keyboard::waitConsoleKey(), 0x3F00);
    EXPECT_EQ(keyboard::waitConsoleKey(), 'y');
    keyboard::installBuffer(nullptr);
}

TEST(KeyboardBuffer, ConsoleKeyWaitWithoutTerminalGivesMinusOne) {
    // A child is used because setsid would cut the test runner off from its own terminal, and
    // because setsid fails in a process group leader, which a freshly forked child is not.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();  // no controlling terminal: /dev/tty cannot be opened
        // The empty buffer forces the wait to turn to the terminal.
        keyboard::installBuffer(keyboard::makeMemoryBuffer());
        ::_exit(keyboard::waitConsoleKey() == -1 ? 0 : 1);
    }
    EXPECT_EQ(waitChild(child), 0);
}

// ---- keys tool ------------------------------------------------------------

TEST(KeysTool, EscapesInPushText) {
    // The doubled backslashes belong to C++; the tool sees single ones. Both columns are
    // std::string so that the last case can hold a zero byte and still have length 1.
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"ZORBIN.EXE\\r", "ZORBIN.EXE\r"},
        {"a\\nb", "a\nb"},
        {"back\\\\slash", "back\\slash"},
        {"\\x41\\x0d\\xFF", std::string("A\r\xFF")},
        {"\\x4", "\\x4"},      // not two hex digits: taken literally
        {"\\xZZ", "\\xZZ"},
        {"C:\\DOOM", "C:\\DOOM"},  // a backslash before another character stays
        {"end\\", "end\\"},
        {"\\x00", std::string(1, '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(keyboard::unescapeKeys(c.text), c.bytes) << c.text;
}

TEST(KeysTool, PushShowClear) {
    TempDir dir;
    keyboard::installBuffer(keyboard::makeFileBuffer(dir.path));
    testing::internal::CaptureStdout();
    // The escape is one key, so the four characters typed after "push" count as 3.
    EXPECT_EQ(keyboard::runKeysTool({"push", "AB\\r"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "3\n");
    keyboard::pushKeystroke(0, 0x3F);
    testing::internal::CaptureStdout();
    EXPECT_EQ(keyboard::runKeysTool({"show"}), 0);
    // Each line is the character and then the scan code in hex, the order of the file and not that
    // of the key code.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "41 00\n42 00\n0D 00\n00 3F\n");
    testing::internal::CaptureStdout();
    // Showing the keys did not consume them: four still wait, which leaves room for 15 - 4 = 11.
    EXPECT_EQ(keyboard::runKeysTool({"push", "0123456789ABCDEF"}), 1);  // 11 of 16 fit
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "11\n");
    EXPECT_EQ(keyboard::runKeysTool({"clear"}), 0);
    EXPECT_TRUE(keyboard::buffer().peekAll().empty());
    keyboard::installBuffer(nullptr);
}

TEST(KeysTool, KeysThatDoNotFitAreCounted) {
    TempDir dir;
    keyboard::installBuffer(keyboard::makeFileBuffer(dir.path));
    const struct {
        std::string keys;
        size_t before;  // keystrokes already waiting
        std::string out;
        // An empty text also stands for exit code 0, as a dropped key brings both a message and
        // exit code 1.
        std::string err;
    } cases[] = {
        {"0123456789ABCDE", 0, "15\n", ""},
        {"0123456789ABCDEFGHIJ", 0, "15\n", "keys: the keyboard buffer is full: 5 of 20 keys were dropped.\n"},
        {"AB", 14, "1\n", "keys: the keyboard buffer is full: 1 of 2 keys were dropped.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The cases share one file, so each starts by emptying it and then fills it to its own
        // level; with 14 keys waiting, only the first of "AB" fits.
        keyboard::buffer().clear();
        for (size_t i = 0; i < c.before; ++i) keyboard::pushKeystroke('x', 0);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(keyboard::runKeysTool({"push", c.keys}), c.err.empty() ? 0 : 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    }
    keyboard::installBuffer(nullptr);
}

TEST(KeysTool, UsageErrors) {
    testing::internal::CaptureStderr();
    // No command, a missing text, a surplus argument and an unknown command all give 2, apart from
    // the 1 that means dropped keys.
    EXPECT_EQ(keyboard::runKeysTool({}), 2);
    EXPECT_EQ(keyboard::runKeysTool({"push"}), 2);
    EXPECT_EQ(keyboard::runKeysTool({"show", "extra"}), 2);
    EXPECT_EQ(keyboard::runKeysTool({"pop"}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("usage"), std::string::npos);
}

}  // namespace
