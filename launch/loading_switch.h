// The loading-method switch, offered at start-up when the configured method
// (UseZEM) differs from the way the main program was started.
//
// Under the batch method ZORBIN.EXE is the main program; under the driver
// method ZORBIN.EXE is the loader driver and the main program is ZORBIN.BIN.
// The switch writes ZORB-IN.BAT in the current directory (programDir), which
// renames the files and starts the reload stub:
//   installing the driver (1)        removing the driver (0)
//   ren ZORBIN.EXE ZORBIN.BIN        ren ZORBIN.EXE ZEM.DRV
//   ren ZEM.DRV ZORBIN.EXE           ren ZORBIN.BIN ZORBIN.EXE
// then three echo lines, "pause" and "MOLTrake".
//
// It runs before the application exists, so it talks on the plain console.
#pragma once

#include <cstdint>
#include <cstdio>

// Directions of the switch.
inline constexpr int16_t switchToBatch = 0;   // remove the driver
inline constexpr int16_t switchToDriver = 1;  // install the driver

// Offers the switch in `direction` on `out` and waits for Enter or Esc
// (keyboard buffer first, then the terminal; other keys are ignored; no key
// at all counts as Esc). Esc: nothing changes, -1. Enter: checks that the
// file the second rename needs (ZEM.DRV to install, ZORBIN.BIN to remove) is
// there, deletes the stale target of the first rename (ZORBIN.BIN to
// install, ZEM.DRV to remove), writes the batch and checks that programDir
// holds MOLTRAKE.EXE. Returns the direction when the batch is ready, -1
// after a message when not (a batch already written is deleted again). Any
// other direction returns -1 at once.
int16_t switchLoadingMethod(int16_t direction, std::FILE* out);

// The same on standard output.
int16_t switchLoadingMethod(int16_t direction);
