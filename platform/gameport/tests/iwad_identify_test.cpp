/*
 * Checks that an IWAD is told by the lump names in its directory and that other files are turned
 * down with a reason. wadOf builds small WADs of empty lumps, which are written to a temporary
 * drive and read back through identifyIwad. A last test tries the real Freedoom files where they
 * are installed.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gameport/tests/empty_lump_wad.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/iwad_identify.h"

namespace gameport {
namespace {

using Names = std::vector<std::string>;

using gameport::testing::wadOf;

TEST(IwadIdentify, MadeUpIwadsOfEveryKind) {
    struct Case {
        Names lumps;
        IwadKind kind;
        Game game;
        const char* name;
    };
    // The highest episode decides among the DOOM kinds: E3M1 without E2M1 is still registered, and
    // E4M1 makes it The Ultimate DOOM. Names match in small letters too. One telltale lump beside
    // the maps is enough for the Final DOOM and Freedoom kinds.
    const Case cases[] = {
        {{"PLAYPAL", "E1M1", "THINGS", "E1M9"}, IwadKind::doomShareware, Game::doom, "DOOM (shareware)"},
        {{"E1M1", "E2M1", "E3M1"}, IwadKind::doomRegistered, Game::doom, "DOOM (registered)"},
        {{"E1M1", "E3M1"}, IwadKind::doomRegistered, Game::doom, "DOOM (registered)"},
        {{"E1M1", "E2M1", "E3M1", "E4M1"}, IwadKind::ultimateDoom, Game::doom, "The Ultimate DOOM"},
        {{"MAP01", "MAP32"}, IwadKind::doom2, Game::doom2, "DOOM II"},
        {{"map01", "texture1"}, IwadKind::doom2, Game::doom2, "DOOM II"},
        {{"MAP01", "REDTNT2"}, IwadKind::tnt, Game::doom2, "Final DOOM: TNT: Evilution"},
        {{"CAMO1", "MAP01"}, IwadKind::plutonia, Game::doom2, "Final DOOM: The Plutonia Experiment"},
        // Freedoom holds the Final DOOM lumps as well: told first.
        {{"E1M1", "E4M1", "FREEDOOM", "CAMO1", "REDTNT2"}, IwadKind::freedoom1, Game::doom, "Freedoom: Phase 1"},
        {{"MAP01", "FREEDOOM", "CAMO1", "REDTNT2"}, IwadKind::freedoom2, Game::doom2, "Freedoom: Phase 2"},
        {{"MAP01", "FREEDM"}, IwadKind::freedm, Game::doom2, "FreeDM"},
    };
    dos::testing::TempMachine machine("C");
    std::string path = machine.hostPath('C', "GAME.WAD");
    // The same path is written anew for each case, so a result remembered by file name would show
    // up as a failure.
    for (const Case& c : cases) {
        std::string lumps = ::testing::PrintToString(c.lumps);
        ASSERT_TRUE(machine.writeFile(path, wadOf("IWAD", c.lumps)));
        IwadIdentity identity;
        // The identity is compared only after a successful check; the lump names stand in for a
        // label.
        ASSERT_EQ(identifyIwad(path, identity), IwadCheck::ok) << lumps;
        EXPECT_EQ(identity.kind, c.kind) << lumps;
        EXPECT_EQ(identity.game, c.game) << lumps;
        EXPECT_STREQ(identity.name, c.name) << lumps;
    }
}

TEST(IwadIdentify, WhatIsNoIwadSaysWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        IwadCheck check;
        const char* text;
    };
    std::string pastEnd = wadOf("IWAD", {"MAP01", "THINGS"});
    // The byte at 4 is the lowest of the lump count. The file has 12 bytes of header and two
    // entries of 16, 44 in all, while nine entries would end at 156.
    pastEnd[4] = 9;  // nine lumps: the directory runs past the end
    std::string negative = wadOf("IWAD", {"MAP01"});
    // The byte at 7 is the highest of the count and holds its sign, so the count of one turns into
    // a large negative number.
    negative[7] = '\x80';  // a negative lump count
    // The identification is checked before the maps, so a PWAD with MAP01 is still no IWAD. The
    // short text ends at its zero byte and gives a file of five bytes, less than the 12 of a
    // header. MAPINFO, EXMY and MAP1 resemble map names but lack the digits of one.
    const Case cases[] = {
        {"a PWAD with a map", wadOf("PWAD", {"MAP01"}), IwadCheck::notIwad, "is a PWAD, not an IWAD"},
        {"another identification", wadOf("ZWAD", {"MAP01"}), IwadCheck::notWad, "is not a WAD file"},
        {"shorter than a header", "IWAD\1\0", IwadCheck::notWad, "is not a WAD file"},
        {"empty", "", IwadCheck::notWad, "is not a WAD file"},
        {"directory past the end", pastEnd, IwadCheck::broken, "is a broken WAD file (its directory lies outside it)"},
        {"negative count", negative, IwadCheck::broken, "is a broken WAD file (its directory lies outside it)"},
        {"an IWAD without maps", wadOf("IWAD", {"PLAYPAL", "MAPINFO", "EXMY", "MAP1"}), IwadCheck::noMaps,
         "is an IWAD of no game known here (no DOOM or DOOM II maps)"},
    };
    dos::testing::TempMachine machine("C");
    std::string path = machine.hostPath('C', "GAME.WAD");
    for (const Case& c : cases) {
        ASSERT_TRUE(machine.writeFile(path, c.bytes));
        IwadIdentity identity;
        EXPECT_EQ(identifyIwad(path, identity), c.check) << c.what;
        EXPECT_STREQ(iwadCheckText(identifyIwad(path, identity)), c.text) << c.what;
    }
    IwadIdentity identity;
    // Nothing was written under this name: a file that cannot be opened is told apart from one
    // that is no WAD.
    EXPECT_EQ(identifyIwad(machine.hostPath('C', "NONE.WAD"), identity), IwadCheck::unreadable);
}

TEST(IwadIdentify, TheInstalledFreedoomIwads) {
    const char* phase1 = "/usr/share/games/doom/freedoom1.wad";
    const char* phase2 = "/usr/share/games/doom/freedoom2.wad";
    IwadIdentity identity;
    // Only an unreadable first file skips the test. Once it is there, the second is expected as
    // well, and its absence is a failure.
    if (identifyIwad(phase1, identity) == IwadCheck::unreadable) GTEST_SKIP() << "freedoom is not installed";
    EXPECT_EQ(identity.kind, IwadKind::freedoom1);
    ASSERT_EQ(identifyIwad(phase2, identity), IwadCheck::ok);
    EXPECT_EQ(identity.kind, IwadKind::freedoom2);
    EXPECT_EQ(identity.game, Game::doom2);
}

}  // namespace
}  // namespace gameport
