/*
 * Edits machine configuration text by key and compares the outcome byte for byte, so that
 * comments, untouched lines and their line ends are shown to survive. The table tests work on
 * strings alone: text and changes go in, edited text or an error comes out, and a good result is
 * parsed again. The last test takes the same kind of edit through a temporary machine's file and
 * then reads it back with machineConfig().
 */
#include <gtest/gtest.h>

#include "platform/dos/machine.h"
#include "platform/dos/tests/temp_machine.h"

namespace dos {
namespace {

using Changes = std::vector<std::pair<std::string, std::string>>;

// A replaced line keeps its own spelling of the key: setting ENGINE turns "Engine = /b" into
// "Engine = /c". A comment after the new value is set off by two blanks, whatever stood there
// before. An appended line ends in LF alone, even in a CR LF text.
TEST(MachineConfigEdit, SetsKeysAndKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        std::string text;
        Changes changes;
        std::string expected;
    };
    const Case cases[] = {
        {"a value replaced, the comment after it kept",
         "# my machine\ndrive C = /c\nengine = /usr/games/chocolate-doom   # the port\niwad.doom = /i/1.wad\n",
         {{"engine", "/usr/games/crispy-doom"}},
         "# my machine\ndrive C = /c\nengine = /usr/games/crispy-doom  # the port\niwad.doom = /i/1.wad\n"},
        {"the last line of a key is the one that counts",
         "engine = /a\nEngine = /b\n", {{"ENGINE", "/c"}}, "engine = /a\nEngine = /c\n"},
        {"a new key at the end, after a last line without its line end",
         "drive C = /c", {{"iwad.doom2", "/i/2.wad"}}, "drive C = /c\niwad.doom2 = /i/2.wad\n"},
        {"CR LF lines stay CR LF; a commented-out line is no key",
         "#engine = /old\r\nengine.args = -nogui\r\n", {{"engine.args", ""}, {"engine", "/e"}},
         "#engine = /old\r\nengine.args = \r\nengine = /e\n"},
        {"a value that needs quotes gets them", "engine.args = x\n", {{"engine.args", " -a #b"}},
         "engine.args = \" -a #b\"\n"},
        {"a quoted value holding a #, then a comment", "engine = \"/a #b\" # old\n", {{"engine", "/z"}},
         "engine = /z  # old\n"},
        {"a drive line is not the key \"drive\"", "drive C = /c\n", {{"engine.args.dsda-doom", "-nosound"}},
         "drive C = /c\nengine.args.dsda-doom = -nosound\n"},
    };
    for (const Case& c : cases) {
        std::string updated;
        std::string error;
        ASSERT_TRUE(setMachineConfigKeys(c.text, c.changes, updated, error)) << c.what << ": " << error;
        EXPECT_EQ(updated, c.expected) << c.what;
        // Shows that writer and reader agree on quoting: written bare, " -a #b" would be read back
        // as "-a".
        MachineConfig config = parseMachineConfig(updated);
        for (const auto& [key, value] : c.changes) EXPECT_EQ(config.value(key), value) << c.what << " " << key;
    }
}

TEST(MachineConfigEdit, RefusesWhatCannotBeWritten) {
    // A line break would split the setting in two, and a value with blanks at its ends needs
    // quotes but already holds some. An empty key or one with '=' could not be read back as that
    // key. "path" and drive lines are parsed into fields of their own, so this call refuses them,
    // while setMachineConfigValue takes both.
    const Changes refused[] = {
        {{"engine", "a\nb"}},
        {{"engine", " \"quoted\" "}},
        {{"", "x"}},
        {{"a=b", "x"}},
        {{"path", "C:\\"}},
        {{"drive D", "/d"}},
    };
    for (const Changes& changes : refused) {
        std::string updated = "unchanged";
        std::string error;
        EXPECT_FALSE(setMachineConfigKeys("engine = /e\n", changes, updated, error)) << changes[0].first;
        EXPECT_FALSE(error.empty());
    }
}

TEST(MachineConfigEdit, WritesTheMachinesFileAndTheNextLookUpSeesIt) {
    // Inside namespace dos, testing:: means dos::testing, not GoogleTest's ::testing.
    testing::TempMachine machine("C");
    ASSERT_EQ(machine.useResult(), 0);
    const std::string path = machine.machineDir() + "/MACHINE.CFG";
    const std::string before = machine.readFile(path);
    ASSERT_TRUE(machine.writeFile(path, before + "# keep me\nengine = /old\n"));
    // The file was changed after the machine was installed, so it is installed again before the
    // edit.
    ASSERT_EQ(useMachine(machine.machineDir()), 0);
    std::string error;
    ASSERT_EQ(writeMachineConfigKeys({{"engine", "/usr/games/dsda-doom"}, {"iwad.doom", "/i/d.wad"}}, error), 0)
        << error;
    EXPECT_EQ(machine.readFile(path), before + "# keep me\nengine = /usr/games/dsda-doom\niwad.doom = /i/d.wad\n");
    EXPECT_EQ(machineConfig().value("engine"), "/usr/games/dsda-doom");
    EXPECT_EQ(machineConfig().value("iwad.doom"), "/i/d.wad");
    EXPECT_FALSE(machineConfig().drives[2].empty());
}

}  // namespace
}  // namespace dos
