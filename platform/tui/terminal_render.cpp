/*
 * Picks substitutes for what a limited terminal cannot show: a line-drawing letter or an ASCII
 * character for a PC glyph, bold and reverse for colours, and a wrapped notice for a window that
 * is too small. The functions are independent of each other and keep no state; both glyph lookups
 * scan their tables from the start.
 */
#include "platform/tui/terminal_render.h"

#include <sstream>

namespace tui {

namespace {

// lineDrawing is the letter that selects the glyph in the VT100 line-drawing set, where for
// instance "q" shows as a horizontal line.
struct Stand {
    char32_t ch;
    char lineDrawing;
};

// Box drawing and the other PC glyphs the line-drawing set can show.
const Stand lineDrawings[] = {
    // single lines
    {0x2500, 'q'}, {0x2502, 'x'}, {0x250C, 'l'}, {0x2510, 'k'}, {0x2514, 'm'}, {0x2518, 'j'},
    {0x251C, 't'}, {0x2524, 'u'}, {0x252C, 'w'}, {0x2534, 'v'}, {0x253C, 'n'},
    // double and mixed lines, as single ones
    {0x2550, 'q'}, {0x2551, 'x'}, {0x2552, 'l'}, {0x2553, 'l'}, {0x2554, 'l'}, {0x2555, 'k'},
    {0x2556, 'k'}, {0x2557, 'k'}, {0x2558, 'm'}, {0x2559, 'm'}, {0x255A, 'm'}, {0x255B, 'j'},
    {0x255C, 'j'}, {0x255D, 'j'}, {0x255E, 't'}, {0x255F, 't'}, {0x2560, 't'}, {0x2561, 'u'},
    {0x2562, 'u'}, {0x2563, 'u'}, {0x2564, 'w'}, {0x2565, 'w'}, {0x2566, 'w'}, {0x2567, 'v'},
    {0x2568, 'v'}, {0x2569, 'v'}, {0x256A, 'n'}, {0x256B, 'n'}, {0x256C, 'n'},
    // shades and blocks
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'}, {0x2588, '0'}, {0x2584, '0'}, {0x2580, '0'},
    {0x258C, '0'}, {0x2590, '0'}, {0x25A0, '0'},
    // arrows and signs
    {0x2191, '-'}, {0x2193, '.'}, {0x2192, '+'}, {0x2190, ','}, {0x25B2, '-'}, {0x25BC, '.'},
    {0x25BA, '+'}, {0x25C4, ','}, {0x2219, '~'}, {0x2022, '~'}, {0x00B7, '~'}, {0x00B0, 'f'},
    {0x00B1, 'g'}, {0x2264, 'y'}, {0x2265, 'z'}, {0x03C0, '{'}, {0x00A3, '}'},
};

struct Ascii {
    char32_t ch;
    char ascii;
};

const Ascii asciiStands[] = {
    {0x2500, '-'}, {0x2550, '='}, {0x2502, '|'}, {0x2551, '|'}, {0x2591, '#'}, {0x2592, '#'},
    {0x2593, '#'}, {0x2588, '#'}, {0x2584, '#'}, {0x2580, '#'}, {0x258C, '#'}, {0x2590, '#'},
    {0x25A0, '#'}, {0x2191, '^'}, {0x2193, 'v'}, {0x2192, '>'}, {0x2190, '<'}, {0x25B2, '^'},
    {0x25BC, 'v'}, {0x25BA, '>'}, {0x25C4, '<'}, {0x2219, '.'}, {0x2022, '*'}, {0x00B7, '.'},
    {0x263A, ':'}, {0x263B, ':'}, {0x2261, '='}, {0x00A0, ' '}, {0x00B0, 'o'},
};

}  // namespace

char lineDrawingFor(char32_t ch) {
    for (const Stand& s : lineDrawings)
        if (s.ch == ch) return s.lineDrawing;
    // Zero means no substitute; the table's '0' entries are the digit, not this value.
    return 0;
}

char asciiStandInFor(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
    // The table must come before the range test below: straight lines such as 0x2500 and 0x2551
    // lie in that range too and would turn into "+".
    for (const Ascii& a : asciiStands)
        if (a.ch == ch) return a.ascii;
    // Other frame pieces are corners, tees and crosses.
    if (ch >= 0x2500 && ch <= 0x257F) return '+';
    return '?';
}

MonoLook monoLookOf(uint8_t attr) {
    MonoLook look;
    // Only background 2 is shown reversed. The mask drops the intense background bit, so 0x2F and
    // 0xAF look alike, while 0x70 is not reversed.
    look.reverse = (attr >> 4 & 0x07) == 2;
    look.bold = (attr & 0x08) != 0 && (attr & 0x0F) != 0x08;  // dark grey is dim, not bright
    return look;
}

// The height appears only in the wording and does not limit the number of lines. A width below 1
// gives no lines.
std::vector<std::string> tooSmallNotice(int width, int height) {
    const std::string paragraphs[] = {
        "This program needs at least 80 x 25 characters.",
        "This one is " + std::to_string(width) + " x " + std::to_string(height) + ": please enlarge it.",
    };
    std::vector<std::string> lines;
    if (width < 1) return lines;
    const size_t limit = static_cast<size_t>(width);
    for (const std::string& paragraph : paragraphs) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            // Cutting overlong words here ensures that no line is wider than the limit.
            if (word.size() > limit) word.resize(limit);
            // The 1 is the blank between words. At width 10 "This" and "program" would need 12 and
            // are parted, while "least 80 x" fits exactly.
            if (!line.empty() && line.size() + 1 + word.size() > limit) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        // Stores the unfinished last line, so the next paragraph starts on a line of its own.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace tui
