/*
 * Checks two searches against real files in a scratch folder: which IWADs a list of folders yields
 * and which is picked for a game, and where a port program is found. Tests fill the folder through
 * put(), and the fixture removes it afterwards. What findIwads() returns goes on into
 * preferredIwad(), whose pick follows the kind of IWAD, not the order of finding. The port test
 * changes PATH for the whole process, so it has to put it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gameport/tests/empty_lump_wad.h"
#include "platform/gameport/setup_search.h"
#include "platform/gameport/port_search.h"

namespace gameport {
namespace {

namespace fs = std::filesystem;

using gameport::testing::wadOf;

struct IwadSearchTest : ::testing::Test {
    std::string root;
    void SetUp() override {
        // mkdtemp() writes the final name over the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/zorbin-iwads-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(root + "/" + path).parent_path());
        std::ofstream(root + "/" + path, std::ios::binary) << bytes;
    }
};

// Names mean nothing: every file is told by its lumps, and each game gets
// its commercial IWAD before Freedoom's.
TEST_F(IwadSearchTest, TheCommercialIwadIsPreferredForItsGame) {
    put("one/doom2.wad", wadOf("IWAD", {"FREEDOOM", "MAP01"}));     // Freedoom: Phase 2, misnamed
    put("one/shareware.wad", wadOf("IWAD", {"E1M1"}));
    put("one/pwad.wad", wadOf("PWAD", {"MAP01"}));
    put("one/notes.txt", "hello");
    put("one/sub/ultimate.wad", wadOf("IWAD", {"E4M1"}));            // subfolders are not searched
    put("two/a.wad", wadOf("IWAD", {"MAP01", "CAMO1"}));             // Plutonia
    put("two/b.wad", wadOf("IWAD", {"MAP01"}));                      // DOOM II
    put("two/c.wad", wadOf("IWAD", {"E1M1", "E2M1", "E3M1"}));       // registered
    const std::vector<FoundIwad> found = findIwads({root + "/one", root + "/missing", root + "/two"});
    std::vector<std::string> names;
    for (const FoundIwad& iwad : found) names.push_back(fs::path(iwad.path).filename().string() + " " + iwad.identity.name);
    EXPECT_EQ(names, (std::vector<std::string>{"doom2.wad Freedoom: Phase 2", "shareware.wad DOOM (shareware)",
                                               "a.wad Final DOOM: The Plutonia Experiment", "b.wad DOOM II",
                                               "c.wad DOOM (registered)"}));
    ASSERT_NE(preferredIwad(found, Game::doom), nullptr);
    EXPECT_EQ(preferredIwad(found, Game::doom)->path, root + "/two/c.wad");
    ASSERT_NE(preferredIwad(found, Game::doom2), nullptr);
    // b.wad wins although Freedoom's doom2.wad and Plutonia's a.wad both come before it in the
    // list.
    EXPECT_EQ(preferredIwad(found, Game::doom2)->path, root + "/two/b.wad");

    // Freedoom only when nothing else plays the game.
    const std::vector<FoundIwad> freeOnly = findIwads({root + "/one"});
    EXPECT_EQ(preferredIwad(freeOnly, Game::doom2)->path, root + "/one/doom2.wad");
    EXPECT_EQ(preferredIwad(freeOnly, Game::doom)->path, root + "/one/shareware.wad");
    EXPECT_EQ(preferredIwad({}, Game::doom), nullptr);
}

TEST_F(IwadSearchTest, APortIsFoundByNameOnPathOrByItsPath) {
    put("bin/my-port", "#!/bin/sh\n");
    fs::permissions(root + "/bin/my-port", fs::perms::owner_all);
    put("bin/not-run", "#!/bin/sh\n");
    // Copied into a string, because setenv() may invalidate the pointer getenv() returned.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", ("relative:" + root + "/bin").c_str(), 1);
    struct Case {
        std::string name;
        std::string path;
        std::string why;
    };
    // A name with a slash is checked as that one path and gets its exact reason. A bare name is
    // looked up in folders, and a file there that cannot be executed counts as not found: not-run
    // gives "is not executable" by path but "is not on PATH" by name.
    const Case cases[] = {
        {"my-port", root + "/bin/my-port", ""},
        {root + "/bin/my-port", root + "/bin/my-port", ""},
        {root + "/bin/not-run", "", "is not executable"},
        {root + "/bin", "", "is a directory"},
        {root + "/bin/none", "", "does not exist"},
        {"not-run", "", "is not on PATH or in /usr/games"},
        {"no-such-port-anywhere", "", "is not on PATH or in /usr/games"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(findPortProgram(c.name, why), c.path) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    // The loop uses EXPECT, not ASSERT, so a failed case still reaches this line and later tests
    // get the old PATH.
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace gameport
