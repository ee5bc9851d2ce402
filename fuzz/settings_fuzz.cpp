// Fuzz target: ZORBIN.INI as the front end loads it. The fuzzed file is
// loaded into a settings record (every text must stay inside its field,
// every number inside its range); the record is saved into a new file and
// loaded again, and must come back the same.
#include <cstring>
#include <string>

#include "core/settings.h"
#include "fileio/ini_io.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

// What the load keeps out of the record or the save leaves out of the file.
bool roundTrips(const SettingInfo& info) {
    return std::strncmp(info.key, "OpponentRating", 14) != 0 && std::strcmp(info.key, "UseZEM") != 0;
}

int16_t numberOf(Settings& s, const SettingInfo& info) {
    int16_t value = 0;
    std::memcpy(&value, info.field(s), sizeof value);
    return value;
}

void checkLoaded(Settings& s) {
    for (const SettingInfo& info : settingTable()) {
        std::string name = std::string(info.section) + "/" + info.key;
        if (info.kind == SettingKind::text) {
            const char* text = static_cast<const char*>(info.field(s));
            check(std::memchr(text, '\0', size_t(info.size)) != nullptr, "text not terminated in its field: " + name);
        } else if (info.kind == SettingKind::integer && info.low <= info.high) {
            int16_t value = numberOf(s, info);
            check((value >= info.low && value <= info.high) || value == info.numberDefault,
                  "number outside its range: " + name + " = " + std::to_string(value));
        }
    }
}

// A text as the file gives it back: a value cut to its field may end in a
// blank or a carriage return, which the reader drops from a value's end.
std::string asReadBack(const void* field) {
    std::string text = static_cast<const char*>(field);
    size_t end = text.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string differences(Settings& a, Settings& b) {
    std::string found;
    for (const SettingInfo& info : settingTable()) {
        if (!roundTrips(info)) continue;
        bool same = info.kind == SettingKind::text ? asReadBack(info.field(a)) == asReadBack(info.field(b))
                                                   : numberOf(a, info) == numberOf(b, info);
        if (!same) found += std::string(" ") + info.section + "/" + info.key;
    }
    return found;
}

}  // namespace

int settingsTarget(const uint8_t* data, size_t size) {
    if (!machineReady() || !writeHostFile("ZORBIN.INI", asText(data, size))) return 0;
    removeHostFile("SAVED.INI");
    Settings loaded;
    resetToDefaults(loaded);
    {
        IniIO ini("C:\\ZORBIN.INI");
        loadSettings(ini, loaded);
        ini.modified = 0;  // the fuzzed file is not written back
    }
    checkLoaded(loaded);

    bool saved = false;
    {
        IniIO out("C:\\SAVED.INI");
        saved = saveSettings(out, loaded);
    }
    check(saved, "the settings could not be saved into a new file");
    Settings again;
    resetToDefaults(again);
    {
        IniIO in("C:\\SAVED.INI");
        loadSettings(in, again);
    }
    std::string changed = differences(loaded, again);
    check(changed.empty(), "saved settings load back otherwise:" + changed);
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::settingsTarget(data, size); }
#endif
