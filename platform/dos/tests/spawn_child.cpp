// A child program for the spawn tests: writes its arguments (argv[0]
// included), its working directory, DOSMACHINE and the DOS current
// directory it finds on that machine, one a line, to the file named by
// SPAWN_CHILD_OUT, and exits with SPAWN_CHILD_EXIT (default 0).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    const char* out = std::getenv("SPAWN_CHILD_OUT");
    if (out == nullptr) return 99;
    std::FILE* file = std::fopen(out, "w");
    if (file == nullptr) return 98;
    for (int i = 0; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
    char cwd[4096];
    std::fprintf(file, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    const char* machine = std::getenv("DOSMACHINE");
    std::fprintf(file, "DOSMACHINE=%s\n", machine ? machine : "");
    std::string here = "?";
    if (dos::useMachineFromEnvironment() == 0) dos::fullPath(".", here);
    std::fprintf(file, "current=%s\n", here.c_str());
    std::fclose(file);
    const char* code = std::getenv("SPAWN_CHILD_EXIT");
    return code ? std::atoi(code) : 0;
}
