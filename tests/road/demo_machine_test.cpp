// "dosmachine demo DIR": the machine it makes, and a machine already in DIR
// left as it is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "wadmaker/wad_maker.h"

namespace {

namespace fs = std::filesystem;

// An unset variable gives an empty string, since a std::string must not be built from a null
// pointer; the commands below then start with "/dosmachine".
std::string binDir() {
    const char* dir = std::getenv("ZORBIN_BIN_DIR");
    return dir != nullptr ? dir : "";
}

// Takes the bytes unchanged, so that line ends and programs can be compared exactly. A file that
// cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own temporary directory. `machine` is only a path inside it: nothing here
// creates that directory, so making it is left to the command under test.
struct DemoMachineTest : ::testing::Test {
    std::string root;
    std::string machine;

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, with `root`
        // empty.
        if (!fs::exists("/usr/share/games/doom/freedoom1.wad") || !fs::exists("/usr/share/games/doom/freedoom2.wad")) {
            GTEST_SKIP() << "freedoom is not installed";
        }
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zorbin-demo-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
        machine = root + "/machine";
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there and does not throw out of
        // TearDown.
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    // Runs "dosmachine demo" on the machine; its exit status and output.
    int demo(std::string& output) const {
        // The output goes beside the machine and not into it, because the machine's directory need
        // not exist when the shell opens the file. Leak detection is off so that a sanitizer
        // build's leak report cannot change the exit status the tests compare.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + binDir() + "/dosmachine' demo '" + machine +
                                    "' > '" + root + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        output = readFile(root + "/out.txt");
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512. The -1 stands for a shell that did not end normally, and equals no status expected
        // here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string onC(const std::string& path) const { return machine + "/drive-c/" + path; }
};

TEST_F(DemoMachineTest, MakesACompleteMachine) {
    std::string output;
    ASSERT_EQ(demo(output), 0) << output;

    const std::string config = readFile(machine + "/MACHINE.CFG");
    // Each expected text ends in its newline, so a longer value that merely begins the same way
    // does not match.
    for (const char* line : {"path = C:\\DOS;C:\\ZORBIN\n", "engine = /usr/games/chocolate-doom\n",
                             "iwad.doom = /usr/share/games/doom/freedoom1.wad\n",
                             "iwad.doom2 = /usr/share/games/doom/freedoom2.wad\n", "net.role = host\n",
                             "net.host = 127.0.0.1\n", "editor = /usr/bin/eureka\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line << config;
    }
    // The drive is expected with symbolic links resolved. canonical throws when the directory is
    // missing, which fails the test too.
    EXPECT_NE(config.find("drive C = " + fs::canonical(onC("")).string()), std::string::npos) << config;

    // Every program is the build's own, and can be run.
    const struct {
        // `path` is the place on drive C, `built` the file in the build directory. They are
        // separate because one built file can be expected in several places, as IPXSETUP.EXE is in
        // both game directories.
        const char* path;
        const char* built;
    } programs[] = {
        {"ZORBIN/ZORBIN.EXE", "ZORBIN.EXE"},     {"ZORBIN/ZEM.DRV", "ZEM.DRV"},
        {"ZORBIN/MOLTRAKE.EXE", "MOLTRAKE.EXE"}, {"DOOM/DOOM.EXE", "DOOM.EXE"},
        {"DOOM/IPXSETUP.EXE", "IPXSETUP.EXE"},   {"DOOM/SERSETUP.EXE", "SERSETUP.EXE"},
        {"DOOM2/DOOM2.EXE", "DOOM2.EXE"},        {"DOOM2/IPXSETUP.EXE", "IPXSETUP.EXE"},
        {"DOOM2/SERSETUP.EXE", "SERSETUP.EXE"},  {"DMAPEDIT/DMAPEDIT.EXE", "DMAPEDIT.EXE"},
        {"DOS/COMMAND.COM", "COMMAND.COM"},
    };
    for (const auto& program : programs) {
        EXPECT_EQ(::access(onC(program.path).c_str(), X_OK), 0) << program.path;
        // Contents are compared, so it does not matter whether the program was copied or linked.
        EXPECT_EQ(readFile(onC(program.path)), readFile(binDir() + "/" + program.built)) << program.path;
    }
    // The documents the first-run notice names lie in the program directory,
    // with DOS line ends.
    for (const char* document : {"WADREGID.TXT", "EXAMPLE.PDF"}) {
        const std::string text = readFile(onC(std::string("ZORBIN/") + document));
        EXPECT_GT(text.size(), 100u) << document;
        // Looks at the first line end only: in "ab\r\ncd" the pair is at 2 and the newline at 3,
        // and 3 - 1 = 2. A bare newline first makes the two positions differ.
        EXPECT_EQ(text.find("\r\n"), text.find('\n') - 1) << document;
    }
    EXPECT_NE(readFile(onC("ZORBIN/WADREGID.TXT")).find("EXAMPLE.PDF"), std::string::npos);

    // The engine's configuration in each game directory, with its macros.
    for (const char* game : {"DOOM", "DOOM2"}) {
        const std::string cfg = readFile(onC(std::string(game) + "/DEFAULT.CFG"));
        EXPECT_NE(cfg.find("chatmacro0"), std::string::npos) << game;
    }

    // Real PWADs: at least two a game, some with several maps.
    int doomPwads = 0, doom2Pwads = 0, severalMaps = 0;
    // Every regular file under WADS, at any depth, has to read as a PWAD, so a stray file of
    // another kind fails the test.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(onC("WADS"))) {
        if (!entry.is_regular_file()) continue;
        wadmaker::WadContents wad;
        std::string error;
        ASSERT_TRUE(wadmaker::readWad(entry.path().string(), wad, error)) << entry.path() << error;
        EXPECT_EQ(wad.identification, "PWAD") << entry.path();
        int maps = 0;
        bool doom2 = false;
        for (const wadmaker::LumpRecord& lump : wad.lumps) {
            // Map markers are told by shape: "E2M5" has four characters with E and M in place,
            // "MAP07" has five and starts with MAP.
            const bool episodeMap = lump.name.size() == 4 && lump.name[0] == 'E' && lump.name[2] == 'M';
            const bool levelMap = lump.name.size() == 5 && lump.name.rfind("MAP", 0) == 0;
            if (episodeMap || levelMap) ++maps;
            doom2 = doom2 || levelMap;
        }
        // One MAPxx marker is enough to count the whole file for DOOM II; otherwise it counts for
        // DOOM.
        ++(doom2 ? doom2Pwads : doomPwads);
        if (maps > 1) ++severalMaps;
    }
    EXPECT_GE(doomPwads, 2);
    EXPECT_GE(doom2Pwads, 2);
    EXPECT_GE(severalMaps, 2);
    EXPECT_TRUE(fs::exists(onC("WADS/Lone Outpost.wad")));
}

// Three changes after the first run each catch a different way of making the machine again: the
// added line a rewritten configuration, the deleted PWAD a refilled directory, the replaced
// ZORBIN.INI an overwritten file. The second run must still exit with 0.
TEST_F(DemoMachineTest, AMachineAlreadyThereIsLeftAsItIs) {
    std::string output;
    ASSERT_EQ(demo(output), 0) << output;
    // The stream is a temporary, closed at the end of the statement, so the line is on disk before
    // the next run.
    std::ofstream(machine + "/MACHINE.CFG", std::ios::app) << "engine.quiet = 1\n";
    fs::remove(onC("WADS/TECHBASE.WAD"));
    std::ofstream(onC("ZORBIN/ZORBIN.INI")) << "[Zorbin]\r\n";

    ASSERT_EQ(demo(output), 0) << output;
    EXPECT_NE(output.find("already"), std::string::npos) << output;
    EXPECT_NE(readFile(machine + "/MACHINE.CFG").find("engine.quiet = 1\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(onC("WADS/TECHBASE.WAD")));
    EXPECT_EQ(readFile(onC("ZORBIN/ZORBIN.INI")), "[Zorbin]\r\n");
}

// A dosmachine without the programs beside it makes no machine, so that a
// later try after the build makes a whole one.
TEST_F(DemoMachineTest, MissingProgramsMakeNoMachine) {
    // The copied program has a directory to itself. demo() cannot be used here, because it starts
    // the one in the build directory.
    const std::string alone = root + "/alone";
    fs::create_directories(alone);
    fs::copy_file(binDir() + "/dosmachine", alone + "/dosmachine");
    fs::permissions(alone + "/dosmachine", fs::perms::owner_all);
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + alone + "/dosmachine' demo '" + machine + "' > '" +
                                root + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    // Status 1 is a failed attempt; a wrong command line gives 2, as the next test expects.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(readFile(root + "/out.txt").find("is not in " + alone), std::string::npos) << readFile(root + "/out.txt");
    EXPECT_FALSE(fs::exists(machine + "/MACHINE.CFG"));
}

TEST_F(DemoMachineTest, NoDirectoryIsAUsageError) {
    std::string output;
    // `machine` is left out of the command on purpose; only the output file still needs `root`.
    const std::string command = "'" + binDir() + "/dosmachine' demo > '" + root + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_NE(readFile(root + "/out.txt").find("usage: dosmachine demo DIR"), std::string::npos);
}

}  // namespace
