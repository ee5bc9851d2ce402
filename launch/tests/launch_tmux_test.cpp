// Run / Game in the real front end: ZORBIN.EXE in a terminal (tmux) on a
// throw-away machine, with a stand-in game at C:\DOOM\DOOM.EXE and the real
// MOLTRAKE.EXE beside the program. Alt-G must leave ZORBIN.WAD (the chosen
// map under the replaced slot's marker, its lumps byte for byte),
// ZORBIN.RSP and ZORB-IN.BAT as the batch method wants them, and the
// batch's name with CR LF waiting in the machine's keyboard buffer. Started
// by the loader driver, it must write ZEM.RSP and end with 100 or 101.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "wadmaker/wad_maker.h"

namespace {

using tui::testing::TmuxPane;

std::vector<uint16_t> keysOf(const std::string& text) {
    std::vector<uint16_t> keys;
    for (char c : text) keys.push_back(keyboard::keyCode(static_cast<uint8_t>(c), 0));
    return keys;
}

// A lump's data that tells it apart from every other lump.
std::string lumpData(const std::string& map, const std::string& lump) { return map + ":" + lump + ":data"; }

// A PWAD with the maps E1M1 and E1M2, every lump holding its own text.
std::string twoMapPwad() {
    wadmaker::WadBuilder wad;
    for (const char* map : {"E1M1", "E1M2"}) {
        wad.lump(map);
        for (const char* lump : wadmaker::mapLumpNames) wad.lump(lump, lumpData(map, lump));
    }
    return wad.bytes();
}

struct LaunchTmuxTest : ::testing::Test {
    dos::testing::TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");
    std::string program = programDir + "/ZORBIN.EXE";

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string bin = tui::testing::binDir();
        for (const char* built : {"ZORBIN.EXE", "MOLTRAKE.EXE"}) {
            ASSERT_TRUE(std::filesystem::exists(bin + "/" + built)) << built;
        }
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(programDir));
        std::filesystem::copy_file(bin + "/ZORBIN.EXE", program);
        std::filesystem::copy_file(bin + "/MOLTRAKE.EXE", programDir + "/MOLTRAKE.EXE");
        // The stand-in game: the front end only looks for the file.
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(machine.hostPath('C', "DOOM/DOOM.EXE"), "stand-in"));
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(machine.hostPath('C', "WADS/TWO.WAD"), twoMapPwad()));

        std::string list;
        appendDirectoryLine(list, "C:\\WADS");
        appendPwadLine(list, "TWO", static_cast<uint32_t>(twoMapPwad().size()), parseDosDate("05-Jan-95"),
                       parseDosTime("3:04pm"));
        appendMapLine(list, "E1M1", 100);
        appendMapLine(list, "E1M2", 100);
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(programDir + "/PWAD.LST", list));
        // IWAD map 01 is replaced by the PWAD's second map (E1M2), and the
        // warp target stays on it.
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(
            programDir + "/ZORBIN.INI",
            "[GameSettings]\r\nWarpTo = 0\r\n[Zorbin]\r\nUseZEM = False\r\n[MapReplacements]\r\nMap01 = 0 1\r\n"));
        keyboard::buffer().clear();
    }

    std::string command(const std::string& arguments = "") const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + program +
               arguments + "\"";
    }
    void writeIni(const std::string& text) const {
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(programDir + "/ZORBIN.INI", text));
    }
    std::string read(const std::string& name) const {
        return dos::testing::TempMachine::readFile(programDir + "/" + name);
    }
};

TEST_F(LaunchTmuxTest, AltGPreparesTheRunAndTypesTheBatchName) {
    {
        TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor(">> TWO       E1M2")) << pane.screen();
        pane.keys("M-g");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }

    EXPECT_EQ(read("ZORB-IN.BAT"),
              "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n");
    EXPECT_EQ(read("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
    EXPECT_EQ(keyboard::buffer().peekAll(), keysOf("ZORB-IN.BAT\r\n"));

    // ZORBIN.WAD: the marker of slot 1 and then E1M2's lumps, in order.
    wadmaker::WadContents wad;
    std::string error;
    ASSERT_TRUE(wadmaker::readWad(programDir + "/ZORBIN.WAD", wad, error)) << error;
    EXPECT_EQ(wad.identification, "PWAD");
    ASSERT_EQ(wad.lumps.size(), 11u);
    EXPECT_EQ(wad.lumps[0].name, "E1M1");
    EXPECT_EQ(wad.lumps[0].size, 0);
    const std::string bytes = read("ZORBIN.WAD");
    for (size_t i = 0; i < 10; ++i) {
        const wadmaker::LumpRecord& lump = wad.lumps[i + 1];
        EXPECT_EQ(lump.name, wadmaker::mapLumpNames[i]);
        EXPECT_EQ(bytes.substr(static_cast<size_t>(lump.position), static_cast<size_t>(lump.size)),
                  lumpData("E1M2", wadmaker::mapLumpNames[i]))
            << lump.name;
    }
    // The settings were saved on the way out.
    EXPECT_NE(read("ZORBIN.INI").find("Map01 = 0 1\r\n"), std::string::npos) << read("ZORBIN.INI");
}

// Started by the loader driver with the driver method configured: the run
// is handed over in ZEM.RSP and the exit code, with no batch and no keys.
TEST_F(LaunchTmuxTest, AltGUnderTheDriverMethodWritesTheRequest) {
    const struct {
        const char* pause;
        int exitCode;
    } cases[] = {{"False", 100}, {"True", 101}};
    for (const auto& c : cases) {
        writeIni(std::string("[Zorbin]\r\nUseZEM = True\r\nPauseScreen = ") + c.pause + "\r\n");
        {
            TmuxPane pane(command(" ZEMLOAD"), "tmux-256color");
            ASSERT_TRUE(pane.waitFor(">> ")) << pane.screen();
            pane.keys("M-g");
            EXPECT_EQ(pane.exitCode(), c.exitCode) << pane.screen();
        }
        EXPECT_EQ(read("ZEM.RSP"), "C:\\DOOM\\\r\nDOOM.EXE\r\n@C:\\ZORBIN\\ZORBIN.RSP\r\n") << c.pause;
        EXPECT_EQ(read("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n") << c.pause;
        EXPECT_FALSE(std::filesystem::exists(programDir + "/ZORB-IN.BAT")) << c.pause;
        EXPECT_TRUE(keyboard::buffer().peekAll().empty()) << c.pause;
        std::filesystem::remove(programDir + "/ZEM.RSP");
    }
}

}  // namespace
