// The engine's command line, put together from the machine's keys (see
// gameport.h) and the game's translated arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/machine.h"
#include "platform/gameport/gameport.h"

namespace gameport {

// A program to start: its host path, its arguments after argv[0], and
// NAME=VALUE pairs set on top of the launcher's own environment.
struct Command {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

// The engine keys of MACHINE.CFG for one game.
struct EngineSettings {
    std::string engine;
    std::string iwad;
    std::vector<std::string> options;      // engine.args
    std::vector<std::string> environment;  // engine.env
    std::vector<std::string> wrapper;      // engine.wrapper: program first
    bool quiet = false;                    // engine.quiet
    bool timedemo = false;                 // engine.timedemo
};

// Reads the keys. False with `error` when the engine or the game's IWAD is
// not named, or an engine.env word is not NAME=VALUE.
bool readEngineSettings(const dos::MachineConfig& config, Game game, EngineSettings& settings, std::string& error);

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
// game directory's DEFAULT.CFG (so the chat macros written there reach the
// game), -savedir with the game directory (so -loadgame finds the saves of
// that directory), -extraconfig `quietConfig` when not empty, engine.args,
// then the game's arguments. -iwad, -config and -savedir are left out when
// the game's arguments give their own.
Command engineCommand(const EngineSettings& settings, const GameFolder& folder, const std::string& quietConfig,
                      const std::vector<std::string>& gameArguments);

// The text of the extra configuration file for engine.quiet.
const char* quietConfigText();

}  // namespace gameport
