// What reaches the terminal from PC text.
#include <gtest/gtest.h>

#include "platform/command/screen_text.h"

namespace command {
namespace {

struct ScreenCase {
    std::string dosText;
    std::string shown;
};

TEST(CommandScreenText, PcCharactersAndControlCodes) {
    const ScreenCase cases[] = {
        {"plain text\r\n", "plain text\r\n"},
        {"tab\tbell\a back\b", "tab\tbell\a back\b"},
        {"w\x94rld", "w\xC3\xB6rld"},                                // o umlaut
        {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},    // a double frame
        {"\x1b[2J\x1b]0;title\x07", "\xE2\x86\x90[2J\xE2\x86\x90]0;title\x07"},  // ESC is a glyph
        {"\x01\x1a\x7f", "\xE2\x98\xBA\xE2\x86\x92\xE2\x8C\x82"},
        {std::string("a\0b", 3), "a b"},
    };
    for (const ScreenCase& c : cases) EXPECT_EQ(toScreenText(c.dosText), c.shown) << c.dosText;
}

}  // namespace
}  // namespace command
