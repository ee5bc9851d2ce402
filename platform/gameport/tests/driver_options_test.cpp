/*
 * Checks how the options of the DOS network and serial set-up drivers become arguments for a
 * source port, or are refused with a message. Settings made by readNetSettings go with the given
 * words into mapNetworkDriver or mapSerialDriver, and the resulting DriverMapping is compared word
 * for word. The network driver takes hosting or joining from the settings, the serial driver from
 * -answer or -dial. Tables of cases drive the mapping and refusal tests, with a label that is
 * printed when a case fails.
 */
#include <gtest/gtest.h>

#include "platform/gameport/driver_options.h"

namespace gameport {
namespace {

using Words = std::vector<std::string>;

// An empty port means that none is set. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value, so after a failed read the caller still gets the settings as they
// stand. Role and host are not judged at this stage: "both" and "doom.example.com" are read
// without an error and refused only by the mapping.
NetSettings net(const char* role, const char* host = "127.0.0.1", const char* port = "") {
    NetSettings settings;
    std::string error;
    EXPECT_TRUE(readNetSettings(role, host, port, settings, error)) << error;
    return settings;
}

// Options that belong to the game: a mapping must hand them on unchanged and in order, ahead of
// the network options it adds.
const Words gameLines = {"-warp", "1", "-skill", "4", "-deathmatch", "-file", "/z/ZORBIN.WAD"};

Words with(const Words& head, const Words& tail) {
    Words words = head;
    words.insert(words.end(), tail.begin(), tail.end());
    return words;
}

struct MapCase {
    const char* what;
    Words given;
    NetSettings settings;
    Words expected;
};

TEST(NetworkDriver, MapsRoleNodesAndHexPort) {
    // The driver's -port is hexadecimal, so 1234 becomes 4660 and cd42 becomes 52546, while the
    // machine's port 52342 is decimal and passes as it is. A host gets the port before the nodes,
    // even where -nodes was given first. A joining player loses -nodes and gets address and port
    // as one word; with no port set, the address stands alone.
    const MapCase cases[] = {
        {"host", with(gameLines, {"-nodes", "3", "-port", "1234"}), net("host"),
         with(gameLines, {"-privateserver", "-port", "4660", "-nodes", "3"})},
        {"host, role in capitals", with(gameLines, {"-nodes", "2"}), net("HOST"),
         with(gameLines, {"-privateserver", "-nodes", "2"})},
        {"host, machine port", with(gameLines, {"-nodes", "4"}), net("host", "", "52342"),
         with(gameLines, {"-privateserver", "-port", "52342", "-nodes", "4"})},
        {"join", with(gameLines, {"-nodes", "3", "-port", "cd42"}), net("join"),
         with(gameLines, {"-connect", "127.0.0.1:52546"})},
        {"join, engine's port", with(gameLines, {"-nodes", "2"}), net("join", "10.0.0.7"),
         with(gameLines, {"-connect", "10.0.0.7"})},
        {"demo lines stay", {"-nodes", "2", "-maxDemo", "64", "-record", "NET1"}, net("join"),
         {"-maxDemo", "64", "-record", "NET1", "-connect", "127.0.0.1"}},
    };
    for (const MapCase& c : cases) {
        DriverMapping mapping;
        std::string error;
        // A failed mapping ends the test here, since its arguments would mean nothing; a mere
        // difference below lets the later cases run.
        ASSERT_TRUE(mapNetworkDriver(c.given, c.settings, mapping, error)) << c.what << ": " << error;
        EXPECT_EQ(mapping.arguments, c.expected) << c.what;
        EXPECT_FALSE(mapping.summary.empty()) << c.what;
    }
}

struct RefusalCase {
    const char* what;
    Words given;
    NetSettings settings;
    const char* error;
};

TEST(NetworkDriver, RefusesWithAClearMessage) {
    // Made without readNetSettings, so the role keeps its default: a configuration that never sets
    // net.role.
    NetSettings noRole;
    NetSettings joinWithoutHost = net("join", "");
    NetSettings joinByName = net("join", "doom.example.com");
    // 10000 in hexadecimal is 65536, one above FFFF, so it is refused for its size, but 12G for
    // its digits. A -port without a value is quoted as an empty word, hence the two blanks in its
    // message.
    const RefusalCase cases[] = {
        {"port above FFFF", {"-nodes", "2", "-port", "10000"}, net("host"), "-port 10000 lies above FFFF, the highest port"},
        {"port not hex", {"-port", "12G"}, net("host"), "-port 12G is not a port in hexadecimal digits (1 to FFFF)"},
        {"port missing", {"-port"}, net("host"), "-port  is not a port in hexadecimal digits (1 to FFFF)"},
        {"nodes out of range", {"-nodes", "9"}, net("host"), "-nodes 9 is not a player count from 1 to 8"},
        {"no role", {"-nodes", "2"}, noRole,
         "MACHINE.CFG does not say whether to host or join (net.role = host or join)"},
        {"unknown role", {"-nodes", "2"}, net("both"), "net.role both is neither host nor join"},
        {"no host", {"-nodes", "2"}, joinWithoutHost, "MACHINE.CFG names no host to join (net.host = an IPv4 address)"},
        {"host by name", {"-nodes", "2"}, joinByName,
         "net.host doom.example.com is not an IPv4 address; names are never looked up"},
    };
    for (const RefusalCase& c : cases) {
        DriverMapping mapping;
        std::string error;
        EXPECT_FALSE(mapNetworkDriver(c.given, c.settings, mapping, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(NetworkDriver, MachinePortMustBeDecimal) {
    NetSettings settings;
    std::string error;
    EXPECT_FALSE(readNetSettings("host", "", "2342x", settings, error));
    EXPECT_EQ(error, "net.port 2342x is not a UDP port (1 to 65535, decimal)");
    // Digits only, but above 65535: the range is checked as well as the form.
    EXPECT_FALSE(readNetSettings("host", "", "70000", settings, error));
}

TEST(SerialDriver, DropsTheSerialPortSettings) {
    // In this driver -port is the address of the UART, not a network port, so it must not reach
    // the engine. The role is host, yet -dial makes the player join.
    Words given = with(gameLines, {"-com2", "-irq", "5", "-port", "0x3F8", "-8250", "-dial", "127.0.0.1:2342",
                                   "-9600", "-baud", "57600"});
    DriverMapping mapping;
    std::string error;
    ASSERT_TRUE(mapSerialDriver(given, net("host"), mapping, error)) << error;
    EXPECT_EQ(mapping.arguments, with(gameLines, {"-connect", "127.0.0.1:2342"}));
    // Notes follow the order of the given words, and an option with a separate value shares one
    // note with it. -dial leaves no note because it is mapped, not dropped.
    EXPECT_EQ(mapping.notes, (Words{"-com2 dropped: a network game has no serial port",
                                    "-irq 5 dropped: a network game has no interrupt line",
                                    "-port 0x3F8 dropped: a network game has no UART address",
                                    "-8250 dropped: a network game has no UART type",
                                    "-9600 dropped: a network game has no baud rate",
                                    "-baud 57600 dropped: a network game has no baud rate"}));
}

TEST(SerialDriver, DialJoinsAnswerHosts) {
    const MapCase cases[] = {
        {"dial with port", {"-com1", "-dial", "127.0.0.1:2342"}, net("host"), {"-connect", "127.0.0.1:2342"}},
        {"dial, machine port", {"-dial", "10.0.0.7"}, net("", "", "4000"), {"-connect", "10.0.0.7:4000"}},
        {"dial, engine port", {"-dial", "10.0.0.7"}, net(""), {"-connect", "10.0.0.7"}},
        {"answer", {"-com1", "-answer", "-14400", "-skill", "3"}, net(""), {"-skill", "3", "-privateserver", "-nodes", "2"}},
        {"answer, machine port", {"-answer"}, net("", "", "4000"), {"-privateserver", "-port", "4000", "-nodes", "2"}},
    };
    for (const MapCase& c : cases) {
        DriverMapping mapping;
        std::string error;
        ASSERT_TRUE(mapSerialDriver(c.given, c.settings, mapping, error)) << c.what << ": " << error;
        EXPECT_EQ(mapping.arguments, c.expected) << c.what;
    }
}

TEST(SerialDriver, SaysWhatItCannotDo) {
    // With neither -dial nor -answer the line counts as already connected, whatever else is given.
    // Both together are refused even though the address is a valid one.
    const RefusalCase cases[] = {
        {"a phone number", {"-dial", "555-1234"}, net(""),
         "cannot dial 555-1234: there is no modem; only an IPv4 address (optionally with :port) can be joined"},
        {"a host name", {"-dial", "doom.example.com"}, net(""),
         "cannot dial doom.example.com: there is no modem; only an IPv4 address (optionally with :port) can be joined"},
        {"no number", {"-dial"}, net(""),
         "cannot dial an empty number: there is no modem; only an IPv4 address (optionally with :port) can be joined"},
        {"already connected", {"-com1", "-9600"}, net(""),
         "an already connected line (null modem) cannot be used: there is no serial play; choose Dial with an "
         "IPv4 address, or Answer"},
        {"dial and answer", {"-dial", "127.0.0.1", "-answer"}, net(""), "both -dial and -answer given; choose one"},
    };
    for (const RefusalCase& c : cases) {
        DriverMapping mapping;
        std::string error;
        EXPECT_FALSE(mapSerialDriver(c.given, c.settings, mapping, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace gameport
