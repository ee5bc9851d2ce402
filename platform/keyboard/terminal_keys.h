// Terminal input to BIOS key codes.
//
// A terminal sends plain bytes for most keys and escape sequences for the
// others (arrows, function keys, Del, ...). These functions turn one key's
// bytes into the BIOS code: scan code in the high byte, character in the low
// byte. Letters get their keyboard scan codes; other printable characters
// come with scan code 0, as keys the BIOS tables do not need.
#pragma once

#include <cstdint>
#include <string_view>

namespace keyboard {

// Scan code of a letter (either case), 0 for anything else.
uint8_t letterScanCode(char letter);

// The BIOS code for one complete key as the terminal sent it: a single byte
// (a character or control key), ESC alone (Esc), ESC and a letter (Alt+letter),
// or an escape sequence (CSI "ESC [", SS3 "ESC O", and the console's "ESC [ ["
// forms; modifier parameters such as "ESC [ 1 ; 5 A" are ignored).
// Returns -1 for a sequence it does not know.
int decodeTerminalKey(std::string_view bytes);

// The PC character (0x80..0xFF) for a Unicode code point typed on a UTF-8
// terminal; ASCII maps to itself; -1 for characters outside the set.
int pcCharacterFor(uint32_t codePoint);

}  // namespace keyboard
