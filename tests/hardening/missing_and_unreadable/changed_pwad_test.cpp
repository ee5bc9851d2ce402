// A PWAD that is deleted, renamed or rewritten after the rescan that
// catalogued it, found out only by Run / Game (Alt-G) building ZORBIN.WAD:
// either the build takes the file as it is now and ZORBIN.WAD is a sound
// WAD, or the build fails with its one warning, nothing is prepared that
// would start the game, the front end goes on, and leaving it types nothing
// and leaves no batch behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/deutex_check.h"
#include "wadmaker/wad_maker.h"
#include "tests/hardening/missing_and_unreadable/app_run_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string pwadPath = "C:\\WADS\\TWO.WAD";
const std::string cannotOpen = "Can't open file " + pwadPath + ".    Try Refreshing the pwad list.";
const std::string badEntries = "Error reading map entries in " + pwadPath + ".  File may be corrupt.";
const std::string copyError = "Error copying map item entries in " + pwadPath + ".  File may be corrupt.";

// Lump data that tells every lump of every version of the file apart.
std::string lumpData(const std::string& tag, const char* lump, size_t size) {
    std::string data;
    while (data.size() < size) data += tag + ":" + lump + ";";
    data.resize(size);
    return data;
}

// E1M1 and E1M2 with their ten lumps, after `leading` bytes of a lump that
// is no map lump (it moves every map lump when its size changes).
wadmaker::WadBuilder twoMaps(const std::string& tag, size_t leading = 0) {
    wadmaker::WadBuilder wad;
    if (leading > 0) wad.lump("TITLEPIC", std::string(leading, 'x'));
    for (const char* marker : {"E1M1", "E1M2"}) {
        wad.lump(marker);
        size_t size = 5;
        for (const char* lump : wadmaker::mapLumpNames) {
            wad.lump(lump, lumpData(tag + marker, lump, size));
            size += 9;
        }
    }
    return wad;
}

struct ChangedPwadTest : hardening::AppRunFixture {
    std::string wadHost() { return drive.host("WADS/TWO.WAD"); }
    // The PWAD's host file as it is now, whatever the letter case.
    std::string currentWadHost() {
        return fs::exists(wadHost()) ? wadHost() : drive.host("WADS/two.wad");
    }

    void SetUp() override {
        AppRunFixture::SetUp();
        fs::create_directories(drive.host("WADS"));
        ASSERT_TRUE(twoMaps("old").write(wadHost()));
        rescan();
        // Slot 3 of episode 1 gets TWO's second map (E1M2).
        writeIni("[Zorbin]\r\nUseZEM = False\r\n[MapReplacements]\r\nMap03 = 0 1\r\n");
    }
    // The directory entry `index` of the file as it stands.
    size_t directoryEntry(const std::string& bytes, size_t index) {
        const size_t directory = static_cast<size_t>(static_cast<unsigned char>(bytes[8])) |
                                 static_cast<size_t>(static_cast<unsigned char>(bytes[9])) << 8 |
                                 static_cast<size_t>(static_cast<unsigned char>(bytes[10])) << 16;
        return directory + 16 * index;
    }
};

struct Change {
    const char* what;
    std::function<void(ChangedPwadTest&)> apply;
    std::string message;  // empty: the build uses the file as it is now
};

// TWO.WAD as the rescan saw it: E1M1 (entry 0) and its ten lumps, E1M2
// (entry 11) and its ten lumps; E1M2's THINGS is entry 12.
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"deleted", [](ChangedPwadTest& t) { fs::remove(t.wadHost()); }, cannotOpen},
        {"renamed", [](ChangedPwadTest& t) { fs::rename(t.wadHost(), t.drive.host("WADS/TWO.OLD")); }, cannotOpen},
        {"renamed to lower case on the host (DOS names ignore case)", [](ChangedPwadTest& t) {
             fs::rename(t.wadHost(), t.drive.host("WADS/two.wad"));
         }, ""},
        {"a directory now", [](ChangedPwadTest& t) {
             fs::remove(t.wadHost());
             fs::create_directory(t.wadHost());
         }, cannotOpen},
        {"a link to itself", [](ChangedPwadTest& t) {
             fs::remove(t.wadHost());
             fs::create_symlink("TWO.WAD", t.wadHost());
         }, cannotOpen},
        {"a named pipe now (opening it would wait for a writer)", [](ChangedPwadTest& t) {
             fs::remove(t.wadHost());
             ASSERT_EQ(::mkfifo(t.wadHost().c_str(), 0644), 0);
         }, cannotOpen},
        {"a link to a device", [](ChangedPwadTest& t) {
             fs::remove(t.wadHost());
             fs::create_symlink("/dev/zero", t.wadHost());
         }, cannotOpen},
        {"truncated to zero bytes", [](ChangedPwadTest& t) { fs::resize_file(t.wadHost(), 0); }, cannotOpen},
        {"cut inside the header", [](ChangedPwadTest& t) { fs::resize_file(t.wadHost(), 7); }, cannotOpen},
        {"cut before its directory ends", [](ChangedPwadTest& t) {
             fs::resize_file(t.wadHost(), fs::file_size(t.wadHost()) - 20);
         }, cannotOpen},
        {"no WAD at all", [](ChangedPwadTest& t) {
             t.drive.writeFile("WADS/TWO.WAD", "mouse_sensitivity 5\r\nsfx_volume 8\r\n");
         }, cannotOpen},
        {"an IWAD now", [](ChangedPwadTest& t) {
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             bytes.replace(0, 4, "IWAD");
             t.drive.writeFile("WADS/TWO.WAD", bytes);
         }, cannotOpen},
        {"a directory count that overflows 32 bits", [](ChangedPwadTest& t) {
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             wadmaker::putInt32(bytes, 4, 0x10000001);
             t.drive.writeFile("WADS/TWO.WAD", bytes);
         }, cannotOpen},
        {"a negative directory offset", [](ChangedPwadTest& t) {
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             wadmaker::putInt32(bytes, 8, -16);
             t.drive.writeFile("WADS/TWO.WAD", bytes);
         }, cannotOpen},
        {"a directory that no longer holds the map", [](ChangedPwadTest& t) {
             wadmaker::WadBuilder wad;
             wad.map("E1M1").map("E1M3");
             ASSERT_TRUE(wad.write(t.wadHost()));
         }, badEntries},
        {"the map's lumps gone, its marker left", [](ChangedPwadTest& t) {
             wadmaker::WadBuilder wad;
             wad.map("E1M1").lump("E1M2");
             ASSERT_TRUE(wad.write(t.wadHost()));
         }, badEntries},
        {"the other game's map in front", [](ChangedPwadTest& t) {
             wadmaker::WadBuilder wad;
             wad.map("MAP01").map("E1M1").map("E1M2");
             ASSERT_TRUE(wad.write(t.wadHost()));
         }, badEntries},
        {"shorter: the map's lump data cut off", [](ChangedPwadTest& t) {
             // The directory moved to the front, the data behind it cut.
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             const size_t directory = t.directoryEntry(bytes, 0);
             std::string moved = bytes.substr(0, 12) + bytes.substr(directory) + bytes.substr(12, 100);
             wadmaker::putInt32(moved, 8, 12);
             t.drive.writeFile("WADS/TWO.WAD", moved);
         }, copyError},
        {"a lump that runs past the end", [](ChangedPwadTest& t) {
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             wadmaker::putInt32(bytes, t.directoryEntry(bytes, 12) + 4, 0x7FFFFFF0);
             t.drive.writeFile("WADS/TWO.WAD", bytes);
         }, copyError},
        {"a lump at a negative offset", [](ChangedPwadTest& t) {
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             wadmaker::putInt32(bytes, t.directoryEntry(bytes, 12), -100);
             t.drive.writeFile("WADS/TWO.WAD", bytes);
         }, copyError},
        {"grown past 2 GB, a lump of the map near the end (sparse)", [](ChangedPwadTest& t) {
             std::string bytes = t.drive.readFile("WADS/TWO.WAD");
             wadmaker::putInt32(bytes, t.directoryEntry(bytes, 12), 0x7FFFFF00);
             t.drive.writeFile("WADS/TWO.WAD", bytes);
             fs::resize_file(t.wadHost(), 0x80000100ull);
         }, ""},
        {"its lumps moved (same names, other offsets)", [](ChangedPwadTest& t) {
             ASSERT_TRUE(twoMaps("new", 777).write(t.wadHost()));
         }, ""},
        {"the map grown to many more lumps", [](ChangedPwadTest& t) {
             wadmaker::WadBuilder wad;
             wad.map("E1M1").lump("E1M2");
             for (int i = 0; i < 9000; ++i) wad.lump(wadmaker::mapLumpNames[i % 10], lumpData("g", "x", size_t(i % 5)));
             ASSERT_TRUE(wad.write(t.wadHost()));
         }, ""},
    };
    return table;
}

// The chosen map's lumps, as the file now holds them (each read where it
// stands: the file may be larger than is wise to read whole).
std::vector<std::string> mapLumpData(const std::string& hostPath, const std::string& marker) {
    std::vector<std::string> data;
    wadmaker::WadContents contents;
    std::string error;
    EXPECT_TRUE(wadmaker::readWad(hostPath, contents, error)) << error;
    std::ifstream in(hostPath, std::ios::binary);
    for (const wadmaker::LumpRecord& lump : wadmaker::mapLumps(contents, wadmaker::findLump(contents, marker))) {
        std::string bytes(size_t(lump.size), '\0');
        in.seekg(lump.position);
        in.read(bytes.data(), lump.size);
        EXPECT_TRUE(in.good()) << lump.name;
        data.push_back(bytes);
    }
    return data;
}

TEST_F(ChangedPwadTest, RunGameAfterThePwadChangedUnderTheCatalogue) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(twoMaps("old").write(wadHost()) || !fs::exists(wadHost()));
        startApp();
        change.apply(*this);
        boxes.clear();
        keys({tui::kbAltG});

        if (change.message.empty()) {
            // The file as it is now: the marker E1M3 and the lumps the
            // file holds now, in a WAD both readers take.
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
            EXPECT_EQ(runState().pendingRun, runGame);
            EXPECT_TRUE(screen->finished());
            wadmaker::WadContents combined;
            std::string error;
            ASSERT_TRUE(wadmaker::readWad(drive.host("ZORBIN.WAD"), combined, error)) << error;
            EXPECT_EQ(combined.lumps.front().name, "E1M3");
            EXPECT_EQ(mapLumpData(drive.host("ZORBIN.WAD"), "E1M3"), mapLumpData(currentWadHost(), "E1M2"));
            std::string listing;
            const int deutex = wadfix::deutexList(drive.host("ZORBIN.WAD"), false, listing);
            if (deutex != -1) {
                EXPECT_EQ(deutex, 0) << listing;
            }
            EXPECT_NE(file("ZORBIN.RSP").find("-file C:\\ZORBIN\\ZORBIN.WAD\r\n"), std::string::npos);
            EXPECT_EQ(finishRun(requestWriter()), exitNormal);
            EXPECT_EQ(typedText(), "ZORB-IN.BAT\r\n");
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, change.message);
            EXPECT_EQ(boxes[0].options, tui::mfWarning | tui::mfOKButton);
            EXPECT_EQ(runState().pendingRun, runNothing);
            EXPECT_FALSE(screen->finished());
            // Nothing that would start the game on a partial ZORBIN.WAD.
            EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
            EXPECT_FALSE(drive.exists("ZORBIN.RSP"));
            // The front end goes on: Run / Game again gives the same answer.
            keys({tui::kbAltG});
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, change.message);
            EXPECT_EQ(leave(), exitNormal);
            EXPECT_EQ(typedText(), "");
        }
        // The next case starts from a clean drive and screen.
        screen->stop();
        screen.reset();
        screen = std::make_unique<tui::HeadlessScreen>(80, 25);
        runState().pendingRun = runNothing;
        for (const char* name : {"ZORB-IN.BAT", "ZORBIN.RSP", "ZORBIN.WAD"}) fs::remove(drive.host(name));
        fs::remove_all(wadHost());
        fs::remove(drive.host("WADS/TWO.OLD"));
        fs::remove(drive.host("WADS/two.wad"));
        writeIni("[Zorbin]\r\nUseZEM = False\r\n[MapReplacements]\r\nMap03 = 0 1\r\n");
    }
}

// A run prepared earlier left its batch and response file behind (the
// front end came back through them). A build that now fails must not let
// them start the game on the partial ZORBIN.WAD: leaving removes the batch.
TEST_F(ChangedPwadTest, AnEarlierRunsBatchDoesNotStartTheGameOnAPartialWad) {
    const std::string oldBatch =
        "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n";
    drive.writeFile("ZORB-IN.BAT", oldBatch);
    drive.writeFile("ZORBIN.RSP", "-warp 1 3\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
    startApp();
    std::string bytes = drive.readFile("WADS/TWO.WAD");
    wadmaker::putInt32(bytes, directoryEntry(bytes, 12) + 4, 0x7FFFFFF0);
    drive.writeFile("WADS/TWO.WAD", bytes);
    keys({tui::kbAltG});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, copyError);
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_EQ(leave(), exitNormal);
    EXPECT_EQ(typedText(), "");
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    // What is left of ZORBIN.WAD, if anything, claims no directory.
    if (drive.exists("ZORBIN.WAD")) {
        EXPECT_EQ(file("ZORBIN.WAD"), std::string("PWAD") + std::string(8, '\0'));
    }
}

// The other commands that work on the selected PWAD find it gone, say so,
// and change nothing: the trashcan (after it has been made, as asked) and
// the description file.
TEST_F(ChangedPwadTest, TrashAndDescriptionOfAPwadGoneSinceTheRescan) {
    startApp();
    fs::remove(wadHost());
    keys({tui::kbDel});
    keys({tui::kbAltF, tui::keyCodeOfChar('D')});
    const std::vector<std::string> expected = {
        "Could not find Zorbins trashcan directory.  Create it?",
        "Could not find file [C:\\WADS\\TWO.WAD].  Refresh your pwad list.",
        "Can't find requested pwad file to associate a description file.  Refresh pwad list.",
    };
    ASSERT_EQ(boxes.size(), expected.size()) << screen->text();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(boxes[i].text, expected[i]);
        EXPECT_EQ(boxes[i].options & 0xFF, tui::mfError);
    }
    EXPECT_FALSE(drive.exists("WADS/TWO.PDF"));
    EXPECT_TRUE(fs::is_empty(drive.host("ZORBIN/TRASH")));
    EXPECT_EQ(leave(), exitNormal);
}

// Under the driver method the failed build fills no request, and the exit
// step writes no ZEM.RSP: the driver ends instead of starting the game.
TEST_F(ChangedPwadTest, UnderTheDriverAFailedBuildLeavesNoRequest) {
    useDriver("[MapReplacements]\r\nMap03 = 0 1\r\n");
    startApp();
    fs::remove(wadHost());
    keys({tui::kbAltG});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, cannotOpen);
    EXPECT_EQ(runState().requestProgram, "");
    EXPECT_EQ(leave(), exitNormal);
    EXPECT_TRUE(requestsWritten.empty());
    EXPECT_EQ(typedText(), "");
}

}  // namespace
