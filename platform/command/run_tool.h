// "dosmachine run": starts the command interpreter on a machine, as a boot
// of that machine does.
//
//   run [--machine DIR] [--cwd DOSDIR] [--type TEXT] [--once]
//
//   --machine DIR  the machine (else the one DOSMACHINE names)
//   --cwd DOSDIR   the DOS current drive and directory to start in
//   --type TEXT    TEXT and Enter wait in the keyboard buffer, as if typed
//                  (at most 14 characters: the buffer holds 15 keys)
//   --once         one-shot: ends when no typed input is left at the prompt
//                  and the last program has ended; a nested "command" stays
//                  interactive
//
// The keyboard buffer is emptied first, so keys left by a crashed run are
// not replayed. Exit codes: 0 when the interpreter ended; 2 for a usage
// error or a machine, directory or text that cannot be used (message on
// standard error).
#pragma once

#include <string>
#include <vector>

// `args` excludes "run" itself.
int runMachineTool(const std::vector<std::string>& args);
