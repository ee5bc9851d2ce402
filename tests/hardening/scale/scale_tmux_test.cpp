// Rescan Drives of the real ZORBIN.EXE in a terminal (tmux), run as user
// nobody on a machine whose drive C holds the generated collection of
// 20,000 WADs: the scan ends, the front end stays alive and answers, the
// list written holds exactly what an unprivileged scan must find, and the
// PWAD list shows the catalogue's first 1000 PWADs, no more, with no
// message about it; and so again after a second Rescan Drives (F5).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hardening/scale/list_check.h"
#include "tests/hardening/scale/scale_collection.h"
#include "tests/hardening/scale/scale_machine.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

using tui::testing::TmuxPane;

// Waits up to `seconds` for `text` in the pane.
bool waitLong(TmuxPane& pane, const std::string& text, int seconds) {
    for (int i = 0; i < seconds / 10 + 1; ++i) {
        if (pane.waitFor(text)) return true;
    }
    return false;
}

bool waitGone(TmuxPane& pane, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (pane.screen().find(text) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The PWAD list's row of a name as the window draws it, from its frame.
std::string listRow(const std::string& name) { return "║  " + name + std::string(9 - name.size(), ' '); }

TEST(ScaleTmuxTest, RescanDrivesOfTheCollectionAsAnOrdinaryUser) {
    if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
    if (!scale::runningAsRoot()) GTEST_SKIP() << "needs root to run the front end as user nobody";
    const std::string built = scale::binDir() + "/ZORBIN.EXE";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;

    scale::ScaleMachine machine;
    ASSERT_TRUE(machine.error().empty()) << machine.error();
    scale::Collection collection = scale::generateCollection(machine.driveC);
    ASSERT_TRUE(collection.error.empty()) << collection.error;
    const std::string programDir = machine.driveD + "/ZORBIN";
    std::filesystem::create_directories(programDir);
    std::filesystem::copy_file(built, programDir + "/ZORBIN.EXE");
    // A settings file: a normal start, which asks for a rescan since no
    // list exists yet.
    std::ofstream(programDir + "/ZORBIN.INI", std::ios::binary)
        << "[Zorbin]\r\nUseZEM = False\r\nSearchDrives = C\r\n";
    ASSERT_TRUE(machine.handToNobody());

    const std::string command = "sh -c \"cd " + programDir +
                                " && exec setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp "
                                "DOSMACHINE=" + machine.machineDir + " ./ZORBIN.EXE\"";
    TmuxPane pane(command, "tmux-256color");
    ASSERT_TRUE(pane.waitFor("No PWAD files were found on the")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "File Search", 10)) << pane.screen();
    // The list replaces its temporary file whole once the scan is done.
    const std::string listPath = programDir + "/PWAD.LST";
    for (int i = 0; i < 1200 && !std::filesystem::exists(listPath); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(listPath)) << pane.screen();

    // The list written: what an unprivileged scan must find.
    ASSERT_EQ(machine.install(), 0);
    const std::string text = scale::readHostFile(listPath);
    const scale::ListFile list = scale::readListFile(text);
    const auto expected = collection.expected(0, true);
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(list.pwads.size(), expected.size());
    for (const std::string& difference : scale::compareList(list, expected)) ADD_FAILURE() << difference;

    // The PWAD list holds the first 1000 of them, sorted: its first row
    // and, after End, its last are those of the first 1000 names; the
    // name that sorts last among all is not among them.
    std::vector<std::string> shown, rest;
    for (size_t i = 0; i < list.pwads.size(); ++i) (i < 1000 ? shown : rest).push_back(list.pwads[i].name);
    std::sort(shown.begin(), shown.end());
    // A name past the thousandth that would stand first or last in the
    // list if it were read.
    std::string outside;
    for (const std::string& name : rest)
        if (name < shown.front() || name > shown.back()) outside = name;
    ASSERT_FALSE(outside.empty()) << "the collection must have a name outside the first thousand's range";
    ASSERT_TRUE(waitLong(pane, listRow(shown.front()), 30)) << shown.front() << "\n" << pane.screen();
    EXPECT_EQ(pane.screen().find(listRow(outside)), std::string::npos) << outside << "\n" << pane.screen();
    pane.keys("End");
    ASSERT_TRUE(pane.waitFor(listRow(shown.back()))) << shown.back() << "\n" << pane.screen();
    const std::string screen = pane.screen();
    EXPECT_EQ(screen.find(listRow(outside)), std::string::npos) << outside << "\n" << screen;
    EXPECT_EQ(screen.find("corrupted"), std::string::npos) << screen;

    // Rescan Drives again, by its key, with the catalogue on the screen:
    // the same list, written anew, and the same thousand shown.
    const auto written = std::filesystem::last_write_time(listPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pane.keys("F5");
    ASSERT_TRUE(pane.waitFor("File Search")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(waitGone(pane, "File Search", 10)) << pane.screen();
    for (int i = 0; i < 1200 && std::filesystem::last_write_time(listPath) == written; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(std::filesystem::last_write_time(listPath), written) << "the second scan wrote no list";
    EXPECT_TRUE(scale::readHostFile(listPath) == text) << "the second scan wrote another list";
    pane.keys("End");
    ASSERT_TRUE(waitLong(pane, listRow(shown.back()), 30)) << shown.back() << "\n" << pane.screen();
    EXPECT_EQ(pane.screen().find(listRow(outside)), std::string::npos) << outside << "\n" << pane.screen();

    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
}

}  // namespace
