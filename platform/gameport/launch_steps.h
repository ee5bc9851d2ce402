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

// Finds the machine and the game directory and expands the response
// files. False after printing why.
bool prepareLaunch(const char* label, int argc, char** argv, LaunchInput& input);

// Translates `arguments` and starts the engine for `game`: replaces this
// process, or, with engine.timedemo and `allowTimedemo`, runs the timed
// demo and waits for its totals. Returns the exit code when it returns.
int startEngine(const char* label, Game game, const GameFolder& folder, const std::vector<std::string>& arguments,
                bool allowTimedemo);

// DOOM or DOOM II for a driver: by the form of -warp ("E M" or "M"), else
// by the game launcher beside the driver. False with `error` when neither
// tells.
bool gameOfDriver(const std::vector<std::string>& arguments, const GameFolder& folder, Game& game,
                  std::string& error);

}  // namespace gameport
