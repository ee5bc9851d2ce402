// The ncurses backend.
//
// ncurses draws and decodes the keys its terminfo entry knows; the rest is
// ours: Alt as ESC + key, mouse reports in SGR form (ncurses uses them only
// when terminfo says so), double clicks, colours from DOS attributes, and
// putting the terminal back on exit and on fatal signals.
#include "platform/tui/terminal_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/keyboard/terminal_keys.h"
#include "platform/tui/cp437.h"
#include "platform/tui/keys.h"
#include "platform/tui/terminal_keys.h"

namespace tui {

namespace {

constexpr int minColumns = 80;
constexpr int minRows = 25;
constexpr int escDelayMs = 25;

// Turning xterm's mouse reports and Meta-sends-Escape on and off. The
// Meta mode is saved first and restored after (terminals that cannot save
// it ignore both), since we cannot know how the user had it.
constexpr char modesOn[] = "\x1b[?1036s\x1b[?1036h\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char modesOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036r";

// DOS colour numbers to ANSI ones: red and blue change places.
constexpr short ansiOf[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

long nowMs() {
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// What the signal handler needs, prepared beforehand: it may only call
// async-signal-safe functions.
struct RestoreData {
    int fd = -1;
    termios saved{};
    bool haveSaved = false;
    char sequence[256] = {};
    size_t length = 0;
};
RestoreData restoreData;

const int restoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[sizeof(restoredSignals) / sizeof(restoredSignals[0])];

bool isFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT; }

void restoreTerminalFromSignal(int sig, siginfo_t* info, void*) {
    if (restoreData.fd >= 0) {
        ssize_t ignored = write(restoreData.fd, restoreData.sequence, restoreData.length);
        (void)ignored;
        if (restoreData.haveSaved) tcsetattr(restoreData.fd, TCSANOW, &restoreData.saved);
    }
    // Faults go on to whoever handled them before us (a sanitizer's report,
    // or the default core dump); the others end the process as by default.
    if (isFault(sig)) {
        for (size_t i = 0; i < sizeof(restoredSignals) / sizeof(restoredSignals[0]); ++i)
            if (restoredSignals[i] == sig) sigaction(sig, &previousActions[i], nullptr);
        // A real fault happens again when the handler returns; a signal sent
        // by someone is sent again.
        if (sig != SIGABRT && info != nullptr && info->si_code > 0) return;
    } else {
        signal(sig, SIG_DFL);
    }
    raise(sig);
}

// A program that calls exit() with the screen still open gets its
// terminal back too.
void restoreTerminalAtExit() {
    if (restoreData.fd < 0) return;
    ssize_t ignored = write(restoreData.fd, restoreData.sequence, restoreData.length);
    (void)ignored;
    if (restoreData.haveSaved) tcsetattr(restoreData.fd, TCSANOW, &restoreData.saved);
    restoreData.fd = -1;
}

void appendCapability(std::string& out, const char* capName) {
    char* value = tigetstr(capName);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) out += value;
}

class TerminalScreen : public TScreenBackend {
public:
    ~TerminalScreen() override { close(); }

    bool open();

    TPoint size() const override {
        return TPoint{real.x < minColumns ? minColumns : real.x, real.y < minRows ? minRows : real.y};
    }
    void show(const std::vector<TScreenCell>& cells, TPoint size, TPoint cursor, bool cursorVisible,
              bool insertCursor) override;
    bool pollEvent(TEvent& event) override;
    void waitForInput(int timeoutMs) override;
    void pause(int ms) override {
        if (ms > 0) usleep(static_cast<useconds_t>(ms) * 1000);
    }
    void awaitTypeAhead(int ms) override { waitForInput(ms); }
    bool takeResize() override {
        bool was = resized;
        resized = false;
        return was;
    }
    void suspend() override;
    void resume() override;

private:
    void close();
    bool tooSmall() const { return real.x < minColumns || real.y < minRows; }
    void showNotice();
    attr_t attributesOf(uint8_t attr, short& pair) const;
    // Reads one key or mouse report (waiting up to timeoutMs) into `pending`.
    void readInput(int timeoutMs);
    void readEscape();
    void readMouse(bool sgr);
    void push(uint16_t keyCode, uint16_t shift = 0);
    void installSignalHandlers();
    void removeSignalHandlers();
    void writeModes(const char* modes);

    SCREEN* screen = nullptr;
    FILE* out = nullptr;
    FILE* in = nullptr;
    int fd = -1;
    TPoint real;
    bool colors16 = false;
    bool resized = false;
    bool suspended = false;
    std::vector<TScreenCell> shown;
    TPoint shownSize;
    std::deque<TEvent> pending;
    MouseTracker mouse;
    long lastMouseTime = 0;
    long lastAutoTime = 0;
};

bool TerminalScreen::open() {
    fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (!isatty(fd)) return false;
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // Box characters need a UTF-8 locale; C.UTF-8 is always there on Debian.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    restoreData.haveSaved = tcgetattr(fd, &restoreData.saved) == 0;
    int outFd = dup(fd);
    if (outFd < 0) return false;
    out = fdopen(outFd, "w");
    in = fdopen(dup(fd), "r");
    if (out == nullptr || in == nullptr) return false;
    screen = newterm(nullptr, out, in);
    if (screen == nullptr) return false;
    set_term(screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(escDelayMs);
    curs_set(0);
    if (has_colors()) {
        start_color();
        colors16 = COLORS >= 16 && COLOR_PAIRS >= 257;
        if (colors16) {
            for (short bg = 0; bg < 16; ++bg)
                for (short fg = 0; fg < 16; ++fg)
                    init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(ansiOf[fg & 7] + (fg & 8)),
                              static_cast<short>(ansiOf[bg & 7] + (bg & 8)));
        } else {
            for (short bg = 0; bg < 8; ++bg)
                for (short fg = 0; fg < 8; ++fg)
                    init_pair(static_cast<short>(1 + bg * 8 + fg), ansiOf[fg], ansiOf[bg]);
        }
    }
    getmaxyx(stdscr, real.y, real.x);

    std::string restore = modesOff;
    restore += "\x1b[0m";
    appendCapability(restore, "cnorm");
    appendCapability(restore, "rmcup");
    if (restore.size() < sizeof(restoreData.sequence)) {
        std::memcpy(restoreData.sequence, restore.data(), restore.size());
        restoreData.length = restore.size();
    }
    restoreData.fd = fd;
    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = std::atexit(restoreTerminalAtExit) == 0;
    installSignalHandlers();
    writeModes(modesOn);
    return true;
}

void TerminalScreen::close() {
    if (screen != nullptr) {
        writeModes(modesOff);
        curs_set(1);
        endwin();
        delscreen(screen);
        screen = nullptr;
        removeSignalHandlers();
    }
    restoreData.fd = -1;
    if (out != nullptr) fclose(out);
    if (in != nullptr) fclose(in);
    out = in = nullptr;
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void TerminalScreen::writeModes(const char* modes) {
    if (out == nullptr) return;
    fputs(modes, out);
    fflush(out);
}

void TerminalScreen::installSignalHandlers() {
    struct sigaction action {};
    action.sa_sigaction = restoreTerminalFromSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_SIGINFO | SA_RESETHAND);
    for (size_t i = 0; i < sizeof(restoredSignals) / sizeof(restoredSignals[0]); ++i)
        sigaction(restoredSignals[i], &action, &previousActions[i]);
}

void TerminalScreen::removeSignalHandlers() {
    for (size_t i = 0; i < sizeof(restoredSignals) / sizeof(restoredSignals[0]); ++i)
        sigaction(restoredSignals[i], &previousActions[i], nullptr);
}

void TerminalScreen::suspend() {
    if (screen == nullptr || suspended) return;
    writeModes(modesOff);
    endwin();
    suspended = true;
}

void TerminalScreen::resume() {
    if (screen == nullptr || !suspended) return;
    suspended = false;
    refresh();
    writeModes(modesOn);
    shown.clear();
    clearok(stdscr, TRUE);
}

attr_t TerminalScreen::attributesOf(uint8_t attr, short& pair) const {
    int fg = attr & 0x0F;
    int bg = attr >> 4 & 0x0F;
    if (colors16) {
        pair = static_cast<short>(1 + bg * 16 + fg);
        return A_NORMAL;
    }
    // Eight colours: bright foregrounds become bold, bright backgrounds
    // lose their brightness.
    pair = static_cast<short>(1 + (bg & 7) * 8 + (fg & 7));
    return (fg & 8) != 0 ? A_BOLD : A_NORMAL;
}

void TerminalScreen::showNotice() {
    erase();
    attrset(A_NORMAL);
    const std::string notice[] = {
        "This program needs at least 80 x 25 characters.",
        "This one is " + std::to_string(real.x) + " x " + std::to_string(real.y) + ": please enlarge it.",
    };
    int y = real.y / 2 - 1;
    for (const std::string& line : notice) {
        int x = (real.x - static_cast<int>(line.size())) / 2;
        if (x < 0) x = 0;
        mvaddnstr(y < 0 ? 0 : y, x, line.c_str(), real.x);
        ++y;
    }
    curs_set(0);
    refresh();
    shown.clear();
}

void TerminalScreen::show(const std::vector<TScreenCell>& cells, TPoint size, TPoint cursor, bool cursorVisible,
                          bool insertCursor) {
    if (screen == nullptr || suspended) return;
    if (tooSmall()) {
        showNotice();
        return;
    }
    // Only cells that differ from what the terminal shows are written;
    // after a resize, a notice or a shell, everything is.
    bool everything = shownSize != size || shown.size() != cells.size();
    if (everything) {
        shown = cells;
        shownSize = size;
        clearok(stdscr, TRUE);
    }
    int rows = size.y < real.y ? size.y : real.y;
    int cols = size.x < real.x ? size.x : real.x;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x);
            const TScreenCell& c = cells[i];
            if (!everything && shown[i] == c) continue;
            shown[i] = c;
            short pair = 0;
            attr_t a = attributesOf(c.attr, pair);
            wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(c.ch)), 0};
            cchar_t cc;
            setcchar(&cc, text, a, pair, nullptr);
            mvadd_wch(y, x, &cc);
        }
    }
    if (cursorVisible && cursor.x < cols && cursor.y < rows) {
        curs_set(insertCursor ? 2 : 1);
        move(cursor.y, cursor.x);
    } else {
        curs_set(0);
    }
    refresh();
}

void TerminalScreen::push(uint16_t keyCode, uint16_t shift) {
    if (keyCode == 0) return;
    pending.push_back(TEvent::key(keyCode, shift));
}

void TerminalScreen::readMouse(bool sgr) {
    MouseReport report;
    wint_t ch = 0;
    if (sgr) {
        std::string params;
        char final = 0;
        wtimeout(stdscr, escDelayMs);
        while (params.size() < 32) {
            int r = wget_wch(stdscr, &ch);
            if (r != OK) break;
            if (ch == 'M' || ch == 'm') {
                final = static_cast<char>(ch);
                break;
            }
            params += static_cast<char>(ch);
        }
        if (!parseSgrMouse(params, final, report)) return;
    } else {
        // The X10 form: three bytes, each offset by 32.
        int v[3] = {0, 0, 0};
        wtimeout(stdscr, escDelayMs);
        for (int& b : v) {
            if (wget_wch(stdscr, &ch) != OK) return;
            b = static_cast<int>(ch) - 32;
        }
        report.button = v[0] & 3;
        report.motion = (v[0] & 32) != 0;
        report.wheel = (v[0] & 64) != 0;
        report.where = TPoint{v[1] - 1, v[2] - 1};
    }
    TEvent event;
    if (mouse.toEvent(report, nowMs(), event)) {
        lastMouseTime = nowMs();
        lastAutoTime = lastMouseTime;
        pending.push_back(event);
    }
}

void TerminalScreen::readEscape() {
    // After an ESC, a byte that is already there makes the pair one key:
    // Alt+key, or a sequence ncurses did not know (our mouse reports).
    wint_t ch = 0;
    wtimeout(stdscr, escDelayMs);
    int r = wget_wch(stdscr, &ch);
    if (r == ERR) {
        push(kbEsc);
        return;
    }
    if (r == KEY_CODE_YES) {
        uint16_t shift = 0;
        uint16_t code = keyCodeOfCursesKey(static_cast<int>(ch), keyname(static_cast<int>(ch)), shift);
        // ESC before a movement key: the Alt form where there is one.
        static const uint16_t plainToAlt[][2] = {{kbUp, kbAltUp},     {kbDown, kbAltDown}, {kbLeft, kbAltLeft},
                                                 {kbRight, kbAltRight}, {kbHome, kbAltHome}, {kbEnd, kbAltEnd},
                                                 {kbPgUp, kbAltPgUp}, {kbPgDn, kbAltPgDn}, {kbDel, kbAltDel},
                                                 {kbIns, kbAltIns}};
        for (const auto& pair : plainToAlt)
            if (pair[0] == code) code = pair[1];
        if (code >= kbF1 && code <= kbF10 && (code & 0xFF) == 0) code = static_cast<uint16_t>(code + (kbAltF1 - kbF1));
        push(code, static_cast<uint16_t>(shift | kbAltShift));
        return;
    }
    if (ch == '[') {
        wint_t next = 0;
        int r2 = wget_wch(stdscr, &next);
        if (r2 == OK && next == '<') {
            readMouse(true);
            return;
        }
        if (r2 == OK && next == 'M') {
            readMouse(false);
            return;
        }
        if (r2 == ERR) {
            push(altKeyCodeOfTyped('['), kbAltShift);
            return;
        }
        // A sequence the terminfo entry does not list (arrows in the other
        // cursor mode, keys with modifiers): decode it ourselves, or skip it
        // to its final byte.
        std::string sequence = "\x1b[";
        wint_t c = next;
        sequence += static_cast<char>(c);
        for (int n = 0; n < 32 && !(c >= 0x40 && c <= 0x7E); ++n) {
            if (wget_wch(stdscr, &c) != OK) break;
            sequence += static_cast<char>(c);
        }
        int code = keyboard::decodeTerminalKey(sequence);
        if (code > 0) push(static_cast<uint16_t>(code));
        return;
    }
    if (ch == 27) {
        push(kbEsc);
        unget_wch(27);
        return;
    }
    push(altKeyCodeOfTyped(static_cast<uint32_t>(ch)), kbAltShift);
}

void TerminalScreen::readInput(int timeoutMs) {
    if (screen == nullptr) return;
    wint_t ch = 0;
    wtimeout(stdscr, timeoutMs);
    int r = wget_wch(stdscr, &ch);
    if (r == ERR) return;
    if (r == KEY_CODE_YES) {
        int key = static_cast<int>(ch);
        if (key == KEY_RESIZE) {
            getmaxyx(stdscr, real.y, real.x);
            resized = true;
            shown.clear();
            return;
        }
        uint16_t shift = 0;
        push(keyCodeOfCursesKey(key, keyname(key), shift), shift);
        return;
    }
    if (ch == 27) {
        readEscape();
        return;
    }
    push(keyCodeOfTyped(static_cast<uint32_t>(ch)));
}

bool TerminalScreen::pollEvent(TEvent& event) {
    if (pending.empty()) readInput(0);
    if (!pending.empty()) {
        event = pending.front();
        pending.pop_front();
        if (tooSmall() && (event.what & evMouse) != 0) return false;  // nothing to point at
        return true;
    }
    // A button held still repeats as evMouseAuto: first after a delay, then
    // at a steady rate.
    if (mouse.buttons() != 0) {
        long now = nowMs();
        long wait = lastAutoTime == lastMouseTime ? 400 : 100;
        if (now - lastAutoTime >= wait) {
            lastAutoTime = now;
            event = TEvent();
            event.what = evMouseAuto;
            event.mouse.where = mouse.position();
            event.mouse.buttons = mouse.buttons();
            return true;
        }
    }
    return false;
}

void TerminalScreen::waitForInput(int timeoutMs) {
    if (!pending.empty()) return;
    if (mouse.buttons() != 0 && timeoutMs > 50) timeoutMs = 50;
    readInput(timeoutMs);
}

}  // namespace

TScreenBackend* makeTerminalScreen() {
    auto* terminal = new TerminalScreen();
    if (!terminal->open()) {
        delete terminal;
        return nullptr;
    }
    return terminal;
}

}  // namespace tui
