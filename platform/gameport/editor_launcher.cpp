// DMAPEDIT.EXE: the machine's map editor on the PWAD the front end passes.
//
// The front end's editor line holds the PWAD's full name and the switches
// of the editor it was set up for. Files (DOS paths, already translated or
// not) go to the editor with -iwad of their game; switches of another
// editor are left out with a note.
#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/gameport/gameport.h"
#include "platform/gameport/launch_steps.h"
#include "platform/gameport/process_start.h"
#include "platform/gameport/text_util.h"
#include "platform/gameport/wad_maps.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

constexpr const char* label = "DMAPEDIT";

bool isRegularFile(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Host path of a file argument, or empty when the argument names no file.
std::string fileOf(const std::string& argument) {
    if (argument[0] == '/' && isRegularFile(argument)) return argument;
    std::string host;
    if (dos::resolvePath(argument, host) == dos::errNone && isRegularFile(host)) return host;
    return {};
}

bool gameByName(const std::string& name, Game& game) {
    std::string lower = text::lower(name);
    if (lower == "doom" || lower == "doom2") {
        game = lower == "doom" ? Game::doom : Game::doom2;
        return true;
    }
    return false;
}

}  // namespace

int runEditorLauncher(int argc, char** argv) {
    LaunchInput input;
    if (!prepareLaunch(label, argc, argv, input)) return 1;
    const dos::MachineConfig& config = dos::machineConfig();
    Command command;
    command.program = config.value("editor");
    if (command.program.empty()) {
        say(label, "MACHINE.CFG names no map editor (editor = /usr/bin/eureka)");
        return 1;
    }
    std::vector<std::string> files;
    for (const std::string& argument : input.arguments) {
        if (argument.empty()) continue;
        std::string host = fileOf(argument);
        if (!host.empty()) {
            files.push_back(host);
        } else if (argument[0] == '-' || argument[0] == '/') {
            say(label, argument + " left out: a switch of another editor");
        } else {
            say(label, "file " + argument + " not found");
        }
    }
    Game game = Game::doom2;
    bool known = !files.empty() && gameOfWad(files.front(), game);
    if (!known) known = gameByName(config.value("editor.game"), game);
    command.arguments = text::splitWords(config.value("editor.args"));
    if (known) {
        std::string iwad = config.value(game == Game::doom ? "iwad.doom" : "iwad.doom2");
        if (!iwad.empty()) {
            command.arguments.push_back("-iwad");
            command.arguments.push_back(iwad);
        }
    } else {
        say(label, "the game of the maps is unknown; the editor chooses its IWAD itself");
    }
    command.arguments.insert(command.arguments.end(), files.begin(), files.end());
    say(label, "starting " + describeCommand(command));
    say(label, replaceProcess(command));
    return 1;
}

}  // namespace gameport
