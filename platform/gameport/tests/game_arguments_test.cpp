/*
 * Checks how the words given to a DOS game are made fit for a source port: DOS paths become host
 * paths, a misspelt option is renamed, and options that would reach out to the Internet are
 * dropped with a note. The fixture sets up a machine with WADs and a demo, because
 * translateGameArguments looks names up on its current drive and directory. The helpers
 * isOptionWord and findOption are tested without a machine.
 */
#include <gtest/gtest.h>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/game_arguments.h"

namespace gameport {
namespace {

using Words = std::vector<std::string>;

class GameArgumentsTest : public ::testing::Test {
protected:
    // The files come first, since changing to C:\DOOM needs the directory that holds the demo.
    // Drives count from 0 for A, so 2 is C. Being in C:\DOOM is what lets a bare DEMO1 be found.
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        ASSERT_TRUE(machine.writeFile(wad, "PWAD"));
        ASSERT_TRUE(machine.writeFile(blankWad, "PWAD"));
        ASSERT_TRUE(machine.writeFile(demo, "demo"));
        ASSERT_EQ(dos::setCurrentDrive(2), 0);
        ASSERT_EQ(dos::changeDirectory("C:\\DOOM"), 0);
        // The DOS name the machine shows for the host directory with a blank.
        ASSERT_EQ(dos::hostToDosPath(blankWad, blankWadDos), 0);
        // Neither file exists yet, so the expected host paths come from the lookup meant for new
        // files.
        ASSERT_EQ(dos::resolveForCreate("C:\\ZORBIN\\REC", recordHost), 0);
        ASSERT_EQ(dos::resolveForCreate("C:\\DOOM\\NEW.CFG", configHost), 0);
    }

    // Must stay the first member: the initializers of the paths below call it, and members are
    // initialized in the order of their declaration.
    dos::testing::TempMachine machine{"C"};
    std::string wad = machine.hostPath('C', "zorbin/Zorbin.wad");
    std::string blankWad = machine.hostPath('C', "my wads/x.wad");
    std::string demo = machine.hostPath('C', "doom/demo1.lmp");
    std::string blankWadDos, recordHost, configHost;
};

struct Case {
    Words given;
    Words expected;
    size_t notes;
};

TEST_F(GameArgumentsTest, TranslatesRenamesAndDrops) {
    // -FILE takes words up to the next option, so both WADs are translated and -fast is left
    // alone. A DOS file or demo that is not found stays as given, with one note. A dropped -query
    // or -connect takes its address along, but a following option is not an address: -connect
    // -fast still leaves -fast.
    const Case cases[] = {
        {{"-file", "C:\\ZORBIN\\ZORBIN.WAD"}, {"-file", wad}, 0},
        {{"-FILE", "c:\\zorbin\\zorbin.wad", blankWadDos, "-fast"}, {"-FILE", wad, blankWad, "-fast"}, 0},
        {{"-file", "/already/a host path.wad"}, {"-file", "/already/a host path.wad"}, 0},
        {{"-file", "C:\\NONE.WAD"}, {"-file", "C:\\NONE.WAD"}, 1},
        {{"-playdemo", "DEMO1"}, {"-playdemo", demo}, 0},
        {{"-timedemo", "demo1.lmp"}, {"-timedemo", demo}, 0},
        {{"-playdemo", "NODEMO"}, {"-playdemo", "NODEMO"}, 1},
        {{"-record", "NEWDEMO", "-maxDemo", "64"}, {"-record", "NEWDEMO", "-maxDemo", "64"}, 0},
        {{"-record", "C:\\ZORBIN\\REC"}, {"-record", recordHost}, 0},
        {{"-config", "C:\\DOOM\\NEW.CFG"}, {"-config", configHost}, 0},
        {{"-devparam"}, {"-devparm"}, 0},
        {{"-DevParam", "-warp", "1", "1"}, {"-devparm", "-warp", "1", "1"}, 0},
        {{"-devparm"}, {"-devparm"}, 0},
        {{"-warp", "2", "3", "-skill", "4", "-deathmatch", "-altdeath", "-nomonsters", "-fast", "-respawn", "-timer",
          "20", "-turbo", "120", "-loadgame", "3", "-nodes", "2"},
         {"-warp", "2", "3", "-skill", "4", "-deathmatch", "-altdeath", "-nomonsters", "-fast", "-respawn", "-timer",
          "20", "-turbo", "120", "-loadgame", "3", "-nodes", "2"},
         0},
        {{"-server", "-warp", "1"}, {"-warp", "1"}, 1},
        {{"-autojoin", "-localsearch", "-search"}, {}, 3},
        {{"-query", "192.0.2.1", "-fast"}, {"-fast"}, 1},
        {{"-connect", "127.0.0.1:2342"}, {"-connect", "127.0.0.1:2342"}, 0},
        {{"-connect", "doom.example.com", "-fast"}, {"-fast"}, 1},
        {{"-connect", "-fast"}, {"-fast"}, 1},
        {{"-query"}, {}, 1},
        {{"-query", "-fast"}, {"-fast"}, 1},
    };
    for (const Case& c : cases) {
        GameArguments out = translateGameArguments(c.given);
        // Joined only for the failure messages, as these cases carry no label.
        std::string given;
        for (const std::string& word : c.given) given += word + " ";
        EXPECT_EQ(out.arguments, c.expected) << "given: " << given;
        EXPECT_EQ(out.notes.size(), c.notes) << "given: " << given;
    }
}

TEST_F(GameArgumentsTest, NotesSayWhy) {
    // Two words of different kinds are dropped, and the notes must keep their order and quote the
    // refused address.
    GameArguments out = translateGameArguments({"-server", "-connect", "doom.example.com"});
    ASSERT_EQ(out.notes.size(), 2u);
    EXPECT_EQ(out.notes[0], "-server not passed: it registers with an Internet master server");
    EXPECT_EQ(out.notes[1],
              "-connect doom.example.com not passed: only IPv4 addresses are joined, names are never looked up");
}

TEST(GameArgumentWords, OptionsAndNegativeNumbers) {
    EXPECT_TRUE(isOptionWord("-file"));
    // Negative numbers and a lone dash count as values, so they do not end the values of an option
    // before them.
    EXPECT_FALSE(isOptionWord("-5"));
    EXPECT_FALSE(isOptionWord("-"));
    EXPECT_FALSE(isOptionWord("FILE"));
    // The result is an index into the words, here 2 for the third word, and letter case is
    // ignored; -1 means absent.
    EXPECT_EQ(findOption({"-skill", "3", "-WARP", "1"}, "-warp"), 2);
    EXPECT_EQ(findOption({"-skill", "3"}, "-warp"), -1);
}

}  // namespace
}  // namespace gameport
