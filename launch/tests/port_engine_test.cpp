// Each port Debian ships plays what the front end prepared: ZORBIN.WAD
// built by the front end with one DOOM II slot replaced, ZORBIN.RSP with
// the warp target on that slot and a skill, and the machine's DOOM2.EXE
// started on it with the real port as the engine, headless (SDL's dummy
// drivers set on purpose). The launcher's timed demo variant plays the
// warp target at the skill asked for and keeps the port's own level
// statistics: chocolate-doom's and crispy-doom's -statdump totals,
// dsda-doom's -levelstat line. Those must be the totals of the chosen
// map at that skill, not the slot's own map nor another skill. The chat
// macros the front end saves are then read back from the port's own
// configuration. Each port skips when it is not installed.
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
#include "launch/chat_macros.h"
#include "launch/combined_wad.h"
#include "launch/response_file.h"
#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/gameport/engine_command.h"
#include "platform/gameport/tests/child_process.h"
#include "tests/fixtures/deutex_check.h"
#include "wadmaker/wad_maker.h"

namespace {

using gameport::testing::ChildSetup;
using gameport::testing::runChild;

// What a port says of the level it played: its name and the totals.
struct Played {
    std::string level;
    int kills = -1;
    int items = -1;
    int secrets = -1;
    bool sameTotals(const Played& other) const {
        return kills == other.kills && items == other.items && secrets == other.secrets;
    }
};

std::ostream& operator<<(std::ostream& out, const Played& p) {
    return out << "'" << p.level << "' kills " << p.kills << " items " << p.items << " secrets " << p.secrets;
}

// -statdump: a line of "=", "E1M5 / MAP05", a line of "=", then
// "Kills: K / TOTAL (P%)", "Items: ...", "Secrets: ...".
Played fromStatDump(const std::string& dump) {
    Played played;
    const size_t rule = dump.find("==");
    const size_t start = rule == std::string::npos ? rule : dump.find('\n', rule);
    const size_t end = start == std::string::npos ? start : dump.find('\n', start + 1);
    if (end != std::string::npos) played.level = dump.substr(start + 1, end - start - 1);
    auto total = [&](const char* name) {
        const size_t at = dump.find(std::string(name) + ":");
        const size_t slash = at == std::string::npos ? at : dump.find('/', at);
        int value = -1;
        return slash != std::string::npos && std::sscanf(dump.c_str() + slash + 1, "%d", &value) == 1 ? value : -1;
    };
    played.kills = total("Kills");
    played.items = total("Items");
    played.secrets = total("Secrets");
    return played;
}

// -levelstat: "MAP02 - 1:00.00 (1:00)  K: 0/118  I: 0/4  S: 0/9".
Played fromLevelStat(const std::string& line) {
    Played played;
    char level[16] = {};
    int k = 0, i = 0, s = 0;
    const size_t at = line.find(" K: ");
    if (std::sscanf(line.c_str(), "%15s", level) == 1 && at != std::string::npos &&
        std::sscanf(line.c_str() + at, " K: %d/%d I: %d/%d S: %d/%d", &k, &played.kills, &i, &played.items, &s,
                    &played.secrets) == 6) {
        played.level = level;
    }
    return played;
}

struct Port {
    const char* name;
    bool levelStat;  // reports with -levelstat (else -statdump)
};

void PrintTo(const Port& port, std::ostream* out) { *out << port.name; }

class PortEngineTest : public uitest::UiFixture, public ::testing::WithParamInterface<Port> {
protected:
    MainWindow* window = nullptr;
    std::string engine;
    std::string gameDir;
    std::string driveC;

    void SetUp() override {
        UiFixture::SetUp();
        engine = std::string("/usr/games/") + GetParam().name;
        if (::access(engine.c_str(), X_OK) != 0 || ::access(wadfix::freedoom2Path, R_OK) != 0) {
            GTEST_SKIP() << engine << " or freedoom2 is not installed";
        }
        runState().programDir = "C:";
        std::filesystem::create_directories(drive.host("WADS"));
        std::filesystem::create_directories(drive.host("HOME"));
        gameDir = drive.host("DOOM2");
        std::filesystem::create_directories(gameDir);
        const std::string launcher = wadfix::programDir() + "/DOOM2.EXE";
        ASSERT_EQ(::symlink(launcher.c_str(), (gameDir + "/DOOM2.EXE").c_str()), 0) << launcher;
        driveC = dos::machineConfig().drives['C' - 'A'];
    }

    // The machine's engine keys, plus `extra`: the machine-wide options
    // are chocolate-doom's, and what dsda-doom does not take is left out.
    void writeMachineConfig(const std::string& extra) {
        const std::string machineCfg = "drive C = " + driveC + "\nengine = " + engine + "\niwad.doom2 = " +
                                       wadfix::freedoom2Path + "\nengine.quiet = 1\nengine.args = -nogui -nosound\n"
                                       "engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" +
                                       drive.host("HOME") + "\n" + extra;
        ASSERT_TRUE(wadmaker::writeFile(dos::machineDir() + "/MACHINE.CFG", machineCfg));
        ASSERT_EQ(dos::useMachine(dos::machineDir()), 0);
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
    }

    // C:\WADS\FREE2.WAD holding freedoom2's MAP05, listed in PWAD.LST.
    void makePwad() {
        uitest::ListedPwad listed;
        listed.directory = "C:\\WADS";
        listed.name = "FREE2";
        listed.maps.push_back({"MAP05", 1000});
        std::string error;
        ASSERT_TRUE(wadmaker::copyMaps(wadfix::freedoom2Path, {{"MAP05", "MAP05"}}, drive.host("WADS/FREE2.WAD"), error))
            << error;
        writeList({listed});
    }

    // Runs C:\DOOM2\DOOM2.EXE @C:\<response> as the launch batch does; what
    // the port reported of the level.
    Played play(const std::string& response) {
        runLauncher(response);
        const std::string stats = dos::testing::TempMachine::readFile(dos::machineDir() + "/STATDUMP.TXT");
        return GetParam().levelStat ? fromLevelStat(stats) : fromStatDump(stats);
    }
    void runLauncher(const std::string& response) {
        ChildSetup setup;
        setup.program = gameDir + "/DOOM2.EXE";
        setup.argv = {"C:\\DOOM2\\DOOM2.EXE", "@C:\\" + response};
        setup.environment = {"DOSMACHINE=" + dos::machineDir()};
        setup.workingDirectory = gameDir;
        setup.outputFile = drive.host("launcher.out");
        std::string output;
        EXPECT_EQ(runChild(setup, 60, &output), 0) << output;
        EXPECT_EQ(output.find("couldn't open"), std::string::npos) << output;
    }
    Played playPlain(const std::string& lines) {
        drive.writeFile("PLAIN.RSP", lines);
        return play("PLAIN.RSP");
    }
};

TEST_P(PortEngineTest, PlaysTheChosenMapOfTheFrontEndsWadAtTheWarpTargetAndSkill) {
    writeMachineConfig("engine.timedemo = 1\n");
    Settings& s = settings();
    s.choices.DoomMode = modeDoom2;
    s.choices.Skill = 3;  // "Ultra-Violence": the game's skill 4
    makePwad();
    window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST");
    window->replaceMap(0, 0, 1);  // the PWAD's MAP05 into slot MAP02
    window->iwadMapList->setWarp(1);
    ASSERT_EQ(buildCombinedWad(*window), 1);
    ASSERT_EQ(writeGameResponse(frontEnd(), 1, 1), 1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;
    const std::string response = drive.readFile("ZORBIN.RSP");
    ASSERT_EQ(response, "-warp 2\r\n-skill 4\r\n-file C:\\ZORBIN.WAD\r\n");

    const Played played = play("ZORBIN.RSP");
    const Played chosen = playPlain("-warp 5\r\n-skill 4\r\n");
    const Played slot = playPlain("-warp 2\r\n-skill 4\r\n");
    const Played otherSkill = playPlain("-warp 5\r\n-skill 1\r\n");
    EXPECT_NE(played.level.find("MAP02"), std::string::npos) << played;
    EXPECT_GE(played.kills, 0) << played;
    EXPECT_TRUE(played.sameTotals(chosen)) << played << " / " << chosen;
    EXPECT_FALSE(played.sameTotals(slot)) << played << " / " << slot;
    EXPECT_FALSE(played.sameTotals(otherSkill)) << played << " / " << otherSkill;
}

// The macros the front end saves reach the port as it reads its
// configuration: chocolate-doom and crispy-doom are given DEFAULT.CFG with
// -config, play a short demo and, as they quit, write back what they read.
// dsda-doom keeps no chat macros: the front end is told so, and the port
// gets a configuration of its own, so it never rewrites DEFAULT.CFG in its
// format (which would lose the macros for the other ports).
TEST_P(PortEngineTest, ChatMacrosReachThePortsConfigurationOrANoteSaysWhyNot) {
    writeMachineConfig("");
    Settings& s = settings();
    s.choices.DoomMode = modeDoom2;
    std::strcpy(s.programs.game[1].Dir, "C:\\DOOM2");
    const std::string original = "mouse_sensitivity             5\r\nchatmacro0                    \"No\"\r\n";
    drive.writeFile("DOOM2/DEFAULT.CFG", original);
    for (int i = 0; i < macroCount; ++i) std::snprintf(s.Macro[i], macroSize, "zorbin says %d", i);
    ASSERT_EQ(writeChatMacros(), 1);
    const std::string saved = drive.readFile("DOOM2/DEFAULT.CFG");
    const std::string note = gameport::chatMacroNote(dos::machineConfig(), gameport::Game::doom2);

    // Ten still tics of MAP01; the port quits normally after them.
    std::string demo = {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    demo.append(40, '\0');
    demo.push_back(static_cast<char>(0x80));
    drive.writeFile("DOOM2/STILL.LMP", demo);
    drive.writeFile("STILL.RSP", "-warp 1\r\n-skill 3\r\n-playdemo STILL\r\n");
    runLauncher("STILL.RSP");

    const std::string written = drive.readFile("DOOM2/DEFAULT.CFG");
    if (GetParam().levelStat) {
        EXPECT_EQ(note, std::string("dsda-doom keeps no chat macros: they are saved in DEFAULT.CFG for the ports "
                                    "that read it (chocolate-doom, crispy-doom)"));
        EXPECT_EQ(written, saved) << "DEFAULT.CFG is not the port's to rewrite";
        const std::string own = drive.readFile("DOOM2/DSDADOOM.CFG");
        EXPECT_NE(own.find("mouse_sensitivity"), std::string::npos) << "the port wrote no configuration of its own";
        EXPECT_EQ(own.find("zorbin says"), std::string::npos) << own;
        return;
    }
    EXPECT_EQ(note, "");
    EXPECT_NE(written, saved) << "not written back by the port";
    for (int i = 0; i < macroCount; ++i) {
        EXPECT_NE(written.find("\"zorbin says " + std::to_string(i) + "\""), std::string::npos) << i << "\n" << written;
    }
    EXPECT_EQ(written.find("\"No\""), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(DebianPorts, PortEngineTest,
                         ::testing::Values(Port{"chocolate-doom", false}, Port{"crispy-doom", false},
                                           Port{"dsda-doom", true}),
                         [](const ::testing::TestParamInfo<Port>& info) {
                             std::string name = info.param.name;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

}  // namespace
