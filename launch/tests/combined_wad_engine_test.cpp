// ZORBIN.WAD in the real world: built from PWADs made of freedoom maps,
// read by Debian's deutex as an independent reader, and played by Debian's
// chocolate-doom headless. A timed demo's level totals prove that the
// replaced slot holds the chosen map and not the IWAD's own; a recorded
// run started from ZORBIN.RSP as the front end writes it (its DOS paths
// made host paths) proves that skill, warp, game play and the monster
// switches arrive. Then the reload stub, run in the machine as the launch
// batch's last line runs it, leaves "ZORBIN.EXE" CR for the command
// interpreter. Every test skips when the engine, deutex or the IWADs are
// not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "launch/combined_wad.h"
#include "launch/response_file.h"
#include "platform/dos/dos.h"
#include "platform/gameport/tests/child_process.h"
#include "platform/keyboard/keyboard.h"
#include "tests/fixtures/deutex_check.h"
#include "wadmaker/wad_maker.h"

namespace {

using gameport::testing::ChildSetup;
using gameport::testing::runChild;

const char* const engine = "/usr/games/chocolate-doom";

// The Monsters choice's bits.
constexpr int16_t monstersNone = 1;
constexpr int16_t monstersFast = 2;
constexpr int16_t monstersRespawn = 4;

bool usable(const char* path) { return ::access(path, R_OK) == 0; }

// The level totals of the engine's statistics dump: a line of "=", the
// level's name, a line of "=", then "Kills: K / TOTAL (P%)", "Items: ...",
// "Secrets: ..." for the player.
struct Totals {
    std::string level;
    int kills = -1;
    int items = -1;
    int secrets = -1;
    bool sameCounts(const Totals& other) const {
        return kills == other.kills && items == other.items && secrets == other.secrets;
    }
};

std::ostream& operator<<(std::ostream& out, const Totals& t) {
    return out << "'" << t.level << "' kills " << t.kills << " items " << t.items << " secrets " << t.secrets;
}

Totals parseTotals(const std::string& dump) {
    Totals totals;
    const size_t rule = dump.find("==");
    if (rule != std::string::npos) {
        const size_t start = dump.find('\n', rule);
        const size_t end = start == std::string::npos ? start : dump.find('\n', start + 1);
        if (end != std::string::npos) totals.level = dump.substr(start + 1, end - start - 1);
    }
    auto total = [&](const char* name) {
        const size_t at = dump.find(std::string(name) + ":");
        const size_t slash = at == std::string::npos ? at : dump.find('/', at);
        int value = -1;
        return slash != std::string::npos && std::sscanf(dump.c_str() + slash + 1, "%d", &value) == 1 ? value : -1;
    };
    totals.kills = total("Kills");
    totals.items = total("Items");
    totals.secrets = total("Secrets");
    return totals;
}

// The size deutex lists for entry `name` (its first such line), or -1.
long listedSize(const std::string& listing, const std::string& name, size_t& from) {
    std::istringstream lines(listing.substr(from));
    std::string line;
    size_t offset = from;
    while (std::getline(lines, line)) {
        offset += line.size() + 1;
        std::istringstream words(line);
        std::string word;
        long size = -1;
        if (words >> word && word == name && words >> size) {
            from = offset;
            return size;
        }
    }
    return -1;
}

struct CombinedWadEngineTest : uitest::UiFixture {
    MainWindow* window = nullptr;
    std::string work;  // host directory for the engine's files

    void SetUp() override {
        UiFixture::SetUp();
        if (!usable(engine) || !usable(wadfix::freedoom1Path) || !usable(wadfix::freedoom2Path) ||
            !usable(wadfix::deutexPath)) {
            GTEST_SKIP() << "chocolate-doom, deutex or the freedoom IWADs are not installed";
        }
        std::filesystem::create_directories(drive.host("WADS"));
        work = drive.host("ENGINE");
        std::filesystem::create_directories(work + "/home");
        drive.writeFile("ENGINE/extra.cfg", "show_endoom 0\nstartup_delay 0\n");
        // The front end runs from the root of C:.
        runState().programDir = "C:";
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }

    // C:\WADS\<name>.WAD holding `maps` of `iwad`, listed in PWAD.LST.
    void makePwad(const char* iwad, const std::string& name, const std::vector<std::string>& maps) {
        std::vector<wadmaker::MapCopy> copies;
        uitest::ListedPwad listed;
        listed.directory = "C:\\WADS";
        listed.name = name;
        for (const std::string& map : maps) {
            copies.push_back({map, map});
            listed.maps.push_back({map, 1000});
        }
        std::string error;
        ASSERT_TRUE(wadmaker::copyMaps(iwad, copies, drive.host("WADS/" + name + ".WAD"), error)) << error;
        writeList({listed});
    }
    void open() { window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST"); }
    void replace(const std::string& mapName, int slot) {
        const std::vector<std::string> rows = mapRowsOf(window->pwadList->entryAt(0));
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].compare(0, mapName.size(), mapName) == 0) {
                window->replaceMap(0, static_cast<int16_t>(i), static_cast<int16_t>(slot));
                return;
            }
        }
        ADD_FAILURE() << "no map row " << mapName;
    }

    // Runs the engine with `args` in the work directory; its output.
    std::string runEngine(const char* iwad, const std::vector<std::string>& args, const std::string& outName,
                          int* code = nullptr) {
        ChildSetup setup;
        setup.program = engine;
        setup.argv = {engine, "-iwad", iwad, "-nogui", "-nosound", "-extraconfig", work + "/extra.cfg"};
        setup.argv.insert(setup.argv.end(), args.begin(), args.end());
        setup.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + work + "/home"};
        setup.workingDirectory = work;
        setup.outputFile = work + "/" + outName;
        std::string output;
        const int exitCode = runChild(setup, 60, &output);
        if (code) *code = exitCode;
        return output;
    }

    // Plays a standing-still deathmatch demo of (episode, map) at full
    // speed, with `pwad` (a host path) loaded when not empty; the totals.
    Totals timedemo(const char* iwad, int episode, int map, const std::string& pwad) {
        std::string demo = {109, 2, char(episode), char(map), 1, 0, 0, 0, 0, 1, 0, 0, 0};
        demo.append(size_t(35 * 60 + 140) * 4, '\0');  // past the one-minute timer
        demo.push_back(char(0x80));
        EXPECT_TRUE(wadmaker::writeFile(work + "/stand.lmp", demo));
        std::filesystem::remove(work + "/stats.txt");
        std::vector<std::string> args = {"-timedemo", work + "/stand.lmp", "-nodraw", "-timer", "1",
                                         "-statdump", work + "/stats.txt"};
        if (!pwad.empty()) args.insert(args.end(), {"-file", pwad});
        int code = 0;
        const std::string output = runEngine(iwad, args, "timedemo.out", &code);
        EXPECT_NE(code, -1) << "the engine did not end\n" << output;
        EXPECT_EQ(output.find("couldn't open"), std::string::npos) << output;
        return parseTotals(dos::testing::TempMachine::readFile(work + "/stats.txt"));
    }

    // deutex's listing of ZORBIN.WAD must show each marker of `markers`
    // with size 0, followed by the ten lumps with the sizes they have in
    // the source map `sources[i]` of PWAD `pwad`.
    void expectDeutexListing(bool doom2, const std::string& pwad, const std::vector<std::string>& markers,
                             const std::vector<std::string>& sources) {
        std::string listing;
        ASSERT_EQ(wadfix::deutexList(drive.host("ZORBIN.WAD"), doom2, listing), 0) << listing;
        wadmaker::WadContents source;
        std::string error;
        ASSERT_TRUE(wadmaker::readWad(drive.host("WADS/" + pwad + ".WAD"), source, error)) << error;
        size_t from = 0;
        for (size_t i = 0; i < markers.size(); ++i) {
            EXPECT_EQ(listedSize(listing, markers[i], from), 0) << markers[i] << "\n" << listing;
            const std::vector<wadmaker::LumpRecord> lumps = wadmaker::mapLumps(source, wadmaker::findLump(source, sources[i]));
            ASSERT_EQ(lumps.size(), 10u) << sources[i];
            for (const wadmaker::LumpRecord& lump : lumps)
                EXPECT_EQ(listedSize(listing, lump.name, from), lump.size) << markers[i] << " " << lump.name;
        }
    }
};

TEST_F(CombinedWadEngineTest, DoomEpisode2Slot3PlaysThePwadsE1M7) {
    settings().choices.Episode = 1;
    makePwad(wadfix::freedoom1Path, "FREE1", {"E1M1", "E1M7"});
    open();
    replace("E1M7", 2);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;

    expectDeutexListing(false, "FREE1", {"E2M3"}, {"E1M7"});
    const Totals combined = timedemo(wadfix::freedoom1Path, 2, 3, drive.host("ZORBIN.WAD"));
    const Totals source = timedemo(wadfix::freedoom1Path, 1, 7, "");
    const Totals slot = timedemo(wadfix::freedoom1Path, 2, 3, "");
    EXPECT_EQ(combined.level, "E2M3");
    EXPECT_GE(combined.kills, 0) << combined;
    EXPECT_TRUE(combined.sameCounts(source)) << combined << " / " << source;
    EXPECT_FALSE(combined.sameCounts(slot)) << combined << " / " << slot;
}

TEST_F(CombinedWadEngineTest, Doom2Slots1And2PlayMap05AndMap01OfOnePwad) {
    settings().choices.DoomMode = modeDoom2;
    makePwad(wadfix::freedoom2Path, "FREE2", {"MAP01", "MAP05"});
    open();
    replace("MAP05", 0);
    replace("MAP01", 1);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;

    expectDeutexListing(true, "FREE2", {"MAP01", "MAP02"}, {"MAP05", "MAP01"});
    const std::string combinedWad = drive.host("ZORBIN.WAD");
    const Totals first = timedemo(wadfix::freedoom2Path, 1, 1, combinedWad);
    const Totals second = timedemo(wadfix::freedoom2Path, 1, 2, combinedWad);
    const Totals map05 = timedemo(wadfix::freedoom2Path, 1, 5, "");
    const Totals map01 = timedemo(wadfix::freedoom2Path, 1, 1, "");
    const Totals map02 = timedemo(wadfix::freedoom2Path, 1, 2, "");
    EXPECT_NE(first.level.find("MAP01"), std::string::npos) << first;
    EXPECT_NE(second.level.find("MAP02"), std::string::npos) << second;
    EXPECT_GE(first.kills, 0) << first;
    EXPECT_TRUE(first.sameCounts(map05)) << first << " / " << map05;
    EXPECT_FALSE(first.sameCounts(map01)) << first << " / " << map01;
    EXPECT_TRUE(second.sameCounts(map01)) << second << " / " << map01;
    EXPECT_FALSE(second.sameCounts(map02)) << second << " / " << map02;
}

// ZORBIN.RSP with every DOS path in it made a host path, one word a line.
std::string hostResponse(const std::string& text) {
    std::istringstream words(text);
    std::string word;
    std::string out;
    while (words >> word) {
        std::string host;
        if (word.size() > 2 && word[1] == ':' && dos::resolvePath(word, host) == 0) word = host;
        out += word + "\n";
    }
    return out;
}

TEST_F(CombinedWadEngineTest, RunFromTheResponseFileGetsSkillWarpGamePlayAndMonsters) {
    const struct {
        const char* what;
        int16_t gamePlay;
        int16_t monsters;
        const char* startLine;
        int deathmatch;
        bool respawn, fast, noMonsters;
    } cases[] = {
        {"alternative deathmatch, fast and respawning monsters", 2, monstersFast | monstersRespawn,
         "startskill 1  deathmatch: 2  startmap: 3  startepisode: 2", 2, true, true, false},
        {"deathmatch without monsters", 1, monstersNone, "startskill 1  deathmatch: 1  startmap: 3  startepisode: 2",
         1, false, false, true},
    };
    makePwad(wadfix::freedoom1Path, "FREE1", {"E1M7"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings& s = settings();
        s.choices.Episode = 1;
        s.choices.Skill = 1;  // "Hey, Not Too Rough": the game's skill 2
        s.choices.GamePlay = c.gamePlay;
        s.choices.Monsters = c.monsters;
        s.DevParam = 1;
        std::snprintf(s.Turbo, sizeof s.Turbo, "120");
        open();
        replace("E1M7", 2);
        window->iwadMapList->setWarp(2);
        ASSERT_EQ(buildCombinedWad(*window), 1);
        ASSERT_EQ(writeGameResponse(frontEnd(), 1, 1), 1);
        ASSERT_TRUE(boxes.empty()) << boxes[0].text;
        const std::string response = drive.readFile("ZORBIN.RSP");
        EXPECT_NE(response.find("-file C:\\ZORBIN.WAD\r\n"), std::string::npos) << response;
        ASSERT_TRUE(wadmaker::writeFile(work + "/HOST.RSP", hostResponse(response)));

        std::filesystem::remove(work + "/REC1.lmp");
        int code = 0;
        const std::string output = runEngine(wadfix::freedoom1Path,
                                             {"@" + work + "/HOST.RSP", "-record", "REC1", "-maxdemo", "1"},
                                             "record.out", &code);
        ASSERT_NE(code, -1) << "the engine did not end by itself\n" << output;
        EXPECT_NE(output.find(c.startLine), std::string::npos) << response << output;
        EXPECT_NE(output.find("Development mode ON."), std::string::npos) << output;
        EXPECT_NE(output.find("turbo scale: 120%"), std::string::npos) << output;
        EXPECT_EQ(output.find("couldn't open"), std::string::npos) << output;
        const std::string demo = dos::testing::TempMachine::readFile(work + "/REC1.lmp");
        ASSERT_GE(demo.size(), 13u) << output;
        auto byte = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(demo[at])); };
        EXPECT_EQ(byte(1), 1);  // skill 2
        EXPECT_EQ(byte(2), 2);  // episode
        EXPECT_EQ(byte(3), 3);  // map
        EXPECT_EQ(byte(4), c.deathmatch);
        EXPECT_EQ(byte(5) != 0, c.respawn);
        EXPECT_EQ(byte(6) != 0, c.fast);
        EXPECT_EQ(byte(7) != 0, c.noMonsters);
        tui::TObject::destroy(window);
        window = nullptr;
        freeCatalogue();
    }

    // The launch batch's last line: the reload stub types the main
    // program's name into the machine's keyboard buffer.
    const std::string stub = wadfix::programDir() + "/MOLTRAKE.EXE";
    ASSERT_TRUE(usable(stub.c_str())) << stub;
    auto machineKeys = keyboard::makeMachineBuffer();
    machineKeys->clear();
    ChildSetup setup;
    setup.program = stub;
    setup.argv = {"C:\\MOLTRAKE.EXE"};
    setup.workingDirectory = drive.host("");
    setup.outputFile = work + "/moltrake.out";
    std::string output;
    ASSERT_EQ(runChild(setup, 20, &output), 0) << output;
    EXPECT_EQ(output, "Reloading ZORBIN...\n");
    std::vector<uint16_t> expected;
    for (char c : std::string("ZORBIN.EXE\r")) expected.push_back(keyboard::keyCode(uint8_t(c), 0));
    EXPECT_EQ(machineKeys->peekAll(), expected);
}

}  // namespace
