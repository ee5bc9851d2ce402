// The combined map WAD on a throw-away machine: real PWAD files under
// C:\WADS listed in PWAD.LST, the main window's replacement table, and
// ZORBIN.WAD compared byte for byte with the file it must be.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "launch/combined_wad.h"
#include "wadmaker/wad_maker.h"

namespace {

using uitest::ListedPwad;

// Expected box text when the output file can't be opened for writing. One case below provokes it
// by putting a directory where ZORBIN.WAD should go.
const char* const cannotCreate = "Can't create file ZORBIN.WAD.  Check that you have enough drive space.";
// Expected box text when the header or the directory can't be written. A full disk during the lump
// copy gives the source PWAD's copy message instead, so the two must not be swapped.
const char* const writeError = "Error writing ZORBIN.WAD.  Check that you have enough drive space.";

struct Lump {
    std::string name;
    std::string data;
};

// The ten lumps of a map, each with data of its own size and content, so
// that a lump copied from the wrong place or of the wrong length shows.
std::vector<Lump> mapLumps(const std::string& tag) {
    std::vector<Lump> lumps;
    // Sizes run 3, 10, 17 and so on up to 66 for the tenth lump, 345 bytes in all. No two lumps of
    // a map are equally long, so a swapped size can't go unnoticed.
    int length = 3;
    for (const char* name : wadmaker::mapLumpNames) {
        std::string data;
        while (static_cast<int>(data.size()) < length) data += tag + "/" + name + ";";
        // The loop may overshoot by part of a repeat, so the text is cut to the exact length: tag
        // "x" with THINGS gives "x/THINGS;", cut to "x/T".
        data.resize(static_cast<size_t>(length));
        lumps.push_back({name, data});
        length += 7;
    }
    return lumps;
}

// A WAD ties lumps to a map only by position, so the marker has to come first with its lumps
// directly behind it.
void addMap(wadmaker::WadBuilder& wad, const std::string& marker, const std::vector<Lump>& lumps) {
    wad.lump(marker);
    for (const Lump& lump : lumps) wad.lump(lump.name, lump.data);
}

// ZORBIN.WAD as it must be: header, data in order, directory; every entry
// (markers too) at the data offset where it stands.
class ExpectedWad {
public:
    // A marker has size 0 and adds no data, so its offset equals that of the lump after it.
    void marker(const std::string& name) { entry(name, {}); }
    void lumps(const std::vector<Lump>& lumps) {
        for (const Lump& lump : lumps) entry(lump.name, lump.data);
    }
    std::string bytes() const {
        // The header takes 12 bytes: the magic, the entry count and the directory's offset. One
        // map from mapLumps gives 11 entries and 345 data bytes, so the directory starts at 357
        // and the file ends at 357 + 176 = 533.
        std::string out = "PWAD" + int32(count) + int32(12 + static_cast<int32_t>(data.size()));
        return out + data + directory;
    }

private:
    static std::string int32(int32_t value) {
        std::string out(4, '\0');
        // Low byte first, whatever the host's own byte order: 357 becomes 65 01 00 00 in hex. The
        // shift works on the unsigned value, so negative numbers keep their bit pattern.
        for (int i = 0; i < 4; ++i) out[size_t(i)] = static_cast<char>((uint32_t(value) >> (8 * i)) & 0xFF);
        return out;
    }
    void entry(const std::string& name, const std::string& bytes) {
        std::string field = name.substr(0, 8);
        // The name field is always eight bytes, padded with zeros. An eight-letter name such as
        // BLOCKMAP fills it and has no terminator.
        field.resize(8, '\0');
        // The offset is taken from the data size before the bytes are appended, so this line must
        // stay ahead of the next. After a first marker at 12, a 3-byte lump is also at 12 and the
        // following one at 15.
        directory += int32(12 + static_cast<int32_t>(data.size())) + int32(static_cast<int32_t>(bytes.size())) + field;
        data += bytes;
        ++count;
    }
    // Holds lump bytes only, without the header, which is why 12 is added wherever an offset is
    // computed.
    std::string data;
    std::string directory;
    int32_t count = 0;
};

// The main window, noting every detail line it is given.
class RecordingWindow : public MainWindow {
public:
    RecordingWindow() : MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST") {}
    void setPwadDetail(const char* text, int16_t line) override {
        // The text is copied into a string, so the record stays valid if the caller reuses its
        // buffer. The call is then passed on and the window behaves as usual.
        details.emplace_back(line, text);
        MainWindow::setPwadDetail(text, line);
    }
    // Grows from the window's construction on, so a test clears it just before the step it wants
    // to watch.
    std::vector<std::pair<int16_t, std::string>> details;
};

// Limits the size of files this process writes, as a full disk does
// (writes past it fail with "Disk full"); the old limit comes back after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignoring it lets
        // the write fail with an error the code under test can handle.
        oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
    sighandler_t oldHandler;
};

struct CombinedWadTest : uitest::UiFixture {
    // Owned by the fixture: null until open(), destroyed in TearDown. A test that destroys it
    // earlier must set it back to null, or it would be destroyed twice.
    RecordingWindow* window = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        std::filesystem::create_directories(drive.host("WADS"));
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }

    // Writes C:\WADS\<name>.WAD and returns its listing for PWAD.LST.
    ListedPwad writePwad(const std::string& name, const wadmaker::WadBuilder& wad,
                         const std::vector<std::string>& maps) {
        EXPECT_TRUE(wad.write(drive.host("WADS/" + name + ".WAD")));
        ListedPwad listed;
        listed.directory = "C:\\WADS";
        listed.name = name;
        // The listing need not match the file: a test may list fewer maps than the WAD holds.
        for (const std::string& map : maps) listed.maps.push_back({map, 1000});
        return listed;
    }
    RecordingWindow& open() {
        // The list must be written before this, since replace() looks up rows in the window
        // straight away. An earlier window is not destroyed here.
        window = new RecordingWindow();
        return *window;
    }
    int mapRowOf(int pwadRow, const std::string& mapName) {
        std::vector<std::string> rows = mapRowsOf(window->pwadList->entryAt(pwadRow));
        // Compares only the start of the row, since more text may follow the map name. The first
        // match wins.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].compare(0, mapName.size(), mapName) == 0) return static_cast<int>(i);
        // ADD_FAILURE rather than FAIL, because FAIL returns without a value and can't be used in
        // a function returning int. The test carries on with row -1.
        ADD_FAILURE() << "no map row " << mapName;
        return -1;
    }
    // The slot counts from 0, so slot 2 is the third map of the episode. The window is given row
    // numbers, not names, so the lists must not change between this call and the build unless that
    // is what is being tested.
    void replace(int pwadRow, const std::string& mapName, int slot) {
        window->replaceMap(static_cast<int16_t>(pwadRow), static_cast<int16_t>(mapRowOf(pwadRow, mapName)),
                           static_cast<int16_t>(slot));
    }
    std::string output() { return drive.readFile("ZORBIN.WAD"); }
    struct Focus {
        int pwad, map, iwad;
        bool operator==(const Focus&) const = default;
    };
    // Takes all three list positions together, so one comparison before and after a build shows
    // whether any list was left elsewhere.
    Focus focus() { return {window->pwadList->focused, window->pwadMapList->focused, window->iwadMapList->focused}; }
};

TEST_F(CombinedWadTest, DoomMapGoesUnderTheMarkerOfTheReplacedSlot) {
    // Episodes count from 0, so 1 is the second episode. With slot 2 below, the marker must be
    // E2M3 although the map comes from E1M7.
    settings().choices.Episode = 1;
    const std::vector<Lump> e1m7 = mapLumps("one-e1m7");
    wadmaker::WadBuilder wad;
    addMap(wad, "E1M1", mapLumps("one-e1m1"));
    addMap(wad, "E1M7", e1m7);
    // Stands right behind the last lump of E1M7, so copying must stop at a name that is no map
    // lump and not run on to the directory's end.
    wad.lump("ENDOOM", "not a map lump");
    writeList({writePwad("ONE", wad, {"E1M1", "E1M7"})});
    open();
    replace(0, "E1M7", 2);

    EXPECT_EQ(buildCombinedWad(*window), 1);
    EXPECT_TRUE(boxes.empty());
    ExpectedWad expected;
    expected.marker("E2M3");
    expected.lumps(e1m7);
    EXPECT_EQ(output(), expected.bytes());
}

TEST_F(CombinedWadTest, Doom2SlotsTakeMapsOfOnePwadInSlotOrder) {
    settings().choices.DoomMode = modeDoom2;
    const std::vector<Lump> map01 = mapLumps("two-map01");
    const std::vector<Lump> map05 = mapLumps("two-map05");
    wadmaker::WadBuilder wad;
    addMap(wad, "MAP01", map01);
    addMap(wad, "MAP05", map05);
    writeList({writePwad("TWO", wad, {"MAP01", "MAP05"})});
    open();
    // The slots are filled against the file's order, so output that merely followed the PWAD would
    // put MAP01's data first and fail the comparison.
    replace(0, "MAP05", 0);
    replace(0, "MAP01", 1);

    // The result is 1 for success, not a count: two maps are copied here.
    EXPECT_EQ(buildCombinedWad(*window), 1);
    EXPECT_TRUE(boxes.empty());
    ExpectedWad expected;
    expected.marker("MAP01");
    expected.lumps(map05);
    expected.marker("MAP02");
    expected.lumps(map01);
    EXPECT_EQ(output(), expected.bytes());
}

TEST_F(CombinedWadTest, SourceOrderIsKeptAndLumpsGetTheirKindsFullNames) {
    // A map with only some lumps, in an order of its own, named loosely.
    wadmaker::WadBuilder wad;
    wad.lump("E1M2");
    wad.lump("BLOCKMAP", "blockmap-data");
    wad.lump("THINGS2", "things");
    wad.lump("VERTEX", "vertexes!");
    wad.lump("SECTORSX", std::string(40000, 's'));  // more than one copy chunk
    writeList({writePwad("ODD", wad, {"E1M2"})});
    open();
    replace(0, "E1M2", 0);

    EXPECT_EQ(buildCombinedWad(*window), 1);
    ExpectedWad expected;
    expected.marker("E1M1");
    // The data keeps its source order: BLOCKMAP at 12 with 13 bytes, THINGS at 25, VERTEXES at 31
    // and SECTORS at 40, which puts the directory at 40040.
    expected.lumps({{"BLOCKMAP", "blockmap-data"},
                    {"THINGS", "things"},
                    {"VERTEXES", "vertexes!"},
                    {"SECTORS", std::string(40000, 's')}});
    EXPECT_EQ(output(), expected.bytes());
}

TEST_F(CombinedWadTest, MapWithMoreLumpsThanTheFirstDirectoryRoomIsWrittenWhole) {
    // 7000 lumps: more than the 6250 entries the directory starts with.
    std::vector<Lump> lumps;
    // The names repeat every ten lumps, so a second THINGS must not end the map. Sizes cycle
    // through 0, 1 and 2, which brings in empty lumps and gives 6999 data bytes, with the
    // directory at 7011.
    for (int i = 0; i < 7000; ++i)
        lumps.push_back({wadmaker::mapLumpNames[i % 10], std::string(size_t(i % 3), char('a' + i % 26))});
    wadmaker::WadBuilder wad;
    addMap(wad, "E1M1", lumps);
    writeList({writePwad("HUGE", wad, {"E1M1"})});
    open();
    replace(0, "E1M1", 4);

    EXPECT_EQ(buildCombinedWad(*window), 1);
    EXPECT_TRUE(boxes.empty());
    ExpectedWad expected;
    expected.marker("E1M5");
    expected.lumps(lumps);
    EXPECT_EQ(output(), expected.bytes());
}

TEST_F(CombinedWadTest, ProgressShowsTheMapThenEachLumpAndTheFocusComesBack) {
    wadmaker::WadBuilder first;
    addMap(first, "E1M1", mapLumps("a"));
    addMap(first, "E1M7", mapLumps("a7"));
    wadmaker::WadBuilder second;
    addMap(second, "E1M3", mapLumps("b"));
    addMap(second, "E1M4", mapLumps("b4"));
    addMap(second, "E1M5", mapLumps("b5"));
    writeList({writePwad("AAA", first, {"E1M1", "E1M7"}), writePwad("BBB", second, {"E1M3", "E1M4", "E1M5"})});
    open();
    replace(0, "E1M7", 3);
    // The replacement sits in PWAD row 0, while the focus goes to other rows in all three lists. A
    // build that left the focus on the map it copied would be noticed.
    window->pwadList->focusItem(1);
    window->pwadMapList->focusItem(2);
    window->iwadMapList->focusItem(6);
    const int16_t warp = window->iwadMapList->warpIndex();
    const Focus before = focus();
    // Loading and moving the focus may have noted detail lines too; only those of the build should
    // remain.
    window->details.clear();

    EXPECT_EQ(buildCombinedWad(*window), 1);
    EXPECT_EQ(focus(), before);
    EXPECT_EQ(window->iwadMapList->warpIndex(), warp);
    // The map list shows the focused PWAD's maps again.
    ASSERT_EQ(window->pwadMapList->rowCount(), 3);
    EXPECT_EQ(std::string(window->pwadMapList->rowText(2)).substr(0, 4), "E1M5");

    // While copying: the map on the first line, then each lump on the second.
    const auto& details = window->details;
    size_t start = 0;
    while (start < details.size() && details[start] != std::make_pair(int16_t(CatalogueView::dirLine), std::string("E1M7")))
        ++start;
    // One map line and ten lump lines are needed. If the map line was never found, start equals
    // the size and this fails as well, before the loop could read past the end.
    ASSERT_LE(start + 11, details.size());
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(details[start + 1 + i].first, CatalogueView::infoLine);
        EXPECT_EQ(details[start + 1 + i].second, wadmaker::mapLumpNames[i]);
    }
}

// Every failure: its one warning, the result 0, and the focus as before.
TEST_F(CombinedWadTest, EachFailureIsWarnedAboutOnceAndTheFocusComesBack) {
    const std::string path = "C:\\WADS\\ONE.WAD";
    // Comes to 345, the lump data of the single map that is copied. The last case uses it to place
    // its limit inside the directory.
    const int32_t dataBytes = [] {
        int32_t total = 0;
        for (const Lump& lump : mapLumps("x")) total += static_cast<int32_t>(lump.data.size());
        return total;
    }();
    // Index of the directory entry of E1M7's first lump in ONE.WAD (E1M1,
    // its ten lumps, E1M7, then THINGS).
    const size_t e1m7Things = 12;
    // A case spoils something on the drive, limits the file size, or leaves one of the two alone.
    // The damage gets the fixture as an argument because the table is built before the files
    // exist.
    struct Case {
        const char* what;
        std::function<void(CombinedWadTest&)> damage;
        std::string message;
        // The limits are chosen by file position. 6 cuts the 12-byte header; 22 admits the first
        // 3-byte lump but not the 10-byte second, which ends at 25; 12 + 345 + 20 = 377 admits all
        // data and little more than one 16-byte directory entry.
        rlim_t fileLimit = RLIM_INFINITY;
    };
    const Case cases[] = {
        {"deleted after the rescan",
         [](CombinedWadTest& t) { std::filesystem::remove(t.drive.host("WADS/ONE.WAD")); },
         "Can't open file " + path + ".    Try Refreshing the pwad list."},
        {"not a PWAD any more",
         [](CombinedWadTest& t) { t.drive.writeFile("WADS/ONE.WAD", "IWAD" + std::string(8, '\0')); },
         "Can't open file " + path + ".    Try Refreshing the pwad list."},
        {"edited: the map is gone",
         [](CombinedWadTest& t) {
             wadmaker::WadBuilder wad;
             addMap(wad, "E1M1", mapLumps("x"));
             EXPECT_TRUE(wad.write(t.drive.host("WADS/ONE.WAD")));
         },
         "Error reading map entries in " + path + ".  File may be corrupt."},
        {"edited: the map has no lumps",
         [](CombinedWadTest& t) {
             wadmaker::WadBuilder wad;
             addMap(wad, "E1M1", mapLumps("x"));
             // The marker is the last entry, so it is found but nothing follows it to copy.
             wad.lump("E1M7");
             EXPECT_TRUE(wad.write(t.drive.host("WADS/ONE.WAD")));
         },
         "Error reading map entries in " + path + ".  File may be corrupt."},
        {"a lump runs past the file's end",
         [=](CombinedWadTest& t) {
             std::string bytes = t.drive.readFile("WADS/ONE.WAD");
             wadmaker::WadContents contents;
             std::string error;
             ASSERT_TRUE(wadmaker::readWad(t.drive.host("WADS/ONE.WAD"), contents, error)) << error;
             // The directory is the last part of the file, with 16 bytes per entry, so its start
             // is counted back from the end.
             const int32_t directory = static_cast<int32_t>(bytes.size()) - 16 * int32_t(contents.lumps.size());
             // An entry is offset, size, name, so the size is 4 bytes in. For entry 12 that is 196
             // bytes into the directory; the offset stays valid and only the length reaches past
             // the end.
             wadmaker::putInt32(bytes, size_t(directory) + 16 * e1m7Things + 4, 1000000);
             t.drive.writeFile("WADS/ONE.WAD", bytes);
         },
         "Error copying map item entries in " + path + ".  File may be corrupt."},
        {"a lump of negative size",
         [=](CombinedWadTest& t) {
             std::string bytes = t.drive.readFile("WADS/ONE.WAD");
             // 22 entries: two maps, each a marker and ten lumps.
             const int32_t directory = static_cast<int32_t>(bytes.size()) - 16 * 22;
             wadmaker::putInt32(bytes, size_t(directory) + 16 * e1m7Things + 4, -5);
             t.drive.writeFile("WADS/ONE.WAD", bytes);
         },
         "Error copying map item entries in " + path + ".  File may be corrupt."},
        {"ZORBIN.WAD cannot be created",
         [](CombinedWadTest& t) { std::filesystem::create_directory(t.drive.host("ZORBIN.WAD")); }, cannotCreate},
        {"the disk is full before the header", [](CombinedWadTest&) {}, writeError, 6},
        {"the disk fills while copying", [](CombinedWadTest&) {},
         "Error copying map item entries in " + path + ".  File may be corrupt.", 12 + 10},
        {"the disk fills at the directory", [](CombinedWadTest&) {}, writeError, rlim_t(12 + dataBytes + 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left ZORBIN.WAD as a file or as a directory; remove_all
        // clears either.
        std::filesystem::remove_all(drive.host("ZORBIN.WAD"));
        wadmaker::WadBuilder wad;
        addMap(wad, "E1M1", mapLumps("x"));
        addMap(wad, "E1M7", mapLumps("x"));
        // The second PWAD only provides another row to hold the focus, away from the one the build
        // reads.
        writeList({writePwad("ONE", wad, {"E1M1", "E1M7"}), writePwad("TWO", wad, {"E1M1"})});
        open();
        replace(0, "E1M7", 1);
        window->pwadList->focusItem(1);
        window->iwadMapList->focusItem(5);
        const Focus before = focus();
        // Done after the list is loaded and the map chosen, so the build is the first to meet the
        // damage.
        c.damage(*this);
        boxes.clear();
        int16_t result;
        {
            // The limit applies to the whole process, so it covers the build alone and is lifted
            // before the checks below can write any output.
            FileSizeLimit limit(c.fileLimit);
            result = buildCombinedWad(*window);
        }
        EXPECT_EQ(result, 0);
        // Stops the test here if there is no box, since the next lines read the first one.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].options, tui::mfWarning | tui::mfOKButton);
        EXPECT_EQ(focus(), before);
        tui::TObject::destroy(window);
        window = nullptr;
        // Drops the loaded list so that the next case starts from its own PWAD.LST.
        freeCatalogue();
    }
}

TEST_F(CombinedWadTest, RowsThatNoLongerExistAreNamedByNumber) {
    wadmaker::WadBuilder wad;
    addMap(wad, "E1M1", mapLumps("x"));
    addMap(wad, "E1M2", mapLumps("y"));
    writeList({writePwad("ONE", wad, {"E1M1", "E1M2"})});
    open();
    replace(0, "E1M2", 0);

    // The list file now shows one map of the PWAD: map row 1 is gone.
    writeList({writePwad("ONE", wad, {"E1M1"})});
    // Reloads the lists while the replacement table still holds PWAD row 0 and map row 1. The
    // message counts from 1, so map row 1 is reported as #2.
    window->pwadList->loadList(window);
    EXPECT_EQ(buildCombinedWad(*window), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't find map #2 in pwad map list.  Try Refreshing the pwad list.");

    // No PWADs at all: PWAD row 0 is gone.
    boxes.clear();
    freeCatalogue();
    window->pwadList->showCatalogue();
    // Both the PWAD row and the map row are missing now, yet only the file is reported: the PWAD
    // is looked up first and the build stops there.
    EXPECT_EQ(buildCombinedWad(*window), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't find file #1 in pwad list.  Try Refreshing the pwad list.");
}

TEST_F(CombinedWadTest, MarkerNamesFollowTheGameEpisodeAndSlot) {
    EXPECT_EQ(combinedMarkerName(modeDoom, 0, 0), "E1M1");
    // Episode and slot both count from 0, so 3 and 8 give E4M9.
    EXPECT_EQ(combinedMarkerName(modeDoom, 3, 8), "E4M9");
    EXPECT_EQ(combinedMarkerName(modeDoom2, 0, 6), "MAP07");
    // Doom II has no episodes, so the 2 has no effect. The number is the slot plus one in two
    // digits, as in MAP07 above.
    EXPECT_EQ(combinedMarkerName(modeDoom2, 2, 31), "MAP32");
}

}  // namespace
