// The terminal backend under the terminal types and locales it meets: the
// demo program in tmux with TERM and LANG named, for mouse reports, typed
// bytes, a screen too small, a terminal without colours, the console's
// function keys, terminals it cannot run on, and the modes signals leave.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using tui::testing::binDir;
using tui::testing::haveTmux;
using tui::testing::run;
using tui::testing::TmuxPane;

std::string demo() { return binDir() + "/tuidemo"; }

// The event monitor's rows: the last three events and the typed text.
std::string monitor(TmuxPane& pane) {
    std::string rows;
    for (int y = 3; y <= 7; ++y) rows += pane.row(y) + "\n";
    return rows;
}

class TerminalTypes : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalTypes, MouseClicksAreClicksAndTypeNothing) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(demo(), GetParam());
    ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
    pane.bytes("\x1b[<0;4;5M");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pane.bytes("\x1b[<0;4;5m");
    EXPECT_TRUE(pane.waitFor("Mouse up 3,4 buttons 0")) << pane.screen();
    EXPECT_NE(pane.screen().find("Mouse down 3,4 buttons 1"), std::string::npos) << pane.screen();
    // The older X10 form: press at column 10, row 5, then release.
    pane.bytes("\x1b[M *&");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pane.bytes("\x1b[M#*&");
    EXPECT_TRUE(pane.waitFor("Mouse up 9,5 buttons 0")) << pane.screen();
    EXPECT_NE(pane.screen().find("Mouse down 9,5 buttons 1"), std::string::npos) << pane.screen();
    EXPECT_NE(pane.row(7).find("Typed:     "), std::string::npos) << monitor(pane);
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
}

TEST_P(TerminalTypes, AnInvalidUtf8ByteIsDroppedAloneAndTheRestIsTyped) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(demo(), GetParam());
    ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
    // A stray byte, a lead byte without its continuation, a character cut
    // short by another lead, then é whole.
    pane.bytes("abc\xff" "def\xc3" "gh\xe2\x94" "ij\xc3\xa9");
    EXPECT_TRUE(pane.waitFor("Typed: abcdefghijé ")) << monitor(pane);
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
}

TEST_P(TerminalTypes, KeysAreDroppedWhileTheScreenIsTooSmallAndTheNoticeFits) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(demo(), GetParam());
    ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
    for (int width : {40, 20}) {
        pane.resize(width, 12);
        ASSERT_TRUE(pane.waitFor("please")) << pane.screen();
        std::string shown = pane.screen();
        std::string words = " ";
        std::istringstream lines(shown);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(static_cast<int>(line.size()), width) << shown;
            words += line + " ";
        }
        const std::vector<std::string> expected = {"This", "program", "needs", "at", "least", "80", "x", "25",
                                                   "characters.", "one", "is", std::to_string(width), "12:",
                                                   "enlarge", "it."};
        for (const std::string& word : expected)
            EXPECT_NE(words.find(" " + word + " "), std::string::npos) << word << "\n" << shown;
        // Del, Enter, F5, letters and a click would all act unseen.
        pane.keys("DC Enter F5 F10");
        pane.keys("-l xyz");
        pane.bytes("\x1b[<0;4;5M");
        pane.bytes("\x1b[<0;4;5m");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pane.resize(80, 25);
        ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string after = pane.screen();
        EXPECT_NE(after.find("Press keys or click here"), std::string::npos) << after;
        EXPECT_EQ(after.find("Key "), std::string::npos) << after;
        EXPECT_EQ(after.find("Mouse "), std::string::npos) << after;
        EXPECT_EQ(after.find("A dialog"), std::string::npos) << after;
    }
    // Alt-X still ends the program.
    pane.resize(40, 12);
    ASSERT_TRUE(pane.waitFor("please")) << pane.screen();
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTypes,
                         ::testing::Values("xterm", "xterm-256color", "screen", "tmux-256color", "linux"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(TerminalLinux, FunctionKeysOneToFourAnswerInBothForms) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(demo(), "linux");
    ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
    // tmux sends its own F1-F4 (SS3); the console sends "ESC [ [ A".
    const char* keys[] = {"F1", "F2", "F3", "F4"};
    const char* consoleForms[] = {"\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D"};
    const char* codes[] = {"Key 3B00", "Key 3C00", "Key 3D00", "Key 3E00"};
    // True once the latest event shown is `text`.
    auto latestIs = [&](const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (pane.row(3).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    };
    for (int i = 0; i < 4; ++i) {
        pane.keys("F12");  // something else in between
        ASSERT_TRUE(latestIs("Key 8600")) << monitor(pane);
        pane.keys(keys[i]);
        EXPECT_TRUE(latestIs(std::string(codes[i]) + " shift 0000")) << keys[i] << "\n" << monitor(pane);
        pane.keys("F12");
        ASSERT_TRUE(latestIs("Key 8600")) << monitor(pane);
        pane.bytes(consoleForms[i]);
        EXPECT_TRUE(latestIs(std::string(codes[i]) + " shift 0000")) << "console " << keys[i] << "\n" << monitor(pane);
    }
    EXPECT_NE(pane.row(7).find("Typed:     "), std::string::npos) << monitor(pane);
}

TEST(TerminalWithoutColours, HighlightsShowInReverseVideo) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane(demo(), "vt100");
    ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
    pane.keys("M-f");
    ASSERT_TRUE(pane.waitFor("Dialog...")) << pane.screen();
    std::string shown = pane.screen(true);
    // The open menu title and the menu's first item are the highlight.
    EXPECT_NE(shown.find("\x1b[7m File "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\x1b[7m Dialog...   F5 "), std::string::npos) << shown;
    pane.keys("Down");
    ASSERT_TRUE(pane.waitFor("Say hello")) << pane.screen();
    EXPECT_NE(pane.screen(true).find("\x1b[7m Hello    Alt-H "), std::string::npos) << pane.screen(true);
    pane.keys("Escape");
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
}

struct Refusal {
    const char* program;  // what the pane runs, before the demo's path
    const char* message;
};

TEST(TerminalRefused, NoUsableTerminalIsRefusedNamingTerm) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const Refusal cases[] = {
        {"env TERM=dumb ", "no terminal to run on: TERM=dumb cannot place the cursor"},
        {"env TERM=no-such-terminal ", "no terminal to run on: TERM=no-such-terminal is not a terminal type known here"},
        {"env -u TERM ", "no terminal to run on: TERM is not set"},
        {"env TERM= ", "no terminal to run on: TERM is not set"},
    };
    for (const Refusal& c : cases) {
        TmuxPane pane(std::string(c.program) + demo(), "tmux-256color");
        EXPECT_EQ(pane.exitCode(), 1) << c.message;
        // The message may wrap at the pane's edge.
        std::string shown = pane.screen();
        std::erase(shown, '\n');
        EXPECT_NE(shown.find(c.message), std::string::npos) << pane.screen();
    }
}

// A Latin-1 locale built for the test (Debian ships none ready); empty when
// localedef cannot make one.
// The directory goes when the test program ends.
class Latin1Locales {
public:
    Latin1Locales() {
        dir = std::filesystem::temp_directory_path() / ("zorbin-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::string command = "localedef -i en_US -f ISO-8859-1 '" + dir + "/en_US.ISO-8859-1' >/dev/null 2>&1";
        made = std::system(command.c_str()) == 0;
    }
    ~Latin1Locales() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    bool made = false;
};

std::string latin1Locales() {
    static Latin1Locales locales;
    return locales.made ? locales.dir : std::string();
}

TEST(TerminalLatin1, TypedBytesAreLatin1AndFramesUseTheLineDrawingSet) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string locales = latin1Locales();
    if (locales.empty()) GTEST_SKIP() << "no Latin-1 locale can be made here";
    TmuxPane pane("env LOCPATH=" + locales + " LANG=en_US.ISO-8859-1 " + demo(), "tmux-256color");
    ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
    // é and ÿ in Latin-1: one byte each, neither swallows what follows.
    pane.bytes("a\xe9" "b\xff" "c");
    EXPECT_TRUE(pane.waitFor("Key 2E63")) << monitor(pane);
    std::string shown = monitor(pane);
    EXPECT_NE(shown.find("Key 0098"), std::string::npos) << shown;  // ÿ as a PC character
    EXPECT_NE(shown.find("Key 3062"), std::string::npos) << shown;
    pane.bytes("\xe9");
    EXPECT_TRUE(pane.waitFor("Key 0082")) << monitor(pane);  // é
    // No UTF-8 is sent: the frame is the terminal's line-drawing set
    // (shift out, then the set's letters), the desktop its shade.
    std::string colours = pane.screen(true);
    EXPECT_EQ(colours.find("\xe2\x95"), std::string::npos) << colours;
    EXPECT_NE(colours.find('\x0e'), std::string::npos) << colours;
    EXPECT_NE(pane.row(2).find("alqqqq"), std::string::npos) << pane.row(2);
    EXPECT_NE(pane.row(1).find("aaaaaaaa"), std::string::npos) << pane.row(1);
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
}

struct EndingCase {
    int signal;  // 0: Alt-X
    const char* name;
};

TEST(TerminalModes, KeypadAndCursorKeyModesAreGivenBackOnEveryEnd) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const EndingCase cases[] = {{0, "Alt-X"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},
                                {SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}, {SIGSEGV, "SIGSEGV"}};
    for (const EndingCase& c : cases) {
        for (const char* term : {"xterm", "tmux-256color"}) {
            TmuxPane pane(demo(), term);
            ASSERT_TRUE(pane.waitFor("Typed:")) << pane.screen();
            auto modes = [&] {
                return run("tmux -L " + pane.socketName() + " display -p -t s '#{keypad_flag}#{keypad_cursor_flag}'");
            };
            EXPECT_EQ(modes(), "11\n") << c.name << " " << term;
            if (c.signal == 0) {
                pane.keys("M-x");
            } else {
                ASSERT_GT(pane.programPid(), 0);
                kill(pane.programPid(), c.signal);
            }
            EXPECT_GE(pane.exitCode(), 0) << c.name;
            EXPECT_EQ(modes(), "00\n") << c.name << " " << term;
        }
    }
}

}  // namespace
