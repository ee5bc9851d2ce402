// Two ZORBIN.EXE on one machine in real terminals (tmux), and starts that
// find what earlier ones left: both front ends change different settings
// and leave at the same moment, and both changes are in ZORBIN.INI; a
// rescan while another front end scans says so and leaves the list alone;
// temporary files a killed front end left are removed at the next start,
// one a running program holds is not; a start from a host directory
// outside the machine works in the program's own directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "wadmaker/wad_maker.h"

namespace {

namespace fs = std::filesystem;
using dos::testing::TempMachine;
using tui::testing::TmuxPane;

// A left click at a 0-based cell, as SGR mouse reports.
void click(TmuxPane& pane, int x, int y) {
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    pane.bytes("\x1b[<0;" + at + "M");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pane.bytes("\x1b[<0;" + at + "m");
}

struct TwoFrontEndsTest : ::testing::Test {
    TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");
    std::string program = programDir + "/ZORBIN.EXE";

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string built = tui::testing::binDir() + "/ZORBIN.EXE";
        ASSERT_TRUE(fs::exists(built)) << built;
        ASSERT_TRUE(TempMachine::makeDirs(programDir));
        fs::copy_file(built, program);
        ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "WADS")));
        ASSERT_TRUE(wadmaker::WadBuilder().map("E1M1").map("E1M2").write(machine.hostPath('C', "WADS/TWO.WAD")));
        ASSERT_TRUE(write("ZORBIN.INI", "[GameSettings]\r\nSkill = 1\r\n\r\n[Zorbin]\r\nUseZEM = False\r\n"));
        ASSERT_TRUE(write("PWAD.LST", "C:\\WADS\r\nTWO 1000 05-Jan-95  3:04pm\r\n>E1M1 100\r\n>E1M2 100\r\n"));
    }

    bool write(const std::string& name, const std::string& bytes) const {
        return TempMachine::writeFile(programDir + "/" + name, bytes);
    }
    std::string read(const std::string& name) const { return TempMachine::readFile(programDir + "/" + name); }
    bool exists(const std::string& name) const { return fs::exists(programDir + "/" + name); }

    // The program started from host directory `from` (its own by default).
    std::string command(const std::string& from = "") const {
        return "sh -c \"cd " + (from.empty() ? programDir : from) + " && exec env DOSMACHINE=" +
               machine.machineDir() + " " + program + "\"";
    }
};

TEST_F(TwoFrontEndsTest, BothLeavingAtOnceKeepEachOnesChanges) {
    // Each round: one front end picks a skill, the other replaces a map.
    const struct {
        int skillRow;
        const char* skillShown;
        const char* skillSaved;
        const char* replaced;  // the IWAD map row after Re~P~lace
        const char* mapSaved;
    } rounds[] = {
        {7, "(•) Nightmare", "Skill = 4\r\n", ">> TWO       E1M1", "Map01 = 0 0\r\n"},
        {5, "(•) Hurt Me Plenty", "Skill = 2\r\n", "02 TWO       E1M1", "Map02 = 0 0\r\n"},
        {3, "(•) I'm Too Young To Die", "Skill = 0\r\n", "03 TWO       E1M1", "Map03 = 0 0\r\n"},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.skillShown);
        TmuxPane first(command(), "tmux-256color");
        TmuxPane second(command(), "tmux-256color");
        for (TmuxPane* pane : {&first, &second}) ASSERT_TRUE(pane->waitFor("TWO")) << pane->screen();
        click(first, 56, round.skillRow);
        ASSERT_TRUE(first.waitFor(round.skillShown)) << first.screen();
        // The replaced maps of earlier rounds are shown; the next one is
        // the IWAD map below them.
        for (int i = 0; i < 3 && second.screen().find(round.replaced) == std::string::npos; ++i) {
            second.keys("M-p");
            if (second.waitFor(round.replaced)) break;
        }
        ASSERT_NE(second.screen().find(round.replaced), std::string::npos) << second.screen();
        first.keys("M-x");
        second.keys("M-x");
        EXPECT_EQ(first.exitCode(), 0) << first.screen();
        EXPECT_EQ(second.exitCode(), 0) << second.screen();
        const std::string ini = read("ZORBIN.INI");
        EXPECT_NE(ini.find(round.skillSaved), std::string::npos) << ini;
        EXPECT_NE(ini.find(round.mapSaved), std::string::npos) << ini;
        EXPECT_NE(ini.find("UseZEM = False\r\n"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("[GameSettings]"), ini.rfind("[GameSettings]")) << "one section of each name\n" << ini;
    }
    // Every replacement of every round survived the other front end's save.
    const std::string ini = read("ZORBIN.INI");
    for (const char* key : {"Map01 = 0 0", "Map02 = 0 0", "Map03 = 0 0"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
    for (const char* name : {"ZORBIN.$$$", "ZORBIN.$01", "PWAD.TMP"}) EXPECT_FALSE(exists(name)) << name;
}

TEST_F(TwoFrontEndsTest, ARescanWhileAnotherFrontEndScansSaysSoAndKeepsTheList) {
    const std::string list = read("PWAD.LST");
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M3").write(machine.hostPath('C', "WADS/NEW.WAD")));
    TmuxPane pane(command(), "tmux-256color");
    ASSERT_TRUE(pane.waitFor("TWO")) << pane.screen();
    {
        // Another front end's rescan holds the catalogue's byte of ZORBIN.LCK.
        int other = ::open((programDir + "/ZORBIN.LCK").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(other, 0);
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_start = 0;
        region.l_len = 1;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &region), 0);
        pane.keys("F5");
        ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Another front end is rescanning")) << pane.screen();
        pane.keys("Enter");
        EXPECT_EQ(read("PWAD.LST"), list);
        ::close(other);
    }
    // Once it has finished, the rescan runs.
    pane.keys("F5");
    ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("NEW")) << pane.screen();
    EXPECT_NE(read("PWAD.LST").find("NEW "), std::string::npos) << read("PWAD.LST");
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
}

TEST_F(TwoFrontEndsTest, AStartRemovesTheTemporaryFilesOfKilledFrontEndsOnly) {
    for (const char* name : {"ZORBIN.$$$", "ZORBIN.$01", "ZORBIN.$02", "PWAD.TMP"})
        ASSERT_TRUE(write(name, std::string(64, '\0'))) << name;
    // ZORBIN.$02 is still being written by a running program: its lock is held.
    int held = ::open((programDir + "/ZORBIN.$02").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_len = 1;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &region), 0);

    TmuxPane pane(command(), "tmux-256color");
    ASSERT_TRUE(pane.waitFor("TWO")) << pane.screen();
    EXPECT_FALSE(exists("ZORBIN.$$$"));
    EXPECT_FALSE(exists("ZORBIN.$01"));
    EXPECT_FALSE(exists("PWAD.TMP"));
    EXPECT_TRUE(exists("ZORBIN.$02"));
    click(pane, 56, 7);
    ASSERT_TRUE(pane.waitFor("(•) Nightmare")) << pane.screen();
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    EXPECT_NE(read("ZORBIN.INI").find("Skill = 4\r\n"), std::string::npos) << read("ZORBIN.INI");
    EXPECT_EQ(read("ZORBIN.$02"), std::string(64, '\0'));
    ::close(held);
}

TEST_F(TwoFrontEndsTest, StartedFromOutsideTheMachineItWorksInItsOwnDirectory) {
    TmuxPane pane(command(machine.root()), "tmux-256color");
    // Its own ZORBIN.INI (skill 1) and PWAD.LST: no setup, no rescan.
    ASSERT_TRUE(pane.waitFor("TWO")) << pane.screen();
    const std::string screen = pane.screen();
    EXPECT_EQ(screen.find("Welcome to Zorbin!"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(•) Hey, Not So Rough"), std::string::npos) << screen;
    click(pane, 56, 7);
    ASSERT_TRUE(pane.waitFor("(•) Nightmare")) << pane.screen();
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    EXPECT_NE(read("ZORBIN.INI").find("Skill = 4\r\n"), std::string::npos) << read("ZORBIN.INI");
    for (const char* name : {"ZORBIN.INI", "PWAD.LST", "ZORBIN.LCK"})
        EXPECT_FALSE(fs::exists(machine.hostPath('C', name))) << "nothing in C:\\: " << name;
}

}  // namespace
