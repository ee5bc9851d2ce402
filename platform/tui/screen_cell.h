// One character cell of the screen: a PC character set code and a DOS
// attribute (background in the high nibble, foreground in the low nibble;
// bit 7 is an intense background).
#pragma once

#include <cstdint>

namespace tui {

struct TScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;

    friend bool operator==(const TScreenCell& l, const TScreenCell& r) {
        return l.ch == r.ch && l.attr == r.attr;
    }
    friend bool operator!=(const TScreenCell& l, const TScreenCell& r) { return !(l == r); }
};

// A pair of attributes: normal in the low byte, highlight in the high byte
// (the colours of TDrawBuffer::moveCStr and TView::getColor).
using TAttrPair = uint16_t;

}  // namespace tui
