// The loader driver: starts the main program as a child with "ZEMLOAD",
// and while it ends with a request code runs the request in ZEM.RSP and
// starts it again.
//
// Loop states: 2 start the main program, 3 run the request, 1 stop.
// Exit codes: 0 after the loop, 1 Windows is running (WinCheck set),
// 2 the main program's file is missing (also: no machine, or the driver
// lies outside every drive of its machine).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "loader/driver_console.h"
#include "loader/driver_settings.h"
#include "loader/process_request.h"

enum DriverState : int16_t {
    stateStop = 1,
    stateStartMain = 2,
    stateRunRequest = 3,
};

enum DriverExitCode : int {
    driverExitNormal = 0,
    driverExitWindows = 1,
    driverExitMainMissing = 2,
};

// Drive and directory of a program path with the trailing backslash:
// "C:\ZORBIN\ZORBIN.EXE" gives "C:\ZORBIN\", "C:\ZORBIN.EXE" gives "C:\".
// A path without a backslash gives its drive ("C:") or "".
std::string homeDirectoryOf(const std::string& programPath);

// Makes a directory text current: nothing for an empty text; otherwise the
// drive named by its first letter (when it has one) becomes the current
// drive, a trailing backslash is cut (not the root's), and the directory
// becomes the current one of that drive. Returns 0 or a DOS error number.
int changeToDirectory(const std::string& directory);

// Cuts an argument line into arguments before each "-" or "/" that begins a
// word (at the start of the line or after a blank), so that the program gets
// its whole line back: "@C:\X.RSP -warp 1 1" gives "@C:\X.RSP " and
// "-warp 1 1". Names such as C:\ZORB-IN\ZORBIN.RSP stay whole. An empty
// text before the first cut is dropped.
std::vector<std::string> splitArgumentLine(const std::string& line);

// The command tail a child gets for an argument list: the arguments joined
// by one blank, as a DOS program start joins them.
std::string commandTailOf(const std::vector<std::string>& arguments);

// Finds a program file by name: a name with a drive or directory as it
// stands; a bare name in the current directory, then in each directory of
// the machine's PATH. True with its DOS path in `found`.
bool findProgram(const std::string& fileName, std::string& found);

class LoaderDriver {
public:
    // `home`: the driver's home directory (with trailing backslash);
    // `passedArguments`: the driver's own arguments, handed to the main
    // program after "ZEMLOAD".
    LoaderDriver(DriverSettings settings, std::string home, std::vector<std::string> passedArguments,
                 std::FILE* console, KeySource waitKey);

    // The main program's full name: home directory and MainAppExe.
    std::string mainProgram() const;
    // Runs the loop from state 2 until state 1.
    void run();

private:
    int16_t startMainProgram();
    int16_t runRequest();
    void reportStartFailure(const std::string& name, const char* prefix, int startError);

    DriverSettings settings_;
    std::string home_;
    std::vector<std::string> mainArguments_;
    std::FILE* console_;
    KeySource waitKey_;
    bool pauseAfter_ = false;
};

// The whole driver program: start-up, the loop, the end. `argv[0]` is the
// driver's own path. Returns the driver's exit code.
int runLoaderDriver(int argc, const char* const* argv, std::FILE* console, const KeySource& waitKey);
