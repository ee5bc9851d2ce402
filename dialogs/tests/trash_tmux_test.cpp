// Trash Pwad in the real front end: ZORBIN.EXE in a terminal (tmux) on a
// throw-away machine. Del on the listed PWAD asks to make the trashcan,
// and after OK the PWAD lives in a .DTF file in TRASH below the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/tests/front_end_tmux_fixture.h"
#include "dialogs/trashcan.h"

namespace {

using dialogs_testing::TempMachine;
using dialogs_testing::TmuxPane;

struct TrashTmuxTest : dialogs_testing::FrontEndTmuxTest {
    const std::string pwad = std::string("PWAD") + std::string(40000, 'x');

    void SetUp() override { prepareMachine(pwad, "[Zorbin]\r\nUseZEM = False\r\n"); }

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
