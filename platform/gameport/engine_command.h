// The engine's command line, put together from the machine's keys (see
// gameport.h) and the game's translated arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/machine.h"
#include "platform/gameport/gameport.h"
#include "platform/gameport/port_profile.h"

namespace gameport {

// A program to start: its host path, its arguments after argv[0], and
// NAME=VALUE pairs set on top of the launcher's own environment.
struct Command {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

// The engine keys of MACHINE.CFG for one game. Every key but engine and
// engine.profile may be given for one port by adding its name:
// "engine.args.dsda-doom = -nosound" is used instead of engine.args when the
// engine is dsda-doom (by its file name or by either name of its profile).
struct EngineSettings {
    std::string engine;
    const PortProfile* profile = nullptr;  // never nullptr after a successful read
    std::string iwad;
    std::vector<std::string> options;      // engine.args
    std::vector<std::string> environment;  // engine.env
    std::vector<std::string> wrapper;      // engine.wrapper: program first
    bool quiet = false;                    // engine.quiet
    bool timedemo = false;                 // engine.timedemo
};

// Reads the keys. False with `error` when the engine or the game's IWAD is
// not named, engine.profile names no profile, or an engine.env word is not
// NAME=VALUE.
bool readEngineSettings(const dos::MachineConfig& config, Game game, EngineSettings& settings, std::string& error);

// What to tell the player when chat macros are saved for `game`: empty
// when the machine's port reads them from DEFAULT.CFG (or the machine names
// no port the launcher could start), else one sentence saying that it
// keeps none.
std::string chatMacroNote(const dos::MachineConfig& config, Game game);

// The game directory: the launcher's own directory in the machine.
struct GameFolder {
    std::string dosDir;   // "C:\DOOM"
    std::string hostDir;  // its host directory
};

// The folder of the program started as `argv0` (its DOS path when started
// inside the machine, its host path otherwise). False with `error` when it
// lies outside every drive of the machine.
bool findGameFolder(const char* argv0, GameFolder& folder, std::string& error);

// Host path of a file in the game directory, letter case ignored; where a
// new file of that name would go when there is none.
std::string fileInFolder(const GameFolder& folder, const std::string& name);

// The engine's command: the wrapper, the engine, -iwad, -config with the
// profile's configuration file in the game directory (DEFAULT.CFG, so the
// chat macros written there reach the game), the profile's save option with
// the game directory (so -loadgame finds the saves of that directory),
// -extraconfig `quietConfig` when not empty and the port takes it,
// engine.args, then the game's arguments. -iwad, -config and the save
// option are left out when the game's arguments give their own.
Command engineCommand(const EngineSettings& settings, const GameFolder& folder, const std::string& quietConfig,
                      const std::vector<std::string>& gameArguments);

// The text of the extra configuration file for engine.quiet.
const char* quietConfigText();

}  // namespace gameport
