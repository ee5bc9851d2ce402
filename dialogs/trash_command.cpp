// The Trash Pwad command (Del): the PWAD focused in the main window goes
// into the trashcan below the program's directory.
#include <string>

#include "catalogue/pwad_catalogue.h"
#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "core/notices.h"
#include "dialogs/trashcan.h"

void trashSelectedPwad(const FrontEndModel& model) {
    // No row, or a row whose catalogue record is gone.
    PwadEntry* entry = model.selectedPwad();
    if (entry == nullptr) {
        notices().error("Can't find requested pwad file to trash.  Refresh pwad list.");
        return;
    }
    const std::string trashDirectory = model.run.programDir + "\\TRASH";
    TrashCan trashCan(trashDirectory.c_str());
    const std::string fileName = std::string(entry->name) + ".WAD";
    // The lists keep showing the PWAD until the drives are rescanned; a
    // second trash of it finds no file and says so.
    trashCan.moveToTrash(pwadDirectory(*entry), fileName.c_str());
}
