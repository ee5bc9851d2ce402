// Small text helpers shared by the launchers.
#pragma once

#include <string>
#include <vector>

namespace gameport {

bool equalsIgnoringCase(const std::string& a, const std::string& b);
std::string lowerCase(std::string text);
// Splits at blanks and tabs; empty words are dropped.
std::vector<std::string> splitAtBlanks(const std::string& text);
// True for "1", "yes", "on" and "true" in any letter case.
bool isOn(const std::string& value);
// Decimal digits only, value in [low, high]; false otherwise.
bool parseDecimal(const std::string& text, long low, long high, long& value);
// The arguments joined with blanks, for the one-line messages.
std::string joinWords(const std::vector<std::string>& words);

}  // namespace gameport
