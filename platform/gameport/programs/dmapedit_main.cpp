/*
 * Passes the command line to runEditorLauncher and exits with its result.
 */
#include "platform/gameport/gameport.h"

int main(int argc, char** argv) { return gameport::runEditorLauncher(argc, argv); }
