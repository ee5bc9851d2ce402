// Load and save of ZEM.INI through the INI store.
#include "loader/driver_settings.h"

#include "fileio/ini_io.h"

namespace {

// Both callers pass a `max` (29 and 13) far below the 256 bytes of the buffer; a larger limit must
// stay below that size. The zero fill makes `value` an empty text from the start.
std::string readText(IniIO& ini, const char* key, const std::string& fallback, int16_t max) {
    char value[256] = {};
    ini.readString(driverSettingsSection, key, value, fallback.c_str(), max);
    return value;
}

}  // namespace

DriverSettings loadDriverSettings(const char* fileName) {
    // An untouched second object supplies the fallbacks, so the default values stand in one place,
    // the struct itself.
    const DriverSettings defaults;
    DriverSettings settings;
    IniIO ini(fileName);
    const char* section = driverSettingsSection;
    settings.WinCheck = ini.readBool(section, "WinCheck", defaults.WinCheck);
    settings.MainAppName = readText(ini, "MainAppName", defaults.MainAppName, maxMainAppName);
    settings.MainAppExe = readText(ini, "MainAppExe", defaults.MainAppExe, maxMainAppExe);
    settings.RunApp = ini.readInt(section, "RunApp", defaults.RunApp);
    settings.RunAppPause = ini.readInt(section, "RunAppPause", defaults.RunAppPause);
    settings.RunAppLoop = ini.readInt(section, "RunAppLoop", defaults.RunAppLoop);
    settings.ClearScreen = ini.readBool(section, "ClearScreen", defaults.ClearScreen);
    return settings;
}

int32_t saveDriverSettings(const DriverSettings& settings, const char* fileName) {
    IniIO ini(fileName);
    const char* section = driverSettingsSection;
    // Picks the spelling "True"/"False" for booleans, so a value read as "no" goes back as
    // "False".
    constexpr int16_t trueFalse = 1;
    // In a new file the keys stand in the order of these calls, WinCheck first and ClearScreen
    // last.
    ini.writeBool(section, "WinCheck", settings.WinCheck, trueFalse);
    ini.writeString(section, "MainAppName", settings.MainAppName.c_str());
    ini.writeString(section, "MainAppExe", settings.MainAppExe.c_str());
    ini.writeInt(section, "RunApp", settings.RunApp);
    ini.writeInt(section, "RunAppPause", settings.RunAppPause);
    ini.writeInt(section, "RunAppLoop", settings.RunAppLoop);
    ini.writeBool(section, "ClearScreen", settings.ClearScreen, trueFalse);
    return ini.save();
}
