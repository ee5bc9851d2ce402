#include "platform/gameport/launch_steps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/gameport/game_arguments.h"
#include "platform/gameport/process_start.h"
#include "platform/gameport/response_file.h"
#include "platform/gameport/timedemo.h"

namespace gameport {
namespace {

// Files the launchers keep in the machine directory.
constexpr const char* quietConfigName = "ENGINEX.CFG";
constexpr const char* timedemoName = "TIMEDEMO.LMP";
constexpr const char* statdumpName = "STATDUMP.TXT";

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
    return dos::resolvePath(folder.dosDir + "\\" + name, host) == dos::errNone;
}

int runTimedemo(const char* label, Game game, const EngineSettings& settings, const GameFolder& folder,
                const std::string& quietConfig, const std::vector<std::string>& arguments) {
    DemoStart start;
    std::string error;
    if (!readDemoStart(arguments, game, start, error)) {
        say(label, "cannot play the timed demo: " + error);
        return 1;
    }
    std::string demoPath = dos::machineDir() + "/" + timedemoName;
    std::string statsPath = dos::machineDir() + "/" + statdumpName;
    if (!writeHostFile(demoPath, standingStillDemo(start, timedemoTics))) {
        say(label, "cannot write the timed demo " + demoPath);
        return 1;
    }
    // Totals left by an earlier run must not pass for this run's.
    ::unlink(statsPath.c_str());
    Command command = engineCommand(settings, folder, quietConfig, timedemoArguments(arguments, demoPath, statsPath));
    say(label, "timed demo: " + describeCommand(command));
    int code = runAndWait(command, error);
    if (code < 0) {
        say(label, error);
        return 1;
    }
    // The engine ends a timed demo with 255 even when all went well: the
    // totals tell whether the level was played.
    if (readHostFile(statsPath).find("Kills:") == std::string::npos) {
        say(label, "the engine wrote no level totals (exit code " + std::to_string(code) + ")");
        return 1;
    }
    say(label, "level totals written to " + statsPath);
    return 0;
}

}  // namespace

const char* gameLabel(Game game) { return game == Game::doom ? "DOOM" : "DOOM2"; }

void say(const char* label, const std::string& text) {
    std::printf("%s: %s\n", label, text.c_str());
    std::fflush(stdout);
}

bool prepareLaunch(const char* label, int argc, char** argv, LaunchInput& input) {
    std::string error;
    if (!findGameFolder(argc > 0 ? argv[0] : nullptr, input.folder, error)) {
        say(label, error);
        return false;
    }
    std::vector<std::string> given(argv + 1, argv + argc);
    if (!expandResponseFiles(given, readMachineResponseFile, input.arguments, error)) {
        say(label, error);
        return false;
    }
    return true;
}

int startEngine(const char* label, Game game, const GameFolder& folder, const std::vector<std::string>& arguments,
                bool allowTimedemo) {
    EngineSettings settings;
    std::string error;
    if (!readEngineSettings(dos::machineConfig(), game, settings, error)) {
        say(label, error);
        return 1;
    }
    if (::access(settings.iwad.c_str(), R_OK) != 0) {
        say(label, "cannot read the IWAD " + settings.iwad);
        return 1;
    }
    GameArguments translated = translateGameArguments(arguments);
    for (const std::string& note : translated.notes) say(label, note);
    std::string quietConfig;
    if (settings.quiet) {
        quietConfig = dos::machineDir() + "/" + quietConfigName;
        if (!writeHostFile(quietConfig, quietConfigText())) {
            say(label, "cannot write " + quietConfig + "; the engine starts without it");
            quietConfig.clear();
        }
    }
    if (settings.timedemo && allowTimedemo) {
        return runTimedemo(label, game, settings, folder, quietConfig, translated.arguments);
    }
    Command command = engineCommand(settings, folder, quietConfig, translated.arguments);
    say(label, "starting " + describeCommand(command));
    say(label, replaceProcess(command));
    return 1;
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
