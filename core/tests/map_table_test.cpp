// The replacement table against a real catalogue: the list orders it counts
// rows in, the translation between its PWADs and maps and the rows that
// ZORBIN.INI stores, and what a slot means after the catalogue is reloaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_list_format.h"
#include "core/front_end_model.h"
#include "core/kept_replacements.h"
#include "core/map_table_store.h"
#include "core/pwad_rows.h"
#include "core/tests/scratch_drive.h"
#include "fileio/ini_io.h"

namespace {

struct Pwad {
    const char* directory;
    const char* name;
    std::vector<std::pair<const char*, int32_t>> maps;
};

class MapTableTest : public ::testing::Test {
protected:
    void SetUp() override { resetFrontEnd(); }
    void TearDown() override { freeCatalogue(); }

    void load(const std::vector<Pwad>& pwads) {
        std::string list;
        for (const Pwad& p : pwads) {
            appendDirectoryLine(list, p.directory);
            appendPwadLine(list, p.name, 1000, 0, 0);
            for (const auto& [map, size] : p.maps) appendMapLine(list, map, size);
        }
        drive.writeFile("PWAD.LST", list);
        ASSERT_EQ(loadCatalogue(nullptr), static_cast<int16_t>(pwads.size()));
    }
    static std::string where(const PwadEntry* pwad) {
        return pwad ? std::string(pwadDirectory(*pwad)) + "\\" + pwad->name : "none";
    }

    ScratchDrive drive;
};

// Catalogue order BBB, AAA (C:\X), AAA (C:\Y), ab: byte order puts capitals
// first and keeps equal names in catalogue order.
const std::vector<Pwad> catalogue = {
    {"C:\\X", "BBB", {{"E1M3", 9000}, {"E1M1", 12000}, {"E1M1", 3000}}},
    {"C:\\X", "AAA", {{"E1M2", 1000}}},
    {"C:\\Y", "AAA", {{"E1M4", 1000}, {"E1M5", 1000}}},
    {"C:\\Y", "ab", {{"E2M1", 1000}}},
};

TEST_F(MapTableTest, ListOrdersAreByteOrderWithEqualKeysInCatalogueOrder) {
    load(catalogue);
    std::vector<std::string> pwads;
    for (const PwadEntry* p : pwadRowOrder()) pwads.push_back(where(p));
    EXPECT_EQ(pwads, (std::vector<std::string>{"C:\\X\\AAA", "C:\\Y\\AAA", "C:\\X\\BBB", "C:\\Y\\ab"}));

    std::vector<std::string> maps;
    for (const PwadMapEntry* m : mapRowOrder(pwadRowOrder()[2])) maps.push_back(mapRowText(*m));
    // " 3.0k" sorts before "12.0k": the row text decides, not the name alone.
    EXPECT_EQ(maps, (std::vector<std::string>{"E1M1    3.0k", "E1M1   12.0k", "E1M3    9.0k"}));
    EXPECT_TRUE(mapRowOrder(nullptr).empty());
}

TEST_F(MapTableTest, StoredRowsNameTheRecordsAndAreWrittenBackAsRead) {
    load(catalogue);
    const std::string stored =
        "[GameSettings]\r\nWarpTo = 4\r\n\r\n[MapReplacements]\r\nMap02 = 2 1\r\nMap09 = 1 1\r\n";
    drive.writeFile("ZORBIN.INI", stored);
    MapTable table;
    {
        IniIO ini("ZORBIN.INI");
        const MapTableLoad loaded = loadMapTable(ini, table, 9);
        EXPECT_FALSE(loaded.invalid);
        EXPECT_EQ(loaded.lastSlot, 8);
    }
    EXPECT_EQ(table.warpTo, 4);
    EXPECT_EQ(table.countReplaced(9), 2);
    const MapReplacement second = table.at(1);
    EXPECT_EQ(where(second.pwad), "C:\\X\\BBB");
    ASSERT_NE(second.map, nullptr);
    EXPECT_EQ(second.map->mapSize, 12000);  // row 1: the larger E1M1
    EXPECT_EQ(where(table.at(8).pwad), "C:\\Y\\AAA");
    EXPECT_STREQ(table.at(8).map->name, "E1M5");

    // Saved over a file that holds other rows: the rows read, and only those.
    drive.writeFile("ZORBIN.INI", "[GameSettings]\r\nWarpTo = 0\r\n\r\n[MapReplacements]\r\nMap05 = 0 0\r\n");
    {
        IniIO ini("ZORBIN.INI");
        EXPECT_TRUE(writeMapTable(ini, table));
        ASSERT_GT(ini.save(), 0);
    }
    EXPECT_EQ(drive.readFile("ZORBIN.INI"), stored);
}

TEST_F(MapTableTest, ChosenRecordsAreStoredByTheirRows) {
    load(catalogue);
    MapTable table;
    PwadEntry* ab = pwadRowOrder()[3];
    ASSERT_TRUE(table.replace(5, *ab, *ab->maps));
    EXPECT_EQ(table.rowsAt(5).pwadRow, 3);
    EXPECT_EQ(table.rowsAt(5).mapRow, 0);
    // A record the catalogue does not hold, or a slot beyond the table.
    PwadMapEntry stranger;
    EXPECT_FALSE(table.replace(6, *ab, stranger));
    EXPECT_FALSE(table.replace(replacementCount, *ab, *ab->maps));
    EXPECT_FALSE(table.rowsAt(6).replaced());
    table.restore(5);
    EXPECT_EQ(table.countReplaced(replacementCount), 0);
}

TEST_F(MapTableTest, RowsThatDoNotExistAreReportedAndOtherGamesSlotsDropped) {
    load(catalogue);
    drive.writeFile("ZORBIN.INI",
                    "[MapReplacements]\r\nMap01 = 4 0\r\nMap02 = 0 1\r\nMap03 = x\r\nMap04 = 3 0\r\nMap20 = 0 0\r\n");
    MapTable table;
    IniIO ini("ZORBIN.INI");
    const MapTableLoad loaded = loadMapTable(ini, table, 9);
    EXPECT_TRUE(loaded.invalid);
    EXPECT_EQ(loaded.lastSlot, 3);
    EXPECT_EQ(table.countReplaced(replacementCount), 1);
    EXPECT_EQ(where(table.at(3).pwad), "C:\\Y\\ab");

    // With DOOM II's 32 slots the twentieth is kept.
    EXPECT_EQ(loadMapTable(ini, table, 32).lastSlot, 19);
    EXPECT_EQ(table.countReplaced(replacementCount), 2);
}

TEST_F(MapTableTest, AfterAReloadASlotMeansTheRecordsAtItsRows) {
    load(catalogue);
    MapTable table;
    ASSERT_TRUE(table.replaceRows(0, {2, 2}));  // BBB's E1M3
    ASSERT_TRUE(table.replaceRows(1, {0, 0}));  // C:\X\AAA's E1M2

    // The list now holds one PWAD with one map: row 0 stays, the rest go.
    load({{"C:\\Z", "ONE", {{"MAP01", 500}}}});
    const MapReplacement gone = table.at(0);
    EXPECT_TRUE(gone.replaced());
    EXPECT_EQ(gone.pwad, nullptr);
    EXPECT_EQ(gone.map, nullptr);
    EXPECT_EQ(gone.rows.pwadRow, 2);
    const MapReplacement rebound = table.at(1);
    EXPECT_EQ(where(rebound.pwad), "C:\\Z\\ONE");
    EXPECT_STREQ(rebound.map->name, "MAP01");
    // The stored form is what was chosen.
    EXPECT_EQ(storedRowsOf(table)[0].mapRow, 2);

    freeCatalogue();
    EXPECT_EQ(table.at(1).pwad, nullptr);
}

TEST_F(MapTableTest, TheSelectionEndsWithTheCatalogueAndAGameChangeClearsTheTable) {
    load(catalogue);
    FrontEndModel& model = frontEnd();
    model.selectPwad(pwadRowOrder()[1]);
    EXPECT_EQ(where(model.selectedPwad()), "C:\\Y\\AAA");
    ASSERT_TRUE(model.maps.replaceRows(2, {0, 0}));
    model.maps.warpTo = 6;

    model.chooseEpisode(model.settings.choices.Episode);  // no change
    EXPECT_EQ(model.maps.countReplaced(9), 1);
    model.chooseEpisode(2);
    EXPECT_EQ(model.maps.countReplaced(9), 0);
    EXPECT_EQ(model.maps.warpTo, 6);
    ASSERT_TRUE(model.maps.replaceRows(2, {0, 0}));
    model.chooseGame(modeDoom2);
    EXPECT_EQ(model.maps.countReplaced(32), 0);
    EXPECT_EQ(model.maps.warpTo, 0);
    EXPECT_EQ(model.mapCount(), 32);

    load(catalogue);
    EXPECT_EQ(model.selectedPwad(), nullptr);
}

}  // namespace

// A catalogue reloaded: the replacements named before it, and what of them
// finds its PWAD and map again.
TEST_F(MapTableTest, NamedReplacementsComeBackWhereTheirPwadAndMapAreFoundAgain) {
    load(catalogue);
    MapTable& table = frontEnd().maps;
    const std::vector<PwadEntry*> pwads = pwadRowOrder();  // X\AAA, Y\AAA, X\BBB, Y\ab
    ASSERT_TRUE(table.replace(0, *pwads[1], *mapRowOrder(pwads[1])[1]));  // Y\AAA E1M5
    ASSERT_TRUE(table.replace(2, *pwads[2], *mapRowOrder(pwads[2])[0]));  // X\BBB E1M1 3.0k
    ASSERT_TRUE(table.replace(4, *pwads[3], *mapRowOrder(pwads[3])[0]));  // Y\ab E2M1
    ASSERT_TRUE(table.replace(8, *pwads[0], *mapRowOrder(pwads[0])[0]));  // X\AAA E1M2
    const std::vector<NamedReplacement> named = nameReplacements(table, 9);
    ASSERT_EQ(named.size(), 4u);
    EXPECT_EQ(named[1].directory + "\\" + named[1].pwad + " " + named[1].map, "C:\\X\\BBB E1M1");

    // The new catalogue: Y\AAA lost E1M5, ab moved to another directory, BBB
    // and X\AAA are there in another order with a new PWAD before them.
    load({{"C:\\X", "NEW", {{"E1M1", 1}}},
          {"C:\\X", "BBB", {{"E1M1", 12000}, {"E1M1", 3000}}},
          {"C:\\Y", "AAA", {{"E1M4", 1000}}},
          {"C:\\Z", "ab", {{"E2M1", 1000}}},
          {"C:\\X", "AAA", {{"E1M2", 1000}}}});
    table.clear();
    const std::vector<NamedReplacement> dropped = putBackReplacements(table, named, 9);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].pwad + " " + dropped[0].map, "AAA E1M5");
    EXPECT_EQ(dropped[1].pwad + " " + dropped[1].map, "ab E2M1");
    // Of BBB's two maps named E1M1 the one of the same size comes back.
    EXPECT_EQ(where(table.at(2).pwad), "C:\\X\\BBB");
    EXPECT_EQ(table.at(2).map->mapSize, 3000);
    EXPECT_EQ(where(table.at(8).pwad), "C:\\X\\AAA");
    EXPECT_FALSE(table.at(0).replaced());
    EXPECT_FALSE(table.at(4).replaced());
    // The rows stored in ZORBIN.INI are those of the new lists.
    EXPECT_EQ(table.rowsAt(2).pwadRow, 2);
    EXPECT_EQ(table.rowsAt(2).mapRow, 0);  // "E1M1    3.0k" sorts before "E1M1   12.0k"

    EXPECT_EQ(droppedReplacementsText(dropped),
              "These map replacements were dropped: their PWAD or map was not found again.\n"
              "01 AAA E1M5\n05 ab E2M1");
}

TEST_F(MapTableTest, NamedReplacementsPastTheNewGamesSlotsAreDropped) {
    load(catalogue);
    MapTable& table = frontEnd().maps;
    const std::vector<PwadEntry*> pwads = pwadRowOrder();
    ASSERT_TRUE(table.replace(20, *pwads[0], *mapRowOrder(pwads[0])[0]));
    ASSERT_TRUE(nameReplacements(table, 9).empty());  // slot 21 is not DOOM's
    const std::vector<NamedReplacement> named = nameReplacements(table, 32);
    ASSERT_EQ(named.size(), 1u);
    table.clear();
    EXPECT_EQ(putBackReplacements(table, named, 9).size(), 1u);
    EXPECT_TRUE(putBackReplacements(table, named, 32).empty());
    EXPECT_TRUE(table.at(20).replaced());
}
