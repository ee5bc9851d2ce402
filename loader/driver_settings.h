// ZEM.INI, the loader driver's settings: section "Settings", read once at
// start-up and written back whole (every key) when the driver ends.
//
//   [Settings]
//   WinCheck = False          refuse to start while Windows is running
//   MainAppName = Zorbin      the main program's name in messages and menus
//   MainAppExe = ZORBIN.BIN   the main program's file in the home directory
//   RunApp = 100              exit code: run the request
//   RunAppPause = 101         exit code: run the request, then wait for a key
//   RunAppLoop = 102          kept and written back; nothing uses it
//   ClearScreen = True        clear the screen before each requested program
//
// RunApp and RunAppPause must agree with the main program's request codes.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* driverSettingsFileName = "ZEM.INI";
inline constexpr const char* driverSettingsSection = "Settings";

// Longest texts of the two text settings; longer values are cut.
inline constexpr int maxMainAppName = 29;
inline constexpr int maxMainAppExe = 13;

struct DriverSettings {
    int16_t WinCheck = 0;
    std::string MainAppName = "Zorbin";
    std::string MainAppExe = "ZORBIN.BIN";
    int16_t RunApp = 100;
    int16_t RunAppPause = 101;
    int16_t RunAppLoop = 102;
    int16_t ClearScreen = 1;
};

// The settings in `fileName` (a DOS path); the defaults above for missing
// keys, empty values or a missing file.
DriverSettings loadDriverSettings(const char* fileName = driverSettingsFileName);

// Writes every setting into `fileName`, booleans as "True"/"False" and
// integers in decimal, keeping the rest of the file. Returns the bytes
// written, 0 when nothing changed, -1 when the file could not be written.
int32_t saveDriverSettings(const DriverSettings& settings, const char* fileName = driverSettingsFileName);
