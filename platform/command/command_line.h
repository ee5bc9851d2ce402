// One command line split the way DOS splits it: the "@" that keeps a batch
// line from being echoed, the command word, and the rest (the tail).
//
// Lines are taken literally: nothing is expanded, nothing is redirected or
// piped, no character has a meaning beyond ending the command word.
#pragma once

#include <string>

namespace command {

struct CommandLine {
    bool silent = false;   // the line began with "@"
    bool empty = true;     // nothing but blanks (and "@")
    std::string word;      // the command word as typed ("ECHO", "C:", "..\X.BAT")
    std::string tail;      // everything after the word, as typed (" hello")
};

// Splits `line`. Leading blanks, tabs and "@" go; the word ends at a blank,
// a tab or one of ",;=/" (DOS's delimiters and its switch character); a
// word that begins with the name of a built-in that takes a glued argument
// ("echo.", "cd..", "cd\") ends after that name. The tail keeps the
// delimiter that ended the word, as DOS hands a program its command tail.
CommandLine parseCommandLine(const std::string& line);

// The first blank-separated argument of `text` and, through `rest`, what
// follows it (leading blanks removed). Empty when there is none. `rest`
// may be `text` itself.
std::string firstArgument(const std::string& text, std::string& rest);

}  // namespace command
