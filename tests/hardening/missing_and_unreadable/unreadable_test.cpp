// Files and directories the user cannot read. Root reads everything, so
// the front end runs as the user nobody (setpriv) on a machine given to
// nobody, with the modes of the unreadable parts taken away: ZORBIN.EXE
// itself in a terminal for the rescan, and the whole front end on the
// in-memory screen (headless_front_end, which prints every message box)
// for the settings file, the combined WAD build and the chat macros.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "wadmaker/wad_maker.h"
#include "tests/hardening/missing_and_unreadable/nobody_machine.h"

namespace {

namespace fs = std::filesystem;
using hardening::NobodyMachine;

const char* const settingsNotSaved =
    "box Warning: The settings could not be saved to ZORBIN.INI. The disk may be full or write-protected.\n";

std::string frontEndProgram() {
#ifdef HEADLESS_FRONT_END_PATH
    return HEADLESS_FRONT_END_PATH;
#else
    return tui::testing::binDir() + "/../tests/headless_front_end";
#endif
}

struct UnreadableTest : ::testing::Test {
    NobodyMachine machine;

    void SetUp() override {
        const std::string reason = NobodyMachine::cannotRunAsNobody();
        if (!reason.empty()) GTEST_SKIP() << reason;
        ASSERT_TRUE(fs::exists(frontEndProgram())) << frontEndProgram();
        machine.copyProgram(frontEndProgram(), "ZORBIN/FRONTEND");
        for (const char* program : {"DOOM/DOOM.EXE", "DOOM2/DOOM2.EXE", "ZORBIN/MOLTRAKE.EXE"})
            machine.writeFile(program, "program");
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(machine.host("WADS")));
        ASSERT_TRUE(wadmaker::WadBuilder().map("E1M1").map("E1M2").write(machine.host("WADS/TWO.WAD")));
        // The catalogue as a rescan wrote it, before the file was locked.
        std::string list;
        appendDirectoryLine(list, "C:\\WADS");
        appendPwadLine(list, "TWO", 1000, parseDosDate("05-Jan-95"), parseDosTime("3:04pm"));
        appendMapLine(list, "E1M1", 100);
        appendMapLine(list, "E1M2", 100);
        machine.writeFile("ZORBIN/PWAD.LST", list);
    }

    // Runs the front end as nobody in C:\ZORBIN with `keys`; its report.
    std::string frontEnd(const std::string& keys) {
        return tui::testing::run(
            "sh -c '" + machine.asNobody(machine.host("ZORBIN"), "./FRONTEND", "C:\\\\ZORBIN " + keys) + "' 2>&1");
    }
};

// ZORBIN.INI that the user cannot read: the settings are the defaults, and
// the save at exit must not put the defaults in place of the file it never
// read. It says that the settings were not saved, and the file stays whole.
TEST_F(UnreadableTest, AnUnreadableSettingsFileIsKeptAndTheSaveSaysSo) {
    const std::string settings =
        "[GameSettings]\r\nSkill = 1\r\nDoomMode = 0\r\n\r\n[PhoneBook]\r\nOpponentName0 = Alice\r\n\r\n"
        "[Zorbin]\r\nUseZEM = False\r\n";
    machine.writeFile("ZORBIN/ZORBIN.INI", settings);
    machine.giveToNobody();
    for (mode_t mode : {mode_t(0000), mode_t(0200)}) {
        SCOPED_TRACE(mode == 0 ? "mode 000" : "mode 200 (write only)");
        machine.setMode("ZORBIN/ZORBIN.INI", mode);
        const std::string report = frontEnd("Show Alt-X");
        // The defaults: Ultra-Violence, not the file's skill 1.
        EXPECT_NE(report.find("(•) Ultra-Violence"), std::string::npos) << report;
        EXPECT_NE(report.find("( ) Hey, Not So Rough"), std::string::npos) << report;
        ASSERT_NE(report.find("box "), std::string::npos) << report;
        EXPECT_EQ(report.substr(report.find("box ")), std::string(settingsNotSaved) + "exit 0\ntyped \n");
        EXPECT_EQ(machine.readFile("ZORBIN/ZORBIN.INI"), settings);
        EXPECT_EQ(machine.modeOf("ZORBIN/ZORBIN.INI"), mode);
        EXPECT_FALSE(machine.exists("ZORBIN/ZORBIN.$$$"));
    }
}

// A start directory the user cannot read (RootDir on C:, the one drive to
// search): the drive is named as one that could not be searched, and the
// old list stays, since nothing was learnt.
TEST_F(UnreadableTest, ADriveThatCannotBeReadIsNamedAndTheOldListStays) {
    machine.writeFile("ZORBIN/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\nSearchDrives = C\r\nRootDir = \\LOCKED\r\n");
    ASSERT_TRUE(dos::testing::TempMachine::makeDirs(machine.host("LOCKED")));
    const std::string list = machine.readFile("ZORBIN/PWAD.LST");
    machine.giveToNobody();
    machine.setMode("LOCKED", 0000);
    const std::string report = frontEnd("F5 Enter Alt-X");
    EXPECT_NE(report.find("box Information: Drive(s) C: could not be searched. The old PWAD list is kept.\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(machine.readFile("ZORBIN/PWAD.LST"), list);
    EXPECT_FALSE(machine.exists("ZORBIN/PWAD.TMP"));
}

// A file of the game run that the user cannot read or replace: the PWAD
// (or its whole directory) at build time, or a ZORBIN.WAD, ZORBIN.RSP or
// ZORB-IN.BAT left by an earlier run. Each gives its message; nothing is
// typed at exit, and no batch is left that would start the game.
TEST_F(UnreadableTest, AnUnreadableFileOfTheRunStopsItWithItsMessage) {
    machine.writeFile("ZORBIN/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n[MapReplacements]\r\nMap03 = 0 1\r\n");
    const std::string cannotOpen = "box Warning: Can't open file C:\\WADS\\TWO.WAD.    Try Refreshing the pwad list.\n";
    const struct {
        const char* what;
        const char* locked;
        std::string report;
    } cases[] = {
        {"the PWAD", "WADS/TWO.WAD", cannotOpen},
        {"the PWAD's directory", "WADS", cannotOpen},
        {"an earlier ZORBIN.WAD", "ZORBIN/ZORBIN.WAD",
         "box Warning: Can't create file ZORBIN.WAD.  Check that you have enough drive space.\n"},
        {"an earlier ZORBIN.RSP", "ZORBIN/ZORBIN.RSP",
         "box Warning: Can't create game response file!  Unable to run game.\n"},
        {"an earlier ZORB-IN.BAT", "ZORBIN/ZORB-IN.BAT",
         "box Warning: File error generating batch processing file!  Check available disk space, then try "
         "again.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool earlierFile = std::string(c.locked).compare(0, 7, "ZORBIN/") == 0;
        if (earlierFile) machine.writeFile(c.locked, "from an earlier run");
        machine.giveToNobody();
        machine.setMode(c.locked, 0000);
        const std::string report = frontEnd("Alt-G Alt-X");
        EXPECT_EQ(report, c.report + "exit 0\ntyped \n");
        if (std::string(c.locked) == "ZORBIN/ZORB-IN.BAT") {
            // Read-only as DOS sees it (no write bit), so the exit step
            // cannot delete it; it stays as it was, and nothing types it.
            machine.setMode(c.locked, 0644);
            EXPECT_EQ(machine.readFile(c.locked), "from an earlier run");
        } else {
            EXPECT_FALSE(machine.exists("ZORBIN/ZORB-IN.BAT"));
        }
        if (std::string(c.locked) != "ZORBIN/ZORBIN.RSP") {
            EXPECT_FALSE(machine.exists("ZORBIN/ZORBIN.RSP"));
        }
        if (!earlierFile) {
            // A partial ZORBIN.WAD may stay (no batch: the exit step keeps
            // it), but it never claims a directory: its header comes last.
            EXPECT_EQ(machine.readFile("ZORBIN/ZORBIN.WAD"), std::string("PWAD") + std::string(8, '\0'));
        }
        machine.setMode(c.locked, std::string(c.locked) == "WADS" ? 0755 : 0644);
        for (const char* name : {"ZORBIN/ZORBIN.WAD", "ZORBIN/ZORBIN.RSP", "ZORBIN/ZORB-IN.BAT"})
            fs::remove(machine.host(name));
    }
}

// The game's DEFAULT.CFG when the game options are accepted: unreadable or
// missing, the chat macros' message naming the game's directory; in a
// directory the user cannot write, the message that DEFAULT.NEW cannot be
// made. The configuration stays as it was and no DEFAULT.NEW is left.
TEST_F(UnreadableTest, AGameConfigurationThatCannotBeUsedKeepsItsContent) {
    const std::string config = "mouse_sensitivity 5\r\nchatmacro0 \"hello\"\r\n";
    const std::string cannotOpen = " directory.  ZORBIN's chat macros will not be used.\n";
    const struct {
        const char* what;
        const char* game;
        const char* directory;
        const char* locked;  // made mode 000, or nullptr
        bool present;
        mode_t directoryMode;
        std::string report;
    } cases[] = {
        {"DOOM, unreadable", "0", "DOOM", "DOOM/DEFAULT.CFG", true, 0755,
         "box Warning: Error opening DEFAULT.CFG in the DOOM" + cannotOpen},
        {"DOOM II, unreadable", "1", "DOOM2", "DOOM2/DEFAULT.CFG", true, 0755,
         "box Warning: Error opening DEFAULT.CFG in the DOOM2" + cannotOpen},
        {"DOOM, missing", "0", "DOOM", nullptr, false, 0755,
         "box Warning: Error opening DEFAULT.CFG in the DOOM" + cannotOpen},
        {"DOOM, in a directory the user cannot write", "0", "DOOM", nullptr, true, 0555,
         "box Warning: Error creating configuration file.  ZORBIN's chat macros cannot be used in game.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = c.directory;
        fs::remove(machine.host(dir + "/DEFAULT.CFG"));
        if (c.present) machine.writeFile(dir + "/DEFAULT.CFG", config);
        machine.writeFile("ZORBIN/ZORBIN.INI",
                          std::string("[Zorbin]\r\nUseZEM = False\r\n[GameSettings]\r\nDoomMode = ") + c.game + "\r\n");
        machine.giveToNobody();
        if (c.locked != nullptr) machine.setMode(c.locked, 0000);
        machine.setMode(dir, c.directoryMode);
        // Edit / More Game Options, accepted with Enter; then Alt-X.
        const std::string report = frontEnd("Alt-E O Enter Alt-X");
        EXPECT_EQ(report, c.report + "exit 0\ntyped \n");
        machine.setMode(dir, 0755);
        if (c.locked != nullptr) machine.setMode(c.locked, 0644);
        EXPECT_EQ(machine.readFile(dir + "/DEFAULT.CFG"), c.present ? config : "");
        EXPECT_FALSE(machine.exists(dir + "/DEFAULT.NEW"));
    }
}

// Started by the driver with a settings file the user cannot read: UseZEM
// reads as its default (the batch method), so the switch is offered; Esc
// keeps the driver method, and bringing UseZEM into line must not put a
// new file in place of the one never read.
TEST_F(UnreadableTest, TheSwitchDeclinedWithAnUnreadableSettingsFileKeepsIt) {
    if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string built = tui::testing::binDir() + "/ZORBIN.EXE";
    ASSERT_TRUE(fs::exists(built)) << built;
    machine.copyProgram(built, "ZORBIN/ZORBIN.EXE");
    const std::string settings = "[GameSettings]\r\nSkill = 1\r\n\r\n[Zorbin]\r\nUseZEM = True\r\n";
    machine.writeFile("ZORBIN/ZORBIN.INI", settings);
    machine.giveToNobody();
    machine.setMode("ZORBIN/ZORBIN.INI", 0200);

    tui::testing::TmuxPane pane(
        "sh -c \"" + machine.asNobody(machine.host("ZORBIN"), "./ZORBIN.EXE", "ZEMLOAD") + "\"", "tmux-256color");
    ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor("(•) Ultra-Violence")) << pane.screen();
    pane.keys("M-x");
    // The warning, as the box breaks its lines.
    ASSERT_TRUE(pane.waitFor("The settings could not be saved to")) << pane.screen();
    EXPECT_NE(pane.screen().find("ZORBIN.INI. The disk may be full"), std::string::npos) << pane.screen();
    EXPECT_NE(pane.screen().find("or write-protected."), std::string::npos) << pane.screen();
    pane.keys("Enter");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    EXPECT_EQ(machine.readFile("ZORBIN/ZORBIN.INI"), settings);
    EXPECT_EQ(machine.modeOf("ZORBIN/ZORBIN.INI"), 0200u);
}

// A PWAD's description file that the user cannot read: the dialog shows
// nothing of it, and accepting it must not put the empty description in
// place of the file: the description's warning, and the file stays whole.
TEST_F(UnreadableTest, AnUnreadableDescriptionFileIsKept) {
    const std::string description = "[Description]\r\nTitle = Two Maps\r\nAuthor = Somebody\r\n";
    machine.writeFile("WADS/TWO.PDF", description);
    machine.writeFile("ZORBIN/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n");
    machine.giveToNobody();
    machine.setMode("WADS/TWO.PDF", 0200);
    // File / Pwad Description File, accepted with Enter; then Alt-X.
    const std::string report = frontEnd("Alt-F D Enter Alt-X");
    EXPECT_EQ(report, "box Warning: Unable to write description file:\\nC:\\WADS\\TWO.PDF\nexit 0\ntyped \n");
    EXPECT_EQ(machine.readFile("WADS/TWO.PDF"), description);
    EXPECT_EQ(machine.modeOf("WADS/TWO.PDF"), 0200u);
}

// The loader driver writes ZEM.INI back when it ends; one the user cannot
// read was never loaded, and must not be replaced by the defaults.
TEST_F(UnreadableTest, TheDriverKeepsAZemIniItCannotRead) {
    const std::string driver = tui::testing::binDir() + "/ZEM.DRV";
    ASSERT_TRUE(fs::exists(driver)) << driver;
    machine.copyProgram(driver, "ZORBIN/ZORBIN.EXE");
    machine.writeFile("ZORBIN/ZORBIN.BIN", "#!/bin/sh\nexit 0\n");
    machine.setMode("ZORBIN/ZORBIN.BIN", 0755);
    const std::string zemIni = "[Settings]\r\nMainAppName = Custom\r\nClearScreen = False\r\nRunApp = 100\r\n";
    machine.writeFile("ZORBIN/ZEM.INI", zemIni);
    machine.giveToNobody();
    machine.setMode("ZORBIN/ZEM.INI", 0200);
    const std::string console = tui::testing::run(
        "sh -c '" + machine.asNobody(machine.host("ZORBIN"), "./ZORBIN.EXE") + "' </dev/null 2>&1");
    EXPECT_EQ(console, "Loading C:\\ZORBIN\\ZORBIN.BIN...\n");
    EXPECT_EQ(machine.readFile("ZORBIN/ZEM.INI"), zemIni);
    EXPECT_EQ(machine.modeOf("ZORBIN/ZEM.INI"), 0200u);
}

// ZORBIN.EXE in a terminal as nobody: a rescan passes over a directory and
// a PWAD it cannot read, and finds the rest, also after the locked parts.
TEST_F(UnreadableTest, RescanPassesOverWhatItCannotRead) {
    if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string built = tui::testing::binDir() + "/ZORBIN.EXE";
    ASSERT_TRUE(fs::exists(built)) << built;
    machine.copyProgram(built, "ZORBIN/ZORBIN.EXE");
    fs::remove(machine.host("ZORBIN/PWAD.LST"));
    machine.writeFile("ZORBIN/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\nSearchDrives = C\r\n");
    for (const char* dir : {"WADS/LOCKED", "WADS/ZLATER", "WADS/NOENTRY", "WADS/NOLIST"})
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(machine.host(dir)));
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M3").write(machine.host("WADS/LOCKED/INSIDE.WAD")));
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M4").write(machine.host("WADS/SECRET.WAD")));
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M7").write(machine.host("WADS/NOENTRY/UNSEEN1.WAD")));
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M8").write(machine.host("WADS/NOLIST/UNSEEN2.WAD")));
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M5").write(machine.host("WADS/ZLATER/AFTER.WAD")));
    ASSERT_TRUE(wadmaker::WadBuilder().map("E1M6").write(machine.host("ZZLAST.WAD")));
    machine.giveToNobody();
    machine.setMode("WADS/LOCKED", 0000);
    machine.setMode("WADS/SECRET.WAD", 0000);
    // Listed but not entered, and entered but not listed.
    machine.setMode("WADS/NOENTRY", 0444);
    machine.setMode("WADS/NOLIST", 0111);

    tui::testing::TmuxPane pane("sh -c \"" + machine.asNobody(machine.host("ZORBIN"), "./ZORBIN.EXE") + "\"",
                                "tmux-256color");
    // No PWAD.LST yet: the notice, then the drives to search.
    ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("ZZLAST")) << pane.screen();
    const std::string screen = pane.screen();
    EXPECT_NE(screen.find("TWO"), std::string::npos) << screen;
    EXPECT_NE(screen.find("AFTER"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("INSIDE"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("SECRET"), std::string::npos) << screen;
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();

    const std::string list = machine.readFile("ZORBIN/PWAD.LST");
    EXPECT_NE(list.find("C:\\WADS\r\nTWO "), std::string::npos) << list;
    EXPECT_NE(list.find("C:\\WADS\\ZLATER\r\nAFTER "), std::string::npos) << list;
    EXPECT_NE(list.find("C:\r\nZZLAST "), std::string::npos) << list;
    EXPECT_EQ(list.find("INSIDE"), std::string::npos) << list;
    EXPECT_EQ(list.find("SECRET"), std::string::npos) << list;
    EXPECT_EQ(list.find("UNSEEN"), std::string::npos) << list;
    // The locked parts are as they were.
    EXPECT_EQ(machine.modeOf("WADS/LOCKED"), 0000u);
    EXPECT_EQ(machine.modeOf("WADS/SECRET.WAD"), 0000u);
}

}  // namespace
