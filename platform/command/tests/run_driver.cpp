// Test-only driver: "run_driver ARGS" behaves as "dosmachine run ARGS".
#include <string>
#include <vector>

#include "platform/command/run_tool.h"

int main(int argc, char** argv) {
    return runMachineTool(std::vector<std::string>(argv + 1, argv + argc));
}
