// The ncurses backend.
//
// ncurses draws and decodes the keys its terminfo entry knows; the rest is
// ours: characters in the locale's charset, Alt as ESC + key, mouse reports
// (SGR and X10 forms, whatever terminfo's kmous says), the sequences of
// other terminals (SS3 and the console's function keys), double clicks,
// colours from DOS attributes (reverse video without colours), and putting
// the terminal back on exit and on signals.
#include "platform/tui/terminal_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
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
#include "platform/tui/terminal_render.h"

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
struct sigaction ourAction {};

bool isFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT; }

// SIGHUP and SIGTERM with an ending hook: the signal is noted here and
// acted on by the event loop, which may save before the process ends.
void (*endingHook)() = nullptr;
volatile sig_atomic_t endingSignal = 0;

void restoreTerminalFromSignal(int sig, siginfo_t* info, void*) {
    if ((sig == SIGHUP || sig == SIGTERM) && endingHook != nullptr && endingSignal == 0) {
        endingSignal = sig;
        // Armed again: a second signal while the hook runs ends at once.
        sigaction(sig, &ourAction, nullptr);
        return;
    }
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

std::string problem;  // why the last open failed

// The glyph drawn for a PC character: a character of the locale's charset,
// maybe from the terminal's line-drawing set (then `extra` holds
// A_ALTCHARSET).
struct Glyph {
    wchar_t ch = L' ';
    attr_t extra = A_NORMAL;
};

class TerminalScreen;
TerminalScreen* openScreen = nullptr;

class TerminalScreen : public TScreenBackend {
public:
    ~TerminalScreen() override {
        close();
        if (openScreen == this) openScreen = nullptr;
    }

    bool open();
    void close();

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
        followTerminalSize();
        bool was = resized;
        resized = false;
        return was;
    }
    void suspend() override;
    void resume() override;

private:
    bool tooSmall() const { return real.x < minColumns || real.y < minRows; }
    bool fail(const std::string& why);
    bool checkTerminalType();
    void chooseGlyphs();
    void showNotice();
    attr_t attributesOf(uint8_t attr, short& pair) const;
    // A resize the terminal made while no input was read (long work that
    // draws progress): ncurses learns of it only when it reads.
    void followTerminalSize();
    // One byte or ncurses key code, waiting up to timeoutMs; ERR for none.
    int readByte(int timeoutMs);
    // Reads one key or mouse report (waiting up to timeoutMs) into `pending`.
    void readInput(int timeoutMs);
    // The character whose first byte is `lead`, in the locale's charset;
    // -1 when the byte begins none (it alone is dropped).
    long readCharacter(int lead);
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
    bool colours = false;
    bool utf8 = true;
    Glyph glyphs[256];
    std::string keypadOn, keypadOff;
    bool resized = false;
    bool suspended = false;
    bool started = false;  // modes and signal handlers set
    std::vector<TScreenCell> shown;
    TPoint shownSize;
    std::deque<TEvent> pending;
    MouseTracker mouse;
    long lastMouseTime = 0;
    long lastAutoTime = 0;
};

bool TerminalScreen::fail(const std::string& why) {
    problem = why;
    close();
    return false;
}

// The terminal type must be named and known (checked before), and able to
// place the cursor: the screen cannot be drawn otherwise.
bool TerminalScreen::checkTerminalType() {
    const char* cup = tigetstr("cup");
    if (cup != nullptr && cup != reinterpret_cast<char*>(-1) && tigetflag("hc") <= 0) return true;
    problem = "TERM=" + std::string(std::getenv("TERM")) + " cannot place the cursor";
    return false;
}

bool TerminalScreen::open() {
    problem.clear();
    fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || !isatty(fd)) return fail("there is no terminal (/dev/tty)");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == 0) return fail("TERM is not set");
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    utf8 = std::strcmp(codeset, "UTF-8") == 0;
    if (!utf8 && std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        // The C locale names no charset of its own: box characters need
        // UTF-8, and C.UTF-8 is always there on Debian. A real charset
        // (Latin-1, ...) is used as it is.
        utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    restoreData.haveSaved = tcgetattr(fd, &restoreData.saved) == 0;
    int outFd = dup(fd);
    if (outFd < 0) return fail("the terminal cannot be opened");
    out = fdopen(outFd, "w");
    in = fdopen(dup(fd), "r");
    if (out == nullptr || in == nullptr) return fail("the terminal cannot be opened");
    screen = newterm(nullptr, out, in);
    if (screen == nullptr) return fail("TERM=" + std::string(term) + " is not a terminal type known here");
    set_term(screen);
    openScreen = this;
    if (!checkTerminalType()) return fail(problem);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(escDelayMs);
    curs_set(0);
    // Mouse reports are read here in both forms; ncurses' own reading of
    // the one terminfo names would leave the rest of a report as typed text.
    keyok(KEY_MOUSE, FALSE);
    colours = has_colors();
    if (colours) {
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
    chooseGlyphs();
    appendCapability(keypadOn, "smkx");
    appendCapability(keypadOff, "rmkx");

    std::string restore = modesOff;
    restore += "\x1b[0m";
    restore += keypadOff;  // keypad and cursor keys back in their normal mode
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
    started = true;
    return true;
}

void TerminalScreen::close() {
    if (screen != nullptr && !started) {
        // Refused before anything was drawn or set.
        delscreen(screen);
        screen = nullptr;
        if (restoreData.haveSaved && fd >= 0) tcsetattr(fd, TCSANOW, &restoreData.saved);
    }
    if (screen != nullptr) {
        writeModes(modesOff);
        curs_set(1);
        endwin();
        writeModes(keypadOff.c_str());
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
    if (out == nullptr || *modes == 0) return;
    fputs(modes, out);
    fflush(out);
}

void TerminalScreen::installSignalHandlers() {
    ourAction.sa_sigaction = restoreTerminalFromSignal;
    sigemptyset(&ourAction.sa_mask);
    ourAction.sa_flags = static_cast<int>(SA_SIGINFO | SA_RESETHAND);
    for (size_t i = 0; i < sizeof(restoredSignals) / sizeof(restoredSignals[0]); ++i)
        sigaction(restoredSignals[i], &ourAction, &previousActions[i]);
}

void TerminalScreen::removeSignalHandlers() {
    for (size_t i = 0; i < sizeof(restoredSignals) / sizeof(restoredSignals[0]); ++i)
        sigaction(restoredSignals[i], &previousActions[i], nullptr);
}

void TerminalScreen::suspend() {
    if (screen == nullptr || suspended) return;
    writeModes(modesOff);
    endwin();
    writeModes(keypadOff.c_str());
    suspended = true;
}

void TerminalScreen::resume() {
    if (screen == nullptr || !suspended) return;
    suspended = false;
    refresh();
    writeModes(modesOn);
    writeModes(keypadOn.c_str());
    shown.clear();
    clearok(stdscr, TRUE);
}

void TerminalScreen::chooseGlyphs() {
    for (int code = 0; code < 256; ++code) {
        const char32_t u = cp437ToUnicode(static_cast<uint8_t>(code));
        Glyph& g = glyphs[code];
        g = Glyph{static_cast<wchar_t>(u), A_NORMAL};
        if (utf8) continue;
        // The locale's charset shows what it has; frames and shades come
        // from the terminal's line-drawing set, the rest as plain ASCII.
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        if (u >= 0x20 && std::wcrtomb(bytes, static_cast<wchar_t>(u), &state) != static_cast<size_t>(-1)) continue;
        if (char acs = lineDrawingFor(u); acs != 0) {
            const chtype c = NCURSES_ACS(acs);
            g = Glyph{static_cast<wchar_t>(c & A_CHARTEXT), static_cast<attr_t>(c & A_ATTRIBUTES)};
            continue;
        }
        g = Glyph{static_cast<wchar_t>(asciiStandInFor(u)), A_NORMAL};
    }
}

attr_t TerminalScreen::attributesOf(uint8_t attr, short& pair) const {
    if (!colours) {
        pair = 0;
        const MonoLook look = monoLookOf(attr);
        return (look.reverse ? A_REVERSE : A_NORMAL) | (look.bold ? A_BOLD : A_NORMAL);
    }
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
    const std::vector<std::string> notice = tooSmallNotice(real.x, real.y);
    int y = (real.y - static_cast<int>(notice.size())) / 2;
    if (y < 0) y = 0;
    for (const std::string& line : notice) {
        if (y >= real.y) break;
        int x = (real.x - static_cast<int>(line.size())) / 2;
        if (x < 0) x = 0;
        mvaddnstr(y, x, line.c_str(), real.x);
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
            const Glyph& glyph = glyphs[c.ch];
            wchar_t text[2] = {glyph.ch, 0};
            cchar_t cc;
            setcchar(&cc, text, a | glyph.extra, pair, nullptr);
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

int TerminalScreen::readByte(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    return wgetch(stdscr);
}

void TerminalScreen::readMouse(bool sgr) {
    MouseReport report;
    if (sgr) {
        std::string params;
        char final = 0;
        while (params.size() < 32) {
            int c = readByte(escDelayMs);
            if (c == ERR || c >= KEY_MIN) break;
            if (c == 'M' || c == 'm') {
                final = static_cast<char>(c);
                break;
            }
            params += static_cast<char>(c);
        }
        if (!parseSgrMouse(params, final, report)) return;
    } else {
        // The X10 form: three bytes, each offset by 32.
        int v[3] = {0, 0, 0};
        for (int& b : v) {
            int c = readByte(escDelayMs);
            if (c == ERR || c >= KEY_MIN) return;
            b = c - 32;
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

long TerminalScreen::readCharacter(int lead) {
    std::string bytes(1, static_cast<char>(lead));
    for (;;) {
        const LocaleChar decoded = decodeLocaleChar(bytes);
        if (decoded.status == LocaleChar::complete) return static_cast<long>(decoded.ch);
        if (decoded.status == LocaleChar::incomplete && bytes.size() < MB_LEN_MAX) {
            // The rest of a character comes in the same burst.
            int c = readByte(escDelayMs);
            if (c != ERR && c < KEY_MIN) {
                bytes += static_cast<char>(c);
                continue;
            }
            if (c != ERR) ungetch(c);
        }
        // Only the first byte is bad: what followed it is read again.
        for (size_t i = bytes.size(); i > 1; --i) ungetch(static_cast<unsigned char>(bytes[i - 1]));
        return -1;
    }
}

void TerminalScreen::readEscape() {
    // After an ESC, a byte that is already there makes the pair one key:
    // Alt+key, or a sequence ncurses did not know (mouse reports, other
    // terminals' keys).
    int ch = readByte(escDelayMs);
    if (ch == ERR) {
        push(kbEsc);
        return;
    }
    if (ch >= KEY_MIN) {
        uint16_t shift = 0;
        uint16_t code = keyCodeOfCursesKey(ch, keyname(ch), shift);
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
    if (ch == 'O') {
        // SS3 keys a terminfo entry does not list (another terminal's
        // F1-F4 and cursor keys): the final byte comes in the same burst.
        int final = readByte(0);
        if (final != ERR && final < KEY_MIN) {
            int code = keyboard::decodeTerminalKey(std::string("\x1bO") + static_cast<char>(final));
            if (code > 0) {
                push(static_cast<uint16_t>(code));
                return;
            }
            ungetch(final);
        } else if (final != ERR) {
            ungetch(final);
        }
        push(altKeyCodeOfTyped('O'), kbAltShift);
        return;
    }
    if (ch == '[') {
        int next = readByte(escDelayMs);
        if (next == '<') {
            readMouse(true);
            return;
        }
        if (next == 'M') {
            readMouse(false);
            return;
        }
        if (next == ERR) {
            push(altKeyCodeOfTyped('['), kbAltShift);
            return;
        }
        if (next >= KEY_MIN) {
            ungetch(next);
            push(altKeyCodeOfTyped('['), kbAltShift);
            return;
        }
        // A sequence the terminfo entry does not list (arrows in the other
        // cursor mode, keys with modifiers, the console's "ESC [ [ A"
        // function keys): decode it ourselves, or skip it to its final byte.
        std::string sequence = "\x1b[";
        int c = next;
        sequence += static_cast<char>(c);
        if (c == '[') {
            c = readByte(escDelayMs);
            if (c != ERR && c < KEY_MIN) sequence += static_cast<char>(c);
        } else {
            for (int n = 0; n < 32 && !(c >= 0x40 && c <= 0x7E); ++n) {
                c = readByte(escDelayMs);
                if (c == ERR || c >= KEY_MIN) break;
                sequence += static_cast<char>(c);
            }
        }
        int code = keyboard::decodeTerminalKey(sequence);
        if (code > 0) push(static_cast<uint16_t>(code));
        return;
    }
    if (ch == 27) {
        push(kbEsc);
        ungetch(27);
        return;
    }
    if (ch >= 0x80) {
        long typed = readCharacter(ch);
        if (typed >= 0) push(altKeyCodeOfTyped(static_cast<uint32_t>(typed)), kbAltShift);
        return;
    }
    push(altKeyCodeOfTyped(static_cast<uint32_t>(ch)), kbAltShift);
}

void TerminalScreen::followTerminalSize() {
    if (screen == nullptr || suspended) return;
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
    if (ws.ws_col == real.x && ws.ws_row == real.y) return;
    resize_term(ws.ws_row, ws.ws_col);
    getmaxyx(stdscr, real.y, real.x);
    resized = true;
    shown.clear();
}

void TerminalScreen::readInput(int timeoutMs) {
    if (screen == nullptr) return;
    int ch = readByte(timeoutMs);
    if (ch == ERR) return;
    if (ch >= KEY_MIN) {
        if (ch == KEY_RESIZE) {
            getmaxyx(stdscr, real.y, real.x);
            resized = true;
            shown.clear();
            return;
        }
        uint16_t shift = 0;
        push(keyCodeOfCursesKey(ch, keyname(ch), shift), shift);
        return;
    }
    if (ch == 27) {
        readEscape();
        return;
    }
    if (ch >= 0x80) {
        long typed = readCharacter(ch);
        if (typed >= 0) push(keyCodeOfTyped(static_cast<uint32_t>(typed)));
        return;
    }
    push(keyCodeOfTyped(static_cast<uint32_t>(ch)));
}

bool TerminalScreen::pollEvent(TEvent& event) {
    if (pending.empty()) readInput(0);
    if (!pending.empty()) {
        event = pending.front();
        pending.pop_front();
        // While the notice hides the screen, input would act unseen: only
        // Alt-X, to end the program, gets through.
        if (tooSmall() && !(event.what == evKeyDown && event.keyDown.keyCode == kbAltX)) return false;
        return true;
    }
    // A button held still repeats as evMouseAuto: first after a delay, then
    // at a steady rate.
    if (mouse.buttons() != 0 && !tooSmall()) {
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

std::string terminalScreenProblem() { return problem; }

void setEndingHook(void (*hook)()) { endingHook = hook; }

int pendingEndingSignal() { return endingSignal; }

void endForSignal(int sig) {
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (endingHook != nullptr) endingHook();
    }
    if (openScreen != nullptr) openScreen->close();
    restoreTerminalAtExit();
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
}

}  // namespace tui
