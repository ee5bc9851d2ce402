// Start-up and exit of the main program, the parts that need no screen, on
// the run state of the front end's model: the program's own directory, the
// start-up check of the loading method, and the exit step that hands a
// prepared run over to the command interpreter (batch method) or to the
// loader driver (driver method).
//
// The two loading methods:
//   batch   the exit step types "ZORB-IN.BAT" and Enter into the keyboard
//           buffer and ends with 0; the command interpreter runs the batch.
//   driver  the loader driver started us with "ZEMLOAD"; the exit step
//           writes the request file and ends with 100, or 101 to pause.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "core/file_exists.h"
#include "core/front_end_model.h"

// Exit codes of the main program. The loader driver's RunApp and
// RunAppPause settings default to the two request codes.
enum ExitCode : int {
    exitNormal = 0,
    exitRunRequest = 100,       // run the request, then start us again
    exitRunRequestPause = 101,  // the same, with a pause after the run
};

// The loader driver's first argument to the main program.
inline constexpr const char* driverArgument = "ZEMLOAD";

// The drive and directory of a program path without the trailing backslash:
// "C:\GAMES\ZORBIN\ZORBIN.EXE" gives "C:\GAMES\ZORBIN", "C:\ZORBIN.EXE"
// gives "C:". A path without a directory gives its drive alone (or "").
std::string programDirFromPath(const std::string& programPath);

// Sets the model's programDir from the program's own path (argv[0],
// through the DOS view). Returns 0, or the DOS error number when the program lies outside
// every drive, or errPathNotFound when its directory does not fit.
int setProgramDir(const char* argv0);

// Makes programDir the current drive and directory when the program was
// started from a host directory outside the machine (the current directory
// is then only a drive's root, and ZORBIN.INI and PWAD.LST would land
// there). Returns 0, or the DOS error of the change.
int enterProgramDirFromOutside();

// True when the first argument after the program name is exactly "ZEMLOAD"
// (case-sensitive).
bool isStartedByDriver(int argc, const char* const* argv);

// The loading-method switch to offer at start-up: -1 none, 0 to the batch
// method, 1 to the driver method. Without ZORBIN.INI there is never one.
int switchTarget(bool iniExists, bool startedByDriver, bool useZEM);

// The loading-method switch, given its target (0 batch, 1 driver). Returns
// the target when the switch batch is written and ready to run, -1 when the
// user declined or the batch could not be prepared.
using LoadingMethodSwitch = std::function<int(int target)>;

enum class StartupOutcome {
    runApplication,  // go on: create and run the application
    exitForSwitch,   // "ZORB-IN.BAT" and Enter are typed: end now with exit code 0
};

// Start-up steps 3 and 4 on the process-wide model: startedByDriver from the
// arguments; with ZORBIN.INI present, UseZEM from it and, when it disagrees
// with how we were started, the switch; a declined switch makes UseZEM match
// startedByDriver in memory and in the file. Without ZORBIN.INI, setupMode
// becomes 1 (the caller shows the greeting). programDir is set by the caller.
StartupOutcome checkLoadingMethod(int argc, const char* const* argv,
                                  const LoadingMethodSwitch& offerSwitch);

// The console greeting of a start in setup mode, before the application
// exists: prints "Welcome to Zorbin!", a line break and "Press any key to
// load Zorbin in setup mode..." to `out`, then waits for one key (keyboard
// buffer first, then the terminal). Returns the key's BIOS code, or -1 when
// there is no terminal and no waiting key.
int showSetupGreeting(std::FILE* out);

// Writes the request file ZEM.RSP into `directory` from program and args.
// Its result is not examined by the exit step.
using RequestFileWriter =
    std::function<int(const char* directory, const char* program, const char* args)>;

// The exit step, after the application has ended. With a run pending: under
// the driver method (useZEM and startedByDriver both set) calls `writer`
// (when given) with the model's programDir, requestProgram and requestArgs
// and returns 101 when pauseScreen is set, else 100, leaving the keyboard
// buffer alone; otherwise types "ZORB-IN.BAT" CR LF into the keyboard buffer
// and returns 0. With nothing pending: when ZORB-IN.BAT exists, deletes
// ZORBIN.WAD and then ZORB-IN.BAT, and returns 0.
int finishRun(int pendingRunCode, bool useZEM, bool startedByDriverFlag, bool pauseScreen,
              const RequestFileWriter& writer = {});

// finishRun on the process-wide model.
int finishRun(const RequestFileWriter& writer = {});
