// ZORB-IN.BAT, the launch batch, and the request that replaces it under the
// driver method.
//
// A game run under the batch method writes, line by line (CR LF each):
//   @echo off
//   C:                              drive of the game directory
//   cd C:\DOOM                      the game directory
//   DOOM.EXE @C:\ZORBIN\ZORBIN.RSP  the program and its response file
//   pause                           only when PauseScreen is set
//   C:                              drive of programDir
//   cd C:\ZORBIN                    programDir
//   MOLTrake                        the reload stub, which types ZORBIN.EXE
// The last three lines are the common tail of every run's batch
// (finishLaunchBatch), which the editor and DOS-shell runs use too.
//
// Under the driver method no batch is written: requestProgram and
// requestArgs are filled, and the exit step writes them to ZEM.RSP. A
// request is filled only when the driver's reader can take it whole
// (directory line, file name and argument line within its limits);
// otherwise the run is refused with requestTooLongMessage.
#pragma once

#include <cstdint>

class BatchFileIO;

// Capacity of every run's batch buffer.
inline constexpr int16_t launchBatchCapacity = 500;
// The reload stub's file, in programDir.
inline constexpr const char* reloadStubName = "MOLTRAKE.EXE";

// Messages of the game run's preparation.
extern const char* const missingGameFormat;        // "%s": the program's full name
extern const char* const batchFileErrorMessage;    // the batch could not be written whole
extern const char* const batchNoMemoryMessage;     // no buffer for the batch
extern const char* const missingReloadStubMessage; // MOLTRAKE.EXE is not in programDir
extern const char* const requestTooLongFormat;     // "%s": the program's full name

// Key of the Config menu's "~Z~orbin Settings..." item, typed after a
// missing game program together with Alt+C.
inline constexpr char zorbinSettingsHotkey = 'Z';
inline constexpr uint8_t scanAltC = 0x2E;

// True when the run is handed to the loader driver: it is the configured
// method and the driver started us, as the exit step requires.
bool driverMethodActive();

// The lines that start `program` in `gameDir` with the response file
// `responsePath`, and "pause" when `pause` is set. Lines that do not fit
// mark the batch failed (its flush then writes nothing).
void addGameLines(BatchFileIO& batch, const char* gameDir, const char* program, const char* responsePath,
                  bool pause);
// The common tail: back to `programDirectory` and the reload stub.
void addReturnLines(BatchFileIO& batch, const char* programDirectory);

// True when the loader driver's reader takes the request whole and it fits
// requestProgram and requestArgs: the directory part (up to and including
// the last backslash) within 80 characters, a file name of 1 to 13
// characters, arguments within 128.
bool requestFits(const char* program, const char* args);
// Fills requestProgram and requestArgs. When the request does not fit
// (requestFits), shows the warning requestTooLongFormat with the program,
// leaves both unchanged and returns 0; otherwise returns 1.
int16_t fillProcessRequest(const char* program, const char* args);

// Appends the common tail to `batch`, writes it and checks that programDir
// holds MOLTRAKE.EXE. Returns 1, or 0 after the message of the failure
// (batchFileErrorMessage for a file that could not be created or written
// whole, batchNoMemoryMessage without a buffer, missingReloadStubMessage
// when the stub is missing; the batch then stays on disk).
int16_t finishLaunchBatch(BatchFileIO& batch);

// Prepares a game run of `program` (a file name in the current game's
// directory: the game, or its serial or network driver). A missing program
// shows missingGameFormat and types Alt+C and "Z" (the Config menu on its
// settings item) into the keyboard buffer. Returns 1 when the batch is
// written or the request filled, 0 when not (the user has been told why).
int16_t writeLaunchBatch(const char* program);
