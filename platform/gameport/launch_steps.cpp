#include "platform/gameport/launch_steps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/dos/path_text.h"
#include "platform/gameport/game_arguments.h"
#include "platform/gameport/iwad_identify.h"
#include "platform/gameport/process_start.h"
#include "platform/gameport/response_file.h"
#include "platform/gameport/run_report.h"
#include "platform/gameport/timedemo.h"
#include "platform/keyboard/keyboard.h"

namespace gameport {
namespace {

// Files the launchers keep in the machine directory.
constexpr const char* quietConfigName = "ENGINEX.CFG";
constexpr const char* timedemoName = "TIMEDEMO.LMP";
constexpr const char* statdumpName = "STATDUMP.TXT";
// Where -levelstat leaves its line: the engine's working directory.
constexpr const char* levelstatName = "levelstat.txt";
// How many lines of the engine's error output are kept for the front end.
constexpr size_t keptErrorLines = 6;

bool writeHostFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    return static_cast<bool>(out);
}

std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool existsInFolder(const GameFolder& folder, const char* name) {
    std::string host;
    return dos::resolvePath(dos::joinPath(folder.dosDir, name), host) == dos::errNone;
}

std::string currentDirectory() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

// A key before going back, so that what the console shows cannot scroll
// away; only when a player is at the terminal.
void pauseForPlayer() {
    if (::isatty(STDIN_FILENO) == 0) return;
    std::printf("Press any key to continue . . .\n");
    std::fflush(stdout);
    keyboard::waitConsoleKey();
}

// "exit status 255" or "signal 11 (Segmentation fault)".
std::string endingOf(const RunOutcome& outcome) {
    if (outcome.exited) return "exit status " + std::to_string(outcome.code);
    const char* name = ::strsignal(outcome.signal);
    return "signal " + std::to_string(outcome.signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

std::string fileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs the engine and waits. A failure is said, kept and paused on.
int runEngine(const char* label, const EngineSettings& settings, const Command& command) {
    RunOutcome outcome = runKeepingErrors(command, keptErrorLines);
    if (!outcome.started) return refuse(label, outcome.error);
    if (outcome.exited && outcome.code == 0) return 0;
    std::string ending = fileNameOf(settings.engine) + " ended with " + endingOf(outcome);
    say(label, ending);
    std::vector<std::string> lines = outcome.lastErrorLines;
    lines.push_back(ending);
    recordRunFailure(lines);
    pauseForPlayer();
    return outcome.exited ? outcome.code : 128 + outcome.signal;
}

// The options that make the port report the level's totals; empty when
// the port reports none.
std::vector<std::string> statsOptions(const PortProfile& profile, const std::string& statsPath) {
    switch (profile.stats) {
        case LevelStats::statdump: return {"-statdump", statsPath};
        case LevelStats::levelstat: return {"-levelstat"};
        case LevelStats::none: break;
    }
    return {};
}

// True when the statistics the port wrote hold a level's totals.
bool holdsTotals(const PortProfile& profile, const std::string& stats) {
    return stats.find(profile.stats == LevelStats::levelstat ? " K: " : "Kills:") != std::string::npos;
}

int runTimedemo(const char* label, Game game, const EngineSettings& settings, const GameFolder& folder,
                const std::string& quietConfig, const std::vector<std::string>& arguments) {
    const PortProfile& profile = *settings.profile;
    DemoStart start;
    std::string error;
    if (profile.stats == LevelStats::none) {
        return refuse(label, std::string("cannot play the timed demo: ") + profile.name +
                                 " reports no level statistics (engine.profile chooses another port)");
    }
    if (!readDemoStart(arguments, game, start, error)) return refuse(label, "cannot play the timed demo: " + error);
    std::string demoPath = dos::machineDir() + "/" + timedemoName;
    std::string statsPath = dos::machineDir() + "/" + statdumpName;
    std::string portStats = profile.stats == LevelStats::levelstat ? currentDirectory() + "/" + levelstatName : statsPath;
    if (!writeHostFile(demoPath, standingStillDemo(start, timedemoTics))) {
        return refuse(label, "cannot write the timed demo " + demoPath);
    }
    // Totals left by an earlier run must not pass for this run's.
    ::unlink(statsPath.c_str());
    ::unlink(portStats.c_str());
    Command command =
        engineCommand(settings, folder, quietConfig, timedemoArguments(arguments, demoPath, statsOptions(profile, statsPath)));
    say(label, "timed demo: " + describeCommand(command));
    RunOutcome outcome = runKeepingErrors(command, keptErrorLines);
    if (!outcome.started) return refuse(label, outcome.error);
    std::string stats = readHostFile(portStats);
    if (portStats != statsPath && !stats.empty()) writeHostFile(statsPath, stats);
    // The engine ends a timed demo with 255 even when all went well: the
    // totals tell whether the level was played.
    if (!holdsTotals(profile, stats)) {
        std::vector<std::string> lines = outcome.lastErrorLines;
        lines.push_back("the engine wrote no level totals (" + endingOf(outcome) + ")");
        say(label, lines.back());
        recordRunFailure(lines);
        return 1;
    }
    say(label, "level totals written to " + statsPath);
    return 0;
}

// The IWAD must be there and be an IWAD of the launcher's game.
bool checkIwad(const std::string& iwad, Game game, std::string& error) {
    IwadIdentity identity;
    IwadCheck check = identifyIwad(iwad, identity);
    if (check == IwadCheck::unreadable) {
        error = "cannot read the IWAD " + iwad;
        return false;
    }
    if (check != IwadCheck::ok) {
        error = "the IWAD " + iwad + " " + iwadCheckText(check);
        return false;
    }
    if (identity.game != game) {
        error = "the IWAD " + iwad + " is " + identity.name + ", not an IWAD of " +
                (game == Game::doom ? "DOOM" : "DOOM II");
        return false;
    }
    return true;
}

bool executable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

const char* gameLabel(Game game) { return game == Game::doom ? "DOOM" : "DOOM2"; }

void say(const char* label, const std::string& text) {
    std::printf("%s: %s\n", label, text.c_str());
    std::fflush(stdout);
}

int refuse(const char* label, const std::string& text) {
    say(label, text);
    recordRunFailure({std::string(label) + ": " + text});
    pauseForPlayer();
    return 1;
}

std::string noNetworkGame(const PortProfile& profile) {
    return std::string(profile.name) +
           " has no network game that can be started here; MACHINE.CFG can name chocolate-doom or crispy-doom as the "
           "engine for network games";
}

std::string missingDisplay(const std::vector<std::string>& environment) {
    auto isSet = [&](const std::string& name) {
        for (const std::string& pair : environment) {
            if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.size() > name.size() + 1;
        }
        const char* value = std::getenv(name.c_str());
        return value != nullptr && value[0] != '\0';
    };
    // A chosen video driver (dummy, offscreen, kmsdrm, ...) needs no window system.
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER")) return {};
    return "no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set)";
}

bool prepareLaunch(const char* label, int argc, char** argv, LaunchInput& input) {
    std::string error;
    if (!findGameFolder(argc > 0 ? argv[0] : nullptr, input.folder, error)) {
        refuse(label, error);
        return false;
    }
    // A report of an earlier run must not pass for this one's.
    clearRunFailure();
    std::vector<std::string> given(argv + 1, argv + argc);
    if (!expandResponseFiles(given, readMachineResponseFile, input.arguments, error)) {
        refuse(label, error);
        return false;
    }
    return true;
}

int startEngine(const char* label, Game game, const GameFolder& folder, const std::vector<std::string>& arguments,
                EnginePlay play) {
    EngineSettings settings;
    std::string error;
    if (!readEngineSettings(dos::machineConfig(), game, settings, error)) return refuse(label, error);
    const PortProfile& profile = *settings.profile;
    if (play == EnginePlay::network && !profile.clientServer) {
        return refuse(label, noNetworkGame(profile));
    }
    if (!executable(settings.engine)) return refuse(label, "cannot start the engine " + settings.engine + ": it is not an executable file");
    if (!checkIwad(settings.iwad, game, error)) return refuse(label, error);
    std::string noDisplay = missingDisplay(settings.environment);
    if (!noDisplay.empty()) return refuse(label, noDisplay);
    GameArguments translated = translateGameArguments(arguments);
    std::vector<std::string> notes = translated.notes;
    settings.options = withoutRefusedOptions(profile, settings.options, notes);
    std::vector<std::string> gameArguments = withoutRefusedOptions(profile, translated.arguments, notes);
    for (const std::string& note : notes) say(label, note);
    std::string quietConfig;
    if (settings.quiet && profile.extraConfig) {
        quietConfig = dos::machineDir() + "/" + quietConfigName;
        if (!writeHostFile(quietConfig, quietConfigText())) {
            say(label, "cannot write " + quietConfig + "; the engine starts without it");
            quietConfig.clear();
        }
    }
    if (settings.timedemo && play == EnginePlay::game) {
        return runTimedemo(label, game, settings, folder, quietConfig, gameArguments);
    }
    Command command = engineCommand(settings, folder, quietConfig, gameArguments);
    say(label, "starting " + describeCommand(command));
    return runEngine(label, settings, command);
}

bool gameOfDriver(const std::vector<std::string>& arguments, const GameFolder& folder, Game& game,
                  std::string& error) {
    int warp = findOption(arguments, "-warp");
    if (warp >= 0) {
        size_t numbers = 0;
        for (size_t i = static_cast<size_t>(warp) + 1; i < arguments.size() && !isOptionWord(arguments[i]); ++i) {
            ++numbers;
        }
        if (numbers == 1 || numbers == 2) {
            game = numbers == 2 ? Game::doom : Game::doom2;
            return true;
        }
    }
    bool doom = existsInFolder(folder, "DOOM.EXE");
    bool doom2 = existsInFolder(folder, "DOOM2.EXE");
    if (doom != doom2) {
        game = doom ? Game::doom : Game::doom2;
        return true;
    }
    error = "cannot tell DOOM from DOOM II: no -warp, and " +
            std::string(doom ? "both DOOM.EXE and DOOM2.EXE" : "neither DOOM.EXE nor DOOM2.EXE") + " in " +
            folder.dosDir;
    return false;
}

}  // namespace gameport
