// The terminal backend for real: the demo program in a tmux pane, for
// both terminal types the project runs under.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using tui::testing::binDir;
using tui::testing::haveTmux;
using tui::testing::TmuxPane;

// The parameter is the TERM value given to the pane, so each TEST_P runs once per terminal type.
class TerminalDemo : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalDemo, DrawsAnswersKeysAndMouseFollowsResizeAndRestores) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string program = binDir() + "/tuidemo";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;

    TmuxPane pane(program, GetParam());
    ASSERT_TRUE(pane.waitFor("Event monitor")) << pane.screen();
    std::string first = pane.screen();
    EXPECT_NE(first.find("  File  Window"), std::string::npos);
    EXPECT_NE(first.find("╔═══"), std::string::npos);            // active window: double frame
    EXPECT_NE(first.find("░░░░"), std::string::npos);            // desktop shade
    // row() counts from 0 and the pane starts 25 lines high, so 24 is the bottom line.
    EXPECT_NE(pane.row(24).find(" Alt-X Exit  F5 Dialog │ Keys and mouse"), std::string::npos) << pane.row(24);
    std::string colours = pane.screen(true);
    EXPECT_NE(colours.find("\x1b[34m\x1b[47m░"), std::string::npos);  // blue shade on grey
    EXPECT_NE(colours.find("\x1b[90m\x1b[40m"), std::string::npos);   // the shadow

    pane.keys("DC");
    EXPECT_TRUE(pane.waitFor("Key 5300")) << pane.screen();
    pane.keys("BTab");
    EXPECT_TRUE(pane.waitFor("Key 0F00")) << pane.screen();
    pane.keys("F5");
    EXPECT_TRUE(pane.waitFor("A dialog")) << pane.screen();
    pane.keys("Escape");
    EXPECT_TRUE(pane.waitFor("Dialog cancelled")) << pane.screen();
    pane.keys("M-f");  // Alt+F: the File menu
    EXPECT_TRUE(pane.waitFor("Dialog...   F5")) << pane.screen();
    // The awaited text is the Hello item's hint, so it shows that the selection has moved before
    // Enter picks it.
    pane.keys("Down");
    EXPECT_TRUE(pane.waitFor("Say hello in the window title")) << pane.screen();
    pane.keys("Enter");
    EXPECT_TRUE(pane.waitFor("═ Hello ═")) << pane.screen();

    // A double click at column 10, row 5 (1-based in the report).
    for (int i = 0; i < 2; ++i) {
        pane.bytes("\x1b[<0;10;5M");
        pane.bytes("\x1b[<0;10;5m");
    }
    // Reports count from 1 and the monitor from 0, so 10;5 shows as 9,4. The release recorded
    // afterwards only pushes this line one row down.
    EXPECT_TRUE(pane.waitFor("Mouse down 9,4 buttons 1 double")) << pane.screen();

    pane.resize(100, 30);
    // waitFor() would not do here: the text was on the screen before the resize, and only its
    // arrival in row 29, the new bottom line, shows the redraw.
    for (int i = 0; i < 100 && pane.row(29).find("Alt-X Exit") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(pane.row(29).find("Alt-X Exit"), std::string::npos) << pane.screen();
    pane.resize(60, 20);
    EXPECT_TRUE(pane.waitFor("at least 80 x 25")) << pane.screen();
    pane.resize(80, 25);
    EXPECT_TRUE(pane.waitFor("═ Hello ═")) << pane.screen();

    EXPECT_EQ(pane.flags().substr(0, 3), "111");  // mouse modes on, alternate screen
    pane.keys("M-x");
    // exitCode() must come before flags(): it waits for the file the shell writes after the
    // program has ended, so the flags are the ones left behind.
    EXPECT_EQ(pane.exitCode(), 0);
    EXPECT_EQ(pane.flags(), "0001\n");  // mouse off, main screen, cursor shown
}

struct SignalCase {
    int signal;
    const char* name;
};

TEST_P(TerminalDemo, EndingSignalsGiveTheTerminalBack) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string program = binDir() + "/tuidemo";
    const SignalCase cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGSEGV, "SIGSEGV"}};
    for (const SignalCase& c : cases) {
        // The signal ends the program, so each case needs a pane of its own.
        TmuxPane pane(program, GetParam());
        ASSERT_TRUE(pane.waitFor("Event monitor")) << c.name;
        ASSERT_EQ(pane.flags().substr(0, 3), "111") << c.name;
        int pid = pane.programPid();
        // Must stay fatal: kill() with -1 would signal every process this user may signal, and
        // with 0 the test's own process group.
        ASSERT_GT(pid, 0) << c.name;
        kill(pid, c.signal);  // the demo this test started
        // The shell reports death by a signal as 128 plus its number, so SIGTERM (15) gives 143.
        EXPECT_EQ(pane.exitCode(), 128 + c.signal) << c.name;
        EXPECT_EQ(pane.flags(), "0001\n") << c.name;  // mouse off, main screen, cursor shown
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalDemo, ::testing::Values("tmux-256color", "screen-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain hyphens and must be unique. Any value
                             // but the first becomes screen256, so a third terminal type needs its
                             // own branch.
                             std::string name = info.param;
                             return name == "tmux-256color" ? std::string("tmux256") : std::string("screen256");
                         });

}  // namespace
