// The terminal backend's pieces that need no terminal: typed bytes in the
// locale's charset, stand-ins for glyphs a charset lacks, the look without
// colours, the notice of a small screen; and progress drawn during long
// work that follows a resize.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <sstream>
#include <string>
#include <thread>

#include "platform/tui/cp437.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/program.h"
#include "platform/tui/terminal_keys.h"
#include "platform/tui/terminal_render.h"

namespace tui {
namespace {

// Runs with LC_CTYPE set to `name`, and puts the old one back.
class CtypeLocale {
public:
    explicit CtypeLocale(const char* name) {
        const char* old = std::setlocale(LC_CTYPE, nullptr);
        saved = old != nullptr ? old : "C";
        ok = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~CtypeLocale() { std::setlocale(LC_CTYPE, saved.c_str()); }
    bool ok = false;

private:
    std::string saved;
};

TEST(LocaleInput, Utf8BytesDecodeAndOnlyABadLeadIsRefused) {
    CtypeLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok);
    struct Case {
        const char* bytes;
        LocaleChar::Status status;
        char32_t ch;
        size_t length;
    };
    const Case cases[] = {
        {"a", LocaleChar::complete, U'a', 1},
        {"abc", LocaleChar::complete, U'a', 1},
        {"\xc3\xa9x", LocaleChar::complete, 0xE9, 2},
        {"\xe2\x95\x90", LocaleChar::complete, 0x2550, 3},
        {"\xc3", LocaleChar::incomplete, 0, 0},
        {"\xe2\x95", LocaleChar::incomplete, 0, 0},
        {"\xff" "def", LocaleChar::invalid, 0, 1},
        {"\xc3" "d", LocaleChar::invalid, 0, 1},
        {"\x80", LocaleChar::invalid, 0, 1},
        {"\xe2\x95" "a", LocaleChar::invalid, 0, 1},
    };
    for (const Case& c : cases) {
        LocaleChar got = decodeLocaleChar(c.bytes);
        EXPECT_EQ(got.status, c.status) << c.bytes;
        EXPECT_EQ(got.length, c.length) << c.bytes;
        if (c.status == LocaleChar::complete) {
            EXPECT_EQ(got.ch, c.ch) << c.bytes;
        }
    }
    EXPECT_EQ(decodeLocaleChar("").status, LocaleChar::incomplete);
}

TEST(LocaleInput, TheCLocaleTakesAsciiAndRefusesHighBytesOneByOne) {
    CtypeLocale c("C");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(decodeLocaleChar("x").ch, U'x');
    LocaleChar high = decodeLocaleChar("\xe9z");
    // glibc's C locale either maps a high byte or refuses it; never more
    // than the one byte is taken.
    EXPECT_EQ(high.length, 1u);
}

TEST(TerminalGlyphs, FramesShadesAndBlocksHaveLineDrawingStandIns) {
    const std::string frames = "─│┌┐└┘├┤┬┴┼═║╔╗╚╝╟╢╤╧░▒▓█▄▀■▲▼►◄↑↓→←";
    std::u32string wide;
    for (size_t i = 0; i < frames.size();) {
        // Decode the UTF-8 literal through the PC character set.
        std::string one = utf8ToCp437(frames.substr(i, 3));
        ASSERT_EQ(one.size(), 1u) << i;
        wide += cp437ToUnicode(static_cast<uint8_t>(one[0]));
        i += 3;
    }
    for (char32_t ch : wide) EXPECT_NE(lineDrawingFor(ch), 0) << std::hex << static_cast<unsigned>(ch);
    EXPECT_EQ(lineDrawingFor(0x2500), 'q');
    EXPECT_EQ(lineDrawingFor(0x2550), 'q');  // a double line as a single one
    EXPECT_EQ(lineDrawingFor(0x2554), 'l');
    EXPECT_EQ(lineDrawingFor(0x255D), 'j');
    EXPECT_EQ(lineDrawingFor(0x2591), 'a');
    EXPECT_EQ(lineDrawingFor(U'A'), 0);
    // Every PC character has something printable to stand in for it.
    for (int code = 0; code < 256; ++code) {
        char ascii = asciiStandInFor(cp437ToUnicode(static_cast<uint8_t>(code)));
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << code;
    }
    EXPECT_EQ(asciiStandInFor(0x2550), '=');
    EXPECT_EQ(asciiStandInFor(0x2554), '+');
    EXPECT_EQ(asciiStandInFor(U'k'), 'k');
}

TEST(TerminalWithoutColours, SelectionsDifferFromWhatSurroundsThem) {
    struct Pair {
        uint8_t plain, highlighted;
        const char* what;
    };
    // Attributes of the classic palette.
    const Pair pairs[] = {
        {0x70, 0x20, "menu item and the selected one"},
        {0x30, 0x2F, "list row and the focused one"},
        {0x1F, 0x2F, "input line and its selected text"},
        {0x70, 0x20, "dialog and a button"},
    };
    for (const Pair& p : pairs) {
        MonoLook plain = monoLookOf(p.plain), lit = monoLookOf(p.highlighted);
        EXPECT_FALSE(plain.reverse) << p.what;
        EXPECT_TRUE(lit.reverse) << p.what;
    }
    EXPECT_TRUE(monoLookOf(0x2F).bold);   // bright white: bold
    EXPECT_FALSE(monoLookOf(0x78).bold);  // dark grey (disabled): not bright
    EXPECT_FALSE(monoLookOf(0x71).reverse);  // the desktop
}

TEST(SmallScreenNotice, WrapsToTheWidthKeepingEveryWord) {
    const std::string full = "This program needs at least 80 x 25 characters. ";
    for (int width : {79, 40, 20, 12}) {
        std::vector<std::string> lines = tooSmallNotice(width, 9);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(static_cast<int>(line.size()), width) << line;
            EXPECT_FALSE(line.empty());
            joined += line + " ";
        }
        EXPECT_EQ(joined, full + "This one is " + std::to_string(width) + " x 9: please enlarge it. ") << width;
    }
    // Narrower than a word: the word is cut, nothing runs past the edge.
    for (const std::string& line : tooSmallNotice(5, 3)) EXPECT_LE(line.size(), 5u) << line;
    EXPECT_TRUE(tooSmallNotice(0, 3).empty());
}

TEST(ProgressDrawing, ALongWorksDrawingFollowsAResize) {
    HeadlessScreen screen(80, 25);
    TProgram app;
    TScreen::flush();
    screen.resizeTo(100, 30);
    // Long work: no event is read, progress is drawn now and then.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    TProgram::deskTop->drawView();
    EXPECT_EQ(TScreen::width(), 100);
    EXPECT_EQ(TScreen::height(), 30);
    EXPECT_NE(screen.rowText(29).find("Alt-X Exit"), std::string::npos) << screen.text();
    EXPECT_EQ(app.size.x, 100);
}

}  // namespace
}  // namespace tui
