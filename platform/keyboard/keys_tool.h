// The "keys" commands of the machine tool, on the machine's keyboard buffer:
//
//   keys push TEXT   stores each character of TEXT with scan code 0 and
//                    prints how many were stored; in TEXT "\r", "\n", "\\"
//                    and "\xHH" stand for CR, LF, a backslash and byte HH
//   keys show        prints the waiting keystrokes, oldest first, one a line
//                    as two hex bytes: character, then scan code ("0D 00")
//   keys clear       empties the buffer
//
// Exit codes: 0 done; 1 push stored fewer than asked (the buffer was full);
// 2 usage error (message on standard error).
#pragma once

#include <string>
#include <vector>

namespace keyboard {

// `args` excludes "keys" itself.
int runKeysTool(const std::vector<std::string>& args);

// TEXT of "keys push" with its escapes replaced by the bytes they stand for.
// A backslash before anything else stands for itself.
std::string unescapeKeys(const std::string& text);

}  // namespace keyboard
