#include "platform/tui/keys.h"

#include <cctype>
#include <cstring>

namespace tui {

namespace {

// Scan codes of the printable ASCII characters on a US keyboard, by
// character from 0x20 to 0x7E; shifted symbols share their key's code.
const uint8_t asciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

// Alt+digit codes, '0' first.
const uint16_t altDigits[10] = {kbAlt0, kbAlt1, kbAlt2, kbAlt3, kbAlt4,
                                kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9};

}  // namespace

uint8_t scanCodeOf(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return 0;
    return asciiScan[u - 0x20];
}

uint16_t keyCodeOfChar(uint8_t c) {
    return static_cast<uint16_t>(scanCodeOf(static_cast<char>(c)) << 8 | c);
}

uint16_t getAltCode(char c) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return static_cast<uint16_t>(scanCodeOf(static_cast<char>(std::toupper(u))) << 8);
    if (std::isdigit(u)) return altDigits[u - '0'];
    return 0;
}

char getAltChar(uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (getAltCode(c) == keyCode) return c;
    for (char c = '0'; c <= '9'; ++c)
        if (getAltCode(c) == keyCode) return c;
    return 0;
}

char hotKey(const char* text) {
    if (text == nullptr) return 0;
    const char* p = std::strchr(text, '~');
    if (p == nullptr || p[1] == 0) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
}

int cstrlen(const char* text) {
    if (text == nullptr) return 0;
    int n = 0;
    for (; *text != 0; ++text)
        if (*text != '~') ++n;
    return n;
}

}  // namespace tui
