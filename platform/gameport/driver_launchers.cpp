// IPXSETUP.EXE and SERSETUP.EXE: the multiplayer drivers, mapped onto the
// engine's own network play (see driver_options.h).
#include "platform/dos/machine.h"
#include "platform/gameport/driver_options.h"
#include "platform/gameport/gameport.h"
#include "platform/gameport/launch_steps.h"

namespace gameport {
namespace {

using Mapper = bool (*)(const std::vector<std::string>&, const NetSettings&, DriverMapping&, std::string&);

int runDriver(const char* label, Mapper map, int argc, char** argv) {
    LaunchInput input;
    if (!prepareLaunch(label, argc, argv, input)) return 1;
    const dos::MachineConfig& config = dos::machineConfig();
    NetSettings net;
    DriverMapping mapping;
    Game game = Game::doom;
    std::string error;
    if (!readNetSettings(config.value("net.role"), config.value("net.host"), config.value("net.port"), net, error) ||
        !map(input.arguments, net, mapping, error) || !gameOfDriver(input.arguments, input.folder, game, error)) {
        return refuse(label, error);
    }
    // Told before the game is described: the port may have no network play.
    EngineSettings settings;
    if (readEngineSettings(config, game, settings, error) && !settings.profile->clientServer) {
        return refuse(label, noNetworkGame(*settings.profile));
    }
    for (const std::string& note : mapping.notes) say(label, note);
    say(label, std::string(gameLabel(game)) + " network game, " + mapping.summary);
    // A network game is never a timed demo: the drivers always start the game.
    return startEngine(label, game, input.folder, mapping.arguments, EnginePlay::network);
}

}  // namespace

int runNetworkDriver(int argc, char** argv) { return runDriver("IPXSETUP", mapNetworkDriver, argc, argv); }

int runSerialDriver(int argc, char** argv) { return runDriver("SERSETUP", mapSerialDriver, argc, argv); }

}  // namespace gameport
