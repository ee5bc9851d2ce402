#include "app/startup.h"

#include "core/front_end_model.h"
#include "fileio/file_lock.h"
#include "fileio/ini_io.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"

#include <cstring>
#include <utility>

namespace {

// The keystrokes that make the command interpreter run the launch batch:
// 13 of them, within the buffer's 15.
constexpr const char* launchKeystrokes = "ZORB-IN.BAT\r\n";

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string programDirFromPath(const std::string& programPath) {
    size_t directoryStart = 0;
    if (programPath.size() >= 2 && programPath[1] == ':') directoryStart = 2;
    size_t lastSeparator = std::string::npos;
    for (size_t i = directoryStart; i < programPath.size(); ++i) {
        if (isSeparator(programPath[i])) lastSeparator = i;
    }
    // Drive and directory up to, not including, the last backslash: a
    // program in a root directory gives the drive alone.
    if (lastSeparator == std::string::npos) return programPath.substr(0, directoryStart);
    return programPath.substr(0, lastSeparator);
}

int setProgramDir(const char* argv0) {
    std::string path;
    const int error = dos::programPath(argv0, path);
    if (error != dos::errNone) return error;
    const std::string directory = programDirFromPath(path);
    if (directory.size() >= programDirSize) return dos::errPathNotFound;
    runState().programDir = directory;
    return dos::errNone;
}

int enterProgramDirFromOutside() {
    const std::string& programDir = runState().programDir;
    if (dos::workingDirectoryInside() || programDir.size() < 2 || programDir[1] != ':') return dos::errNone;
    const int drive = (programDir[0] & ~0x20) - 'A';
    int error = dos::setCurrentDrive(drive);
    if (error != dos::errNone) return error;
    // "C:" alone is the root of C:.
    return dos::changeDirectory(programDir.size() == 2 ? programDir + "\\" : programDir);
}

bool isStartedByDriver(int argc, const char* const* argv) {
    return argc >= 2 && argv[1] != nullptr && std::strcmp(argv[1], driverArgument) == 0;
}

int switchTarget(bool iniExists, bool startedByDriverFlag, bool useZEM) {
    if (!iniExists || startedByDriverFlag == useZEM) return -1;
    return startedByDriverFlag ? 0 : 1;
}

StartupOutcome checkLoadingMethod(int argc, const char* const* argv,
                                  const LoadingMethodSwitch& offerSwitch) {
    RunState& run = runState();
    run.startedByDriver = isStartedByDriver(argc, argv) ? 1 : 0;
    Settings& s = settings();
    if (!fileExists(settingsFileName)) {
        s.UseZEM = 0;
        run.setupMode = 1;
        return StartupOutcome::runApplication;
    }

    {
        IniIO ini(settingsFileName);
        ini.lockFileName = frontEndLockName;  // takes turns with other front ends' saves
        ini.lockSlot = settingsLockSlot;
        s.UseZEM = ini.readBool("Zorbin", "UseZEM", 0) != 0 ? 1 : 0;
        const int target = switchTarget(true, run.startedByDriver != 0, s.UseZEM != 0);
        if (target == -1) return StartupOutcome::runApplication;
        const int result = offerSwitch ? offerSwitch(target) : -1;
        if (result != target) {
            // Declined or failed (any answer but the target): the method in
            // use becomes the configured one, now and at the next start.
            s.UseZEM = static_cast<uint16_t>(run.startedByDriver);
            ini.writeBool("Zorbin", "UseZEM", s.UseZEM != 0, 1);
            return StartupOutcome::runApplication;
        }
    }  // closes ZORBIN.INI before the switch batch is typed
    keyboard::pushKeystrokes(launchKeystrokes);
    return StartupOutcome::exitForSwitch;
}

int showSetupGreeting(std::FILE* out) {
    std::fputs("Welcome to Zorbin!\n", out);
    std::fputs("Press any key to load Zorbin in setup mode...", out);
    std::fflush(out);
    return keyboard::waitConsoleKey();
}

int finishRun(int pendingRunCode, bool useZEM, bool startedByDriverFlag, bool pauseScreen,
              const RequestFileWriter& writer) {
    if (pendingRunCode != runNothing) {
        if (useZEM && startedByDriverFlag) {
            if (writer) {
                const RunState& run = runState();
                writer(run.programDir.c_str(), run.requestProgram.c_str(), run.requestArgs.c_str());
            }
            return pauseScreen ? exitRunRequestPause : exitRunRequest;
        }
        keyboard::pushKeystrokes(launchKeystrokes);
        return exitNormal;
    }
    // Nothing pending: remove the files of the last run. The combined WAD
    // goes only together with its batch, so a ZORBIN.WAD the user keeps
    // without a batch stays.
    if (fileExists(launchBatchName)) dos::remove(combinedWadName);
    if (fileExists(launchBatchName)) dos::remove(launchBatchName);
    return exitNormal;
}

int finishRun(const RequestFileWriter& writer) {
    const Settings& s = settings();
    const RunState& run = runState();
    return finishRun(run.pendingRun, s.UseZEM != 0, run.startedByDriver != 0, s.programs.PauseScreen != 0, writer);
}
