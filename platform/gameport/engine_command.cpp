/*
 * Gathers what is needed to start the engine and puts its command line together.
 * readEngineSettings reads the machine's keys and findGameFolder locates the launcher's directory;
 * engineCommand joins both with the game's arguments into a Command. It dereferences
 * settings.profile, so it may only be called after a successful readEngineSettings. chatMacroNote
 * runs the same read just to learn whether the chosen port keeps chat macros.
 */
#include "platform/gameport/engine_command.h"

#include "platform/dos/dos.h"
#include "platform/dos/path_text.h"
#include "platform/gameport/game_arguments.h"
#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {

bool readEngineSettings(const dos::MachineConfig& config, Game game, EngineSettings& settings, std::string& error) {
    settings = EngineSettings();
    settings.engine = config.value("engine");
    if (settings.engine.empty()) {
        error = "MACHINE.CFG names no engine (engine = /usr/games/chocolate-doom)";
        return false;
    }
    // The profile must be known before any other key is read, because the port names used by the
    // lookup below come from it.
    settings.profile = profileForEngine(settings.engine, config.value("engine.profile"), error);
    if (settings.profile == nullptr) return false;
    const std::vector<std::string> portNames = portKeyNames(settings.engine, *settings.profile);
    // The first port name with a matching key wins, and its value is used even when empty, so a
    // port's own line can blank out the plain key.
    auto value = [&](const std::string& key) {
        for (const std::string& port : portNames) {
            auto found = config.keys.find(key + "." + port);
            if (found != config.keys.end()) return found->second;
        }
        return config.value(key);
    };
    const char* iwadKey = game == Game::doom ? "iwad.doom" : "iwad.doom2";
    settings.iwad = value(iwadKey);
    if (settings.iwad.empty()) {
        error = std::string("MACHINE.CFG names no IWAD for ") + gameLabel(game) + " (" + iwadKey + " = ...)";
        return false;
    }
    settings.options = text::splitWords(value("engine.args"));
    settings.environment = text::splitWords(value("engine.env"));
    for (const std::string& pair : settings.environment) {
        // "NAME=" passes as an empty value; "NAME" and "=VALUE" are refused.
        if (pair.find('=') == std::string::npos || pair[0] == '=') {
            error = "engine.env holds \"" + pair + "\", not NAME=VALUE";
            return false;
        }
    }
    settings.wrapper = text::splitWords(value("engine.wrapper"));
    settings.quiet = isOn(value("engine.quiet"));
    settings.timedemo = isOn(value("engine.timedemo"));
    return true;
}

std::string chatMacroNote(const dos::MachineConfig& config, Game game) {
    EngineSettings settings;
    std::string error;
    // The read must come first in this test: when it fails, profile may still be nullptr. Its
    // error is discarded, since this function only supplies a note.
    if (!readEngineSettings(config, game, settings, error) || settings.profile->chatMacros) return {};
    return std::string(settings.profile->name) +
           " keeps no chat macros: they are saved in DEFAULT.CFG for the ports that read it (" +
           chatMacroPortNames() + ")";
}

bool findGameFolder(const char* argv0, GameFolder& folder, std::string& error) {
    std::string program;
    // The machine has to be set up first; the path calls below work on it.
    if (dos::useMachineFromEnvironment() != dos::errNone) {
        error = "no DOS machine: " + dos::environmentMachineProblem();
        return false;
    }
    if (dos::programPath(argv0, program) != dos::errNone) {
        error = "started outside every drive of the machine";
        return false;
    }
    folder.dosDir = dos::directoryOf(program);
    // The root of a drive keeps its backslash, as DOS names it.
    std::string lookup = folder.dosDir.size() == 2 ? folder.dosDir + "\\" : folder.dosDir;
    if (dos::resolvePath(lookup, folder.hostDir) != dos::errNone) {
        error = "cannot find the game directory " + folder.dosDir;
        return false;
    }
    return true;
}

// Tries the existing file, then the place for a new one, and at last joins the host directory and
// the name as given, so the caller gets a path in every case.
std::string fileInFolder(const GameFolder& folder, const std::string& name) {
    std::string host;
    std::string dosPath = dos::joinPath(folder.dosDir, name);
    if (dos::resolvePath(dosPath, host) == dos::errNone) return host;
    if (dos::resolveForCreate(dosPath, host) == dos::errNone) return host;
    return folder.hostDir + "/" + name;
}

Command engineCommand(const EngineSettings& settings, const GameFolder& folder, const std::string& quietConfig,
                      const std::vector<std::string>& gameArguments) {
    Command command;
    std::vector<std::string> words = settings.wrapper;
    words.push_back(settings.engine);
    auto addUnlessGiven = [&](const char* option, const std::string& value) {
        // Only the game's arguments are searched, so an -iwad in engine.args does not suppress the
        // one added here. findOption answers 0 for a match in first place, hence the comparison
        // with >= 0.
        if (findOption(gameArguments, option) >= 0) return;
        words.push_back(option);
        words.push_back(value);
    };
    const PortProfile& profile = *settings.profile;
    addUnlessGiven("-iwad", settings.iwad);
    addUnlessGiven("-config", fileInFolder(folder, profile.configFile));
    if (profile.saveOption != nullptr) addUnlessGiven(profile.saveOption, folder.hostDir);
    if (!quietConfig.empty() && profile.extraConfig) addUnlessGiven("-extraconfig", quietConfig);
    words.insert(words.end(), settings.options.begin(), settings.options.end());
    words.insert(words.end(), gameArguments.begin(), gameArguments.end());
    // With a wrapper its first word is the program and the engine becomes an argument: "stdbuf
    // -oL" and "doom" start stdbuf with "-oL doom -iwad ...". Without one the engine is in front;
    // the list is never empty, as the engine was pushed above.
    command.program = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    command.environment = settings.environment;
    return command;
}

// Returns a string literal, which the caller must not free.
const char* quietConfigText() {
    // No ENDOOM screen (it waits for a key), no one-second start-up delay.
    return "show_endoom 0\nstartup_delay 0\n";
}

}  // namespace gameport
