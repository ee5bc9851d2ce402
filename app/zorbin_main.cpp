// ZORBIN.EXE, the main program: start-up, the application, and the exit
// step that hands a prepared run over.
//
// Start-up: a banner; the program's own directory (the model's programDir)
// from its path; whether the loader driver started it ("ZEMLOAD"); when it
// was started from outside the machine, the program directory made current;
// the stale temporary files of killed front ends removed; with ZORBIN.INI
// the loading-method check, without it setup mode and its greeting. Then
// the application runs until the exit command, and the exit step types the
// launch batch's name into the keyboard buffer (batch method) or ends with
// a request code (driver method), or cleans up the last run's files.
#include <cstdio>

#include "app/startup.h"
#include "app/ui/application.h"
#include "catalogue/pwad_search.h"
#include "core/front_end_model.h"
#include "fileio/ini_io.h"
#include "fileio/temporary_file.h"
#include "launch/loading_switch.h"
#include "loader/process_request.h"
#include "platform/dos/dos.h"
#include "platform/tui/terminal_screen.h"

namespace {

// The switch of the loading method, on the console before the application
// exists.
int offerSwitch(int target) { return switchLoadingMethod(static_cast<int16_t>(target)); }

}  // namespace

int main(int argc, char** argv) {
    std::fputs("ZORBIN - the DOOM and DOOM II front end\n", stdout);
    std::fflush(stdout);

    if (dos::useMachineFromEnvironment() != dos::errNone) {
        std::fprintf(stderr, "ZORBIN: no DOS machine: DOSMACHINE must name a machine directory (%s).\n",
                     dos::environmentMachineProblem().c_str());
        return 1;
    }
    if (argc < 1 || setProgramDir(argv[0]) != dos::errNone) {
        // Only the request file needs programDir; the program runs on.
        std::fprintf(stderr, "ZORBIN: %s lies outside every drive; no program directory.\n",
                     argc >= 1 ? argv[0] : "the program");
    }

    if (enterProgramDirFromOutside() != dos::errNone) {
        std::fprintf(stderr, "ZORBIN: cannot change to the program directory %s.\n", runState().programDir.c_str());
        return 1;
    }
    // Temporary files that a killed front end left behind; those a running
    // one is writing stay.
    removeStaleTemporaries(iniTemporaryName(settingsFileName));
    removeStaleTemporaries(pwadTemporaryName, 1);

    if (checkLoadingMethod(argc, argv, offerSwitch) == StartupOutcome::exitForSwitch) return exitNormal;
    if (runState().setupMode != 0) {
        showSetupGreeting(stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }

    {
        TVovoDedevApp app;
        if (!app.screenReady()) {
            std::fprintf(stderr, "ZORBIN: no terminal to run on: %s.\n", app.screenProblem().c_str());
            return 1;
        }
        // A hang-up or SIGTERM keeps what the user confirmed.
        tui::setEndingHook([] {
            if (auto* running = dynamic_cast<TVovoDedevApp*>(tui::TProgram::application)) running->saveSettingsAndTable();
        });
        app.run();
        tui::setEndingHook(nullptr);
    }
    // Under the driver method the exit step leaves the prepared run in ZEM.RSP.
    return finishRun(writeProcessRequest);
}
