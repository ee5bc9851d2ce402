// ZEM.DRV, the loader driver, installed as ZORBIN.EXE while the main
// program bears the name ZORBIN.BIN.
#include <cstdio>

#include "loader/driver.h"

int main(int argc, char** argv) {
    const int code = runLoaderDriver(argc, argv, stdout, consoleKeySource());
    std::fflush(stdout);
    return code;
}
