// The terminal backend for real: the demo program runs in a tmux pane of a
// private tmux server, keys and mouse reports are sent with send-keys, and
// the pane is read back with capture-pane. Each step waits until the
// expected text shows (or gives up after a generous while).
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

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The build's programs: ZORBIN_BIN_DIR, or bin/ beside the tests/ folder
// this test program runs from.
std::string binDir() {
    if (const char* dir = std::getenv("ZORBIN_BIN_DIR")) return dir;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/bin";
}

class TmuxPane {
public:
    TmuxPane(const std::string& program, const std::string& term) {
        char pattern[] = "/tmp/zorbin-tmux-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made != nullptr ? made : "/tmp";
        socket = "zorbin-tui-" + std::to_string(getpid());
        tmux = "tmux -L " + socket + " ";
        // Sanitizer reports of the child must not change its exit code.
        std::string command = "env TERM=" + term + " LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 " + program +
                              "; echo $? > " + dir + "/rc; exec sleep 120";
        run(tmux + "-f /dev/null new-session -d -s s -x 80 -y 25 '" + command + "'");
    }
    ~TmuxPane() {
        run(tmux + "kill-server 2>/dev/null");
        std::remove((dir + "/rc").c_str());
        rmdir(dir.c_str());
    }
    std::string screen(bool colours = false) {
        return run(tmux + "capture-pane -p " + (colours ? "-e " : "") + "-t s");
    }
    void keys(const std::string& names) { run(tmux + "send-keys -t s " + names); }
    void bytes(const std::string& raw) {
        std::string hex;
        char b[4];
        for (unsigned char c : raw) {
            std::snprintf(b, sizeof b, "%02x ", c);
            hex += b;
        }
        run(tmux + "send-keys -t s -H " + hex);
    }
    void resize(int w, int h) {
        run(tmux + "resize-window -t s -x " + std::to_string(w) + " -y " + std::to_string(h));
    }
    std::string flags() {
        return run(tmux + "display -p -t s '#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}#{cursor_flag}'");
    }
    // Waits until the pane shows `text`; false after the time is up.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The program's exit code once it has ended, or -1.
    int exitCode() {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(dir + "/rc");
            int rc = -1;
            if (in >> rc) return rc;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string row(int y) {
        std::istringstream in(screen());
        std::string line;
        for (int i = 0; i <= y && std::getline(in, line); ++i) {
        }
        return line;
    }

private:
    std::string dir, socket, tmux;
};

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
    pane.keys("Down");
    EXPECT_TRUE(pane.waitFor("Say hello in the window title")) << pane.screen();
    pane.keys("Enter");
    EXPECT_TRUE(pane.waitFor("═ Hello ═")) << pane.screen();

    // A double click at column 10, row 5 (1-based in the report).
    for (int i = 0; i < 2; ++i) {
        pane.bytes("\x1b[<0;10;5M");
        pane.bytes("\x1b[<0;10;5m");
    }
    EXPECT_TRUE(pane.waitFor("Mouse down 9,4 buttons 1 double")) << pane.screen();

    pane.resize(100, 30);
    for (int i = 0; i < 100 && pane.row(29).find("Alt-X Exit") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(pane.row(29).find("Alt-X Exit"), std::string::npos) << pane.screen();
    pane.resize(60, 20);
    EXPECT_TRUE(pane.waitFor("at least 80 x 25")) << pane.screen();
    pane.resize(80, 25);
    EXPECT_TRUE(pane.waitFor("═ Hello ═")) << pane.screen();

    EXPECT_EQ(pane.flags().substr(0, 3), "111");  // mouse modes on, alternate screen
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0);
    EXPECT_EQ(pane.flags(), "0001\n");  // mouse off, main screen, cursor shown
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalDemo, ::testing::Values("tmux-256color", "screen-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name == "tmux-256color" ? std::string("tmux256") : std::string("screen256");
                         });

}  // namespace
