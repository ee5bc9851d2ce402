// One line of cells that a view composes before writing it with
// TView::writeLine or writeBuf. Texts are PC character set bytes. Positions
// beyond the buffer's width are ignored, so callers need not clip.
#pragma once

#include <cstdint>

#include "platform/tui/screen_cell.h"

namespace tui {

constexpr int maxViewWidth = 512;

class TDrawBuffer {
public:
    TDrawBuffer();

    // `count` copies of c in attr from column `indent`. A zero c or attr
    // leaves that part of the cells unchanged.
    void moveChar(int indent, char c, uint8_t attr, int count);
    // The text from `indent`; attr 0 keeps the cells' colours. Returns the
    // number of cells written.
    int moveStr(int indent, const char* str, uint8_t attr);
    // As moveStr, but at most `maxWidth` cells.
    int moveStr(int indent, const char* str, uint8_t attr, int maxWidth);
    // A ~hotkey~ text: characters between '~' marks in the high byte of
    // attrs, others in the low byte. Returns the cells written (marks excluded).
    int moveCStr(int indent, const char* str, TAttrPair attrs);
    // `count` bytes of source (stopping at none: NULs are drawn as blanks).
    void moveBuf(int indent, const void* source, uint8_t attr, int count);
    void putAttribute(int indent, uint8_t attr);
    void putChar(int indent, char c);

    const TScreenCell* cells() const { return data; }
    TScreenCell& operator[](int i) { return data[i]; }
    const TScreenCell& operator[](int i) const { return data[i]; }

private:
    TScreenCell data[maxViewWidth];
};

}  // namespace tui
