/*
 * Checks that the start options of a game command line end up in the demo bytes, and that the
 * command line itself is rewritten for a timed run. The header cases pass through readDemoStart
 * and then standingStillDemo, so a wrong value in either step shows up as a wrong byte. The body,
 * the refusals and the rewriting are checked on their own, all on strings in memory.
 */
#include <gtest/gtest.h>

#include "platform/gameport/timedemo.h"

namespace gameport {
namespace {

using Words = std::vector<std::string>;

// A demo shorter than 13 bytes gives a shorter vector, which fails the comparison instead of
// reading past the end.
std::vector<int> headerOf(const std::string& demo) {
    std::vector<int> header;
    for (size_t i = 0; i < 13 && i < demo.size(); ++i) header.push_back(static_cast<unsigned char>(demo[i]));
    return header;
}

struct StartCase {
    Game game;
    Words arguments;
    std::vector<int> header;
};

TEST(Timedemo, HeaderFollowsTheArguments) {
    // The skill byte is one less than the option: "-skill 4" gives 3, and the case without -skill
    // gives 2 from the default of 3.
    const StartCase cases[] = {
        {Game::doom, {"-warp", "2", "3", "-skill", "4"}, {109, 3, 2, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {Game::doom, {"-warp", "1", "1"}, {109, 2, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {Game::doom2, {"-skill", "1", "-warp", "15", "-fast", "-respawn"}, {109, 0, 1, 15, 1, 1, 1, 0, 0, 1, 0, 0, 0}},
        {Game::doom2, {"-warp", "1", "-nomonsters", "-skill", "5"}, {109, 4, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0}},
    };
    for (const StartCase& c : cases) {
        DemoStart start;
        std::string error;
        ASSERT_TRUE(readDemoStart(c.arguments, c.game, start, error)) << error;
        EXPECT_EQ(headerOf(standingStillDemo(start, 10)), c.header) << "warp of case " << c.arguments[1];
    }
}

TEST(Timedemo, DemoBodyIsStandingStillAndEnds) {
    DemoStart start;
    std::string demo = standingStillDemo(start, timedemoTics);
    // With 2240 tics this is 13 + 8960 + 1 = 8974 bytes.
    ASSERT_EQ(demo.size(), 13u + 4u * timedemoTics + 1u);
    EXPECT_EQ(demo.substr(13, 4u * timedemoTics), std::string(4u * timedemoTics, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(demo.back()), 0x80);
    // Past the one-minute deathmatch timer, so the level ends.
    EXPECT_GT(timedemoTics, 35 * 60);
}

TEST(Timedemo, RefusesAStartItCannotTell) {
    struct Bad {
        Game game;
        Words arguments;
    };
    const Bad cases[] = {
        {Game::doom, {"-skill", "3"}},
        {Game::doom, {"-warp", "7"}},
        {Game::doom2, {"-warp"}},
        {Game::doom2, {"-warp", "x"}},
        {Game::doom2, {"-warp", "1", "-skill", "6"}},
        {Game::doom, {"-warp", "1", "1", "-skill"}},
    };
    for (const Bad& c : cases) {
        DemoStart start;
        std::string error;
        EXPECT_FALSE(readDemoStart(c.arguments, c.game, start, error)) << "arguments: " << c.arguments.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(Timedemo, ArgumentsKeepFilesAndReplaceTheGameStart) {
    Words given = {"-loadgame", "2", "-timer", "20", "-turbo", "120", "-warp", "2", "3", "-skill", "4",
                   "-deathmatch", "-fast", "-file", "/w/a.wad", "-maxDemo", "64", "-record", "X", "-devparm"};
    // "-warp" takes both its values with it, "-maxDemo" is matched despite its capital letter, and
    // "-timer 20" gives way to "-timer 1".
    Words expected = {"-turbo", "120", "-skill", "4", "-fast", "-file", "/w/a.wad", "-devparm",
                      "-timedemo", "/m/T.LMP", "-nodraw", "-timer", "1", "-statdump", "/m/S.TXT"};
    EXPECT_EQ(timedemoArguments(given, "/m/T.LMP", "/m/S.TXT"), expected);
}

}  // namespace
}  // namespace gameport
