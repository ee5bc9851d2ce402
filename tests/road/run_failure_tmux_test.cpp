// A run that fails comes back to the front end, which tells why: on a
// machine made by "dosmachine demo" and started as a person starts it, in
// a terminal (tmux). With no display the game launcher refuses at once;
// with a port that dies it keeps the port's last error lines. Either way
// the launcher waits for a key (the player sees the console's lines), the
// batch goes on to the reload stub, and the front end starts again with
// the lines in an error box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/tui/tests/core_tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using tui::testing::TmuxPane;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunFailureTmuxTest : ::testing::Test {
    std::string bin = tui::testing::binDir();
    std::string root;
    std::string machine;

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/zorbin-failure-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
        machine = root + "/machine";
        fs::create_directories(root + "/home");
        const std::string demo = bin + "/dosmachine demo " + machine + " > " + root + "/demo.out 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0) << readFile(root + "/demo.out");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    void appendConfig(const std::string& lines) const {
        std::ofstream config(machine + "/MACHINE.CFG", std::ios::app);
        config << lines;
    }

    // The machine started as a person starts it, with no display at all.
    std::string startCommand() const {
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + root + "/home " + bin +
               "/dosmachine run --machine " + machine + " --cwd C:\\\\ZORBIN --type ZORBIN.EXE --once";
    }

    // The first start in setup mode, every dialog taken as offered.
    static void passSetupMode(TmuxPane& pane) {
        ASSERT_TRUE(pane.waitFor("Press any key to load Zorbin in setup mode...")) << pane.screen();
        pane.keys("Space");
        for (const char* step : {"No PWAD files were found", "About Zorbin", "WADREGID.TXT", "ZORBIN Settings",
                                 "Editor Settings", "Drive(s) to search"}) {
            ASSERT_TRUE(pane.waitFor(step)) << step << "\n" << pane.screen();
            pane.keys("Enter");
        }
        ASSERT_TRUE(pane.waitFor("HELLGATE")) << pane.screen();
    }

    // Alt-G; the launcher's console lines `console` and its pause; a key;
    // then the front end again with `shown` in its error box, and OK.
    static void runAndExpect(TmuxPane& pane, const std::vector<std::string>& console,
                             const std::vector<std::string>& shown) {
        pane.keys("M-g");
        ASSERT_TRUE(pane.waitFor("Press any key to continue . . .")) << pane.screen();
        for (const std::string& line : console) EXPECT_TRUE(pane.waitFor(line)) << line << "\n" << pane.screen();
        pane.keys("Space");
        ASSERT_TRUE(pane.waitFor("The game ended with an error:")) << pane.screen();
        for (const std::string& line : shown) EXPECT_TRUE(pane.waitFor(line)) << line << "\n" << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("HELLGATE")) << pane.screen();
        EXPECT_EQ(pane.screen().find("The game ended with an error:"), std::string::npos) << pane.screen();
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
};

TEST_F(RunFailureTmuxTest, NoDisplayComesBackWithTheLaunchersLine) {
    TmuxPane pane(startCommand(), "tmux-256color");
    passSetupMode(pane);
    const std::string line = "DOOM: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set)";
    // The box is as wide as the screen allows; the line is wrapped in it.
    runAndExpect(pane, {line}, {"DOOM: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are", "not set)"});
}

TEST_F(RunFailureTmuxTest, APortThatDiesShowsItsErrorLines) {
    // A port that stops as a game stops on a broken map.
    const std::string port = root + "/broken-port";
    {
        std::ofstream script(port);
        script << "#!/bin/sh\necho 'W_Init: Init WADfiles.'\n"
                  "echo 'R_TextureNumForName: SKY9 not found' >&2\nexit 255\n";
    }
    ASSERT_EQ(::chmod(port.c_str(), 0755), 0);
    appendConfig("engine = " + port + "\nengine.env = SDL_VIDEODRIVER=dummy\n");
    TmuxPane pane(startCommand(), "tmux-256color");
    passSetupMode(pane);
    runAndExpect(pane, {"R_TextureNumForName: SKY9 not found", "DOOM: broken-port ended with exit status 255"},
                 {"R_TextureNumForName: SKY9 not found", "broken-port ended with exit status 255"});
}

}  // namespace
