// Network addresses and ports as the launchers accept them. Only IPv4
// literals are taken: a name is refused, never looked up, so a launcher
// reaches no address other than the one written in MACHINE.CFG or the
// phone field.
#pragma once

#include <cstdint>
#include <string>

namespace gameport {

enum class PortCheck { ok, notHex, zero, aboveFFFF };

// The network driver's "-port" value: hexadecimal digits (an optional "0x"
// in front), as the front end's dialog takes it. Port 0 names no port.
PortCheck parseHexPort(const std::string& text, uint16_t& port);

// True for four dot-separated decimal numbers 0..255 of one to three
// digits each ("127.0.0.1"); anything else, names included, is false.
bool isIPv4Literal(const std::string& text);

// "A.B.C.D" or "A.B.C.D:PORT" (PORT decimal, 1..65535). False for anything
// else; `port` is 0 when none was given.
bool parseAddress(const std::string& text, std::string& host, uint16_t& port);

// "HOST" or "HOST:PORT" for -connect (port 0 leaves it out).
std::string formatAddress(const std::string& host, uint16_t port);

}  // namespace gameport
