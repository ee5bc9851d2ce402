// ZORB-IN.BAT for a switch of the loading method, and its console dialogue.
#include "launch/loading_switch.h"

#include <string>

#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "fileio/batch_file_io.h"
#include "launch/launch_batch.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"

namespace {

constexpr int keyEnter = 13;
constexpr int keyEscape = 27;

// The files of one direction: the program that is renamed away, the file
// that takes its name, and what each is called afterwards.
struct SwitchRenames {
    const char* staleTarget;  // deleted first, so the first rename finds its target free
    const char* firstFrom;
    const char* firstTo;
    const char* secondFrom;  // must exist, or no ZORBIN.EXE would be left
    const char* secondTo;
};

constexpr SwitchRenames installRenames = {"ZORBIN.BIN", "ZORBIN.EXE", "ZORBIN.BIN", "ZEM.DRV", "ZORBIN.EXE"};
constexpr SwitchRenames removeRenames = {"ZEM.DRV", "ZORBIN.EXE", "ZEM.DRV", "ZORBIN.BIN", "ZORBIN.EXE"};

void print(std::FILE* out, const char* text) { std::fputs(text, out); }

// Enter or Esc; any other key is ignored. No key source at all is Esc.
int waitForEnterOrEscape() {
    for (;;) {
        const int key = keyboard::waitConsoleKey();
        if (key < 0) return keyEscape;
        const int character = key & 0xFF;
        if (character == keyEnter || character == keyEscape) return character;
    }
}

void addBatchLines(BatchFileIO& batch, const SwitchRenames& renames) {
    batch.addLine("ren %s %s", renames.firstFrom, renames.firstTo);
    batch.addLine("ren %s %s", renames.secondFrom, renames.secondTo);
    batch.addLine("echo If no file errors are displayed above, then ZORBIN's");
    batch.addLine("echo loading method has be successfully changed.");
    batch.addLine("echo If an error IS displayed, then press [Control-C] NOW and re-install ZORBIN!");
    batch.addLine("pause");
    batch.addLine("MOLTrake");
}

}  // namespace

int16_t switchLoadingMethod(int16_t direction, std::FILE* out) {
    if (direction != switchToBatch && direction != switchToDriver) return -1;
    const SwitchRenames& renames = direction == switchToDriver ? installRenames : removeRenames;

    print(out, "Request to switch ZORBIN loading method encountered.\n");
    print(out, "   NOTE: PRESSING A KEY *DURING* THE SWITCHING PROCESS MAY\n");
    print(out, "   CAUSE ZORBIN TO TERMINATE PREMATURELY AND CORRUPT THIS PROCESS!\n");
    print(out, "Press [ENTER] to initiate changes or [ESC] to abort...\n");
    std::fflush(out);
    if (waitForEnterOrEscape() == keyEscape) return -1;

    // Without the file of the second rename the batch would rename the
    // running program away and leave no ZORBIN.EXE: refuse before anything
    // on disk changes.
    if (!fileExists(renames.secondFrom)) {
        std::fprintf(out, "The file %s is missing from the ZORBIN directory, so the\n", renames.secondFrom);
        print(out, "loading method cannot be changed.  Nothing has been changed.\n");
        std::fflush(out);
        return -1;
    }

    dos::remove(renames.staleTarget);
    BatchFileIO batch(launchBatchName, 0, launchBatchCapacity);
    addBatchLines(batch, renames);
    switch (batch.flush()) {
    case batchWritten: break;
    case batchNoMemory:
        print(out, "Not enough memory to generate batch processing file!\n");
        print(out, "   Free up some memory (TSRs?) and try again.\n");
        std::fflush(out);
        dos::remove(launchBatchName);
        return -1;
    default:
        print(out, "File error generating batch processing file!\n");
        print(out, "   Check available disk space, then try again.\n");
        std::fflush(out);
        dos::remove(launchBatchName);
        return -1;
    }

    const std::string stubPath = runState().programDir + "\\" + reloadStubName;
    if (!fileExists(stubPath.c_str())) {
        print(out, "The program MOLTRAKE.EXE is missing and is needed in order\n");
        print(out, "to return from an external process to ZORBIN.  This file must\n");
        print(out, "reside in the ZORBIN directory.\n");
        std::fflush(out);
        dos::remove(launchBatchName);
        return -1;
    }
    return direction;
}

int16_t switchLoadingMethod(int16_t direction) { return switchLoadingMethod(direction, stdout); }
