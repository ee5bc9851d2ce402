#include <gtest/gtest.h>

#include "platform/dos/machine.h"

namespace {

TEST(MachineConfig, ReadsDrivesPathAndOtherKeys) {
    dos::MachineConfig config = dos::parseMachineConfig(
        "# a machine\n"
        "drive C = /home/me/dos/c        # drive letter to host directory\n"
        "DRIVE d=/srv/wads\r\n"
        "path = C:\\ZORBIN;C:\\BIN\n"
        "Engine = /usr/games/chocolate-doom\n"
        "net.host = 127.0.0.1\n"
        "no equals sign here\n"
        "drive 7 = /nowhere\n"
        " = value without key\n");
    EXPECT_EQ(config.drives[2], "/home/me/dos/c");
    EXPECT_EQ(config.drives[3], "/srv/wads");
    EXPECT_EQ(config.path, "C:\\ZORBIN;C:\\BIN");
    EXPECT_EQ(config.value("engine"), "/usr/games/chocolate-doom");
    EXPECT_EQ(config.value("ENGINE"), "/usr/games/chocolate-doom");
    EXPECT_EQ(config.value("net.host"), "127.0.0.1");
    EXPECT_EQ(config.value("editor", "none"), "none");
    EXPECT_EQ(config.keys.size(), 2u);
    for (int drive = 0; drive < 26; ++drive) {
        if (drive != 2 && drive != 3) {
            EXPECT_TRUE(config.drives[drive].empty()) << drive;
        }
    }
}

TEST(MachineConfig, HashInsideAValueIsNoComment) {
    dos::MachineConfig config = dos::parseMachineConfig("drive C = /home/me/wads#1\n");
    EXPECT_EQ(config.drives[2], "/home/me/wads#1");
}

TEST(MachineConfig, FormatParsesBackToTheSameConfig) {
    dos::MachineConfig config;
    config.drives[2] = "/home/me/dos/c";
    config.drives[25] = "/tmp/z dir";
    config.drives[4] = "/odd/ #not a comment";
    config.path = "C:\\ZORBIN";
    config.keys["engine"] = "/usr/games/chocolate-doom";
    config.keys["padded"] = "  leading blanks";
    dos::MachineConfig back = dos::parseMachineConfig(dos::formatMachineConfig(config));
    for (int drive = 0; drive < 26; ++drive) EXPECT_EQ(back.drives[drive], config.drives[drive]) << drive;
    EXPECT_EQ(back.path, config.path);
    EXPECT_EQ(back.keys, config.keys);
}

}  // namespace
