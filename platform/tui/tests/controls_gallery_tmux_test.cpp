// The control gallery in a real terminal: it runs in a pane of a private
// tmux server; keys and mouse reports go in with send-keys and the pane is
// read back with capture-pane. Each step waits for the text it expects.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string programDir() {
    if (const char* dir = std::getenv("ZORBIN_BIN_DIR")) return dir;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));  // tests/
    return path.substr(0, path.rfind('/')) + "/bin";
}

class GalleryPane {
public:
    GalleryPane(const std::string& program, const std::string& term) {
        char pattern[] = "/tmp/zorbin-gallery-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? made : "/tmp";
        tmux = "tmux -L zorbin-gallery-" + std::to_string(getpid()) + " ";
        // Sanitizer reports of the child must not change its exit code.
        std::string command = "env TERM=" + term + " LANG=C.UTF-8 ESCDELAY=25 ASAN_OPTIONS=detect_leaks=0 " +
                              program + "; echo $? > " + dir + "/rc; exec sleep 120";
        shell(tmux + "-f /dev/null new-session -d -s s -x 80 -y 25 '" + command + "'");
    }
    ~GalleryPane() {
        shell(tmux + "kill-server 2>/dev/null");
        std::remove((dir + "/rc").c_str());
        rmdir(dir.c_str());
    }
    std::string screen(bool colours = false) { return shell(tmux + "capture-pane -p " + (colours ? "-e " : "") + "-t s"); }
    void keys(const std::string& names) { shell(tmux + "send-keys -t s " + names); }
    void text(const std::string& literal) { shell(tmux + "send-keys -t s -l '" + literal + "'"); }
    // Raw bytes, as a terminal would send them (mouse reports).
    void bytes(const std::string& raw) {
        std::string hex;
        char b[4];
        for (unsigned char c : raw) {
            std::snprintf(b, sizeof b, "%02x ", c);
            hex += b;
        }
        shell(tmux + "send-keys -t s -H " + hex);
    }
    // A left click at a 0-based cell, as SGR mouse reports.
    void click(int x, int y) {
        const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
        bytes("\x1b[<0;" + at + "M");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bytes("\x1b[<0;" + at + "m");
    }
    void resize(int w, int h) {
        shell(tmux + "resize-window -t s -x " + std::to_string(w) + " -y " + std::to_string(h));
    }
    std::string flags() {
        return shell(tmux + "display -p -t s '#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}#{cursor_flag}'");
    }
    bool waitFor(const std::string& wanted, bool colours = false) {
        for (int i = 0; i < 200; ++i) {
            if (screen(colours).find(wanted) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool waitGone(const std::string& unwanted) {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(unwanted) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string row(int y) {
        std::istringstream in(screen());
        std::string line;
        for (int i = 0; i <= y && std::getline(in, line); ++i) {
        }
        return line;
    }
    int exitCode() {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(dir + "/rc");
            int rc = -1;
            if (in >> rc) return rc;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    std::string dir, tmux;
};

class GalleryInTmux : public ::testing::TestWithParam<const char*> {};

TEST_P(GalleryInTmux, DrawsTheControlsAnswersKeysAndMouseAndRestoresTheTerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string program = programDir() + "/tuigallery";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    GalleryPane pane(program, GetParam());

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
    pane.text("99");
    EXPECT_TRUE(pane.waitFor("Age         99 ")) << pane.screen();

    // Ctrl+Y clears the directory field; small letters typed come out as capitals.
    pane.keys("BTab");
    pane.keys("End");
    pane.keys("C-y");
    pane.text("d:\\x");
    EXPECT_TRUE(pane.waitFor("Directory   D:\\X ")) << pane.screen();

    pane.keys("Escape");
    EXPECT_TRUE(pane.waitGone("Every control")) << pane.screen();

    // A double click on the fourth row picks it.
    pane.click(8, 7);
    pane.click(8, 7);
    EXPECT_TRUE(pane.waitFor("You picked")) << pane.screen();
    EXPECT_NE(pane.screen().find("04  Cyan  "), std::string::npos);
    pane.keys("Enter");
    EXPECT_TRUE(pane.waitGone("You picked")) << pane.screen();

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
