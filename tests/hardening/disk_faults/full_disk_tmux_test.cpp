// The real front end in a terminal (tmux) on a demo machine whose program
// directory C:\ZORBIN is a small tmpfs, filled while the front end runs.
// Alt-G with a map replaced: the combined WAD cannot be copied, the build's
// message shows, no launch batch or response file is left that would run
// the half WAD, and the front end stays. Alt-X: the settings cannot be
// saved, the warning shows and the old ZORBIN.INI is whole. With room
// again, the next exit saves. And a disk with room for the combined WAD to
// the byte: the batch cannot be written, and none is left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/tui/tests/core_tmux_pane.h"
#include "wadmaker/wad_maker.h"
#include "tests/hardening/disk_faults/small_disk.h"

namespace {

namespace fs = std::filesystem;
using diskfault::SmallDisk;
using tui::testing::TmuxPane;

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

const char* const oldSettings =
    "[GameSettings]\r\nSkill = 2\r\n\r\n[Zorbin]\r\nUseZEM = False\r\nSearchDrives = C\r\n\r\n";

struct FullDiskTmuxTest : ::testing::Test {
    std::string bin = tui::testing::binDir();
    std::string root;
    std::string machine;
    std::string zorbinDir;
    std::unique_ptr<SmallDisk> disk;

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        if (::geteuid() != 0) GTEST_SKIP() << SmallDisk::skipReason;
        char pattern[] = "/tmp/zorbin-fulldisk-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
        machine = root + "/machine";
        zorbinDir = machine + "/drive-c/ZORBIN";
        fs::create_directories(root + "/home");
        const std::string demo = bin + "/dosmachine demo " + machine + " > " + root + "/demo.out 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0) << readFile(root + "/demo.out");

        // The program directory moves onto a disk just big enough for its
        // programs and a little more.
        const std::string programs = root + "/programs";
        fs::rename(zorbinDir, programs);
        fs::create_directory(zorbinDir);
        uint64_t bytes = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(programs)) bytes += entry.file_size();
        disk = std::make_unique<SmallDisk>(zorbinDir, bytes + (1 << 20));
        if (!disk->mounted()) GTEST_SKIP() << SmallDisk::skipReason;
        for (const fs::directory_entry& entry : fs::directory_iterator(programs)) {
            fs::copy_file(entry.path(), zorbinDir + "/" + entry.path().filename().string());
            fs::permissions(zorbinDir + "/" + entry.path().filename().string(), fs::status(entry.path()).permissions());
        }
        writeFile(zorbinDir + "/ZORBIN.INI", oldSettings);
    }
    void TearDown() override {
        disk.reset();
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    std::string startCommand() const {
        return "env HOME=" + root + "/home " + bin + "/dosmachine run --machine " + machine +
               " --cwd C:\\\\ZORBIN --type ZORBIN.EXE --once";
    }
    bool has(const std::string& name) const { return fs::exists(zorbinDir + "/" + name); }

    // The size of ZORBIN.WAD holding HELLGATE's E2M5, and its lump count
    // (marker included); 0 when the PWAD cannot be read.
    std::pair<uint64_t, int32_t> combinedWadOfE2M5() const {
        wadmaker::WadContents wad;
        std::string error;
        if (!wadmaker::readWad(machine + "/drive-c/WADS/EPISODES/HELLGATE.WAD", wad, error)) return {0, 0};
        const std::vector<wadmaker::LumpRecord> lumps = wadmaker::mapLumps(wad, wadmaker::findLump(wad, "E2M5"));
        uint64_t data = 0;
        for (const wadmaker::LumpRecord& lump : lumps) data += static_cast<uint64_t>(lump.size);
        const auto entries = static_cast<int32_t>(lumps.size() + 1);
        return {12 + data + 16 * static_cast<uint64_t>(entries), entries};
    }

    // No PWAD.LST yet: the notice, the rescan it asks for over drive C:,
    // then DOOM's map 01 replaced by HELLGATE's E2M5.
    static void scanAndReplace(TmuxPane& pane) {
        ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Drive(s) to search")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("HELLGATE ")) << pane.screen();
        pane.keys("Tab");
        pane.keys("Down");
        pane.keys("Tab");
        pane.keys("M-p");
        ASSERT_TRUE(pane.waitFor(">> HELLGATE  E2M5")) << pane.screen();
    }
};

TEST_F(FullDiskTmuxTest, RunAndExitOnAFullDiskShowTheirMessagesAndLoseNothing) {
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        scanAndReplace(pane);
        if (HasFatalFailure()) return;
        // The map's lumps are far bigger than the room left.
        ASSERT_TRUE(disk->leaveFree(4096));

        pane.keys("M-g");
        ASSERT_TRUE(pane.waitFor("Error copying map item entries")) << pane.screen();
        EXPECT_TRUE(pane.waitFor("HELLGATE.WAD")) << pane.screen();
        pane.keys("Enter");
        // Still running, with nothing on disk that would start the game.
        ASSERT_TRUE(pane.waitFor(">> HELLGATE  E2M5")) << pane.screen();
        EXPECT_FALSE(has("ZORB-IN.BAT"));
        EXPECT_FALSE(has("ZORBIN.RSP"));
        const std::string wad = readFile(zorbinDir + "/ZORBIN.WAD");
        EXPECT_TRUE(wad.size() < 12 || wad.compare(4, 8, std::string(8, '\0')) == 0)
            << "a half ZORBIN.WAD claims lumps";

        pane.keys("M-x");
        ASSERT_TRUE(pane.waitFor("could not be saved")) << pane.screen();
        pane.keys("Enter");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    EXPECT_EQ(readFile(zorbinDir + "/ZORBIN.INI"), oldSettings);
    EXPECT_FALSE(has("ZORBIN.$$$"));
    EXPECT_FALSE(has("ZORB-IN.BAT"));

    // Room again: the same exit saves the settings.
    disk->freeFiller();
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("HELLGATE ")) << pane.screen();
        pane.keys("M-x");
        EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
    }
    const std::string saved = readFile(zorbinDir + "/ZORBIN.INI");
    EXPECT_NE(saved.find("[DoomEditor]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Skill = 2"), std::string::npos) << saved;
}

TEST_F(FullDiskTmuxTest, ACombinedWadThatFillsTheDiskLeavesNoBatchBehind) {
    TmuxPane pane(startCommand(), "tmux-256color");
    scanAndReplace(pane);
    if (HasFatalFailure()) return;
    const auto [wadBytes, entries] = combinedWadOfE2M5();
    ASSERT_GT(wadBytes, 0u);
    const uint64_t block = disk->blockSize();
    ASSERT_TRUE(disk->leaveFree((wadBytes + block - 1) / block * block));

    pane.keys("M-g");
    ASSERT_TRUE(pane.waitFor("File error generating")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor(">> HELLGATE  E2M5")) << pane.screen();
    EXPECT_FALSE(has("ZORB-IN.BAT")) << "a cut batch was left";
    EXPECT_FALSE(has("ZORBIN.RSP"));
    const std::string wad = readFile(zorbinDir + "/ZORBIN.WAD");
    ASSERT_EQ(wad.size(), wadBytes);
    EXPECT_EQ(wad.compare(0, 4, "PWAD"), 0);
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint8_t>(wad[4])), entries);

    disk->freeFiller();
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
}

}  // namespace
