// The subcommands of dosmachine. Each gets the arguments after its own
// name and returns the process exit code; they print their own results.
#pragma once

#include <string>
#include <vector>

namespace dosmachine {

using Arguments = std::vector<std::string>;

// init DIR --drive C=HOSTDIR [--drive D=HOSTDIR ...] [--path P]
int runInit(const Arguments& args);
// resolve DOSPATH (needs a machine)
int runResolve(const Arguments& args);
// dir DOSPATH (needs a machine)
int runDir(const Arguments& args);
// demo DIR
int runDemo(const Arguments& args);

// Prints a DOS error as "N Message" on standard output.
void printDosError(int code);

}  // namespace dosmachine
