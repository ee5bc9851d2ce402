// The run state of one start of the front end: where the program lives, how
// it was started, and the run it has prepared for the exit step. It is part
// of the front end's model (core/front_end_model.h); the screens, the launch
// and the exit step read and change it there.
#pragma once

#include <cstdint>
#include <string>

// Codes of pendingRun. At exit only zero against non-zero matters.
enum PendingRunCode : int16_t {
    runNothing = 0,
    runGame = 1,
    runNetworkGame = 2,
    runModemGame = 3,
    runDemo = 4,  // until its follow-up Run Game command makes it runGame
    runMapEditor = 5,
    runDosShell = 7,
};

// Room of the texts below in the files and requests they go into: a text
// holds at most size - 1 characters.
inline constexpr int programDirSize = 94;
inline constexpr int requestProgramSize = 94;
inline constexpr int requestArgsSize = 130;

// Files of a run, by bare name (the current directory).
inline constexpr const char* launchBatchName = "ZORB-IN.BAT";
inline constexpr const char* combinedWadName = "ZORBIN.WAD";

struct RunState {
    // Drive and directory of the program, no trailing backslash ("C:" for
    // a program in a root directory); empty when unknown.
    std::string programDir;
    int16_t startedByDriver = 0;    // 1 when the first argument is "ZEMLOAD"
    int16_t setupMode = 0;          // 1 when ZORBIN.INI was missing at start-up
    int16_t pendingRun = runNothing;  // a PendingRunCode
    std::string requestProgram;     // program the loader driver is to run
    std::string requestArgs;        // and its argument line
    int16_t rescanRequested = 0;    // 1 while a rescan of the drives is wanted
};
