// The player's command in a terminal (tmux), as a player uses it: a
// machine of their own made from two WAD folders and an IWAD, the drives
// rescanned, a map replaced and played by the real engine (a short timed
// demo, headless, as the road tests play it), and the front end back; a
// second start with a third folder keeps the first two and the choices.
// And a copy installed into a temporary prefix starting a player's machine.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "player/tests/player_test_support.h"
#include "tests/fixtures/stat_dump.h"

namespace player {
namespace {

using namespace player::testing;
using tui::testing::TmuxPane;

const char* const engine = "/usr/games/chocolate-doom";
const char* const doomIwad = "/usr/share/games/doom/freedoom1.wad";

struct PlayerTmuxTest : ::testing::Test {
    TempDir temp;
    std::string root = temp.path;
    std::string bin = tui::testing::binDir();
    std::string machine = root + "/machine";

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        if (!fs::exists(engine) || !fs::exists(doomIwad)) GTEST_SKIP() << "chocolate-doom or freedoom missing";
        ASSERT_FALSE(root.empty());
        fs::create_directories(root + "/home");
        // A PWAD in each folder, each a freedoom map under another name.
        makePwad("w1/ALPHA.WAD", "E1M1=E1M1");
        makePwad("w2/BRAVO.WAD", "E1M2=E1M5");
        makePwad("w3/CHARLIE.WAD", "E1M3=E1M7");
    }

    void makePwad(const std::string& path, const std::string& map) {
        fs::create_directories(fs::path(root + "/" + path).parent_path());
        Result made = runCommand(bin + "/makepwad " + doomIwad + " " + root + "/" + path + " " + map, root + "/made");
        ASSERT_EQ(made.status, 0) << made.output;
    }

    // The command as a player types it, with a home of its own so that no
    // real player's folders count.
    std::string zorbin(const std::string& program, const std::string& args) const {
        return "env HOME=" + root + "/home XDG_DATA_HOME= DOOMWADDIR= DOOMWADPATH= " + program + " --machine " +
               machine + " " + args;
    }

    // The engine headless and quiet, playing the short timed demo; read by
    // the game launcher when the game starts.
    void makeEngineHeadless() {
        std::ofstream config(machine + "/MACHINE.CFG", std::ios::app);
        config << "engine.timedemo = 1\nengine.quiet = 1\n"
                  "engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy\n"
                  "engine.args = -nogui -nosound\n";
    }

    // A new machine's first start: no catalogue yet, then the drives to
    // search as the command set them, and the rescan.
    static void firstRescan(TmuxPane& pane, const std::string& drives, const std::string& listed) {
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Drive(s) to search")) << pane.screen();
        ASSERT_TRUE(pane.waitFor(" " + drives + " ")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor(listed)) << pane.screen();
    }

    static bool waitLong(TmuxPane& pane, const std::string& text) {
        for (int i = 0; i < 6; ++i) {
            if (pane.waitFor(text)) return true;
        }
        return false;
    }

    std::string statDump() const { return readFile(machine + "/STATDUMP.TXT"); }
    std::string waitForStatDump() const {
        for (int i = 0; i < 1200 && wadfix::levelTotals(statDump()).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return wadfix::levelTotals(statDump());
    }

    // The totals of a timed demo of freedoom's E1M`map`, played by the
    // machine's DOOM.EXE outside the front end.
    std::string iwadMapTotals(const std::string& map) {
        fs::remove(machine + "/STATDUMP.TXT");
        writeFile(machine + "/drive-c/ZORBIN/PLAIN.RSP", "-warp 1 " + map + "\r\n-skill 4\r\n");
        Result played = runCommand("cd " + machine + "/drive-c/DOOM && env HOME=" + root + "/home DOSMACHINE=" +
                                       machine + " ASAN_OPTIONS=detect_leaks=0 ./DOOM.EXE @C:\\\\ZORBIN\\\\PLAIN.RSP",
                                   root + "/plain.out");
        EXPECT_EQ(played.status, 0) << played.output;
        return wadfix::levelTotals(statDump());
    }
};

TEST_F(PlayerTmuxTest, AMachineOfTwoFoldersPlaysAReplacedMapAndALaterStartKeepsIt) {
    std::string played;
    {
        TmuxPane pane(zorbin(bin + "/zorbin", "--wads " + root + "/w1 --wads " + root + "/w2 --iwad " + doomIwad),
                      "tmux-256color");
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        makeEngineHeadless();
        firstRescan(pane, "CDE", "BRAVO");
        ASSERT_TRUE(pane.waitFor("ALPHA")) << pane.screen();
        const std::string list = readFile(machine + "/drive-c/ZORBIN/PWAD.LST");
        EXPECT_NE(list.find("D:\r\nALPHA "), std::string::npos) << list;
        EXPECT_NE(list.find("E:\r\nBRAVO "), std::string::npos) << list;
        // BRAVO's map replaces DOOM's first map: the PWAD list one down,
        // its map list, the IWAD map list on its first slot, RePlace.
        pane.keys("Down");
        pane.keys("Tab");
        pane.keys("Tab");
        pane.keys("M-p");
        ASSERT_TRUE(pane.waitFor(">> BRAVO")) << pane.screen();
        pane.keys("M-g");
        played = waitForStatDump();
        ASSERT_FALSE(played.empty()) << pane.screen();
        ASSERT_TRUE(waitLong(pane, ">> BRAVO")) << pane.screen();
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    // The map played in slot E1M1 was BRAVO's: freedoom's E1M2.
    const std::string chosen = iwadMapTotals("2");
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(played.substr(0, 4), "E1M1") << played;
    EXPECT_EQ(wadfix::totalsOnly(played), wadfix::totalsOnly(chosen)) << played << " / " << chosen;
    const std::string slot = iwadMapTotals("1");
    EXPECT_NE(wadfix::totalsOnly(played), wadfix::totalsOnly(slot)) << played << " / " << slot;

    const std::string ini = machine + "/drive-c/ZORBIN/ZORBIN.INI";
    {
        TmuxPane pane(zorbin(bin + "/zorbin", "--wads " + root + "/w3"), "tmux-256color");
        // Straight into the front end with the choices of the last session.
        ASSERT_TRUE(pane.waitFor(">> BRAVO")) << pane.screen();
        EXPECT_NE(readFile(ini).find("SearchDrives = CDEF\r\n"), std::string::npos) << readFile(ini);
        pane.keys("F5");
        ASSERT_TRUE(pane.waitFor(" CDEF ")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("CHARLIE")) << pane.screen();
        EXPECT_NE(pane.screen().find("ALPHA"), std::string::npos) << pane.screen();
        EXPECT_NE(pane.screen().find("BRAVO"), std::string::npos) << pane.screen();
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    const std::string cfg = readFile(machine + "/MACHINE.CFG");
    for (const std::string& drive : {"D = " + root + "/w1\n", "E = " + root + "/w2\n", "F = " + root + "/w3\n"}) {
        EXPECT_NE(cfg.find("drive " + drive), std::string::npos) << drive << "\n" << cfg;
    }
    EXPECT_NE(cfg.find("engine.timedemo = 1\n"), std::string::npos) << cfg;
    EXPECT_NE(readFile(machine + "/drive-c/ZORBIN/PWAD.LST").find("F:\r\nCHARLIE "), std::string::npos);
}

TEST_F(PlayerTmuxTest, AnInstalledCopyStartsAPlayersMachine) {
    const std::string prefix = root + "/prefix";
    Result installed = runCommand("cmake --install " + std::string(ZORBIN_BUILD_DIR_DEFAULT) + " --prefix " + prefix,
                                  root + "/install.out");
    ASSERT_EQ(installed.status, 0) << installed.output;
    // The command alone in bin; the DOS programs in a directory of their own.
    std::vector<std::string> inBin;
    for (const auto& entry : fs::directory_iterator(prefix + "/bin")) inBin.push_back(entry.path().filename());
    EXPECT_EQ(inBin, std::vector<std::string>{"zorbin"});
    const std::string programs = prefix + "/libexec/zorbin";
    for (const char* file : {"ZORBIN.EXE", "ZEM.DRV", "MOLTRAKE.EXE", "DOOM.EXE", "DOOM2.EXE", "IPXSETUP.EXE",
                             "SERSETUP.EXE", "DMAPEDIT.EXE", "COMMAND.COM", "WADREGID.TXT", "EXAMPLE.PDF"}) {
        EXPECT_TRUE(fs::is_regular_file(programs + "/" + file)) << file;
    }
    {
        TmuxPane pane(zorbin(prefix + "/bin/zorbin", "--wads " + root + "/w1 --iwad " + doomIwad), "tmux-256color");
        firstRescan(pane, "CD", "ALPHA");
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    EXPECT_EQ(readFile(machine + "/drive-c/ZORBIN/ZORBIN.EXE"), readFile(programs + "/ZORBIN.EXE"));
    EXPECT_NE(readFile(machine + "/MACHINE.CFG").find("drive D = " + root + "/w1\n"), std::string::npos);
}

}  // namespace
}  // namespace player
