// What the terminal backend draws when the terminal cannot show the PC
// screen as it is: stand-ins for glyphs outside the locale's charset,
// attributes for a terminal without colours, and the notice of a screen
// too small. Pieces without a terminal, so they can be tested on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tui {

// The terminal's line-drawing character that stands for `ch` (box lines,
// shades, blocks, arrows), as terminfo's acsc names them: 'q' horizontal
// line, 'x' vertical line, 'l' 'k' 'm' 'j' the corners, 't' 'u' 'w' 'v' the
// tees, 'n' the cross, 'a' a shade, '0' a block, ... Double lines become
// single ones. 0 when the set has nothing like it.
char lineDrawingFor(char32_t ch);

// A plain ASCII character that stands for `ch` when neither the charset
// nor the line-drawing set has it.
char asciiStandInFor(char32_t ch);

// How a DOS attribute looks on a terminal without colours: the selection
// colour of the palette (a green background: menu highlight, focused list
// row, buttons, selected text) in reverse video, bright text bold.
struct MonoLook {
    bool reverse = false;
    bool bold = false;
};
MonoLook monoLookOf(uint8_t attr);

// The notice shown while the terminal is smaller than 80 x 25, its words
// wrapped to `width` columns (a word longer than a line is cut).
std::vector<std::string> tooSmallNotice(int width, int height);

}  // namespace tui
