// Fuzz target: what the terminal sends. The input is cut at every ESC into
// pieces as a key reader would hand them over, each decoded as one key; as
// mouse reports (the text before the last byte, and that byte as the final
// character) fed to a mouse tracker; and as UTF-8-ish code points mapped
// to PC characters and typed keys.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/keyboard/terminal_keys.h"
#include "platform/tui/terminal_keys.h"

namespace fuzz {
namespace {

void checkKey(std::string_view bytes) {
    int code = keyboard::decodeTerminalKey(bytes);
    check(code >= -1 && code <= 0xFFFF, "a key code outside 16 bits");
}

void checkMouse(std::string_view piece, tui::MouseTracker& tracker, long& now) {
    if (piece.empty()) return;
    tui::MouseReport report;
    if (!tui::parseSgrMouse(piece.substr(0, piece.size() - 1), piece.back(), report)) return;
    check(report.button >= 0 && report.button <= 3, "a mouse button outside 0..3");
    check(report.where.x >= 0 && report.where.y >= 0, "a mouse position before the screen's corner");
    tui::TEvent event;
    now += 100;
    tracker.toEvent(report, now, event);
}

}  // namespace

int keysTarget(const uint8_t* data, size_t size) {
    std::string input = asText(data, size);
    checkKey(input);
    tui::MouseTracker tracker;
    long now = 0;
    size_t start = 0;
    while (start <= input.size()) {
        size_t next = input.find('\x1b', start + 1);
        if (next == std::string::npos) next = input.size();
        std::string_view piece(input.data() + start, next - start);
        checkKey(piece);
        if (piece.size() > 3 && piece.substr(0, 3) == "\x1b[<") checkMouse(piece.substr(3), tracker, now);
        checkMouse(piece, tracker, now);
        if (next >= input.size()) break;
        start = next;
    }
    for (size_t i = 0; i + 3 < size; i += 4) {
        uint32_t point = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 |
                         uint32_t(data[i + 3] & 0x1F) << 24;
        int pc = keyboard::pcCharacterFor(point);
        check(pc >= -1 && pc <= 0xFF, "a PC character outside one byte");
        if (point < 0x80) check(pc == int(point), "ASCII not kept as it is");
        tui::keyCodeOfTyped(point);
        tui::altKeyCodeOfTyped(point);
    }
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::keysTarget(data, size); }
#endif
