/*
 * Turns command line arguments into a PlayerOptions, and supplies the usage text and the default
 * machine directory. The parser walks the arguments once, splits off a value written after "=",
 * and otherwise takes the next argument as the value. It checks the form alone; whether a folder,
 * file or port exists is left to the setup code, which also asks for defaultMachineDir when no
 * machine was given.
 */
#include "player/player_options.h"

#include <cstdlib>

namespace player {

// Values are stored as they are read, so after a false return options may hold those that came
// before the bad argument. Nothing is cleared first.
bool parsePlayerOptions(const std::vector<std::string>& args, PlayerOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            // Split at the first equals sign: --wads=/a=b gives the name --wads and the value
            // /a=b.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            // Help does not end the parsing; a bad option after it still fails the call.
            options.help = true;
            continue;
        }
        // A repeated --machine or --engine replaces the earlier value, while --wads and --iwad add
        // to their lists.
        std::string* single = name == "--machine" ? &options.machine : name == "--engine" ? &options.engine : nullptr;
        std::vector<std::string>* list = name == "--wads" ? &options.wads : name == "--iwad" ? &options.iwads : nullptr;
        if (single == nullptr && list == nullptr) {
            error = "unknown option \"" + args[i] + "\"";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        // Catches both --engine= and an empty next argument. An empty string must not get through,
        // since in PlayerOptions it stands for an option not given.
        if (value.empty()) {
            error = name + " needs a value";
            return false;
        }
        if (single != nullptr) {
            *single = value;
        } else {
            list->push_back(value);
        }
    }
    return true;
}

const char* playerUsage() {
    return "usage: zorbin [--machine DIR] [--wads DIR]... [--iwad FILE]... [--engine NAME|PATH]\n"
           "\n"
           "Starts the Zorbin front end on your own DOS machine, making it first when it\n"
           "does not exist yet. Leaving the front end returns to this shell.\n"
           "\n"
           "  --wads DIR      a folder of PWADs: mapped onto the next free drive letter\n"
           "                  (D:, E:, ...) and added to the drives Rescan Drives\n"
           "                  searches. May be given more than once; given later, it\n"
           "                  adds or keeps only these folders, the other drives stay.\n"
           "                  Without any --wads, the first start maps the folders the\n"
           "                  ports keep WADs in: $DOOMWADDIR, each entry of\n"
           "                  $DOOMWADPATH, ~/.local/share/games/doom,\n"
           "                  /usr/local/share/games/doom, /usr/share/games/doom.\n"
           "  --iwad FILE     an IWAD to play: DOOM (shareware, registered, Ultimate) or\n"
           "                  DOOM II (also TNT and Plutonia), Freedoom's too, told by\n"
           "                  its contents. May be given once for each game. Without it\n"
           "                  the first start looks in the ports' folders and prefers a\n"
           "                  commercial IWAD over Freedoom's.\n"
           "  --engine PORT   the source port: a name looked for on PATH and in\n"
           "                  /usr/games, or a path. Without it the first start takes\n"
           "                  the first of chocolate-doom, crispy-doom, dsda-doom,\n"
           "                  prboom-plus that is installed.\n"
           "  --machine DIR   another machine directory instead of\n"
           "                  $XDG_DATA_HOME/zorbin (~/.local/share/zorbin).\n"
           "  --help          this text.\n"
           "\n"
           "The choices are kept in the machine's MACHINE.CFG; an existing machine keeps\n"
           "its settings, catalogue, trashcan and phone book.\n";
}

std::string defaultMachineDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An empty value fails the test for a leading slash too, and so counts as unset. A value of
    // /data gives /data/zorbin.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/zorbin";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/zorbin";
    return "";
}

}  // namespace player
