// ZORB-IN.BAT for a game run, the common batch tail and the driver request.
#include "launch/launch_batch.h"

#include <cstring>
#include <string>

#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "core/notices.h"
#include "core/settings.h"
#include "fileio/batch_file_io.h"
#include "launch/response_file.h"
#include "loader/process_request.h"
#include "platform/keyboard/keyboard.h"

const char* const missingGameFormat = "Can't find DOOM executable: \n%s";
const char* const batchFileErrorMessage =
    "File error generating batch processing file!  Check available disk space, then try again.";
const char* const batchNoMemoryMessage =
    "Not enough memory to generate batch processing file!  Free up some memory (TSRs?) and try again.";
const char* const missingReloadStubMessage =
    "The program MOLTRAKE.EXE is missing and is needed in order to return from an external process to "
    "ZORBIN.  This file must be in ZORBIN's directory.";
const char* const requestTooLongFormat =
    "The path or parameters of \n%s\nare too long for the loader driver.  Unable to run it.";

namespace {

// The backslash is added unconditionally, so a directory comes without one at its end: "C:" and
// "DOOM.EXE" give "C:\DOOM.EXE".
std::string joinPath(const char* directory, const char* name) {
    return std::string(directory) + "\\" + name;
}

// "%c:" with the directory's first character, its drive letter. An empty
// directory has no drive to change to, and a zero byte must not reach the
// batch.
void addDriveLine(BatchFileIO& batch, const char* directory) {
    if (directory[0] != '\0') batch.addLine("%c:", directory[0]);
}

// "cd %s" with the directory. A bare drive ("C:", a program in a root
// directory) gets its backslash: "cd C:" would only show the drive's
// current directory and leave the batch where it was.
void addChangeDirectoryLine(BatchFileIO& batch, const char* directory) {
    // The tests run left to right and stop at the first failure, so an empty or one-letter
    // directory is not read past its terminating zero. "C:\DOOM" fails the last test and takes the
    // plain form.
    const bool bareDrive = directory[0] != '\0' && directory[1] == ':' && directory[2] == '\0';
    batch.addLine(bareDrive ? "cd %s\\" : "cd %s", directory);
}

}  // namespace

bool driverMethodActive() { return settings().UseZEM != 0 && runState().startedByDriver != 0; }

void addGameLines(BatchFileIO& batch, const char* gameDir, const char* program, const char* responsePath,
                  bool pause) {
    // The drive line comes first because DOS's cd sets a drive's directory without making that
    // drive current.
    addDriveLine(batch, gameDir);
    addChangeDirectoryLine(batch, gameDir);
    batch.addLine("%s @%s", program, responsePath);
    if (pause) batch.addLine("pause");
}

void addReturnLines(BatchFileIO& batch, const char* programDirectory) {
    addDriveLine(batch, programDirectory);
    addChangeDirectoryLine(batch, programDirectory);
    batch.addLine("MOLTrake");
}

bool requestFits(const char* program, const char* args) {
    if (program == nullptr || args == nullptr) return false;
    const size_t programLength = std::strlen(program);
    const size_t argsLength = std::strlen(args);
    if (programLength >= requestProgramSize || argsLength >= requestArgsSize) return false;
    const char* lastBackslash = std::strrchr(program, '\\');
    // "C:\DOOM\DOOM.EXE" has 16 characters and its last backslash at index 7, so the directory
    // part is 8 long and the name 8. Without a backslash the whole string is the name; with one at
    // the very end the name length is 0 and the request is refused.
    const size_t directoryLength = lastBackslash == nullptr ? 0 : static_cast<size_t>(lastBackslash - program + 1);
    const size_t nameLength = programLength - directoryLength;
    // The name has to satisfy both limits, so the smaller one decides.
    const size_t nameLimit = maxRequestFileName < maxSplitFileName ? maxRequestFileName : maxSplitFileName;
    return directoryLength <= maxRequestDirectory && nameLength >= 1 && nameLength <= nameLimit &&
           argsLength <= maxRequestArguments;
}

int16_t fillProcessRequest(const char* program, const char* args) {
    if (!requestFits(program, args)) {
        // A null program also fails requestFits and is shown as an empty name, since "%s" must not
        // get a null pointer.
        notices().warn(noticeText(requestTooLongFormat, program == nullptr ? "" : program));
        return 0;
    }
    // Both fields are set only after the check, so a refused request leaves the earlier pair
    // intact.
    runState().requestProgram = program;
    runState().requestArgs = args;
    return 1;
}

int16_t finishLaunchBatch(BatchFileIO& batch) {
    addReturnLines(batch, runState().programDir.c_str());
    // Lines that did not fit the buffer show up only here, as a failed flush, so the addLine calls
    // before it need no checks. Each result other than batchWritten and batchNoMemory is reported
    // as a file error.
    switch (batch.flush()) {
    case batchWritten: break;
    case batchNoMemory: notices().warn(batchNoMemoryMessage); return 0;
    default: notices().warn(batchFileErrorMessage); return 0;
    }
    if (!fileExists(joinPath(runState().programDir.c_str(), reloadStubName).c_str())) {
        notices().error(missingReloadStubMessage);
        return 0;
    }
    return 1;
}

int16_t writeLaunchBatch(const char* program) {
    BatchFileIO batch(launchBatchName, 0, launchBatchCapacity);
    const Settings& s = settings();
    const GameProgram& game = s.programs.game[s.choices.DoomMode == modeDoom2 ? 1 : 0];
    const std::string responsePath = joinPath(runState().programDir.c_str(), responseFileName);
    const std::string programPath = joinPath(game.Dir, program);

    // Checked before the method is chosen, so a missing program is reported alike for batch and
    // driver runs.
    if (!fileExists(programPath.c_str())) {
        notices().error(noticeText(missingGameFormat, programPath.c_str()));
        // Alt+C opens the Config menu, "Z" chooses its settings item, where
        // the game directories are set.
        keyboard::pushKeystroke(0, scanAltC);
        // Queued after Alt+C, because the letter selects an item only once the menu is open. It
        // goes in as a character with scan code 0, Alt+C as a scan code with character 0.
        keyboard::pushKeystroke(static_cast<uint8_t>(zorbinSettingsHotkey), 0);
        return 0;
    }

    if (driverMethodActive()) {
        // The same "@" argument the batch line carries, for example "@C:\ZORBIN\ZORBIN.RSP".
        const std::string args = "@" + responsePath;
        return fillProcessRequest(programPath.c_str(), args.c_str());
    }

    // The bare file name is enough here, as the batch first changes to the game's directory.
    addGameLines(batch, game.Dir, program, responsePath.c_str(), s.programs.PauseScreen != 0);
    return finishLaunchBatch(batch);
}
