// A stand-in for the engine and the editor in the launcher tests: writes
// its arguments (argv[0] included), one a line, then "cwd=" and the
// values of the variables named in FAKE_ENGINE_ENV (blank-separated) as
// "NAME=VALUE" lines, to the file FAKE_ENGINE_OUT, and exits with
// FAKE_ENGINE_EXIT (default 0), after writing FAKE_ENGINE_STDERR (when
// set, "|" standing for a line end) to its error output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("FAKE_ENGINE_OUT");
    if (out == nullptr) return 99;
    std::FILE* file = std::fopen(out, "w");
    if (file == nullptr) return 98;
    for (int i = 0; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
    char cwd[4096];
    std::fprintf(file, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    const char* names = std::getenv("FAKE_ENGINE_ENV");
    std::istringstream list(names != nullptr ? names : "");
    std::string name;
    while (list >> name) {
        const char* value = std::getenv(name.c_str());
        std::fprintf(file, "%s=%s\n", name.c_str(), value != nullptr ? value : "(unset)");
    }
    std::fclose(file);
    if (const char* errors = std::getenv("FAKE_ENGINE_STDERR")) {
        for (const char* c = errors; *c != '\0'; ++c) std::fputc(*c == '|' ? '\n' : *c, stderr);
    }
    const char* code = std::getenv("FAKE_ENGINE_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
