// PC characters to UTF-8, through the keyboard layer's table read backwards
// (one table of the character set in the project, not two).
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

}  // namespace

std::string toScreenText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            appendUtf8(out, upperHalfCodePoints()[byte - 0x80]);
        }
    }
    return out;
}

}  // namespace command
