// Test-only helper for stand-in programs: "push_keys TEXT" stores TEXT in the
// machine's keyboard buffer ("\r", "\n", "\\", "\xHH" as in "keys push").
// Exits 0 when all of it was stored, 1 otherwise.
#include <string>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys_tool.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string text = keyboard::unescapeKeys(argv[1]);
    return keyboard::pushKeystrokes(text.c_str()) == static_cast<int>(text.size()) ? 0 : 1;
}
