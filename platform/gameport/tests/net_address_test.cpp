/*
 * Pins down how port numbers and IPv4 addresses are read from text. A port given alone is
 * hexadecimal, while a port after an address is decimal, so the same digits can mean two different
 * ports. Both parsers report success through the return value and hand the number back through a
 * reference.
 */
#include <gtest/gtest.h>

#include "platform/gameport/net_address.h"

namespace gameport {
namespace {

// `port` counts only where `check` is ok; the other rows hold 0 there.
struct PortCase {
    const char* text;
    PortCheck check;
    uint16_t port;
};

TEST(NetAddress, PortIsHexadecimal) {
    // "1234" is 0x1234, that is 4660, with or without a 0x prefix. The long row of F's must give
    // aboveFFFF and not wrap round to a small number. DEFAULT starts with hex digits but fails at
    // the U, and a leading blank or sign is refused.
    const PortCase cases[] = {
        {"5", PortCheck::ok, 5},
        {"1234", PortCheck::ok, 0x1234},
        {"cd42", PortCheck::ok, 0xCD42},
        {"0x10", PortCheck::ok, 0x10},
        {"FFFF", PortCheck::ok, 0xFFFF},
        {"10000", PortCheck::aboveFFFF, 0},
        {"FFFFFFFFFFFFFFFFFFFFFFFF", PortCheck::aboveFFFF, 0},
        {"0", PortCheck::zero, 0},
        {"0x", PortCheck::notHex, 0},
        {"", PortCheck::notHex, 0},
        {"12G4", PortCheck::notHex, 0},
        {"DEFAULT", PortCheck::notHex, 0},
        {" 12", PortCheck::notHex, 0},
        {"-12", PortCheck::notHex, 0},
    };
    for (const PortCase& c : cases) {
        uint16_t port = 0;
        EXPECT_EQ(parseHexPort(c.text, port), c.check) << "port text: " << c.text;
        if (c.check == PortCheck::ok) {
            EXPECT_EQ(port, c.port) << "port text: " << c.text;
        }
    }
}

struct AddressCase {
    const char* text;
    bool literal;
};

TEST(NetAddress, OnlyIPv4LiteralsAreAddresses) {
    const AddressCase cases[] = {
        {"127.0.0.1", true},   {"10.1.200.255", true}, {"0.0.0.0", true},
        {"localhost", false},  {"example.com", false}, {"256.0.0.1", false},
        {"1.2.3", false},      {"1.2.3.4.5", false},   {"1..3.4", false},
        {"1.2.3.", false},     {" 1.2.3.4", false},    {"1.2.3.4 ", false},
        {"0x7f.0.0.1", false}, {"1234.1.1.1", false},  {"", false},
        {"127.0.0.1:80", false},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(isIPv4Literal(c.text), c.literal) << "address: " << c.text;
}

TEST(NetAddress, AddressWithOptionalDecimalPort) {
    std::string host;
    // Starts at 7 so that the 0 expected below shows that parseAddress() wrote it, for an address
    // without a port.
    uint16_t port = 7;
    EXPECT_TRUE(parseAddress("127.0.0.1", host, port));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 0);
    EXPECT_TRUE(parseAddress("127.0.0.1:52342", host, port));
    EXPECT_EQ(port, 52342);
    EXPECT_EQ(formatAddress(host, port), "127.0.0.1:52342");
    EXPECT_EQ(formatAddress(host, 0), "127.0.0.1");
    // Port 0 is refused when written out, because 0 stands for "no port given"; 65536 is one above
    // the largest.
    for (const char* bad : {"127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:x", "doom.example:2342",
                            "555-1234", ""}) {
        EXPECT_FALSE(parseAddress(bad, host, port)) << "address: " << bad;
    }
}

}  // namespace
}  // namespace gameport
