// keys push / show / clear.
#include "platform/keyboard/keys_tool.h"

#include <cstdio>

#include "platform/keyboard/keyboard.h"

namespace keyboard {

namespace {

// The -1 for other characters lets unescapeKeys use this both as a test and as the conversion.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int usage() {
    std::fprintf(stderr, "usage: keys push TEXT | keys show | keys clear\n");
    return 2;
}

}  // namespace

// Each escape is consumed whole and its result is not scanned again, so two backslashes followed
// by "r" give a backslash and an "r", not a CR.
std::string unescapeKeys(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The zero only fills in at the end of the text; the length test below then keeps a final
        // backslash as it is.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c != '\\' || i + 1 >= text.size()) {
            bytes += c;
        } else if (next == 'r') {
            bytes += '\r';
            ++i;
        } else if (next == 'n') {
            bytes += '\n';
            ++i;
        } else if (next == '\\') {
            bytes += '\\';
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && hexValue(text[i + 2]) >= 0 &&
                   hexValue(text[i + 3]) >= 0) {
            // "\x1b" gives 1 * 16 + 11 = 27. Both digits are required, so "\x4" stays as typed.
            bytes += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

int runKeysTool(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string& command = args[0];
    if (command == "push" && args.size() == 2) {
        std::string bytes = unescapeKeys(args[1]);
        // The keys are pushed one at a time because pushKeystrokes would stop at a zero byte,
        // which "\x00" can produce.
        size_t stored = 0;
        while (stored < bytes.size() && pushKeystroke(static_cast<uint8_t>(bytes[stored]), 0)) ++stored;
        // The count is printed for a partial push too, and the complaint goes to standard error,
        // apart from it.
        std::printf("%zu\n", stored);
        if (stored == bytes.size()) return 0;
        // The buffer holds 15 keystrokes, as the BIOS's does: the rest is lost.
        std::fprintf(stderr, "keys: the keyboard buffer is full: %zu of %zu keys were dropped.\n",
                     bytes.size() - stored, bytes.size());
        return 1;
    }
    if (command == "show" && args.size() == 1) {
        // Enter, 0x1C0D, prints as "0D 1C".
        for (uint16_t key : buffer().peekAll()) std::printf("%02X %02X\n", key & 0xFF, key >> 8);
        return 0;
    }
    if (command == "clear" && args.size() == 1) {
        buffer().clear();
        return 0;
    }
    return usage();
}

}  // namespace keyboard
