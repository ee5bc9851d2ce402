// The main window's map replacement table: replacing and restoring IWAD
// rows, loading and saving the table, and the rescan that invalidates it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "catalogue/pwad_catalogue.h"
#include "core/front_end_model.h"
#include "core/kept_replacements.h"
#include "core/map_names.h"
#include "core/pwad_rows.h"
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
    // The maps of PWAD p itself, whichever PWAD the map list shows now, so
    // the slot and the row text always name the same map.
    PwadEntry* pwad = pwadList->entryAt(p);
    const std::vector<const PwadMapEntry*> maps = mapRowOrder(pwad);
    if (pwad == nullptr || m >= static_cast<int>(maps.size())) return;
    if (!frontEnd().maps.replace(r, *pwad, *maps[static_cast<size_t>(m)])) return;
    showSlot(r);
    iwadMapList->focusItem(r + 1 < iwadMapList->rowCount() ? r + 1 : 0);
}

void MainWindow::showSlot(int slot) {
    if (iwadMapList) iwadMapList->showSlot(slot);
}

void MainWindow::restoreMap(int16_t iwadRow) {
    if (!iwadMapList) return;
    const int r = iwadRow == -1 ? iwadMapList->focused : iwadRow;
    if (r < 0 || r >= iwadMapList->rowCount() || r >= replacementCount) return;
    frontEnd().maps.restore(r);
    showSlot(r);
}

void MainWindow::restoreAllMaps() {
    const int count = currentMapCount();
    for (int r = 0; r < count; ++r)
        if (frontEnd().maps.rowsAt(r).replaced()) restoreMap(static_cast<int16_t>(r));
}

void MainWindow::clearReplacements() { frontEnd().maps.clear(); }

int16_t MainWindow::countReplacements(int16_t* warpTo) {
    if (warpTo) *warpTo = frontEnd().maps.warpTo;
    return frontEnd().maps.countReplaced(currentMapCount());
}

StoredTable MainWindow::replacements() const { return storedRowsOf(frontEnd().maps); }

void MainWindow::loadReplacements(IniIO& ini) {
    const MapTableLoad loaded = loadMapTable(ini, frontEnd().maps, iwadMapList->rowCount());
    if (pwadList->rowCount() == 0) {
        // Nothing to replace with: ask for a rescan, unless the failed load
        // of the list has asked already (the idle processing then starts
        // it, and a second request would open the drive dialog twice).
        if (!runState().rescanRequested) keyboard::pushKeystroke(0, scanF5);
        return;
    }
    for (int slot = 0; slot < iwadMapList->rowCount(); ++slot)
        if (frontEnd().maps.rowsAt(slot).replaced()) showSlot(slot);
    // As after replacing by hand: the IWAD row after the last slot filled.
    if (loaded.lastSlot >= 0)
        iwadMapList->focusItem(loaded.lastSlot + 1 < iwadMapList->rowCount() ? loaded.lastSlot + 1 : 0);
    if (loaded.invalid) tui::messageBox(invalidEntriesMessage, tui::mfWarning | tui::mfOKButton);
    if (PwadEntry* pwad = selectedPwad()) pwadMapList->showMaps(pwad);
}

bool MainWindow::saveReplacements(IniIO& ini) { return writeMapTable(ini, frontEnd().maps); }

int16_t MainWindow::rescanDrives(const char* drives) {
    // The table's records go with the catalogue: name the replacements first.
    const std::vector<NamedReplacement> replaced =
        gameChangedSinceRescan ? replacedBeforeGameChange : nameReplacements(frontEnd().maps, currentMapCount());
    gameChangedSinceRescan = false;
    replacedBeforeGameChange.clear();
    // The scan reloads the catalogue, which frees the names the PWAD list
    // shows: let go of them first.
    pwadList->newList(nullptr);
    char listError[BasicFileIO::messageSize] = {};
    const Settings& s = settings();
    const int16_t found = rescanCatalogue(s.choices.DoomMode, drives, s.RootDir, this, listError);
    // A rescan has run: any request for one made at start-up is answered.
    runState().rescanRequested = 0;
    pwadList->showCatalogue();
    // The stored rows meant the old lists: the replacements found again
    // come back on the new ones.
    restoreAllMaps();
    const std::vector<NamedReplacement> dropped = putBackReplacements(frontEnd().maps, replaced, currentMapCount());
    for (const NamedReplacement& r : replaced) showSlot(r.slot);
    pwadMapList->showMaps(selectedPwad());
    if (!dropped.empty()) tui::messageBox(droppedReplacementsText(dropped).c_str(), tui::mfInformation | tui::mfOKButton);
    // A list that could not be made or written: the old one stays, and the
    // user must hear why the new PWADs do not show.
    if (listError[0] != '\0') {
        const std::string text = std::string("PWAD.LST could not be written.\n") + listError;
        tui::messageBox(text.c_str(), tui::mfWarning | tui::mfOKButton);
    }
    return found;
}
