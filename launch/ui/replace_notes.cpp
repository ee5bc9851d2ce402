/*
 * Adds the notes of a PWAD to its detail line and asks the user before one of its maps is taken.
 * Both look at the PWAD's file against the current game's mode and directory, read from settings()
 * on each call. The answer is only returned; nothing is replaced here.
 */
#include "launch/ui/replace_notes.h"

#include <set>

#include "core/settings.h"
#include "catalogue/pwad_catalogue.h"
#include "launch/pwad_notes.h"
#include "platform/tui/tui.h"

namespace {

const char* const lacksFormat =
    "%s of %s needs %s, which neither it nor the game's IWAD has: the game stops on that map.  Replace it anyway?";
const char* const notCarriedFormat = "%s holds %s.  ZORBIN.WAD does not carry %s: the map plays without %s.";

// Entry 1 is DOOM II; every other mode uses entry 0.
const char* gameDir() {
    const Settings& s = settings();
    return s.programs.game[s.choices.DoomMode == modeDoom2 ? 1 : 0].Dir;
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names, size_t most) {
    // With four names and `most` 3 the result is "A, B and C and more": " and " goes before the
    // last name shown, whether the list ends there or is cut.
    std::string text;
    for (size_t i = 0; i < names.size() && i < most; ++i) {
        if (i > 0) text += i + 1 == names.size() || i + 1 == most ? " and " : ", ";
        text += names[i];
    }
    if (names.size() > most) text += " and more";
    return text;
}

}  // namespace

std::string pwadInfoWithNotes(const PwadEntry& pwad, const char* info) {
    const std::string notes = pwadNotesText(readPwadNotes(pwadFullPath(pwad), settings().choices.DoomMode, gameDir()));
    return notes.empty() ? std::string(info) : std::string(info) + "  " + notes;
}

bool confirmReplace(const PwadEntry& pwad, const char* mapName) {
    const std::string path = pwadFullPath(pwad);
    const wadres::MissingNames lacks = mapLacks(path, mapName, settings().choices.DoomMode, gameDir());
    if (!lacks.empty()) {
        std::vector<std::string> names = lacks.textures;
        names.insert(names.end(), lacks.flats.begin(), lacks.flats.end());
        const std::string what = listed(names, 3);
        if (tui::messageBox(tui::mfWarning | tui::mfYesButton | tui::mfNoButton, lacksFormat, mapName, pwad.name,
                            what.c_str()) != tui::cmYes)
            return false;
    }
    // Once a PWAD in the program's life.
    static std::set<std::string> noted;
    // Reached only when the map is to be taken, so a refusal above does not use up the note.
    // insert().second is true only for a path not yet in the set, and a PWAD without such lumps is
    // never entered.
    const std::vector<std::string> gameChanging = pwadGameChangingLumps(path);
    if (!gameChanging.empty() && noted.insert(path).second) {
        const std::string lumps = listed(gameChanging, 3);
        const char* them = gameChanging.size() == 1 ? "it" : "them";
        tui::messageBox(tui::mfInformation | tui::mfOKButton, notCarriedFormat, pwad.name, lumps.c_str(),
                        lumps.c_str(), them);
    }
    return true;
}
