// Small text helpers shared by the launchers.
#pragma once

#include <string>
#include <vector>

namespace gameport {

// True for "1", "yes", "on" and "true" in any letter case.
bool isOn(const std::string& value);
// Decimal digits only, value in [low, high]; false otherwise.
bool parseDecimal(const std::string& text, long low, long high, long& value);
// The arguments joined with blanks, for the one-line messages.
std::string joinWords(const std::vector<std::string>& words);

}  // namespace gameport
