// SettingsStore: ZORBIN.INI as the exit command saves it, beside other
// front ends that may save it too.
//
// The store holds the text the settings were loaded from (loadSettingsFile
// remembers it), not the file as it stands at exit: so the entries this
// front end writes count as its changes only where they differ from what it
// loaded, and the save (IniIO::save) puts just those into the file as
// another front end may have saved it meanwhile. The save holds the
// settings' slot of the front end's lock file, so two saves take turns.
#pragma once

#include <string>

#include "fileio/ini_io.h"

class SettingsStore : public IniIO {
public:
    SettingsStore();
};

// Remembers `text` as what the settings in memory were loaded from (empty
// for a missing file); `readable` false when the file held no settings text.
void rememberLoadedSettings(const std::string& text, bool readable);
