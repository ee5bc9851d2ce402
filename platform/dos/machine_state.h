// The process's current machine: its directory, its configuration, the
// host directory of each drive and the DOS current drive and directories.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/machine.h"

namespace dos {

struct MachineState {
    bool present = false;
    std::string dir;                             // host directory of the machine
    MachineConfig config;
    std::string roots[26];                       // normalised host directory per drive
    int currentDrive = 2;                        // 0 = A:
    std::vector<std::string> currentDirs[26];    // short names from the drive's root
    bool startedInside = false;                  // the host working directory lay in a drive
};

MachineState& machineState();

// True when `drive` (0 = A:) is mapped on the current machine.
bool isMappedDrive(int drive);

}  // namespace dos
