// Fuzz target: the game's DEFAULT.CFG and the rewrite of its chat macros.
// Input: the configuration text, optionally followed by up to ten macro
// texts, each after a zero byte (cut to their field). The rewrite must keep
// the text before the first "chatmacro" line byte for byte and append the
// ten macro lines.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "launch/chat_macros.h"

namespace fuzz {
namespace {

bool startsMacroLine(std::string_view line) {
    static constexpr std::string_view prefix = "chatmacro";
    if (line.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(line[i]))) != prefix[i]) return false;
    return true;
}

// Where the first macro line starts, found line by line.
size_t firstMacroLine(std::string_view config) {
    size_t start = 0;
    while (start < config.size()) {
        if (startsMacroLine(config.substr(start))) return start;
        size_t feed = config.find('\n', start);
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    return config.size();
}

}  // namespace

int chatmacrosTarget(const uint8_t* data, size_t size) {
    std::vector<std::string> fields = splitFields(asText(data, size), '\0', macroCount + 1);
    std::string_view config = fields[0];
    char macros[macroCount][macroSize] = {};
    for (size_t i = 1; i < fields.size(); ++i)
        std::memcpy(macros[i - 1], fields[i].data(), std::min(fields[i].size(), size_t(macroSize - 1)));

    size_t start = chatMacroStart(config);
    check(start == firstMacroLine(config), "the macro lines start elsewhere than the first chatmacro line");
    std::string expected(config.substr(0, start));
    if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
    for (int i = 0; i < macroCount; ++i)
        expected += "chatmacro" + std::to_string(i) + " \"" + macros[i] + "\"\r\n";
    check(rewriteChatMacros(config, macros) == expected, "the rewritten configuration differs from its description");
    for (const std::string& line : splitFields(fields[0], '\n', 64))
        check(isChatMacroLine(line) == startsMacroLine(line), "isChatMacroLine disagrees on a line");
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::chatmacrosTarget(data, size); }
#endif
