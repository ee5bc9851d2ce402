// The standing-still demo of the test variant (engine.timedemo).
//
// Demo layout: a 13-byte header [109 (version), skill - 1, episode, map,
// deathmatch, respawn, fast, nomonsters, 0 (console player), 1, 0, 0, 0
// (players present)], then 4 bytes a tic (all zero: the player stands
// still), then the end marker 0x80. The demo decides the map: the engine
// ignores -warp while it plays one. It is a deathmatch so that the game's
// timer ends the level; the engine then reports the level's totals.
#pragma once

#include <string>
#include <vector>

#include "platform/gameport/gameport.h"

namespace gameport {

struct DemoStart {
    int skill = 3;    // 1..5, the game's default when no -skill is given
    int episode = 1;  // 1 for DOOM II
    int map = 1;
    bool respawn = false;
    bool fast = false;
    bool noMonsters = false;
};

// The start the arguments ask for: -warp (DOOM "E M", DOOM II "M"),
// -skill, -respawn, -fast, -nomonsters. False with `error` when -warp is
// missing or not of the game's form, or -skill is out of range.
bool readDemoStart(const std::vector<std::string>& arguments, Game game, DemoStart& start, std::string& error);

// A standing-still deathmatch demo of `tics` tics.
std::string standingStillDemo(const DemoStart& start, int tics);

// Tics the demo runs: past the one-minute timer (35 tics a second).
constexpr int timedemoTics = 35 * 60 + 140;

// The game's arguments made into a timed demo run: options that start or
// record another game (-warp, -record, -playdemo, -timedemo, -loadgame,
// -maxdemo, -timer, -deathmatch, -altdeath, -statdump, -levelstat, -nodraw) are
// taken out, then
// "-timedemo DEMO -nodraw -timer 1 -statdump STATS" is added.
std::vector<std::string> timedemoArguments(const std::vector<std::string>& arguments, const std::string& demoPath,
                                           const std::string& statsPath);
// The same with the port's own statistics options in place of
// "-statdump STATS" (options that ask for statistics are taken out too).
std::vector<std::string> timedemoArguments(const std::vector<std::string>& arguments, const std::string& demoPath,
                                           const std::vector<std::string>& statsOptions);

}  // namespace gameport
