/*
 * Prints the host path of one DOS path, or the DOS error number and message through a printer that
 * dir shares; both go to standard output, usage errors to standard error.
 */
#include <cstdio>

#include "dosmachine/commands.h"
#include "platform/dos/dos.h"

namespace dosmachine {

void printDosError(int code) { std::printf("%d %s\n", code, dos::errorMessage(code)); }

int runResolve(const Arguments& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dosmachine resolve DOSPATH\n");
        return 2;
    }
    std::string hostPath;
    int error = dos::resolvePath(args[0], hostPath);
    if (error != dos::errNone) {
        printDosError(error);
        return 1;
    }
    std::printf("%s\n", hostPath.c_str());
    return 0;
}

}  // namespace dosmachine
