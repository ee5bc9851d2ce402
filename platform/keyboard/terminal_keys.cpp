// Terminal key decoding: tables of escape sequences and scan codes.
#include "platform/keyboard/terminal_keys.h"

#include <cstddef>

namespace keyboard {

namespace {

// Scan codes of A..Z.
constexpr uint8_t letterScans[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Single bytes that are keys of their own rather than characters.
struct ByteKey {
    uint8_t byte;
    uint16_t code;
};
constexpr ByteKey byteKeys[] = {
    {0x0D, 0x1C0D},  // Enter
    {0x0A, 0x1C0A},  // Ctrl+Enter
    {0x09, 0x0F09},  // Tab
    {0x08, 0x0E08},  // Backspace
    {0x7F, 0x0E08},  // Backspace as most terminals send it
    {0x1B, 0x011B},  // Esc
    {0x20, 0x3920},  // Space
};

// "ESC [ <number> ~" sequences, by number.
struct TildeKey {
    int number;
    uint16_t code;
};
constexpr TildeKey tildeKeys[] = {
    {1, 0x4700},  {2, 0x5200},  {3, 0x5300},  {4, 0x4F00},  {5, 0x4900},  {6, 0x5100},
    {7, 0x4700},  {8, 0x4F00},  {11, 0x3B00}, {12, 0x3C00}, {13, 0x3D00}, {14, 0x3E00},
    {15, 0x3F00}, {17, 0x4000}, {18, 0x4100}, {19, 0x4200}, {20, 0x4300}, {21, 0x4400},
    {23, 0x8500}, {24, 0x8600},
};

// "ESC [ <letter>" and "ESC O <letter>" sequences, by final letter.
struct FinalKey {
    char final;
    uint16_t code;
};
constexpr FinalKey finalKeys[] = {
    {'A', 0x4800}, {'B', 0x5000}, {'C', 0x4D00}, {'D', 0x4B00}, {'H', 0x4700}, {'F', 0x4F00},
    {'P', 0x3B00}, {'Q', 0x3C00}, {'R', 0x3D00}, {'S', 0x3E00}, {'Z', 0x0F00},
    {'M', 0x1C0D},  // keypad Enter in application mode
};

// The Linux console's F1..F5: "ESC [ [ A" to "ESC [ [ E".
constexpr uint16_t consoleFunctionKeys[] = {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00};

// Unicode code points of the PC characters 0x80..0xFF.
constexpr uint16_t upperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int decodeByte(uint8_t byte) {
    for (const ByteKey& key : byteKeys)
        if (key.byte == byte) return key.code;
    if (byte >= 1 && byte <= 26) return letterScans[byte - 1] << 8 | byte;  // Ctrl+letter
    return letterScanCode(static_cast<char>(byte)) << 8 | byte;
}

// "ESC [ params final": the first parameter picks a "~" key; the others
// (modifiers) are ignored.
int decodeCsi(std::string_view body) {
    if (body.size() == 2 && body[0] == '[' && body[1] >= 'A' && body[1] <= 'E')
        return consoleFunctionKeys[body[1] - 'A'];
    if (body.empty()) return -1;
    char final = body.back();
    std::string_view params = body.substr(0, body.size() - 1);
    for (char c : params)
        if (!((c >= '0' && c <= '9') || c == ';')) return -1;
    if (final == '~') {
        // Key numbers have at most two digits; a longer number is no key
        // (and is not summed, so it cannot overflow).
        int number = 0;
        for (size_t i = 0; i < params.size() && params[i] != ';'; ++i) {
            if (number > 999) return -1;
            number = number * 10 + (params[i] - '0');
        }
        for (const TildeKey& key : tildeKeys)
            if (key.number == number) return key.code;
        return -1;
    }
    for (const FinalKey& key : finalKeys)
        if (key.final == final) return key.code;
    return -1;
}

}  // namespace

uint8_t letterScanCode(char letter) {
    if (letter >= 'a' && letter <= 'z') return letterScans[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return letterScans[letter - 'A'];
    return 0;
}

int decodeTerminalKey(std::string_view bytes) {
    if (bytes.empty()) return -1;
    if (bytes.size() == 1) return decodeByte(static_cast<uint8_t>(bytes[0]));
    if (bytes[0] != 0x1B) return -1;
    if (bytes.size() == 2 && isLetter(bytes[1])) return letterScanCode(bytes[1]) << 8;  // Alt+letter
    if (bytes[1] == '[') return decodeCsi(bytes.substr(2));
    if (bytes[1] == 'O' && bytes.size() == 3) {
        for (const FinalKey& key : finalKeys)
            if (key.final == bytes[2]) return key.code;
    }
    return -1;
}

int pcCharacterFor(uint32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i)
        if (upperHalf[i] == codePoint) return 0x80 + i;
    return -1;
}

}  // namespace keyboard
