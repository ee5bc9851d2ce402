// The steps every launcher takes, in order: find the machine and the game
// directory, expand the response files, then (for the game and its
// drivers) translate the arguments and start the engine.
#pragma once

#include <string>
#include <vector>

#include "platform/gameport/engine_command.h"
#include "platform/gameport/gameport.h"

namespace gameport {

// What a launcher starts from.
struct LaunchInput {
    GameFolder folder;
    std::vector<std::string> arguments;  // response files expanded
};

// Prints "LABEL: TEXT" as one line on standard output.
void say(const char* label, const std::string& text);

// A launcher that will not start the game: says why, keeps the line for
// the front end (run_report.h), waits for a key when a player is at the
// terminal (so the line does not scroll away), and answers 1.
int refuse(const char* label, const std::string& text);

// Finds the machine and the game directory and expands the response
// files. False after refusing.
bool prepareLaunch(const char* label, int argc, char** argv, LaunchInput& input);

// What the engine is started for.
enum class EnginePlay {
    game,     // the game (a timed demo instead with engine.timedemo)
    network,  // a network game: the port must offer client/server play
};

// Translates `arguments`, checks the engine, the IWAD and the display,
// starts the engine for `game` and waits for it. A failure (a refusal, an
// engine that cannot start or ends with an error) is kept for the front
// end. Returns the engine's exit code (128 plus the signal that ended it),
// 1 for a refusal, or the timed demo's 0 or 1.
int startEngine(const char* label, Game game, const GameFolder& folder, const std::vector<std::string>& arguments,
                EnginePlay play);

// The refusal of a network game on a port that has none to offer.
std::string noNetworkGame(const PortProfile& profile);

// The one-line refusal when the engine would have nothing to show the game
// on: neither DISPLAY nor WAYLAND_DISPLAY set in `environment` (NAME=VALUE
// pairs) and no SDL_VIDEODRIVER chosen there either. Empty when a display
// is there.
std::string missingDisplay(const std::vector<std::string>& environment);

// DOOM or DOOM II for a driver: by the form of -warp ("E M" or "M"), else
// by the game launcher beside the driver. False with `error` when neither
// tells.
bool gameOfDriver(const std::vector<std::string>& arguments, const GameFolder& folder, Game& game,
                  std::string& error);

}  // namespace gameport
