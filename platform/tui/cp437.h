// The PC character set (code page 437) and Unicode.
//
// Our own 256-entry table: unlike most converters it gives the control
// codes 01..1F and 7F their glyphs (smileys, arrows, the house), since text
// screens show them as pictures; 00 is a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// The Unicode character shown for a PC character set code.
char32_t cp437ToUnicode(uint8_t code);
// The PC character set code of a Unicode character, or -1 when the set has
// none. Plain ASCII maps to itself; the blank maps to 0x20.
int unicodeToCp437(char32_t ch);

// UTF-8 of a PC character set text.
std::string cp437ToUtf8(std::string_view text);
// A UTF-8 text in the PC character set; characters outside it (and broken
// UTF-8) are dropped.
std::string utf8ToCp437(std::string_view text);
// Appends the UTF-8 form of one character.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace tui
