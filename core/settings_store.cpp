#include "core/settings_store.h"

#include "core/settings.h"
#include "fileio/file_lock.h"

namespace {

struct LoadedSettings {
    std::string text;
    bool known = false;  // loaded from a settings text (or from no file)
};

LoadedSettings& loadedSettings() {
    static LoadedSettings loaded;
    return loaded;
}

}  // namespace

// Without a text loaded (no load yet, or a file that held no settings
// text) the store reads the file as it stands, as any store does.
SettingsStore::SettingsStore()
    : IniIO(settingsFileName, loadedSettings().known ? loadedSettings().text : std::string()) {
    if (!loadedSettings().known) {
        // Read now, exactly as IniIO(fileName) reads it.
        IniIO fresh(settingsFileName);
        hasText = fresh.hasText;
        text = fresh.text;
        loadedText = fresh.loadedText;
        fresh.modified = 0;
    }
    lockFileName = frontEndLockName;
    lockSlot = settingsLockSlot;
}

void rememberLoadedSettings(const std::string& text, bool readable) {
    loadedSettings().text = readable ? text : std::string();
    loadedSettings().known = readable;
}
