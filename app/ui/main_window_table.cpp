// The main window's map replacement table: replacing and restoring IWAD
// rows, loading and saving the table, and the rescan that invalidates it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/startup.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "app/ui/map_names.h"
#include "catalogue/pwad_catalogue.h"
#include "fileio/basic_file_io.h"
#include "fileio/ini_io.h"
#include "platform/keyboard/keyboard.h"

namespace {

constexpr uint8_t scanF5 = 0x3F;
constexpr const char* invalidEntriesMessage =
    "Invalid MapReplacement entries in ZORBIN.INI.  File may be corrupted.";

}  // namespace

void MainWindow::replaceMap(int16_t pwadRow, int16_t mapRow, int16_t iwadRow) {
    if (!pwadList || !pwadMapList || !iwadMapList) return;
    if (!pwadList->list() || !pwadMapList->list() || !iwadMapList->list()) return;
    const int p = pwadRow == -1 ? pwadList->focused : pwadRow;
    const int m = mapRow == -1 ? pwadMapList->focused : mapRow;
    const int r = iwadRow == -1 ? iwadMapList->focused : iwadRow;
    if (p < 0 || p >= pwadList->rowCount() || r < 0 || r >= iwadMapList->rowCount() || m < 0) return;
    // The map rows of PWAD p itself, whichever PWAD the map list shows now,
    // so the entry and the row text always name the same map.
    const std::vector<std::string> maps = mapRowsOf(pwadList->entryAt(p));
    if (m >= static_cast<int>(maps.size())) return;

    // The lump name leads the map row: E1M1 for DOOM, MAP01 for DOOM II.
    char lump[6] = {};
    std::snprintf(lump, sizeof lump, "%s", maps[static_cast<size_t>(m)].c_str());
    lump[settings().choices.DoomMode == modeDoom2 ? 5 : 4] = '\0';
    char text[32];
    std::snprintf(text, sizeof text, "%-8s  %s", pwadList->rowText(p), lump);
    replaceItemText(iwadMapList, text, r);
    table[static_cast<size_t>(r)] = {static_cast<int16_t>(p), static_cast<int16_t>(m)};
    iwadMapList->focusItem(r + 1 < iwadMapList->rowCount() ? r + 1 : 0);
}

void MainWindow::restoreMap(int16_t iwadRow) {
    if (!iwadMapList) return;
    const int r = iwadRow == -1 ? iwadMapList->focused : iwadRow;
    if (r < 0 || r >= iwadMapList->rowCount() || r >= replacementCount) return;
    const Settings& s = settings();
    const char* name = mapName(s.choices.DoomMode, s.choices.Episode, r);
    char text[32];
    std::snprintf(text, sizeof text, "%-28s", name ? name : "");
    replaceItemText(iwadMapList, text, r);
    table[static_cast<size_t>(r)] = MapReplacement{};
}

void MainWindow::restoreAllMaps() {
    const int count = currentMapCount();
    for (int r = 0; r < count; ++r)
        if (table[static_cast<size_t>(r)].replaced()) restoreMap(static_cast<int16_t>(r));
}

void MainWindow::clearReplacements() { clearTable(table); }

int16_t MainWindow::countReplacements(int16_t* warpTo) {
    if (warpTo) *warpTo = iwadMapList ? iwadMapList->warpIndex : 0;
    return countReplaced(table, currentMapCount());
}

void MainWindow::loadReplacements(IniIO& ini) {
    iwadMapList->warpIndex = readWarpTo(ini);
    clearTable(table);
    if (pwadList->rowCount() == 0) {
        // Nothing to replace with: ask for a rescan, unless the failed load
        // of the list has asked already (the idle processing then starts
        // it, and a second request would open the drive dialog twice).
        if (!rescanRequested) keyboard::pushKeystroke(0, scanF5);
        return;
    }

    bool invalid = false;
    for (const StoredReplacement& stored : readStoredReplacements(ini)) {
        // Rows of another game's longer list do not exist here: dropped.
        if (stored.entry >= iwadMapList->rowCount()) continue;
        if (stored.pwadRow < 0 || stored.pwadRow >= pwadList->rowCount()) {
            invalid = true;
            continue;
        }
        pwadMapList->showMaps(pwadList->entryAt(stored.pwadRow));
        if (stored.mapRow < 0 || stored.mapRow >= pwadMapList->rowCount()) {
            invalid = true;
            continue;
        }
        replaceMap(stored.pwadRow, stored.mapRow, stored.entry);
    }
    if (invalid) tui::messageBox(invalidEntriesMessage, tui::mfWarning | tui::mfOKButton);
    if (PwadEntry* pwad = selectedPwad()) pwadMapList->showMaps(pwad);
}

bool MainWindow::saveReplacements(IniIO& ini) {
    return writeReplacements(ini, table, iwadMapList ? iwadMapList->warpIndex : 0);
}

int16_t MainWindow::rescanDrives(const char* drives) {
    // The scan reloads the catalogue, which frees the names the PWAD list
    // shows: let go of them first.
    pwadList->newList(nullptr);
    char listError[BasicFileIO::messageSize] = {};
    const Settings& s = settings();
    const int16_t found = rescanCatalogue(s.choices.DoomMode, drives, s.RootDir, this, listError);
    // A rescan has run: any request for one made at start-up is answered.
    rescanRequested = 0;
    pwadList->showCatalogue();
    // The stored rows meant the old lists.
    restoreAllMaps();
    pwadMapList->showMaps(selectedPwad());
    // A list that could not be made or written: the old one stays, and the
    // user must hear why the new PWADs do not show.
    if (listError[0] != '\0') {
        const std::string text = std::string("PWAD.LST could not be written.\n") + listError;
        tui::messageBox(text.c_str(), tui::mfWarning | tui::mfOKButton);
    }
    return found;
}
