/*
 * Reads switches and bounded decimal numbers from text and joins words into one line.
 */
#include "platform/gameport/text_util.h"

#include "platform/text/text.h"

namespace gameport {

bool isOn(const std::string& value) {
    std::string lower = text::lower(value);
    return lower == "1" || lower == "yes" || lower == "on" || lower == "true";
}

bool parseDecimal(const std::string& text, long low, long high, long& value) {
    // More than nine digits cannot be in any range used here and could overflow.
    if (text.empty() || text.size() > 9) return false;
    long result = 0;
    for (char c : text) {
        // Signs and blanks are refused too, so "-5" fails, while "007" gives 7.
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    if (result < low || result > high) return false;
    // Written only after every check, so the caller's default survives a failure.
    value = result;
    return true;
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        // Testing the line, not the position, means empty leading words add no blank.
        if (!line.empty()) line += ' ';
        line += word;
    }
    return line;
}

}  // namespace gameport
