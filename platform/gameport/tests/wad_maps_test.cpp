/*
 * Writes small WAD images to one file of a temporary machine and asks gameOfWad which game each
 * belongs to. The cases cover both marker forms, names that only resemble markers, a wrong
 * signature, a directory past the end and a cut-off header.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gameport/tests/empty_lump_wad.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/wad_maps.h"

namespace gameport {
namespace {

using gameport::testing::wadOf;

TEST(WadMaps, GameFromTheFirstMapMarker) {
    struct Case {
        std::string bytes;
        bool known;
        Game game;
    };
    std::string pastEnd = wadOf("PWAD", {"E2M3", "THINGS"});
    // Byte 4 is the low byte of the little-endian lump count.
    pastEnd[4] = 9;  // nine lumps: the directory runs past the end
    const Case cases[] = {
        {wadOf("PWAD", {"E2M3", "THINGS", "LINEDEFS"}), true, Game::doom},
        {wadOf("PWAD", {"DEMO1", "MAP01", "THINGS"}), true, Game::doom2},
        {wadOf("IWAD", {"PLAYPAL", "E1M1"}), true, Game::doom},
        {wadOf("PWAD", {"PLAYPAL", "MAPINFO", "EXMY", "MAP1"}), false, Game::doom},
        {wadOf("ZWAD", {"MAP01"}), false, Game::doom},
        {pastEnd, false, Game::doom},
        {"PWA", false, Game::doom},
    };
    dos::testing::TempMachine machine("C");
    std::string path = machine.hostPath('C', "T.WAD");
    int index = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(machine.writeFile(path, c.bytes));
        Game game = Game::doom;
        EXPECT_EQ(gameOfWad(path, game), c.known) << "case " << index;
        // For a refused file the game in the table is only a filler, so it is not compared.
        if (c.known) {
            EXPECT_EQ(game, c.game) << "case " << index;
        }
        ++index;
    }
    Game game = Game::doom;
    // A path where no file was written must be refused as well.
    EXPECT_FALSE(gameOfWad(machine.hostPath('C', "NONE.WAD"), game));
}

}  // namespace
}  // namespace gameport
