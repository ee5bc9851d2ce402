// PC characters to UTF-8. The upper half comes from the keyboard layer's
// table read backwards (one table of it in the project, not two); the glyphs
// of the control codes, which that table leaves to ASCII, are here.
#include "platform/command/screen_text.h"

#include <array>
#include <cstdint>

#include "platform/keyboard/terminal_keys.h"

namespace command {
namespace {

// Every PC character of the upper half has a code point below this.
constexpr uint32_t codePointLimit = 0x2600;

const std::array<uint32_t, 128>& upperHalfCodePoints() {
    static const std::array<uint32_t, 128> table = [] {
        std::array<uint32_t, 128> points{};
        points.fill('?');
        for (uint32_t codePoint = 0x80; codePoint < codePointLimit; ++codePoint) {
            int character = keyboard::pcCharacterFor(codePoint);
            if (character >= 0x80 && character <= 0xFF) points[static_cast<size_t>(character - 0x80)] = codePoint;
        }
        return points;
    }();
    return table;
}

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The PC glyphs of 00h-1Fh.
constexpr uint16_t controlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr uint16_t deleteGlyph = 0x2302;

// The control codes the BIOS teletype acts on rather than shows.
bool isActedOn(unsigned char byte) {
    return byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0D;
}

}  // namespace

std::string toScreenText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && !isActedOn(byte)) {
            appendUtf8(out, controlGlyphs[byte]);
        } else if (byte == 0x7F) {
            appendUtf8(out, deleteGlyph);
        } else if (byte < 0x80) {
            out += c;
        } else {
            appendUtf8(out, upperHalfCodePoints()[byte - 0x80]);
        }
    }
    return out;
}

}  // namespace command
