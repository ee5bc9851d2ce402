#include <gtest/gtest.h>

#include <cstdint>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/wad_maps.h"

namespace gameport {
namespace {

void put32(std::string& bytes, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
}

// A WAD of empty lumps with the given names.
std::string wadOf(const char* magic, const std::vector<std::string>& names) {
    std::string bytes = magic;
    put32(bytes, static_cast<int32_t>(names.size()));
    put32(bytes, 12);
    for (const std::string& name : names) {
        put32(bytes, 12);
        put32(bytes, 0);
        std::string field = name;
        field.resize(8, '\0');
        bytes += field;
    }
    return bytes;
}

TEST(WadMaps, GameFromTheFirstMapMarker) {
    struct Case {
        std::string bytes;
        bool known;
        Game game;
    };
    std::string pastEnd = wadOf("PWAD", {"E2M3", "THINGS"});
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
        if (c.known) {
            EXPECT_EQ(game, c.game) << "case " << index;
        }
        ++index;
    }
    Game game = Game::doom;
    EXPECT_FALSE(gameOfWad(machine.hostPath('C', "NONE.WAD"), game));
}

}  // namespace
}  // namespace gameport
