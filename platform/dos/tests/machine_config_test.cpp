/*
 * Turns configuration text into a MachineConfig and back, and edits single settings in the text.
 * Drives land in an array indexed by letter (A is 0), path in its own field and other settings in
 * the keys map, which value() searches without regard to case. The formatting and editing tests
 * feed their output to parseMachineConfig again, so the parser is the common measure: what is
 * written has to read back as the same values.
 */
#include <gtest/gtest.h>

#include "platform/dos/machine.h"

namespace {

TEST(MachineConfig, ReadsDrivesPathAndOtherKeys) {
    // The lines vary what the parser has to put up with: a comment after a value, a lower-case
    // drive letter, '=' without blanks and a CR before the line end. The last three are malformed
    // and have to be skipped without spoiling the lines before them.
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
    // Only engine and net.host count: drives and path are kept elsewhere, and the malformed lines
    // leave no entry.
    EXPECT_EQ(config.keys.size(), 2u);
    for (int drive = 0; drive < 26; ++drive) {
        if (drive != 2 && drive != 3) {
            EXPECT_TRUE(config.drives[drive].empty()) << drive;
        }
    }
}

// A '#' starts a comment only at the start of a line or after a blank, so host names such as
// wads#1 need no quotes.
TEST(MachineConfig, HashInsideAValueIsNoComment) {
    dos::MachineConfig config = dos::parseMachineConfig("drive C = /home/me/wads#1\n");
    EXPECT_EQ(config.drives[2], "/home/me/wads#1");
}

TEST(MachineConfig, FormatParsesBackToTheSameConfig) {
    dos::MachineConfig config;
    config.drives[2] = "/home/me/dos/c";
    config.drives[25] = "/tmp/z dir";
    // Written bare, this would come back as "/odd/", because " #" starts a comment. The formatter
    // has to quote it, as it must the leading blanks of "padded" below.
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

namespace {

// Setting one key keeps every other line, comment and line end.
TEST(MachineConfigEdit, SetsOneKeyAndKeepsEveryOtherLine) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        const char* expected;
    };
    // The changed line is written anew with the caller's spelling of the key, so "DRIVE d=/old"
    // becomes "drive D = /srv/wads" and keeps its CR LF. A key not yet set goes to the end, after
    // a line end is added if the last line had none.
    const Case cases[] = {
        {"# mine\ndrive C = /c   # the programs\nengine = /old\n", "engine", "/usr/games/crispy-doom",
         "# mine\ndrive C = /c   # the programs\nengine = /usr/games/crispy-doom\n"},
        {"drive C = /c\r\nDRIVE d=/old\r\n# end\r\n", "drive D", "/srv/wads",
         "drive C = /c\r\ndrive D = /srv/wads\r\n# end\r\n"},
        {"drive C = /c\n", "drive E", "/e", "drive C = /c\ndrive E = /e\n"},
        {"drive C = /c", "iwad.doom", "/i.wad", "drive C = /c\niwad.doom = /i.wad\n"},
        {"", "path", "C:\\DOS", "path = C:\\DOS\n"},
        // The last of two lines is the one that counts, so it is the one changed.
        {"Engine = /a\nengine = /b\n", "engine", "/c", "Engine = /a\nengine = /c\n"},
        // A commented-out setting is no setting.
        {"# engine = /a\n", "engine", "/b", "# engine = /a\nengine = /b\n"},
        {"drive C = /c\n", "engine", "/with space #1 ", "drive C = /c\nengine = \"/with space #1 \"\n"},
    };
    for (const Case& c : cases) {
        std::string result = dos::setMachineConfigValue(c.text, c.key, c.value);
        EXPECT_EQ(result, c.expected) << c.text << " / " << c.key;
        dos::MachineConfig config = dos::parseMachineConfig(result);
        std::string key = c.key;
        // The prefix "drive " has six characters, so key[6] is the letter. Setting bit 0x20 makes
        // it lower case: 'D' becomes 'd', and 'd' - 'a' gives index 3.
        if (key.rfind("drive ", 0) == 0) {
            EXPECT_EQ(config.drives[(key[6] | 0x20) - 'a'], c.value);
        } else if (key == "path") {
            EXPECT_EQ(config.path, c.value);
        } else {
            EXPECT_EQ(config.value(key), c.value);
        }
    }
}

}  // namespace
