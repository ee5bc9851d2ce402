/*
 * Passes the command line to runNetworkDriver and exits with its result.
 */
#include "platform/gameport/gameport.h"

int main(int argc, char** argv) { return gameport::runNetworkDriver(argc, argv); }
