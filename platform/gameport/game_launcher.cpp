// DOOM.EXE and DOOM2.EXE: the game with its own IWAD.
#include "platform/gameport/gameport.h"
#include "platform/gameport/launch_steps.h"

namespace gameport {

int runGameLauncher(Game game, int argc, char** argv) {
    const char* label = gameLabel(game);
    LaunchInput input;
    if (!prepareLaunch(label, argc, argv, input)) return 1;
    return startEngine(label, game, input.folder, input.arguments, EnginePlay::game);
}

}  // namespace gameport
