// zorbin: the player's command. Makes or updates the player's machine
// (player_setup.h) and starts the front end on it, as
// "dosmachine run --once --cwd C:\ZORBIN --type ZORBIN.EXE" does: leaving
// the front end returns to the player's shell.
//
// The programs installed into a new machine are found beside this one (a
// build's bin directory) or, for an installed zorbin, in its own directory
// under the prefix (ZORBIN_PROGRAMS_FROM_BIN, relative to this program's).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/command/run_tool.h"
#include "platform/dos/host_path.h"
#include "dosmachine/machine_install.h"
#include "player/player_options.h"
#include "player/player_setup.h"

namespace {

std::string programsDirectory() {
    const std::string own = machinesetup::ownDirectory();
    if (own.empty() || machinesetup::missingProgram(own).empty()) return own;
    return dos::normalizeHostPath(own + "/" + ZORBIN_PROGRAMS_FROM_BIN);
}

}  // namespace

int main(int argc, char** argv) {
    player::PlayerOptions options;
    std::string error;
    if (!player::parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "zorbin: %s (zorbin --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(player::playerUsage(), stdout);
        return 0;
    }
    std::string machineDir;
    const int status = player::setUpMachine(options, programsDirectory(), machineDir, stdout, stderr);
    if (status != 0) return status;
    std::fflush(stdout);
    return runMachineTool({"--machine", machineDir, "--cwd", "C:\\ZORBIN", "--type", "ZORBIN.EXE", "--once"});
}
