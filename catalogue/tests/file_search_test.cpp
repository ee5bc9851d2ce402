#include "catalogue/file_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalogue/tests/recording_view.h"
#include "catalogue/tests/test_machine.h"

namespace {

// Records the walk: "drive C", "dir C:\X", "file C:\X NAME.WAD".
class RecordingSearch : public TDriveSearch {
public:
    using TDriveSearch::TDriveSearch;
    int16_t onFile(const char* directory, const dos::FindData& file) override {
        events.push_back(std::string("file ") + directory + " " + file.name);
        return stopAt == file.name ? -1 : 0;
    }
    void onDirectory(const char* directory) override { events.push_back(std::string("dir ") + directory); }
    void onDrive(char letter) override { events.push_back(std::string("drive ") + letter); }

    std::vector<std::string> events;
    std::string stopAt;
};

using Events = std::vector<std::string>;

// The walk hands out, in each directory it enters, exactly the files a
// TFileSearch of that directory finds.
void expectFilesAsFileSearchFindsThem(const Events& events, const char* pattern) {
    std::vector<std::pair<std::string, int>> perDirectory;
    for (const std::string& e : events) {
        if (e.rfind("dir ", 0) == 0) perDirectory.emplace_back(e.substr(4), 0);
        if (e.rfind("file ", 0) == 0 && !perDirectory.empty()) ++perDirectory.back().second;
    }
    for (const auto& [directory, files] : perDirectory) {
        TFileSearch single;
        EXPECT_EQ(single.search(directory.c_str(), pattern), files) << directory;
    }
}

class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(machine.ok()); }
    TestMachine machine{"CD"};
};

TEST_F(FileSearchTest, DepthFirstWithEachDirectorysFilesFirst) {
    machine.writeFile('C', "B.WAD", "x");
    machine.writeFile('C', "A.WAD", "x");
    machine.writeFile('C', "README.TXT", "x");
    machine.writeFile('C', "GAMES/DOOM/G.WAD", "x");
    machine.writeFile('C', "GAMES/Z.WAD", "x");
    machine.writeFile('C', "DOOM/D.WAD", "x");
    machine.makeDirs('C', "DIR.WAD");  // a directory that matches the pattern is no file
    machine.writeFile('D', "E.WAD", "x");
    machine.writeFile('D', ".HIDDEN.WAD", "x");
    RecordingSearch search;
    EXPECT_EQ(search.search("cd", "*.WAD"), 0);
    expectFilesAsFileSearchFindsThem(search.events, "*.WAD");
    EXPECT_EQ(search.events, (Events{
                                 "drive C", "dir C:", "file C: A.WAD", "file C: B.WAD",
                                 "dir C:\\DIR.WAD", "dir C:\\DOOM", "file C:\\DOOM D.WAD",
                                 "dir C:\\GAMES", "file C:\\GAMES Z.WAD", "dir C:\\GAMES\\DOOM",
                                 "file C:\\GAMES\\DOOM G.WAD", "drive D", "dir D:", "file D: E.WAD",
                             }));
}

TEST_F(FileSearchTest, FileSearchCountsOrdinaryFilesOnly) {
    machine.writeFile('C', "W/ONE.WAD", "x");
    machine.writeFile('C', "W/TWO.WAD", "x");
    machine.writeFile('C', "W/.SECRET.WAD", "x");  // hidden on the DOS side
    machine.makeDirs('C', "W/SUB.WAD");
    TFileSearch search;
    EXPECT_EQ(search.search("C:\\W", "*.WAD"), 2);
    EXPECT_EQ(search.search("C:\\W\\", "*.WAD"), 2);
    EXPECT_EQ(search.search("C:\\W", "*.EXE"), 0);
    EXPECT_EQ(search.search("C:\\NONE", "*.WAD"), 0);
}

TEST_F(FileSearchTest, HiddenDirectoriesAreNeverEntered) {
    machine.writeFile('C', ".git/X.WAD", "x");
    machine.writeFile('C', "OK/Y.WAD", "x");
    RecordingSearch search;
    search.search("C", "*.WAD");
    EXPECT_EQ(search.events, (Events{"drive C", "dir C:", "dir C:\\OK", "file C:\\OK Y.WAD"}));
}

TEST_F(FileSearchTest, FloppiesAndMissingDrives) {
    RecordingSearch skipping;
    skipping.driveFlags = TDriveSearch::skipFloppies;
    EXPECT_EQ(skipping.search("ab", "*.WAD"), 0);
    EXPECT_TRUE(skipping.events.empty());

    RecordingSearch all;
    EXPECT_EQ(all.search("aQ", "*.WAD"), 0);  // neither is mapped: they contribute nothing
    EXPECT_EQ(all.events, (Events{"drive A", "dir A:", "drive Q", "dir Q:"}));
}

TEST_F(FileSearchTest, RootDirIsWhereEachDriveWalkStarts) {
    machine.writeFile('C', "TOP.WAD", "x");
    machine.writeFile('C', "GAMES/IN.WAD", "x");
    machine.writeFile('D', "GAMES/SUB/ALSO.WAD", "x");
    RecordingSearch search("\\GAMES");
    search.search("CD", "*.WAD");
    EXPECT_EQ(search.events, (Events{"drive C", "dir C:\\GAMES", "file C:\\GAMES IN.WAD", "drive D",
                                     "dir D:\\GAMES", "dir D:\\GAMES\\SUB",
                                     "file D:\\GAMES\\SUB ALSO.WAD"}));
    RecordingSearch empty("");  // an empty setting is the root
    empty.search("C", "TOP.WAD");
    EXPECT_EQ(empty.events.at(1), "dir C:");
}

TEST_F(FileSearchTest, StopEndsTheWholeWalk) {
    machine.writeFile('C', "A/1.WAD", "x");
    machine.writeFile('C', "A/2.WAD", "x");
    machine.writeFile('C', "B/3.WAD", "x");
    machine.writeFile('D', "4.WAD", "x");
    RecordingSearch search;
    search.stopAt = "1.WAD";
    EXPECT_EQ(search.search("CD", "*.WAD"), -1);
    EXPECT_EQ(search.events.back(), "file C:\\A 1.WAD");
}

TEST_F(FileSearchTest, DeepTreesEndWithinDosPathLimits) {
    // Thirty levels of short names fit in a DOS path; the file at the
    // bottom is found.
    std::string shortChain;
    for (int i = 0; i < 30; ++i) shortChain += "D/";
    machine.writeFile('C', shortChain + "DEEP.WAD", "x");
    // Thirty levels of eight-character names do not: the walk ends where
    // DOS paths end, and reports no path longer than DOS allows.
    std::string longChain;
    for (int i = 0; i < 30; ++i) longChain += "LEVEL" + std::to_string(10 + i) + "X/";
    machine.writeFile('C', longChain + "LOST.WAD", "x");

    // A directory path of 74 characters leaves no room for "\*.WAD" within
    // the 79 of a DOS path: DOS lists none of its WADs. In one of 73 a name
    // of five characters still fits.
    std::string seven;
    for (int i = 0; i < 7; ++i) seven += "EDGEEEEE/";
    machine.writeFile('C', seven + "EDGEEEEE/N.WAD", "x");  // C:\...\EDGEEEEE: 74 characters
    machine.writeFile('C', seven + "EDGEEEE/F.WAD", "x");   // C:\...\EDGEEEE: 73 characters

    RecordingSearch search;
    EXPECT_EQ(search.search("C", "*.WAD"), 0);
    expectFilesAsFileSearchFindsThem(search.events, "*.WAD");
    bool foundDeep = false;
    for (const std::string& e : search.events) {
        EXPECT_LE(e.size(), std::string("file ").size() + 79 + 1 + 12) << e;
        if (e.rfind("dir ", 0) == 0) {
            EXPECT_LE(e.size() - 4, 79u) << e;
        }
        if (e.find("DEEP.WAD") != std::string::npos) foundDeep = true;
        EXPECT_EQ(e.find("LOST.WAD"), std::string::npos);
    }
    EXPECT_TRUE(foundDeep);
    std::string sevenDos = "C:";
    for (int i = 0; i < 7; ++i) sevenDos += "\\EDGEEEEE";
    EXPECT_NE(std::find(search.events.begin(), search.events.end(), "dir " + sevenDos + "\\EDGEEEEE"),
              search.events.end());
    EXPECT_NE(std::find(search.events.begin(), search.events.end(),
                        "file " + sevenDos + "\\EDGEEEE F.WAD"),
              search.events.end());
    for (const std::string& e : search.events) EXPECT_EQ(e.find(" N.WAD"), std::string::npos);
}

TEST_F(FileSearchTest, SymbolicLinkLoopsAreWalkedOnce) {
    machine.writeFile('C', "LOOP/IN.WAD", "x");
    machine.writeFile('C', "OTHER/O.WAD", "x");
    ASSERT_EQ(symlink(machine.host('C', "LOOP").c_str(), machine.host('C', "LOOP/BACK").c_str()), 0);
    ASSERT_EQ(symlink(machine.host('C').c_str(), machine.host('C', "LOOP/ROOT").c_str()), 0);
    ASSERT_EQ(symlink(machine.host('C', "OTHER").c_str(), machine.host('C', "LOOP/SIDE").c_str()), 0);
    RecordingSearch search;
    EXPECT_EQ(search.search("C", "*.WAD"), 0);
    // The links back to the directory itself and to the root are not
    // listed; a link to a sibling is followed.
    EXPECT_EQ(search.events, (Events{"drive C", "dir C:", "dir C:\\LOOP", "file C:\\LOOP IN.WAD",
                                     "dir C:\\LOOP\\SIDE", "file C:\\LOOP\\SIDE O.WAD", "dir C:\\OTHER",
                                     "file C:\\OTHER O.WAD"}));
}

TEST_F(FileSearchTest, ManyLinksToOneDirectoryDoNotMultiplyTheWalk) {
    // A ladder: each rung holds two links to the next, so the number of
    // paths doubles with every rung (2^30 of them). A directory a link
    // leads to is walked through links once, and again only by a shorter
    // path; every rung is still reached, with its file.
    constexpr int rungs = 30;
    for (int i = 0; i <= rungs; ++i) machine.writeFile('C', "L/R" + std::to_string(i) + "/F.WAD", "x");
    for (int i = 0; i < rungs; ++i) {
        const std::string next = "../R" + std::to_string(i + 1);
        for (const char* link : {"A", "B"}) {
            const std::string at = machine.host('C', "L/R" + std::to_string(i) + "/" + link);
            ASSERT_EQ(symlink(next.c_str(), at.c_str()), 0);
        }
    }
    RecordingSearch search;
    EXPECT_EQ(search.search("C", "*.WAD"), 0);
    size_t directories = 0;
    for (const std::string& e : search.events) directories += e.rfind("dir ", 0) == 0;
    EXPECT_LT(directories, size_t(4 * rungs * rungs)) << "the walk grew with the number of paths";
    for (int i = 0; i <= rungs; ++i) {
        const std::string file = "file C:\\L\\R" + std::to_string(i) + " F.WAD";
        EXPECT_NE(std::find(search.events.begin(), search.events.end(), file), search.events.end()) << file;
    }
    // The first rung's links: the first leads on, the second repeats it.
    EXPECT_NE(std::find(search.events.begin(), search.events.end(), "dir C:\\L\\R0\\A"), search.events.end());
    EXPECT_EQ(std::find(search.events.begin(), search.events.end(), "dir C:\\L\\R0\\B"), search.events.end());
}

TEST_F(FileSearchTest, AutoSearchFindsTheFirstDirectoryInDriveAndWalkOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // "C:GAMES/DOOM/DOOM.EXE"
        const char* drives;
        const char* target;
        const char* found;
    };
    const Case cases[] = {
        {"C before D", {"D:DOOM/DOOM.EXE", "C:X/DOOM.EXE"}, "cd", "DOOM.EXE", "C:\\X"},
        {"drives in the order given", {"D:DOOM/DOOM.EXE", "C:X/DOOM.EXE"}, "dc", "DOOM.EXE", "D:\\DOOM"},
        {"walk order within a drive", {"C:GAMES/DOOM/DOOM.EXE", "C:DOOM/DOOM.EXE"}, "cd", "DOOM.EXE",
         "C:\\DOOM"},
        {"the root's own files first", {"C:AAA/DOOM.EXE", "C:DOOM.EXE"}, "c", "DOOM.EXE", "C:"},
        {"a lower-case target", {"C:G/DOOM2.EXE"}, "c", "doom2.exe", "C:\\G"},
        {"not on the drives asked", {"D:G/DOOM2.EXE"}, "c", "DOOM2.EXE", ""},
        {"floppies are never searched", {"C:G/OTHER.EXE"}, "ab", "OTHER.EXE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMachine fresh("CD");
        for (const std::string& f : c.files) fresh.writeFile(f[0], f.substr(2), "x");
        RecordingView view;
        TAutoSearch search(c.target, &view);
        EXPECT_EQ(search.driveFlags, TDriveSearch::skipFloppies);
        EXPECT_EQ(search.search(c.drives, "*.exe"), *c.found ? -1 : 0);
        EXPECT_STREQ(search.foundDir, c.found);
    }
}

TEST_F(FileSearchTest, AutoSearchShowsDriveAndDirectory) {
    machine.writeFile('C', "SUB/X.EXE", "x");
    RecordingView view;
    TAutoSearch search("NONE.EXE", &view);
    search.search("C", "*.exe");
    EXPECT_EQ(view.details, (Events{"1:Scanning Drive:  C", "2:C:", "2:C:\\SUB"}));
}

}  // namespace
