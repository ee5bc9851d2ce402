// The multiplayer drivers' parameters mapped onto the engine's network play.
//
// Network driver (IPXSETUP.EXE): "-nodes N" (2 to 4 players from the front
// end) and "-port P" (hexadecimal, as the front end's dialog takes it) are
// taken out; the machine's net.role chooses the side:
//   host:  -privateserver -port P -nodes N   (never -server: it registers
//          with an Internet master server)
//   join:  -connect HOST:P with net.host, an IPv4 literal (never -autojoin:
//          it searches by broadcast)
// Without "-port" the machine's net.port (decimal) is used, else the
// engine's default.
//
// Serial driver (SERSETUP.EXE): the engine has no modem. "-dial NUMBER"
// joins the host the number names when it is an IPv4 literal, optionally
// with ":PORT" (decimal); "-answer" hosts a two-player game; with neither
// (a line already connected) there is nothing the engine can do. The
// serial port's settings mean nothing to a network game and are dropped
// with a note: -com1..-com4, -irq N, -port 0xADDR (a UART address),
// -8250, the baud switches (-9600, -14400, ...) and -baud N.
//
// The remaining arguments go to the game unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gameport {

struct NetSettings {
    std::string role;  // net.role: "host" or "join"
    std::string host;  // net.host
    uint16_t port = 0; // net.port; 0 when not set
};

// Reads net.role, net.host and net.port. False with `error` when net.port
// is set but not a decimal port.
bool readNetSettings(const std::string& role, const std::string& host, const std::string& port,
                     NetSettings& settings, std::string& error);

struct DriverMapping {
    std::vector<std::string> arguments;  // the game's arguments and the network options
    std::vector<std::string> notes;      // what was dropped, and why
    std::string summary;                 // "hosting a game of 2 players on port 4660"
};

// Network driver. False with `error` when a choice is missing or wrong:
// no net.role, no or no IPv4 net.host for join, a port that is not
// hexadecimal or lies above FFFF, a player count outside 1..8.
bool mapNetworkDriver(const std::vector<std::string>& arguments, const NetSettings& net, DriverMapping& mapping,
                      std::string& error);

// Serial driver. False with `error` for a number that is not an IPv4
// literal, for an already connected line, or for both -dial and -answer.
bool mapSerialDriver(const std::vector<std::string>& arguments, const NetSettings& net, DriverMapping& mapping,
                     std::string& error);

}  // namespace gameport
