/*
 * Turns the parameters of the two multiplayer drivers into arguments for the engine's network
 * play. Both mapping functions work alike: they reset the DriverMapping, walk the arguments once,
 * take out what belongs to the driver and copy the rest in order, then choose host or join and
 * append that side's options behind the copied ones. The network driver takes its side from
 * net.role, the serial driver from -dial or -answer. readNetSettings comes first, since both
 * mappings use its port as the default and the network one compares its lower-cased role. After a
 * false return only the error text is meaningful; the mapping may be half filled.
 */
#include "platform/gameport/driver_options.h"

#include "platform/gameport/game_arguments.h"
#include "platform/gameport/net_address.h"
#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

// Serial port settings the engine has no use for: name and values taken.
struct SerialSetting {
    const char* name;
    // The most values dropped with the name; fewer go when another option or the end of the
    // arguments comes first.
    int values;
    // Completes the note "a network game has no ...".
    const char* what;
};

// "-port" stands for a UART address here, whereas mapNetworkDriver reads the same word as a UDP
// port, so the two option sets must stay apart.
const SerialSetting serialSettings[] = {
    {"-com1", 0, "serial port"}, {"-com2", 0, "serial port"}, {"-com3", 0, "serial port"},
    {"-com4", 0, "serial port"}, {"-irq", 1, "interrupt line"}, {"-port", 1, "UART address"},
    {"-8250", 0, "UART type"},   {"-baud", 1, "baud rate"},     {"-9600", 0, "baud rate"},
    {"-14400", 0, "baud rate"},  {"-19200", 0, "baud rate"},   {"-38400", 0, "baud rate"},
    {"-57600", 0, "baud rate"},  {"-115200", 0, "baud rate"},
};

const SerialSetting* serialSetting(const std::string& argument) {
    for (const SerialSetting& setting : serialSettings) {
        if (text::equalsIgnoringCase(argument, setting.name)) return &setting;
    }
    return nullptr;
}

// The value after an option, or empty when the option is last or followed
// by another option.
std::string valueAfter(const std::vector<std::string>& arguments, size_t index) {
    // A negative number such as "-5" still counts as a value, because isOptionWord wants something
    // other than a digit after the dash. Callers move their own index past the value.
    if (index + 1 >= arguments.size() || isOptionWord(arguments[index + 1])) return {};
    return arguments[index + 1];
}

void addHostOptions(DriverMapping& mapping, uint16_t port, long players) {
    mapping.arguments.push_back("-privateserver");
    // Port 0 means that none was chosen: -port is left out and the engine uses its default.
    if (port != 0) {
        mapping.arguments.push_back("-port");
        mapping.arguments.push_back(std::to_string(port));
    }
    mapping.arguments.push_back("-nodes");
    mapping.arguments.push_back(std::to_string(players));
    mapping.summary = "hosting a game of " + std::to_string(players) + " players" +
                      (port != 0 ? " on UDP port " + std::to_string(port) : " on the engine's default port");
}

void addJoinOptions(DriverMapping& mapping, const std::string& host, uint16_t port) {
    mapping.arguments.push_back("-connect");
    mapping.arguments.push_back(formatAddress(host, port));
    mapping.summary = "joining the game at " + formatAddress(host, port);
}

}  // namespace

bool readNetSettings(const std::string& role, const std::string& host, const std::string& port,
                     NetSettings& settings, std::string& error) {
    // Starting from a fresh NetSettings keeps port at 0 when net.port is empty. The host is stored
    // unchecked; mapNetworkDriver tests it only for a join, so a bad net.host does not stop a
    // machine from hosting.
    settings = NetSettings();
    settings.role = text::lower(role);
    settings.host = host;
    if (!port.empty()) {
        long value = 0;
        if (!parseDecimal(port, 1, 65535, value)) {
            error = "net.port " + port + " is not a UDP port (1 to 65535, decimal)";
            return false;
        }
        // The range check above makes this narrowing lossless.
        settings.port = static_cast<uint16_t>(value);
    }
    return true;
}

bool mapNetworkDriver(const std::vector<std::string>& arguments, const NetSettings& net, DriverMapping& mapping,
                      std::string& error) {
    mapping = DriverMapping();
    long players = 2;
    bool playersGiven = false;
    // net.port is the starting value and a -port argument replaces it; when an option is repeated,
    // the last one counts.
    uint16_t port = net.port;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (text::equalsIgnoringCase(argument, "-nodes")) {
            std::string value = valueAfter(arguments, i);
            if (!parseDecimal(value, 1, 8, players)) {
                error = "-nodes " + value + " is not a player count from 1 to 8";
                return false;
            }
            playersGiven = true;
            // Steps over the value so that the next round does not copy it into the game's
            // arguments.
            ++i;
        } else if (text::equalsIgnoringCase(argument, "-port")) {
            std::string value = valueAfter(arguments, i);
            // The digits are read as hexadecimal but written out in decimal by addHostOptions:
            // "-port 1234" reaches the engine as "-port 4660".
            PortCheck check = parseHexPort(value, port);
            if (check == PortCheck::aboveFFFF) {
                error = "-port " + value + " lies above FFFF, the highest port";
                return false;
            }
            if (check != PortCheck::ok) {
                error = "-port " + value + " is not a port in hexadecimal digits (1 to FFFF)";
                return false;
            }
            ++i;
        } else {
            mapping.arguments.push_back(argument);
        }
    }
    // A join does not use the player count, though a wrong -nodes has already been refused in the
    // loop.
    if (net.role == "host") {
        if (!playersGiven) mapping.notes.push_back("no -nodes given: a game of two players");
        addHostOptions(mapping, port, players);
        return true;
    }
    if (net.role == "join") {
        if (net.host.empty()) {
            error = "MACHINE.CFG names no host to join (net.host = an IPv4 address)";
            return false;
        }
        // Checked before the address is put together, so a host name ends in a message here
        // instead of reaching the engine.
        if (!isIPv4Literal(net.host)) {
            error = "net.host " + net.host + " is not an IPv4 address; names are never looked up";
            return false;
        }
        addJoinOptions(mapping, net.host, port);
        return true;
    }
    error = net.role.empty() ? "MACHINE.CFG does not say whether to host or join (net.role = host or join)"
                             : "net.role " + net.role + " is neither host nor join";
    return false;
}

bool mapSerialDriver(const std::vector<std::string>& arguments, const NetSettings& net, DriverMapping& mapping,
                     std::string& error) {
    mapping = DriverMapping();
    std::string dial;
    // Kept apart from the text so that a -dial without a number is reported as an empty number,
    // not taken for an already connected line.
    bool dialGiven = false;
    bool answer = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (text::equalsIgnoringCase(argument, "-dial")) {
            dial = valueAfter(arguments, i);
            dialGiven = true;
            // Without a number the next word is an option of its own and must still be handled by
            // the next round.
            if (!dial.empty()) ++i;
        } else if (text::equalsIgnoringCase(argument, "-answer")) {
            answer = true;
        } else if (const SerialSetting* setting = serialSetting(argument)) {
            std::string note = argument;
            // valueAfter is asked again for each value because i moves inside the loop. "-irq 5
            // -com2" gives the note words "-irq 5" and leaves -com2 for its own round; "-irq
            // -com2" takes no value at all.
            for (int taken = 0; taken < setting->values && !valueAfter(arguments, i).empty(); ++taken) {
                note += " " + arguments[++i];
            }
            mapping.notes.push_back(note + " dropped: a network game has no " + setting->what);
        } else {
            mapping.arguments.push_back(argument);
        }
    }
    if (dialGiven && answer) {
        error = "both -dial and -answer given; choose one";
        return false;
    }
    if (answer) {
        // A modem game has two sides, hence the fixed count of 2. net.role plays no part in this
        // function.
        addHostOptions(mapping, net.port, 2);
        return true;
    }
    if (dialGiven) {
        std::string host;
        uint16_t port = 0;
        if (!parseAddress(dial, host, port)) {
            error = "cannot dial " + (dial.empty() ? std::string("an empty number") : dial) +
                    ": there is no modem; only an IPv4 address (optionally with :port) can be joined";
            return false;
        }
        // A port dialled with the address wins over net.port, which only fills in when the number
        // carried none.
        addJoinOptions(mapping, host, port != 0 ? port : net.port);
        return true;
    }
    error = "an already connected line (null modem) cannot be used: there is no serial play; "
            "choose Dial with an IPv4 address, or Answer";
    return false;
}

}  // namespace gameport
