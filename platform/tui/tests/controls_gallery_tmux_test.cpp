// The control gallery in a real terminal: it runs in a pane of a private
// tmux server; keys and mouse reports go in with send-keys and the pane is
// read back with capture-pane. Each step waits for the text it expects.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using tui::testing::TmuxPane;

// Literal text typed into the pane.
void typeText(TmuxPane& pane, const std::string& literal) { pane.keys("-l '" + literal + "'"); }

// A left click at a 0-based cell, as SGR mouse reports.
void click(TmuxPane& pane, int x, int y) {
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    pane.bytes("\x1b[<0;" + at + "M");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pane.bytes("\x1b[<0;" + at + "m");
}

bool waitGone(TmuxPane& pane, const std::string& unwanted) {
    for (int i = 0; i < 200; ++i) {
        if (pane.screen().find(unwanted) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class GalleryInTmux : public ::testing::TestWithParam<const char*> {};

TEST_P(GalleryInTmux, DrawsTheControlsAnswersKeysAndMouseAndRestoresTheTerminal) {
    if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string program = tui::testing::binDir() + "/tuigallery";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    TmuxPane pane(program, GetParam());

    // The list window has the focus at start.
    ASSERT_TRUE(pane.waitFor("Colours")) << pane.screen();
    std::string first = pane.screen();
    EXPECT_NE(first.find("║  01  Black                 ▲ ║"), std::string::npos) << first;
    EXPECT_NE(first.find("■"), std::string::npos);  // the scroll bar's thumb
    EXPECT_NE(first.find("▼"), std::string::npos);
    EXPECT_NE(pane.row(24).find("Alt-X Exit  F2 Controls │ Arrows, PgUp, PgDn move"), std::string::npos);
    std::string colours = pane.screen(true);
    EXPECT_NE(colours.find("\x1b[42m 01  Black"), std::string::npos);  // focused row on green
    EXPECT_NE(colours.find("\x1b[34m\x1b[46m▲"), std::string::npos);  // scroll bar blue on cyan
    EXPECT_NE(colours.find("\x1b[90m\x1b[40m"), std::string::npos);   // window shadow

    // F-key: the dialog with every control.
    pane.keys("F2");
    ASSERT_TRUE(pane.waitFor("Every control")) << pane.screen();
    std::string dialog = pane.screen();
    EXPECT_NE(dialog.find("[X] Fast"), std::string::npos);
    EXPECT_NE(dialog.find("(•) Medium"), std::string::npos);
    EXPECT_NE(dialog.find("OK     ▄"), std::string::npos);  // button with its half-block shadow
    EXPECT_NE(dialog.find("▀▀▀▀▀▀▀▀▀▀▀"), std::string::npos);

    // Alt+letter jumps to the check boxes; Space toggles the first.
    pane.keys("M-o");
    EXPECT_TRUE(pane.waitFor("Check box: toggle")) << pane.screen();
    pane.keys("Space");
    EXPECT_TRUE(pane.waitFor("[ ] Fast")) << pane.screen();

    // Shift+Tab back to the age field (its text selected on entry); Del
    // removes the selection, typing goes in.
    pane.keys("BTab");
    EXPECT_TRUE(pane.waitFor("A number from 0 to 120")) << pane.screen();
    pane.keys("DC");
    typeText(pane, "99");
    EXPECT_TRUE(pane.waitFor("Age         99 ")) << pane.screen();

    // Ctrl+Y clears the directory field; small letters typed come out as capitals.
    pane.keys("BTab");
    pane.keys("End");
    pane.keys("C-y");
    typeText(pane, "d:\\x");
    EXPECT_TRUE(pane.waitFor("Directory   D:\\X ")) << pane.screen();

    pane.keys("Escape");
    EXPECT_TRUE(waitGone(pane, "Every control")) << pane.screen();

    // A double click on the fourth row picks it.
    click(pane, 8, 7);
    click(pane, 8, 7);
    EXPECT_TRUE(pane.waitFor("You picked")) << pane.screen();
    EXPECT_NE(pane.screen().find("04  Cyan  "), std::string::npos);
    pane.keys("Enter");
    EXPECT_TRUE(waitGone(pane, "You picked")) << pane.screen();

    // Bigger, too small, and back.
    pane.resize(100, 30);
    for (int i = 0; i < 100 && pane.row(29).find("Alt-X Exit") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(pane.row(29).find("Alt-X Exit"), std::string::npos) << pane.screen();
    pane.resize(60, 20);
    EXPECT_TRUE(pane.waitFor("at least 80 x 25")) << pane.screen();
    pane.resize(80, 25);
    EXPECT_TRUE(pane.waitFor("Colours")) << pane.screen();

    EXPECT_EQ(pane.flags().substr(0, 3), "111");  // mouse modes on, alternate screen
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
    EXPECT_EQ(pane.flags(), "0001\n");  // mouse off, main screen, cursor shown
}

INSTANTIATE_TEST_SUITE_P(Terminals, GalleryInTmux, ::testing::Values("tmux-256color", "screen-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "tmux-256color" ? std::string("tmux256")
                                                                               : std::string("screen256");
                         });

}  // namespace
