// Maps that need their own PWAD's textures, patches, flats and music, in
// ZORBIN.WAD and in Debian's engines: PWADs made from freedoom maps whose
// walls all show a texture of the PWAD and whose floors a flat of it are
// replaced into DOOM and DOOM II slots; chocolate-doom plays them drawing
// every frame (its flat list is the last F_START .. F_END range, so a flat
// of ZORBIN.WAD that hid the IWAD's would crash it as the IWAD's ceilings
// are drawn), crispy-doom plays them too, and both report the source map's
// level totals. deutex lists ZORBIN.WAD and extracts its textures. Every
// test skips when the engines, deutex or the IWADs are not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "launch/combined_wad.h"
#include "launch/tests/resource_pwad.h"
#include "platform/gameport/tests/child_process.h"
#include "tests/fixtures/deutex_check.h"
#include "tests/fixtures/stat_dump.h"
#include "wadmaker/wad_maker.h"

namespace {

using gameport::testing::ChildSetup;
using gameport::testing::runChild;

const char* const chocolate = "/usr/games/chocolate-doom";
const char* const crispy = "/usr/games/crispy-doom";

bool usable(const char* path) { return ::access(path, R_OK) == 0; }

struct MapResourcesEngineTest : uitest::UiFixture {
    MainWindow* window = nullptr;
    std::string work;
    std::vector<uitest::ListedPwad> listed;

    void SetUp() override {
        UiFixture::SetUp();
        if (!usable(chocolate) || !usable(crispy) || !usable(wadfix::freedoom1Path) ||
            !usable(wadfix::freedoom2Path) || !usable(wadfix::deutexPath)) {
            GTEST_SKIP() << "chocolate-doom, crispy-doom, deutex or the freedoom IWADs are not installed";
        }
        std::filesystem::create_directories(drive.host("WADS"));
        work = drive.host("ENGINE");
        std::filesystem::create_directories(work + "/home");
        drive.writeFile("ENGINE/extra.cfg", "show_endoom 0\nstartup_delay 0\n");
        // The games' directories hold their IWADs, as the game has them.
        for (const auto& [dir, file, iwad] : {std::tuple{"DOOM", "DOOM.WAD", wadfix::freedoom1Path},
                                              std::tuple{"DOOM2", "DOOM2.WAD", wadfix::freedoom2Path}}) {
            std::filesystem::create_directories(drive.host(dir));
            std::filesystem::create_symlink(iwad, drive.host(std::string(dir) + "/" + file));
        }
        std::snprintf(settings().programs.game[0].Dir, sizeof settings().programs.game[0].Dir, "C:\\DOOM");
        std::snprintf(settings().programs.game[1].Dir, sizeof settings().programs.game[1].Dir, "C:\\DOOM2");
        // The front end runs from the root of C:.
        runState().programDir = "C:";
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }

    // C:\WADS\<name>.WAD holding `map` of `iwad` as `as`, with resources.
    void makePwad(const char* iwadPath, const std::string& name, const std::string& map, const std::string& as,
                  const restest::ResourcePwad& spec, const std::string& musicName = "") {
        restest::Iwad iwad;
        std::string error;
        ASSERT_TRUE(iwad.open(iwadPath, error)) << error;
        ASSERT_TRUE(restest::makeResourcePwad(iwad, map, as, spec, musicName, drive.host("WADS/" + name + ".WAD"),
                                              error))
            << error;
        uitest::ListedPwad pwad;
        pwad.directory = "C:\\WADS";
        pwad.name = name;
        pwad.maps.push_back({as, 1000});
        listed.push_back(pwad);
        writeList(listed);
    }
    void open() { window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST"); }
    void replace(int pwadRow, int slot) { window->replaceMap(int16_t(pwadRow), 0, int16_t(slot)); }

    // Plays a standing-still deathmatch demo of (episode, map) with `pwad`
    // loaded when not empty; the level line and totals, "" when the engine
    // failed (its output then goes to the test's log).
    std::string play(const char* engine, const char* iwad, int episode, int map, const std::string& pwad,
                     bool draw) {
        std::string demo = {109, 2, char(episode), char(map), 1, 0, 0, 0, 0, 1, 0, 0, 0};
        demo.append(size_t(35 * 60 + 140) * 4, '\0');
        demo.push_back(char(0x80));
        EXPECT_TRUE(wadmaker::writeFile(work + "/stand.lmp", demo));
        std::filesystem::remove(work + "/stats.txt");
        ChildSetup setup;
        setup.program = engine;
        setup.argv = {engine, "-iwad", iwad, "-nogui", "-nosound", "-extraconfig", work + "/extra.cfg",
                      "-timedemo", work + "/stand.lmp", "-timer", "1", "-statdump", work + "/stats.txt"};
        if (!draw) setup.argv.push_back("-nodraw");
        if (!pwad.empty()) setup.argv.insert(setup.argv.end(), {"-file", pwad});
        setup.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + work + "/home"};
        setup.workingDirectory = work;
        setup.outputFile = work + "/engine.out";
        std::string output;
        const int code = runChild(setup, 120, &output);
        const std::string totals = wadfix::levelTotals(dos::testing::TempMachine::readFile(work + "/stats.txt"));
        EXPECT_FALSE(totals.empty()) << engine << " exit " << code << "\n" << output;
        EXPECT_EQ(output.find("Error"), std::string::npos) << output;
        EXPECT_EQ(output.find("not found"), std::string::npos) << output;
        EXPECT_EQ(output.find("couldn't open"), std::string::npos) << output;
        return totals;
    }

    // Both engines play slot (episode, map) of ZORBIN.WAD with the totals
    // of the IWAD's map (sourceEpisode, sourceMap); chocolate-doom draws.
    void expectPlays(const char* iwad, int episode, int map, int sourceEpisode, int sourceMap) {
        const std::string source = play(crispy, iwad, sourceEpisode, sourceMap, "", false);
        const std::string slot = play(crispy, iwad, episode, map, "", false);
        const std::string combined = drive.host("ZORBIN.WAD");
        for (const auto& [engine, draw] : {std::pair{chocolate, true}, std::pair{crispy, false}}) {
            SCOPED_TRACE(engine);
            const std::string totals = play(engine, iwad, episode, map, combined, draw);
            EXPECT_EQ(wadfix::totalsOnly(totals), wadfix::totalsOnly(source)) << totals << " / " << source;
            EXPECT_NE(wadfix::totalsOnly(totals), wadfix::totalsOnly(slot)) << totals << " / " << slot;
        }
    }

    wadmaker::WadContents combinedContents() {
        wadmaker::WadContents contents;
        std::string error;
        EXPECT_TRUE(wadmaker::readWad(drive.host("ZORBIN.WAD"), contents, error)) << error;
        return contents;
    }
    std::string combinedLump(const std::string& name) {
        restest::Iwad wad;
        std::string error;
        EXPECT_TRUE(wad.open(drive.host("ZORBIN.WAD"), error)) << error;
        return wad.lump(name);
    }

    // deutex lists ZORBIN.WAD and extracts it; the texture definitions it
    // writes name every texture of `textures`.
    void expectDeutexReads(bool doom2, const std::vector<std::string>& textures) {
        std::string listing;
        ASSERT_EQ(wadfix::deutexList(drive.host("ZORBIN.WAD"), doom2, listing), 0) << listing;
        // deutex folds the folder's path to lower case before it looks inside.
        static int runs = 0;
        const std::string folder = "/tmp/zorbin-deutex-xtract-" + std::to_string(::getpid()) + "-" + std::to_string(++runs);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/iwad");
        std::filesystem::create_directories(folder + "/out");
        std::filesystem::create_symlink(doom2 ? wadfix::freedoom2Path : wadfix::freedoom1Path,
                                        folder + (doom2 ? "/iwad/doom2.wad" : "/iwad/doom.wad"));
        std::string output;
        ASSERT_EQ(wadfix::runProgram({wadfix::deutexPath, doom2 ? "-doom2" : "-doom", folder + "/iwad", "-dir",
                                      folder + "/out", "-xtract", drive.host("ZORBIN.WAD")},
                                     output),
                  0)
            << output;
        EXPECT_EQ(output.find("\nE "), std::string::npos) << output;
        EXPECT_EQ(output.find("\nF "), std::string::npos) << output;
        std::string definitions;
        for (const char* file : {"/out/textures/texture1.txt", "/out/textures/texture2.txt"})
            definitions += dos::testing::TempMachine::readFile(folder + file);
        for (const std::string& texture : textures)
            EXPECT_NE(definitions.find(texture), std::string::npos) << texture << "\n" << output;
        std::filesystem::remove_all(folder);
    }
};

TEST_F(MapResourcesEngineTest, ADoomSlotPlaysAMapWithItsOwnTextureFlatAndPatch) {
    settings().choices.Episode = 1;
    makePwad(wadfix::freedoom1Path, "ZUXE1", "E1M7", "E1M7", {});
    open();
    replace(0, 2);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;
    expectPlays(wadfix::freedoom1Path, 2, 3, 1, 7);
    expectDeutexReads(false, {"ZUXTEX01"});
}

TEST_F(MapResourcesEngineTest, ADoom2SlotPlaysAMapWithItsOwnTextureFlatAndPatch) {
    settings().choices.DoomMode = modeDoom2;
    makePwad(wadfix::freedoom2Path, "ZUXM5", "MAP05", "MAP05", {});
    open();
    replace(0, 0);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;
    expectPlays(wadfix::freedoom2Path, 1, 1, 1, 5);
    expectDeutexReads(true, {"ZUXTEX01"});
}

TEST_F(MapResourcesEngineTest, TwoPwadsWhoseResourcesShareNamesButDifferBothPlay) {
    makePwad(wadfix::freedoom1Path, "ZUXA", "E1M7", "E1M7", {});
    restest::ResourcePwad other;
    other.variant = 1;
    makePwad(wadfix::freedoom1Path, "ZUXB", "E1M2", "E1M2", other);
    open();
    replace(0, 2);
    replace(1, 4);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;

    // The later map's texture, patch and flat are carried under new names
    // and its walls and floors name them.
    std::vector<std::string> names;
    for (const wadmaker::LumpRecord& lump : combinedContents().lumps) names.push_back(lump.name);
    for (const char* name : {"ZUXPAT1", "ZUXPAT01", "ZUXFLAT1", "ZUXFLA01", "TEXTURE2", "PNAMES", "FF_START", "F_END"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    const std::string texture2 = combinedLump("TEXTURE2");
    EXPECT_NE(texture2.find(restest::field8("ZUXTEX01")), std::string::npos);
    EXPECT_NE(texture2.find(restest::field8("ZUXTEX02")), std::string::npos);

    expectPlays(wadfix::freedoom1Path, 1, 3, 1, 7);
    expectPlays(wadfix::freedoom1Path, 1, 5, 1, 2);
    expectDeutexReads(false, {"ZUXTEX01", "ZUXTEX02"});
}

TEST_F(MapResourcesEngineTest, AMapsOwnMusicIsCarriedUnderTheNewSlotsTune) {
    const struct {
        const char* what;
        bool doom2;
        const char* map;
        const char* tune;      // the map's own music name
        int slot;
        const char* slotTune;  // the music name of the slot
        const char* musicFrom;
    } cases[] = {
        {"DOOM: E1M7 into E1M3", false, "E1M7", "D_E1M7", 2, "D_E1M3", "D_E1M1"},
        {"DOOM II: MAP01 into MAP02", true, "MAP01", "D_RUNNIN", 1, "D_STALKS", "D_DOOM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* iwad = c.doom2 ? wadfix::freedoom2Path : wadfix::freedoom1Path;
        settings().choices.DoomMode = c.doom2 ? modeDoom2 : modeDoom;
        settings().choices.Episode = 0;
        listed.clear();
        restest::ResourcePwad spec;
        spec.musicFrom = c.musicFrom;
        makePwad(iwad, "ZUXTUNE", c.map, c.map, spec, c.tune);
        open();
        replace(0, c.slot);
        ASSERT_EQ(buildCombinedWad(*window), 1);
        ASSERT_TRUE(boxes.empty()) << boxes[0].text;
        restest::Iwad source;
        std::string error;
        ASSERT_TRUE(source.open(iwad, error)) << error;
        const std::string tune = source.lump(c.musicFrom);
        ASSERT_FALSE(tune.empty());
        EXPECT_EQ(combinedLump(c.slotTune), tune);
        EXPECT_TRUE(combinedLump(c.tune).empty());
        const int episode = c.doom2 ? 1 : 1;
        EXPECT_FALSE(play(chocolate, iwad, episode, c.slot + 1, drive.host("ZORBIN.WAD"), false).empty());
        tui::TObject::destroy(window);
        window = nullptr;
        freeCatalogue();
    }
}

}  // namespace
