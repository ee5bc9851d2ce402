// The whole road in a terminal (tmux), on a machine made by "dosmachine
// demo" and started as a person starts it: "dosmachine run --once" with
// ZORBIN.EXE typed. The first start goes through setup mode (every dialog
// taken as offered) and scans drive C:; a DOOM map is replaced by a map of
// a PWAD and Alt-G starts the game. The game launchers play a short timed
// demo with the real engine, headless, so the game ends by itself and
// leaves the level's totals in STATDUMP.TXT; those must be the totals of
// the chosen map. Then the front end must be back with the same choices.
//
// The batch method: the command interpreter runs ZORB-IN.BAT and the reload
// stub types ZORBIN.EXE. The driver method: UseZEM set in ZORBIN.INI, the
// switch installs the loader driver as ZORBIN.EXE, and the driver runs the
// game on the front end's exit code 101 (with its pause prompt) or 100.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/tui/tests/core_tmux_pane.h"
#include "tests/fixtures/stat_dump.h"

namespace {

namespace fs = std::filesystem;
using tui::testing::TmuxPane;
using wadfix::levelTotals;

const char* const engine = "/usr/games/chocolate-doom";
const char* const doomIwad = "/usr/share/games/doom/freedoom1.wad";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

struct RoadTest : ::testing::Test {
    std::string bin = tui::testing::binDir();
    std::string root;
    std::string machine;
    std::string zorbinDir;

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        if (!fs::exists(engine) || !fs::exists(doomIwad)) GTEST_SKIP() << "chocolate-doom or freedoom missing";
        char pattern[] = "/tmp/zorbin-road-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
        machine = root + "/machine";
        zorbinDir = machine + "/drive-c/ZORBIN";
        fs::create_directories(root + "/home");
        const std::string demo = bin + "/dosmachine demo " + machine + " > " + root + "/demo.out 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0) << readFile(root + "/demo.out");
        // The engine headless and quiet, playing the short timed demo.
        std::ofstream config(machine + "/MACHINE.CFG", std::ios::app);
        config << "engine.timedemo = 1\nengine.quiet = 1\n"
                  "engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy\n"
                  "engine.args = -nogui -nosound\n";
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    // The machine started as a person starts it. The pane's shell takes the
    // doubled backslash as one.
    std::string startCommand() const {
        return "env HOME=" + root + "/home " + bin + "/dosmachine run --machine " + machine +
               " --cwd C:\\\\ZORBIN --type ZORBIN.EXE --once";
    }
    std::string statDump() const { return readFile(machine + "/STATDUMP.TXT"); }
    // Waits up to a minute for the engine's level totals; their text.
    std::string waitForStatDump() const {
        for (int i = 0; i < 1200 && levelTotals(statDump()).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return levelTotals(statDump());
    }

    // Waits up to a minute for `text` in the pane (the engine may take a
    // while to start).
    static bool waitLong(TmuxPane& pane, const std::string& text) {
        for (int i = 0; i < 6; ++i) {
            if (pane.waitFor(text)) return true;
        }
        return false;
    }

    // The first start in setup mode: the greeting, the empty list's note,
    // the about box, the note on map formats, the two settings dialogs and
    // the drive list, each taken as offered; the scan of C: then lists the
    // demo PWADs.
    static void passSetupMode(TmuxPane& pane) {
        ASSERT_TRUE(pane.waitFor("Press any key to load Zorbin in setup mode...")) << pane.screen();
        pane.keys("Space");
        for (const char* step : {"No PWAD files were found", "About Zorbin", "WADREGID.TXT", "ZORBIN Settings",
                                 "Editor Settings", "Drive(s) to search"}) {
            ASSERT_TRUE(pane.waitFor(step)) << step << "\n" << pane.screen();
            pane.keys("Enter");
        }
        ASSERT_TRUE(pane.waitFor("HELLGATE")) << pane.screen();
    }

    // Replaces DOOM's map 01 by HELLGATE's second map, E2M5 (freedoom's
    // E1M2): from the PWAD list to its map list, one map down, to the IWAD
    // map list on its first slot, RePlace.
    static void replaceFirstMap(TmuxPane& pane) {
        ASSERT_TRUE(pane.waitFor("HELLGATE ")) << pane.screen();
        pane.keys("Tab");
        pane.keys("Down");
        pane.keys("Tab");
        pane.keys("M-p");
        ASSERT_TRUE(pane.waitFor(">> HELLGATE  E2M5")) << pane.screen();
    }

    // The totals of a timed demo of DOOM's map `map` as the IWAD holds it,
    // played by the machine's DOOM.EXE outside the front end.
    std::string iwadMapTotals(const std::string& map) {
        fs::remove(machine + "/STATDUMP.TXT");
        writeFile(zorbinDir + "/PLAIN.RSP", "-warp 1 " + map + "\r\n-skill 4\r\n");
        const std::string command = "cd " + machine + "/drive-c/DOOM && env HOME=" + root +
                                    "/home DOSMACHINE=" + machine +
                                    " ASAN_OPTIONS=detect_leaks=0 ./DOOM.EXE @C:\\\\ZORBIN\\\\PLAIN.RSP > " + root +
                                    "/plain.out 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(root + "/plain.out");
        return levelTotals(statDump());
    }

    // The chosen map was played in slot E1M1: the totals are freedoom's
    // E1M2's, not E1M1's.
    void expectChosenMapPlayed(const std::string& played) {
        const std::string chosen = iwadMapTotals("2");
        const std::string slot = iwadMapTotals("1");
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.substr(0, 4), "E1M1") << played;
        EXPECT_EQ(played.substr(played.find('|')), chosen.substr(chosen.find('|'))) << played << " / " << chosen;
        EXPECT_NE(played.substr(played.find('|')), slot.substr(slot.find('|'))) << played << " / " << slot;
    }

    // Quits the front end; with --once the machine then ends, 0.
    static void quit(TmuxPane& pane) {
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
};

TEST_F(RoadTest, BatchMethodPlaysTheChosenMapAndComesBack) {
    std::string played;
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        passSetupMode(pane);
        replaceFirstMap(pane);
        pane.keys("M-g");
        // The game ends by itself; the reload stub types ZORBIN.EXE and the
        // front end shows the same choices again.
        played = waitForStatDump();
        ASSERT_FALSE(played.empty()) << pane.screen();
        ASSERT_TRUE(waitLong(pane, ">> HELLGATE  E2M5")) << pane.screen();
        // The batch the interpreter ran (quitting without a run removes it).
        EXPECT_EQ(readFile(zorbinDir + "/ZORB-IN.BAT"),
                  "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n");
        quit(pane);
        // Back on the command interpreter's screen: the batch's road.
        const std::string log = pane.screen();
        EXPECT_NE(log.find("level totals written"), std::string::npos) << log;
        EXPECT_NE(log.find("Reloading ZORBIN..."), std::string::npos) << log;
    }
    expectChosenMapPlayed(played);
}

TEST_F(RoadTest, DriverMethodPlaysTheChosenMapWithAndWithoutThePause) {
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        passSetupMode(pane);
        quit(pane);
    }
    // The driver method is chosen in ZORBIN.INI itself, with the pause.
    std::string ini = readFile(zorbinDir + "/ZORBIN.INI");
    for (const char* key : {"UseZEM = False", "PauseScreen = False"}) {
        const size_t at = ini.find(key);
        ASSERT_NE(at, std::string::npos) << key << "\n" << ini;
        ini.replace(at + std::string(key).find('=') + 2, 5, "True");
    }
    writeFile(zorbinDir + "/ZORBIN.INI", ini);

    std::string played;
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        // The switch installs the driver; the reload stub starts it, and it
        // starts the front end.
        ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Press any key")) << pane.screen();
        pane.keys("Space");
        replaceFirstMap(pane);
        pane.keys("M-g");
        // Exit code 101: the driver runs the game, then pauses.
        ASSERT_TRUE(waitLong(pane, "Press any key to return to")) << pane.screen();
        EXPECT_NE(pane.screen().find("level totals written"), std::string::npos) << pane.screen();
        played = waitForStatDump();
        pane.keys("Space");
        ASSERT_TRUE(pane.waitFor(">> HELLGATE  E2M5")) << pane.screen();
        quit(pane);
    }
    EXPECT_EQ(readFile(zorbinDir + "/ZORBIN.EXE"), readFile(bin + "/ZEM.DRV"));
    EXPECT_EQ(readFile(zorbinDir + "/ZORBIN.BIN"), readFile(bin + "/ZORBIN.EXE"));
    EXPECT_EQ(readFile(zorbinDir + "/ZEM.RSP"), "C:\\DOOM\\\r\nDOOM.EXE\r\n@C:\\ZORBIN\\ZORBIN.RSP\r\n");
    expectChosenMapPlayed(played);

    // Without the pause: exit code 100, and the front end comes straight
    // back from the game.
    ini = readFile(zorbinDir + "/ZORBIN.INI");
    const size_t pause = ini.find("PauseScreen = True");
    ASSERT_NE(pause, std::string::npos) << ini;
    ini.replace(pause, std::string("PauseScreen = True").size(), "PauseScreen = False");
    writeFile(zorbinDir + "/ZORBIN.INI", ini);
    fs::remove(machine + "/STATDUMP.TXT");
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor(">> HELLGATE  E2M5")) << pane.screen();
        EXPECT_EQ(pane.screen().find("Request to switch"), std::string::npos) << pane.screen();
        pane.keys("M-g");
        EXPECT_EQ(waitForStatDump(), played);
        ASSERT_TRUE(waitLong(pane, ">> HELLGATE  E2M5")) << pane.screen();
        quit(pane);
        EXPECT_EQ(pane.screen().find("[Pause Request]"), std::string::npos) << pane.screen();
    }
}

}  // namespace
