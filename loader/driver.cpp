// The loader driver's start-up and loop.
#include "loader/driver.h"

#include <utility>

#include "loader/windows_check.h"
#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/dos/path_text.h"
#include "platform/text/text.h"

namespace {

// DOS error number of a program file that exists but cannot be loaded.
constexpr int errInvalidFormat = 11;

// Compares ranges because isalpha depends on the locale and is undefined for a negative char.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasDriveLetter(const std::string& text) { return text.size() >= 2 && isLetter(text[0]) && text[1] == ':'; }

// A failed lookup counts as no file, and so does a directory of that name.
bool isFile(const std::string& dosPath) {
    uint8_t attributes = 0;
    return dos::getAttributes(dosPath, attributes) == dos::errNone && (attributes & dos::attrDirectory) == 0;
}

// Why a start answered -1: the file's own lookup error, else a file that
// is there but is no program this machine can load.
int startErrorOf(const std::string& dosPath) {
    uint8_t attributes = 0;
    const int error = dos::getAttributes(dosPath, attributes);
    return error != dos::errNone ? error : errInvalidFormat;
}

// The directories of the machine's PATH, in order.
std::vector<std::string> pathDirectories() {
    std::vector<std::string> directories;
    const std::string& path = dos::machineConfig().path;
    size_t start = 0;
    // The "<=" lets an empty PATH or one ending in ";" give a last empty entry, which is dropped.
    // For "C:\DOS;;D:\UTIL" the starts are 0, 7, 8 and then 16, past the size of 15, which ends
    // the loop with two directories.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string entry(text::trim(std::string_view(path).substr(start, end - start)));
        if (!entry.empty()) directories.push_back(entry);
        start = end + 1;
    }
    return directories;
}

}  // namespace

// Cuts the file name off by its length and keeps the separator, so mainProgram can append a name
// directly.
std::string homeDirectoryOf(const std::string& programPath) {
    return programPath.substr(0, programPath.size() - dos::nameOf(programPath).size());
}

int changeToDirectory(const std::string& directory) {
    if (directory.empty()) return dos::errNone;
    if (hasDriveLetter(directory)) {
        const char letter = directory[0];
        // Drives count from 0 for A, so "C:" and "c:" both give 2.
        const int drive = letter >= 'a' ? letter - 'a' : letter - 'A';
        const int error = dos::setCurrentDrive(drive);
        if (error != dos::errNone) return error;
    }
    std::string target = directory;
    // "C:\" stays the root; "C:\ZORBIN\" becomes "C:\ZORBIN".
    const size_t rootLength = hasDriveLetter(target) ? 3 : 1;
    // The root must keep its backslash: "C:\" is not longer than 3 and "\" not longer than 1,
    // while "C:\ZORBIN\" loses its last character.
    if (target.size() > rootLength && target.back() == '\\') target.pop_back();
    if (target.size() == 2 && hasDriveLetter(target)) return dos::errNone;  // the drive alone
    return dos::changeDirectory(target);
}

std::vector<std::string> splitArgumentLine(const std::string& line) {
    std::vector<std::string> arguments;
    size_t start = 0;
    // For "@C:\X.RSP -warp 1 1" the "-" at index 10 follows a blank, so characters 0 to 9 form the
    // first piece and the rest the second. The test i == start keeps a line that begins with a
    // switch from giving an empty piece.
    for (size_t i = 0; i < line.size(); ++i) {
        const bool switchChar = line[i] == '-' || line[i] == '/';
        const bool beginsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        if (!switchChar || !beginsWord || i == start) continue;
        arguments.push_back(line.substr(start, i - start));
        start = i;
    }
    if (start < line.size()) arguments.push_back(line.substr(start));
    return arguments;
}

std::string commandTailOf(const std::vector<std::string>& arguments) {
    std::string tail;
    for (const std::string& argument : arguments) {
        // Tests the tail and not the position, so empty arguments at the front add no blank.
        if (!tail.empty()) tail += ' ';
        tail += argument;
    }
    return tail;
}

bool findProgram(const std::string& fileName, std::string& found) {
    if (fileName.empty()) return false;
    // A name with a path is not searched for. `found` is set here even when the answer is false,
    // so callers must go by the return value.
    if (fileName.find('\\') != std::string::npos || fileName.find(':') != std::string::npos) {
        found = fileName;
        return isFile(found);
    }
    if (isFile(fileName)) {
        found = fileName;
        return true;
    }
    // Tried in PATH order, and the first match wins. The name is used as given, with no extension
    // added.
    for (const std::string& directory : pathDirectories()) {
        const std::string candidate = dos::joinPath(directory, fileName);
        if (isFile(candidate)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

LoaderDriver::LoaderDriver(DriverSettings settings, std::string home, std::vector<std::string> passedArguments,
                           std::FILE* console, KeySource waitKey)
    : settings_(std::move(settings)), home_(std::move(home)), console_(console), waitKey_(std::move(waitKey)) {
    // The list is kept for the driver's life, so each restart of the main program gets "ZEMLOAD"
    // and the same arguments again.
    mainArguments_.push_back("ZEMLOAD");
    for (std::string& argument : passedArguments) mainArguments_.push_back(std::move(argument));
}

std::string LoaderDriver::mainProgram() const { return home_ + settings_.MainAppExe; }

// Each step returns the next state, and the steps share pauseAfter_. The failure menu's answers 2
// and 1 are the values of stateStartMain and stateStop.
void LoaderDriver::run() {
    int16_t state = stateStartMain;
    while (state != stateStop) {
        state = state == stateStartMain ? startMainProgram() : runRequest();
    }
}

int16_t LoaderDriver::startMainProgram() {
    const std::string program = mainProgram();
    std::fprintf(console_, "Loading %s...\n", program.c_str());
    // Flushed before the child starts, so that this text comes ahead of the child's own output.
    std::fflush(console_);
    changeToDirectory(home_);
    const int result = dos::spawn(program, commandTailOf(mainArguments_));
    // The child may have changed the current drive or directory, so home is made current again.
    changeToDirectory(home_);

    // Negative results and 1 to 9 count as failures and end the loop before the request codes are
    // compared. A request code in that range would never be recognised; 0 and values from 10 on
    // pass.
    if (result != 0 && result < 10) {
        std::fprintf(console_, "An error occurred loading %s\n", settings_.MainAppExe.c_str());
        if (result == -1) {
            std::fprintf(console_, "BinLoadError: %s\n", dos::errorMessage(startErrorOf(program)));
        } else {
            std::fprintf(console_, "BinLoadError: Error(%d)\n", result);
        }
        std::fflush(console_);
        return stateStop;
    }
    // RunApp is tested first: when both codes are equal, no pause.
    if (result == settings_.RunApp) return stateRunRequest;
    if (result == settings_.RunAppPause) {
        // Stays set until runRequest has run a program and paused after it.
        pauseAfter_ = true;
        return stateRunRequest;
    }
    return stateStop;
}

int16_t LoaderDriver::runRequest() {
    changeToDirectory(home_);
    ProcessRequest request;
    const std::string appName = settings_.MainAppName;
    // The menu is passed in as a callback for a request that cannot be used. A result other than 0
    // is the next state, and leaving here keeps a pending pause.
    const int16_t refused = readProcessRequest(request, console_, [this, &appName] {
        return runFailureMenu(console_, appName, waitKey_);
    });
    if (refused != 0) return refused;

    const std::string tail = commandTailOf(splitArgumentLine(request.arguments));
    std::fprintf(console_, "Loading %s%s...\n", request.directory.c_str(), request.fileName.c_str());
    std::fflush(console_);
    // Done before findProgram, which looks for a bare name in the current directory first.
    changeToDirectory(request.directory);
    if (settings_.ClearScreen) clearConsoleScreen(console_);

    std::string program;
    const bool found = findProgram(request.fileName, program);
    const int result = found ? dos::spawn(program, tail) : -1;
    // Worked out before the return to home: `program` may be a bare name that is only found from
    // the request's directory. A program that was not found has no file to ask about, so it gets
    // the file-not-found error.
    const int startError = result != -1 ? dos::errNone : found ? startErrorOf(program) : int(dos::errFileNotFound);

    if (pauseAfter_) pauseForKey(console_, settings_.MainAppName, waitKey_);
    // Cleared before the failure check below, which may set it again for the next request.
    pauseAfter_ = false;
    changeToDirectory(home_);
    if (result == -1) {
        // The prefix carries its own ": " and the report adds another.
        std::fprintf(console_, "An error occurred loading %s\n", request.fileName.c_str());
        std::fprintf(console_, "BinLoadError: : %s\n", dos::errorMessage(startError));
        std::fflush(console_);
        pauseAfter_ = true;  // so the next requested program ends with the pause
    }
    // A failed start also leads back to the main program; only a refused request can end the loop
    // from this state.
    return stateStartMain;
}

int runLoaderDriver(int argc, const char* const* argv, std::FILE* console, const KeySource& waitKey) {
    // Must come first, since the driver's own path is worked out on this machine's drives.
    if (dos::useMachineFromEnvironment() != dos::errNone) {
        std::fprintf(console, "Error: No DOS machine: DOSMACHINE must name a machine directory (%s).\n",
                     dos::environmentMachineProblem().c_str());
        return driverExitMainMissing;
    }
    std::string ownPath;
    if (argc < 1 || dos::programPath(argv[0], ownPath) != dos::errNone) {
        std::fprintf(console, "Error: The loader (%s) lies outside every drive of its machine.\n",
                     argc >= 1 && argv[0] != nullptr ? argv[0] : "");
        return driverExitMainMissing;
    }
    const std::string home = homeDirectoryOf(ownPath);
    DriverSettings settings = loadDriverSettings();

    // windowsRunning is asked only when WinCheck is set. From here on each way out saves the
    // settings; the two returns above come before they are loaded.
    if (settings.WinCheck && windowsRunning()) {
        saveDriverSettings(settings);
        std::fprintf(console, "%s cannot load while Windows is running.\n", settings.MainAppName.c_str());
        std::fprintf(console, "Exit Windows and then run %s.\n", settings.MainAppName.c_str());
        return driverExitWindows;
    }

    std::vector<std::string> passed;
    for (int i = 1; i < argc; ++i) passed.emplace_back(argv[i] != nullptr ? argv[i] : "");
    // The driver gets a copy of the settings, because they are still needed for the messages and
    // for saving.
    LoaderDriver driver(settings, home, std::move(passed), console, waitKey);

    const std::string mainProgram = driver.mainProgram();
    dos::FindData found;
    // Attribute 0 asks for ordinary files, so a directory of that name does not match.
    if (dos::findFirst(mainProgram, 0, found) != dos::errNone) {
        std::fprintf(console, "Error: Can't find MainApp binary file (%s).\n", settings.MainAppExe.c_str());
        std::fprintf(console, "Not Found: %s\n", mainProgram.c_str());
        saveDriverSettings(settings);
        return driverExitMainMissing;
    }

    // run() reports nothing back: the exit code is 0 even when the main program failed to load.
    driver.run();
    saveDriverSettings(settings);
    return driverExitNormal;
}
