/*
 * Runs WadFileIO against WAD files that are built in memory, written to a temporary drive C and
 * opened again by their DOS path. The order is the same throughout: openWad loads the directory
 * into memory, the file is closed, scanMaps builds the map list from that memory, and names and
 * sizes are read out before freeMaps takes the list back. The fixture's scan() does this whole
 * round and opens() only the first half; tests that need lump records, error codes or sparse files
 * call openWad themselves. One reader serves several files within a test, so state left over from
 * an earlier file would show in the later results.
 */
#include "catalogue/wad_file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalogue/tests/test_machine.h"
#include "platform/dos/dos.h"
#include "tests/fixtures/deutex_check.h"
#include "wadmaker/wad_maker.h"

namespace {

using wadmaker::WadBuilder;

// A copy of what a scan reports for a map. It holds no pointer into the reader's list, so it can
// still be compared after freeMaps.
struct MapSummary {
    std::string name;
    int32_t totalSize;
    bool operator==(const MapSummary&) const = default;
};

// GoogleTest prints a mismatch through this operator, as E1M1:100, and finds it because it stands
// in the same namespace as MapSummary.
std::ostream& operator<<(std::ostream& out, const MapSummary& map) {
    return out << map.name << ":" << map.totalSize;
}

// Each test gets a new fixture object, so a hint or collectLumps set in one test does not reach
// the next.
class WadFileIOTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a drive C.
    void SetUp() override { ASSERT_TRUE(machine.ok()); }

    // The size hint given to openWad for a file of `size` bytes: none, the
    // right one, or one that a file changed since its find would leave.
    enum class Hint { none, exact, smaller, larger };
    static constexpr Hint allHints[] = {Hint::none, Hint::exact, Hint::smaller, Hint::larger};
    // The hint decides how openWad reads. For a file of 228 bytes the hints are 0, 228, 114 and
    // 328: with 0 only the 12-byte header is read first, with 228 the whole file, with 114 a part
    // that ends inside the directory, and with 328 the read comes back short, which tells openWad
    // that it has seen the file's end.
    void giveHint(size_t size) {
        int32_t exact = static_cast<int32_t>(size);
        wad.sizeHint = hint == Hint::exact ? exact : hint == Hint::smaller ? exact / 2 : hint == Hint::larger ? exact + 100 : 0;
    }

    // Writes `bytes` as C:\TEST.WAD and scans it for `game`.
    std::vector<MapSummary> scan(const std::string& bytes, int16_t game) {
        machine.writeFile('C', "TEST.WAD", bytes);
        giveHint(bytes.size());
        std::vector<MapSummary> found;
        // A refused file gives an entry no map can have, so it is not mistaken for a valid file
        // without maps, which gives an empty vector.
        if (!wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite))
            return {{"<refused>", 0}};
        // Closing before the scan also shows that scanMaps needs only the loaded directory.
        wad.close();
        for (WadMap* map = wad.scanMaps(game); map != nullptr; map = map->next)
            found.push_back({map->name, map->totalSize});
        wad.freeMaps();
        return found;
    }

    // Reports whether openWad accepts the bytes and leaves the file closed either way, so calls
    // can follow one another on the same reader. The handle is looked at before closing, to
    // compare it with the returned value.
    bool opens(const std::string& bytes) {
        machine.writeFile('C', "TEST.WAD", bytes);
        giveHint(bytes.size());
        int16_t ok = wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite);
        bool wasOpen = wad.handle != -1;
        if (wasOpen) wad.close();
        EXPECT_EQ(ok == 1, wasOpen) << "the file is open exactly when openWad succeeds";
        return ok == 1;
    }

    // Declared before the reader, so it is destroyed after it.
    TestMachine machine;
    WadFileIO wad{"PWAD"};
    Hint hint = Hint::none;
};

TEST_F(WadFileIOTest, MapsOfEachGame) {
    struct Case {
        const char* what;
        std::string bytes;
        int16_t game;
        std::vector<MapSummary> maps;
    };
    // map(name, n) adds a marker and ten map lumps of n bytes each, hence 70 for E1M2 with n = 7.
    // A lump given without a size is empty. In the four-character case THINGS2, SEGSXX and LINEDEF
    // count as map lumps, 5 + 6 + 7 = 18.
    const Case cases[] = {
        {"two DOOM maps", WadBuilder().map("E1M1", 10).map("E1M2", 7).bytes(), gameDoom,
         {{"E1M1", 100}, {"E1M2", 70}}},
        {"a DOOM marker first means no DOOM II maps", WadBuilder().map("E1M1").map("MAP01").bytes(),
         gameDoom2, {}},
        {"DOOM II maps scanned for DOOM", WadBuilder().map("MAP01").map("MAP02").bytes(), gameDoom, {}},
        {"graphics before the maps are passed over",
         WadBuilder().lump("TITLEPIC", 50).lump("HELP1", 20).map("MAP01", 3).bytes(), gameDoom2,
         {{"MAP01", 30}}},
        {"a music lump ends the group",
         WadBuilder().map("E1M1", 1).lump("D_E1M1", 99).map("E1M2", 1).bytes(), gameDoom, {{"E1M1", 10}}},
        {"a marker directly followed by a marker",
         WadBuilder().lump("E1M1").map("E1M2", 2).bytes(), gameDoom, {{"E1M1", 0}, {"E1M2", 20}}},
        {"a marker of the other game after the maps ends them",
         WadBuilder().map("MAP01", 1).map("E1M1", 1).map("MAP02", 1).bytes(), gameDoom2, {{"MAP01", 10}}},
        {"only four characters of a lump name count",
         WadBuilder().lump("E1M1").lump("THINGS2", 5).lump("SEGSXX", 6).lump("LINEDEF", 7).bytes(),
         gameDoom, {{"E1M1", 18}}},
        {"an empty directory", WadBuilder().bytes(), gameDoom, {}},
        {"the marker's own data is not counted",
         WadBuilder().lump("E2M3", 40).lump("THINGS", 4).bytes(), gameDoom, {{"E2M3", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scan(c.bytes, c.game), c.maps);
    }
}

TEST_F(WadFileIOTest, CollectsLumpsInDirectoryOrder) {
    WadBuilder builder;
    builder.lump("PLAYPAL", 8).lump("MAP07").lump("THINGS", 3).lump("LINEDEFS", 5).lump("BLOCKMAP", 2);
    machine.writeFile('C', "TEST.WAD", builder.bytes());
    // Must be set before scanMaps; otherwise the map has its total but a null lump list.
    wad.collectLumps = 1;
    ASSERT_EQ(wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 1);
    wad.close();
    WadMap* map = wad.scanMaps(gameDoom2);
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->name, "MAP07");
    EXPECT_EQ(map->totalSize, 10);
    struct Expected {
        int16_t kind;
        int32_t position, size;
    };
    // Data follows the 12-byte header in lump order: PLAYPAL at 12, THINGS at 20...
    const Expected expected[] = {{lumpThings, 20, 3}, {lumpLinedefs, 23, 5}, {lumpBlockmap, 28, 2}};
    // PLAYPAL stands before the marker and so is not in the list. MAP07 is empty and takes no
    // room, which is why THINGS starts at 20, right after PLAYPAL's 8 bytes.
    WadLump* lump = map->lumps;
    for (const Expected& e : expected) {
        ASSERT_NE(lump, nullptr);
        EXPECT_EQ(lump->kind, e.kind);
        EXPECT_EQ(lump->filePosition, e.position);
        EXPECT_EQ(lump->size, e.size);
        EXPECT_STREQ(wadLumpNames[lump->kind], wadLumpNames[e.kind]);
        lump = lump->next;
    }
    // The last lump must end the list, so a surplus record fails here.
    EXPECT_EQ(lump, nullptr);
    wad.freeMaps();
    EXPECT_EQ(wad.maps, nullptr);
}

TEST_F(WadFileIOTest, LumpKindTable) {
    // The index in this table is the lump kind. The loop starts at 1 because kind 0 is the answer
    // for names that match nothing.
    const char* names[] = {"USERDEF", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                           "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    for (int kind = 1; kind < wadLumpKindCount; ++kind) {
        // Zero-padded like a name in a directory. LINEDEFS fills all 8 bytes and leaves no
        // terminator, so the lookup must not treat the name as a C string.
        char name[8] = {};
        std::memcpy(name, names[kind], std::strlen(names[kind]) < 8 ? std::strlen(names[kind]) : 8);
        EXPECT_EQ(wadLumpKind(name), kind) << names[kind];
        EXPECT_STREQ(wadLumpNames[kind], names[kind]);
    }
    EXPECT_STREQ(wadLumpNames[0], "USERDEF");
    char marker[8] = {'M', 'A', 'P', '0', '1'};
    EXPECT_EQ(wadLumpKind(marker), lumpUserDef);  // "MAP" follows the codes but is none of them
}

TEST_F(WadFileIOTest, LongMarkerNameIsCutToTheNameField) {
    // All 8 characters of the marker are used, so its length has to be limited to 8 before it is
    // cut to 5. E1M1ABCD is a marker of the other game here and ends the list.
    std::vector<MapSummary> maps =
        scan(WadBuilder().lump("MAP01XYZ").lump("THINGS", 4).lump("E1M1ABCD").bytes(), gameDoom2);
    EXPECT_EQ(maps, (std::vector<MapSummary>{{"MAP01", 4}}));
    // Only the E and the M in third place make this a marker; the cut then keeps the fifth
    // character, giving E1M1A.
    maps = scan(WadBuilder().lump("E1M1ABCD").lump("THINGS", 4).bytes(), gameDoom);
    EXPECT_EQ(maps, (std::vector<MapSummary>{{"E1M1A", 4}}));
}

TEST_F(WadFileIOTest, RefusesWrongIdentificationAndShortFiles) {
    EXPECT_FALSE(opens(WadBuilder("IWAD").map("E1M1").bytes()));
    EXPECT_FALSE(opens(""));
    // The conversion to std::string stops at the first zero byte, so the file gets 5 bytes: a
    // correct identification, but less than the 12-byte header.
    EXPECT_FALSE(opens("PWAD\1\0\0"));
    // A count of zero is valid: openWad succeeds with nothing loaded.
    EXPECT_TRUE(opens(WadBuilder().bytes()));
    EXPECT_EQ(wad.entryCount(), 0);
    // The accepted identification is fixed at construction, so IWAD files need a reader of their
    // own.
    WadFileIO iwadReader("IWAD");
    machine.writeFile('C', "I.WAD", WadBuilder("IWAD").map("E1M1").bytes());
    EXPECT_EQ(iwadReader.openWad("C:\\I.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 1);
    iwadReader.close();
}

TEST_F(WadFileIOTest, DamagedHeadersNeverReadOutsideTheFile) {
    const std::string good = WadBuilder().map("E1M1", 4).bytes();  // 11 lumps, directory at 52
    struct Case {
        const char* what;
        int32_t count, offset;
    };
    // The good file is 52 + 11 * 16 = 228 bytes long. Twelve entries would end at 52 + 192 = 244,
    // and a directory at 60 would end at 236. The last count times 16 is 16 in 32 bits, which
    // would look like a one-entry directory that fits, so the count has to be checked before it is
    // multiplied.
    const Case cases[] = {
        {"negative count", -1, 52},
        {"huge count", 0x7FFFFFFF, 52},
        {"count of one lump more than the file holds", 12, 52},
        {"negative offset", 11, -16},
        {"offset past the end", 11, 100000},
        {"directory running past the end", 11, 60},
        {"count whose byte size wraps 32 bits", 0x10000001, 52},
    };
    // Each hint takes openWad along another path, and the damage must be refused on all of them.
    for (Hint given : allHints) {
        hint = given;
        SCOPED_TRACE(int(given));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::string bytes = good;
            wadmaker::putInt32(bytes, 4, c.count);
            wadmaker::putInt32(bytes, 8, c.offset);
            EXPECT_FALSE(opens(bytes));
            EXPECT_EQ(wad.entryCount(), 0);
            EXPECT_EQ(wad.scanMaps(gameDoom), nullptr) << "a refused file leaves no directory";
        }
        // The same reader must still load a good file after the refusals.
        EXPECT_TRUE(opens(good));
        EXPECT_EQ(wad.entryCount(), 11);
        EXPECT_EQ(scan(good, gameDoom), (std::vector<MapSummary>{{"E1M1", 4 * 10}}));
    }
}

TEST_F(WadFileIOTest, RandomDamageIsRefusedOrReadWithinTheFile) {
    const std::string good =
        WadBuilder().lump("PLAYPAL", 20).map("E1M1", 6).map("E1M2", 3).lump("ENDOOM", 8).bytes();
    // A fixed seed, with the raw generator output reduced by %, gives the same damage on every
    // run, so a failing round can be repeated by its number.
    std::mt19937 random(2024);
    for (int round = 0; round < 400; ++round) {
        hint = allHints[round % 4];
        std::string bytes = good;
        // Damage a few bytes, mostly in the header and the directory.
        int damages = 1 + int(random() % 4);
        for (int d = 0; d < damages; ++d) {
            // Picks a byte of the 12-byte header or one of the last 23 * 16 = 368 bytes. The file
            // has 24 directory entries (two maps of 11, PLAYPAL and ENDOOM), so that stretch
            // covers all but the first.
            size_t at = random() % 2 ? random() % 12 : bytes.size() - 1 - random() % (23 * 16);
            bytes[at] = static_cast<char>(random());
        }
        // About one round in eight also cuts the file short, possibly to nothing.
        if (random() % 8 == 0) bytes.resize(random() % bytes.size());
        SCOPED_TRACE(round);
        machine.writeFile('C', "TEST.WAD", bytes);
        // Taken after the cut, so an exact hint matches the file as written.
        giveHint(bytes.size());
        wad.collectLumps = 1;
        if (wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) {
            wad.close();
            // Added in 64 bits, since a damaged offset close to the 32-bit limit would overflow
            // together with the directory's size.
            EXPECT_LE(int64_t(wad.header.directoryOffset) + int64_t(wad.entryCount()) * 16,
                      int64_t(bytes.size()));
            for (WadMap* map = wad.scanMaps(round % 2 ? gameDoom : gameDoom2); map != nullptr; map = map->next)
                EXPECT_LE(std::strlen(map->name), 5u);
            wad.freeMaps();
        } else {
            EXPECT_EQ(wad.entryCount(), 0);
        }
    }
}

TEST_F(WadFileIOTest, LargeDirectoriesReadInFull) {
    // More entries than the 96000-byte buffer of 6000 holds: a real PWAD
    // with textures and sprites, its maps at the very end.
    WadBuilder builder;
    // Each turn adds one map of three entries with a total of 2. The 4000 turns give 12000
    // entries, DEMO1 and the TEX lumps another 201.
    for (int i = 0; i < 4000; ++i) builder.lump("E1M1").lump("THINGS", 1).lump("SEGS", 1);
    // Neither a map lump nor a marker, so the scan stops here and the TEX lumps are loaded but not
    // scanned.
    builder.lump("DEMO1", 1);
    for (int i = 0; i < 200; ++i) builder.lump("TEX" + std::to_string(i), 2);
    std::vector<MapSummary> maps = scan(builder.bytes(), gameDoom);
    EXPECT_EQ(wad.entryCount(), 12201);
    ASSERT_EQ(maps.size(), 4000u);
    EXPECT_EQ(maps.back(), (MapSummary{"E1M1", 2}));
    // 12201 entries take 195216 bytes, which forces the buffer to grow beyond its first 96000.
    EXPECT_GE(wad.directoryCapacity, 12201 * 16);
    // The loaded directory outlives both close and freeMaps, so entries can still be read after
    // scan().
    WadEntry last = wad.entry(12200);
    EXPECT_STREQ(last.name, "TEX199");
    EXPECT_EQ(last.size, 2);
    EXPECT_STREQ(wad.entry(12201).name, "") << "past the end: an empty entry";

    // The same object then reads a small file.
    EXPECT_EQ(scan(WadBuilder().map("E3M9", 1).bytes(), gameDoom), (std::vector<MapSummary>{{"E3M9", 10}}));
}

TEST_F(WadFileIOTest, ACountPastTheLimitIsRefusedEvenWhenTheFileIsLongEnough) {
    // A sparse file of 2 GB costs no disk, yet holds a "directory" of
    // 134 million entries: it must not be allocated or read.
    for (int32_t count : {WadFileIO::maxLumpCount + 1, 134000000}) {
        SCOPED_TRACE(count);
        std::string header = WadBuilder().bytes().substr(0, 12);
        wadmaker::putInt32(header, 4, count);
        // The directory starts right behind the header, with no lump data between.
        wadmaker::putInt32(header, 8, 12);
        machine.writeFile('C', "TEST.WAD", header);
        // truncate extends the file with zero bytes. The count is widened to off_t first so that
        // the size is computed in that type.
        ASSERT_EQ(truncate(machine.host('C', "TEST.WAD").c_str(), 12 + off_t(count) * 16), 0);
        EXPECT_EQ(wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 0);
        EXPECT_EQ(wad.handle, -1);
        EXPECT_EQ(wad.entryCount(), 0);
        // The buffer must not have grown to fit the refused count.
        EXPECT_LE(wad.directoryCapacity, WadFileIO::maxLumpCount * WadFileIO::entrySize);
    }
    // The limit itself is read, as every smaller count is.
    std::string header = WadBuilder().bytes().substr(0, 12);
    wadmaker::putInt32(header, 4, WadFileIO::maxLumpCount);
    wadmaker::putInt32(header, 8, 12);
    machine.writeFile('C', "TEST.WAD", header);
    ASSERT_EQ(truncate(machine.host('C', "TEST.WAD").c_str(), 12 + off_t(WadFileIO::maxLumpCount) * 16), 0);
    ASSERT_EQ(wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 1);
    wad.close();
    EXPECT_EQ(wad.entryCount(), WadFileIO::maxLumpCount);
    // The entries are all zero bytes, so no name is a marker and the scan passes over the whole
    // 1048576 without finding a map.
    EXPECT_EQ(wad.scanMaps(gameDoom), nullptr);
}

TEST_F(WadFileIOTest, FailedOpensKeepTheBaseErrorAndClassName) {
    EXPECT_EQ(wad.openWad("C:\\NONE.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 0);
    // openWad adds no error of its own when the open fails, so the DOS code stays readable.
    EXPECT_EQ(wad.errorCode, dos::errFileNotFound);
    // With start position 0, rfind can match only at the beginning, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(std::string(wad.errorText()).rfind("WadFileIO: ", 0), 0u) << wad.errorText();
    EXPECT_STREQ(wad.className(), "WadFileIO");
    // No file is open after the failed openWad, so this close is itself an error and its code
    // replaces the earlier one.
    wad.close();
    EXPECT_EQ(wad.errorCode, 1001);
    EXPECT_STREQ(wad.errorText(), "WadFileIO: Attempt to manipulate/close an unopened file.");
}

// Checks the reader against real maps, with totals worked out by the wadmaker helpers rather than
// by the scanner. It is skipped unless both IWADs are installed.
TEST_F(WadFileIOTest, RealMapsFromFreedoom) {
    if (!wadfix::fileExists(wadfix::freedoom1Path) || !wadfix::fileExists(wadfix::freedoom2Path))
        GTEST_SKIP() << "freedoom IWADs not installed (apt-get install freedoom)";
    struct Case {
        const char* iwad;
        int16_t game;
        std::vector<std::string> maps;
    };
    const Case cases[] = {
        {wadfix::freedoom1Path, gameDoom, {"E1M1", "E2M3", "E4M9"}},
        {wadfix::freedoom2Path, gameDoom2, {"MAP01", "MAP15", "MAP32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iwad);
        wadmaker::WadContents iwad;
        std::string error;
        ASSERT_TRUE(wadmaker::readWad(c.iwad, iwad, error)) << error;
        std::vector<wadmaker::MapCopy> copies;
        std::vector<MapSummary> expected;
        for (const std::string& name : c.maps) {
            // Source and target name are the same, so the copied maps keep their names and can be
            // compared directly.
            copies.push_back({name, name});
            int32_t total = 0;
            for (const wadmaker::LumpRecord& lump : wadmaker::mapLumps(iwad, wadmaker::findLump(iwad, name)))
                total += lump.size;
            // Guards against a lookup that found nothing, which would make the comparison below
            // empty of meaning.
            ASSERT_GT(total, 0);
            expected.push_back({name, total});
        }
        ASSERT_TRUE(wadmaker::copyMaps(c.iwad, copies, machine.host('C', "TEST.WAD"), error)) << error;
        wad.collectLumps = 1;
        ASSERT_EQ(wad.openWad("C:\\TEST.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 1);
        wad.close();
        std::vector<MapSummary> found;
        for (WadMap* map = wad.scanMaps(c.game); map != nullptr; map = map->next) {
            found.push_back({map->name, map->totalSize});
            int lumps = 0;
            for (WadLump* lump = map->lumps; lump != nullptr; lump = lump->next) {
                // The kinds are numbered from 1 (THINGS) to 10 (BLOCKMAP) in the order the lumps
                // stand, so a running counter checks the order and shows a missing or repeated
                // lump.
                EXPECT_EQ(lump->kind, ++lumps) << "the game's own lump order";
            }
            EXPECT_EQ(lumps, 10);
        }
        wad.freeMaps();
        EXPECT_EQ(found, expected);
        // The IWAD itself, thousands of lumps: refused by a PWAD reader, read
        // in full by an IWAD reader.
        ASSERT_EQ(symlink(c.iwad, machine.host('C', "IWAD.WAD").c_str()), 0);
        EXPECT_EQ(wad.openWad("C:\\IWAD.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 0);
        WadFileIO iwadReader("IWAD");
        ASSERT_EQ(iwadReader.openWad("C:\\IWAD.WAD", BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite), 1);
        iwadReader.close();
        EXPECT_EQ(iwadReader.entryCount(), int32_t(iwad.lumps.size()));
        WadMap* first = iwadReader.scanMaps(c.game);
        ASSERT_NE(first, nullptr);
        // Only the first map is compared, since c.maps names just a few of the IWAD's maps,
        // beginning with its first.
        EXPECT_STREQ(first->name, c.maps.front().c_str());
        iwadReader.freeMaps();
        unlink(machine.host('C', "IWAD.WAD").c_str());
    }
}

}  // namespace
