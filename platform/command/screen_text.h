// Text of the PC character set shown on a UTF-8 terminal.
#pragma once

#include <string>
#include <string_view>

namespace command {

// `text` as the PC screen shows it, in UTF-8: bytes of the upper half
// (80h-FFh) and the control codes other than bell, backspace, tab, line feed
// and carriage return become their PC glyphs (ESC is "←", as on a screen
// without an ANSI driver), so the text of a file can never send the
// terminal an escape sequence of its own. NUL shows as a blank.
std::string toScreenText(std::string_view text);

}  // namespace command
