// Response files as the game reads them: "@FILE" (or "-response FILE")
// stands for the words of FILE, split on any white space (so CR LF lines
// read like blanks), with double quotes grouping words into one argument
// (the quotes themselves are dropped; an unclosed quote runs to the end).
//
// FILE is a host path when it begins with "/" (the platform translates DOS
// paths of a child's command tail already), otherwise a DOS path resolved
// against the machine's current directory, letter case ignored.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gameport {

// Splits response-file text into arguments. Never fails.
std::vector<std::string> splitResponseText(const std::string& text);

// Reads the file a response-file argument names into `text`; false when it
// cannot be read.
using ResponseReader = std::function<bool(const std::string& name, std::string& text)>;

// The reader of the machine: host or DOS path as described above.
bool readMachineResponseFile(const std::string& name, std::string& text);

// Replaces every response-file argument by the words of its file; words of
// a file may name further files, up to a nesting depth of 8. Returns true
// with `expanded`, or false with `error` ("cannot read response file X",
// "response files nest too deep").
bool expandResponseFiles(const std::vector<std::string>& arguments, const ResponseReader& reader,
                         std::vector<std::string>& expanded, std::string& error);

}  // namespace gameport
