/*
 * Passes the command line to runGameLauncher for Game::doom and exits with its result.
 */
#include "platform/gameport/gameport.h"

int main(int argc, char** argv) { return gameport::runGameLauncher(gameport::Game::doom, argc, argv); }
