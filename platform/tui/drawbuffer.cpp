/*
 * Fills single cells of a fixed line buffer, clipping at both ends. Columns left of 0 are skipped
 * but still consume source characters, so a text that starts off the left edge shows its tail in
 * the right place.
 */
#include "platform/tui/drawbuffer.h"

namespace tui {

TDrawBuffer::TDrawBuffer() {
    for (TScreenCell& c : data) c = TScreenCell{' ', 0x07};
}

void TDrawBuffer::moveChar(int indent, char c, uint8_t attr, int count) {
    // With indent -2 and count 5, columns 0 to 2 are written.
    for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
        if (i < 0) continue;
        if (c != 0) data[i].ch = static_cast<uint8_t>(c);
        if (attr != 0) data[i].attr = attr;
    }
}

int TDrawBuffer::moveStr(int indent, const char* str, uint8_t attr) {
    return moveStr(indent, str, attr, maxViewWidth);
}

int TDrawBuffer::moveStr(int indent, const char* str, uint8_t attr, int maxWidth) {
    if (str == nullptr) return 0;
    int n = 0;
    for (; str[n] != 0 && n < maxWidth; ++n) {
        int i = indent + n;
        if (i >= maxViewWidth) break;
        if (i < 0) continue;
        data[i].ch = static_cast<uint8_t>(str[n]);
        if (attr != 0) data[i].attr = attr;
    }
    // Counts characters passed over on the left as well, so indent plus the result is the next
    // free column.
    return n;
}

// With attrs 0x1E17, "~F~ile" draws F in 0x1E and "ile" in 0x17 and returns 4. A zero attribute is
// written here, not treated as "keep".
int TDrawBuffer::moveCStr(int indent, const char* str, TAttrPair attrs) {
    if (str == nullptr) return 0;
    bool high = false;
    int i = indent;
    for (const char* p = str; *p != 0; ++p) {
        if (*p == '~') {
            high = !high;
            continue;
        }
        if (i >= 0 && i < maxViewWidth) {
            data[i].ch = static_cast<uint8_t>(*p);
            data[i].attr = static_cast<uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
        }
        ++i;
    }
    return i - indent;
}

// source must hold count bytes, since a NUL does not end the copy.
void TDrawBuffer::moveBuf(int indent, const void* source, uint8_t attr, int count) {
    const auto* bytes = static_cast<const uint8_t*>(source);
    for (int n = 0; n < count; ++n) {
        int i = indent + n;
        if (i >= maxViewWidth) break;
        if (i < 0) continue;
        data[i].ch = bytes[n] == 0 ? ' ' : bytes[n];
        if (attr != 0) data[i].attr = attr;
    }
}

void TDrawBuffer::putAttribute(int indent, uint8_t attr) {
    if (indent >= 0 && indent < maxViewWidth) data[indent].attr = attr;
}

void TDrawBuffer::putChar(int indent, char c) {
    if (indent >= 0 && indent < maxViewWidth) data[indent].ch = static_cast<uint8_t>(c);
}

}  // namespace tui
