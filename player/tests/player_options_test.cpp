/*
 * Checks the command line parser and the default machine directory without starting the program.
 * Arguments go in as a list of words, and the tests read back the filled options or the error
 * text. The directory test changes the environment of the test process itself, so the order of its
 * steps matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "player/player_options.h"

namespace player {
namespace {

TEST(PlayerOptions, ReadsRepeatedAndJoinedValues) {
    PlayerOptions options;
    std::string error;
    // The space in "/b c" splits nothing: each list element is one finished argument, and the
    // value is all that follows the equals sign.
    ASSERT_TRUE(parsePlayerOptions({"--wads", "/a", "--wads=/b c", "--iwad", "/i.wad", "--engine=crispy-doom",
                                    "--machine", "/m"},
                                   options, error))
        << error;
    EXPECT_EQ(options.wads, (std::vector<std::string>{"/a", "/b c"}));
    EXPECT_EQ(options.iwads, std::vector<std::string>{"/i.wad"});
    EXPECT_EQ(options.engine, "crispy-doom");
    EXPECT_EQ(options.machine, "/m");
    EXPECT_FALSE(options.help);
}

TEST(PlayerOptions, RefusesUnknownOptionsAndMissingValues) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A missing follower and an empty value after the equals sign give the same message. The third
    // case fails although the option before it was complete.
    const Case cases[] = {
        {{"--wads"}, "--wads needs a value"},
        {{"--wads="}, "--wads needs a value"},
        {{"--iwad", "/x", "--engine"}, "--engine needs a value"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"/some/dir"}, "unknown option \"/some/dir\""},
    };
    for (const Case& c : cases) {
        PlayerOptions options;
        std::string error;
        EXPECT_FALSE(parsePlayerOptions(c.args, options, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(PlayerOptions, TheDefaultMachineFollowsXdgDataHome) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(defaultMachineDir(), "/data/zorbin");
    // A relative XDG_DATA_HOME is to be ignored.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(defaultMachineDir(), "/home/player/.local/share/zorbin");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultMachineDir(), "/home/player/.local/share/zorbin");
}

}  // namespace
}  // namespace player
