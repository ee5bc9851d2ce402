// Text of the PC character set shown on a UTF-8 terminal.
#pragma once

#include <string>
#include <string_view>

namespace command {

// `text` with every byte of the upper half (80h-FFh) replaced by the UTF-8
// form of its PC character; other bytes, control codes included, stay.
std::string toScreenText(std::string_view text);

}  // namespace command
