// The rescan at scale: a generated collection of 20,000 *.WAD files in
// deep, hostile trees (scale_collection.h) scanned as the front end scans
// it (rescanCatalogue, in a process of its own so that its peak memory is
// its own), as root and as an unprivileged user. The list written must
// hold exactly the valid PWADs of the game, each with its DOS path, size,
// date, time and maps, and nothing damaged, hidden, locked away or too
// deep; the catalogue must load its first 1000 PWADs and no more, without
// a message; a second scan in a new process must write the same list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "catalogue/file_search.h"
#include "catalogue/pwad_catalogue.h"
#include "platform/dos/dos.h"
#include "tests/hardening/scale/list_check.h"
#include "tests/hardening/scale/scale_collection.h"
#include "tests/hardening/scale/scale_machine.h"

namespace {

using scale::Collection;
using scale::ListFile;

// Peak resident memory a rescan of the collection may take. A rescan keeps
// one WAD directory (320,000 bytes at most here), the listings of the
// directories on its way and a cache of at most 8,192 listings; the whole
// list is never held. Measured: 11 MB for 400 directories, 22 MB for
// 10,000. The sanitizer build's own bookkeeping takes several times more.
#if defined(__SANITIZE_ADDRESS__)
constexpr long peakLimitKb = 512 * 1024;
#else
constexpr long peakLimitKb = 64 * 1024;
#endif

struct ProbeResult {
    int status = -1;
    std::string output;
    std::map<std::string, std::string> values;
    std::vector<std::string> messages;

    long number(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? -1 : std::atol(found->second.c_str());
    }
};

class CollectingView : public CatalogueView {
public:
    void setPwadDetail(const char*, int16_t) override {}
    void showInformation(const char* text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

struct ScaleRescanTest : ::testing::Test {
    scale::ScaleMachine machine;
    Collection collection;
    scale::CollectionOptions options;

    void SetUp() override { generate(); }
    void generate() {
        ASSERT_TRUE(machine.error().empty()) << machine.error();
        auto start = std::chrono::steady_clock::now();
        collection = scale::generateCollection(machine.driveC, options);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(collection.error.empty()) << collection.error;
        ASSERT_EQ(collection.wadFiles, 20000);
        std::printf("collection: %d *.WAD names in %d directories, made in %.2f s\n", collection.wadFiles,
                    collection.directories, seconds);
        ASSERT_EQ(machine.install(), 0);
    }
    void TearDown() override { freeCatalogue(); }

    // The rescan in its own process, optionally as user nobody.
    ProbeResult probe(int game, bool asNobody) {
        ProbeResult result;
        std::string command = scale::testBinDir() + "/scale_rescan_probe " + machine.machineDir + " " +
                              machine.driveD + " " + std::to_string(game) + " C";
        if (asNobody) command = "setpriv --reuid=nobody --regid=nogroup --clear-groups " + command;
        result.output = scale::runCommand(command, result.status);
        size_t at = 0;
        while (at < result.output.size()) {
            size_t end = result.output.find('\n', at);
            if (end == std::string::npos) end = result.output.size();
            std::string line = result.output.substr(at, end - at);
            at = end + 1;
            size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            std::string key = line.substr(0, equals);
            if (key == "message") result.messages.push_back(line.substr(equals + 1));
            else result.values[key] = line.substr(equals + 1);
        }
        std::printf("rescan of game %d%s: %s", game, asNobody ? " as nobody" : "", result.output.c_str());
        return result;
    }

    std::string listText() const { return scale::readHostFile(machine.driveD + "/PWAD.LST"); }

    // The list on drive D against what the scan must have found.
    void expectListOf(int game, bool unprivileged, const ProbeResult& result) {
        ASSERT_EQ(result.status, 0) << result.output;
        // Run by an ordinary user, what is locked away stays out of reach.
        const auto expected = collection.expected(game, unprivileged || !scale::runningAsRoot());
        const ListFile list = scale::readListFile(listText());
        EXPECT_EQ(result.number("found"), long(expected.size())) << result.output;
        EXPECT_EQ(list.pwads.size(), expected.size());
        for (const std::string& difference : scale::compareList(list, expected)) ADD_FAILURE() << difference;
        // Every line is one the catalogue's reader takes; a directory is
        // written once, before its first PWAD, and has one.
        EXPECT_LE(list.longestLine, size_t(listLineMax));
        std::vector<std::string> sorted = list.directories;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a directory line twice";
        for (const scale::ListedPwad& pwad : list.pwads) EXPECT_FALSE(pwad.maps.empty()) << pwad.fullPath();
        EXPECT_GT(result.number("peak_kb"), 0);
        EXPECT_LT(result.number("peak_kb"), peakLimitKb) << "peak memory of the rescan";
        // The catalogue takes its first 1000, silently.
        EXPECT_EQ(result.number("loaded"), expected.size() < 1000 ? long(expected.size()) : 1000L);
        EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    }
};

TEST_F(ScaleRescanTest, DoomRescanListsExactlyTheValidPwadsAndTheCatalogueTakesTheFirstThousand) {
    const ProbeResult first = probe(0, false);
    expectListOf(0, false, first);
    ASSERT_GT(collection.expected(0, false).size(), 10000u);

    // A new process on the same machine: the aliases given by the first
    // scan are kept, so the list is the same to the byte.
    const std::string firstList = listText();
    const ProbeResult second = probe(0, false);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(listText() == firstList) << "the second scan wrote another list";

    // loadCatalogue here: the first 1000 PWAD lines, their maps, no message,
    // and every catalogued path opens the very file that was listed.
    CollectingView view;
    ASSERT_EQ(loadCatalogue(&view), 1000);
    EXPECT_TRUE(view.messages.empty()) << view.messages.front();
    const ListFile list = scale::readListFile(firstList);
    std::map<std::string, const scale::CollectionFile*> byPath;
    for (const scale::CollectionFile* file : collection.expected(0, !scale::runningAsRoot())) byPath[scale::listedPathOf(*file)] = file;
    size_t index = 0;
    for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next, ++index) {
        ASSERT_LT(index, list.pwads.size());
        const scale::ListedPwad& listed = list.pwads[index];
        ASSERT_EQ(pwadFullPath(*entry), listed.fullPath());
        EXPECT_EQ(entry->fileSize, listed.size);
        EXPECT_EQ(entry->fileDate, listed.date) << listed.fullPath();
        EXPECT_EQ(entry->fileTime, listed.time) << listed.fullPath();
        size_t maps = 0;
        for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next, ++maps) {
            ASSERT_LT(maps, listed.maps.size()) << listed.fullPath();
            EXPECT_EQ(map->name, listed.maps[maps].name);
            EXPECT_EQ(map->mapSize, listed.maps[maps].totalSize);
        }
        EXPECT_EQ(maps, listed.maps.size()) << listed.fullPath();
        if (index % 25 == 0) {
            std::string host;
            ASSERT_EQ(dos::resolvePath(pwadFullPath(*entry), host), 0) << pwadFullPath(*entry);
            ASSERT_EQ(byPath.count(listed.fullPath()), 1u) << listed.fullPath();
            EXPECT_EQ(host, byPath[listed.fullPath()]->hostPath);
        }
    }
    EXPECT_EQ(index, 1000u);
}

// The same files spread over 10,000 directories: more than the DOS view
// keeps listings of, so its caches are emptied while the walk goes on.
struct ManyDirectoriesTest : ScaleRescanTest {
    void SetUp() override {
        options.bulkGroups = 1500;
        generate();
    }
};

TEST_F(ManyDirectoriesTest, RescanPastTheListingCacheListsTheSamePwads) {
    ASSERT_GT(collection.directories, 8192);
    expectListOf(0, false, probe(0, false));
}

// 20,000 names alike in one directory: aliases from ~1 to five digits,
// every one its own, every one listed and opening its own file.
struct CollidingNamesTest : ScaleRescanTest {
    void SetUp() override {
        ASSERT_TRUE(machine.error().empty()) << machine.error();
        collection = scale::generateCollidingNames(machine.driveC, 20000);
        ASSERT_TRUE(collection.error.empty()) << collection.error;
        ASSERT_EQ(machine.install(), 0);
    }
};

TEST_F(CollidingNamesTest, TwentyThousandNamesAlikeInOneDirectoryAreEachListedOnce) {
    expectListOf(0, false, probe(0, false));
    const std::string list = listText();
    EXPECT_NE(list.find("\r\nCOLLIS~1 "), std::string::npos);
    EXPECT_NE(list.find("\r\nCO~19999 "), std::string::npos) << "five-digit aliases";
}

TEST_F(ScaleRescanTest, Doom2RescanListsTheDoom2PwadsOnly) {
    expectListOf(1, false, probe(1, false));
    ASSERT_GT(collection.expected(1, false).size(), 1000u);
}

TEST_F(ScaleRescanTest, UnprivilegedRescanPassesOverWhatItCannotRead) {
    if (!scale::runningAsRoot()) GTEST_SKIP() << "needs root to run the rescan as user nobody";
    ASSERT_TRUE(machine.handToNobody());
    const ProbeResult result = probe(0, true);
    expectListOf(0, true, result);
    // What root lists there, nobody must not.
    const std::string list = listText();
    for (const char* locked : {"C:\\LOCKED\\SHUT\r\n", "C:\\LOCKED\\NOLIST\r\n", "C:\\LOCKED\\NOENTER\r\n",
                               "\r\nSECRET ", "\r\nPRIVATE "})
        EXPECT_EQ(list.find(locked), std::string::npos) << locked;
    EXPECT_NE(list.find("C:\\LOCKED\\OPEN\r\nPUBLIC "), std::string::npos);
}

TEST_F(ScaleRescanTest, AutoSearchFindsFilesDeepInTheCollectionAndEndsWhenThereIsNone) {
    const struct {
        const char* target;
        const char* foundDir;
    } cases[] = {
        {"LEVEL06.WAD", "C:\\DEEP\\NEST0001\\NEST0002\\NEST0003\\NEST0004\\NEST0005\\NEST0006"},
        // Exactly 79 characters with its directory; one more is too long.
        {"A123.WAD", "C:\\DEEP\\NEST0001\\NEST0002\\NEST0003\\NEST0004\\NEST0005\\NEST0006\\NEST0007"},
        {"A1234.WAD", ""},
        {"LEVEL07.WAD", ""},
        {"INNER.WAD", "C:\\BROKEN\\FOLDER.WAD"},
        {"VISIBLE.WAD", ""},  // in a hidden directory
        {"Q1.WAD", "C:\\LINKS\\P\\TOQ"},
        {"ONEMAP.WAD", "C:\\HUGE"},
        {"NOSUCH.EXE", ""},
    };
    for (const auto& c : cases) {
        TAutoSearch search(c.target, nullptr);
        int16_t result = search.search("C", "*.exe");
        EXPECT_STREQ(search.foundDir, c.foundDir) << c.target;
        EXPECT_EQ(result, c.foundDir[0] ? -1 : 0) << c.target;
    }
}

}  // namespace
