// Trash Pwad in the real front end: ZORBIN.EXE in a terminal (tmux) on a
// throw-away machine. Del on the listed PWAD asks to make the trashcan,
// and after OK the PWAD lives in a .DTF file in TRASH below the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "dialogs/trashcan.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using dos::testing::TempMachine;
using tui::testing::TmuxPane;

struct TrashTmuxTest : ::testing::Test {
    TempMachine machine{"C"};
    std::string programDir = machine.hostPath('C', "ZORBIN");
    std::string program = programDir + "/ZORBIN.EXE";
    const std::string pwad = std::string("PWAD") + std::string(40000, 'x');

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        const std::string built = tui::testing::binDir() + "/ZORBIN.EXE";
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        ASSERT_TRUE(TempMachine::makeDirs(programDir));
        std::filesystem::copy_file(built, program);
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', "WADS/ARENA.WAD"), pwad));

        std::string list;
        appendDirectoryLine(list, "C:\\WADS");
        appendPwadLine(list, "ARENA", static_cast<uint32_t>(pwad.size()), parseDosDate("05-Jan-95"),
                       parseDosTime("3:04pm"));
        appendMapLine(list, "E1M1", 100);
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/PWAD.LST", list));
        ASSERT_TRUE(TempMachine::writeFile(programDir + "/ZORBIN.INI", "[Zorbin]\r\nUseZEM = False\r\n"));
    }

    std::string command() const {
        return "sh -c \"cd " + programDir + " && exec env DOSMACHINE=" + machine.machineDir() + " " + program + "\"";
    }
    std::vector<std::string> trashFiles() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(programDir + "/TRASH", ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(TrashTmuxTest, DelMovesTheFocusedPwadIntoTheTrashcan) {
    {
        TmuxPane pane(command(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("ARENA")) << pane.screen();
        pane.keys("DC");
        ASSERT_TRUE(pane.waitFor("Create it?")) << pane.screen();
        pane.keys("Enter");
        for (int i = 0; i < 200 && trashFiles().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The list keeps the PWAD until the drives are rescanned.
        EXPECT_NE(pane.screen().find("ARENA"), std::string::npos) << pane.screen();
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    const std::vector<std::string> made = trashFiles();
    ASSERT_EQ(made.size(), 1u);
    int year = 0, month = 0, day = 0, weekday = 0;
    dos::getDate(year, month, day, weekday);
    char expected[trashNameSize];
    formatTrashFileName(expected, year, month, day, 0);
    EXPECT_EQ(made[0], expected);
    const std::string trash = TempMachine::readFile(programDir + "/TRASH/" + made[0]);
    ASSERT_EQ(trash.size(), pwad.size() + trashHeaderSize);
    EXPECT_EQ(trash.substr(0, 11), "ZORBINTRASH");
    EXPECT_EQ(trash.substr(267, 9), "ARENA.WAD");
    EXPECT_TRUE(trash.substr(trashHeaderSize) == pwad);
    EXPECT_FALSE(std::filesystem::exists(machine.hostPath('C', "WADS/ARENA.WAD")));
}

}  // namespace
