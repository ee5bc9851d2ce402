// The player's command on bad input: a message naming what is wrong, exit
// status 1, and nothing created or changed, for a new machine and for an
// existing one. And what a later start adds to an existing machine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gameport/tests/empty_lump_wad.h"
#include "platform/dos/machine.h"
#include "player/player_setup.h"
#include "player/tests/player_test_support.h"

namespace player {
namespace {

using namespace player::testing;

using gameport::testing::wadOf;

// Members are built in the order written: temp makes the directory, then root and machine take
// their paths from it. Keep temp first: its destructor then runs last and removes everything
// below.
struct PlayerCommandTest : ::testing::Test {
    TempDir temp;
    std::string root = temp.path;
    std::string bin = tui::testing::binDir();
    std::string machine = root + "/machine";

    void SetUp() override {
        // TempDir leaves an empty path when mkdtemp fails, and root + "/home" would then be a real
        // top-level directory, so the set-up stops here.
        ASSERT_FALSE(root.empty());
        for (const char* dir : {"home", "w1", "w2", "w3", "nowads"}) fs::create_directories(root + "/" + dir);
        writeFile(root + "/ultimate.wad", wadOf("IWAD", {"PLAYPAL", "E1M1", "E4M1"}));
        writeFile(root + "/pwad.wad", wadOf("PWAD", {"E1M1", "THINGS"}));
        // Cutting 20 bytes off the end keeps the IWAD mark at the front, so this file is refused
        // as broken, unlike notes.txt, which has no such mark.
        std::string cut = wadOf("IWAD", {"E1M1", "E2M1", "E3M1"});
        writeFile(root + "/cut.wad", cut.substr(0, cut.size() - 20));
        writeFile(root + "/notes.txt", "not a wad at all\n");
        writeFile(root + "/port", "#!/bin/sh\n");  // no run bit
    }

    // The command with a home of its own, so no real player's folders count.
    std::string command(const std::string& args) const {
        // The variables are set empty, not just left out, since the child would otherwise inherit
        // the tester's own values. env changes them for this child alone.
        return "env HOME=" + root + "/home XDG_DATA_HOME= DOOMWADDIR= DOOMWADPATH= " + bin + "/zorbin " + args;
    }

    // Makes the machine as the command does, without starting the front end.
    void makeMachine(PlayerOptions options) {
        // options is a copy, so a caller can pass the same object twice, as the later-start test
        // does.
        options.machine = machine;
        std::string made;
        std::FILE* sink = std::fopen("/dev/null", "w");
        // The set-up runs in this process and sees its environment, not the one command() builds.
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(setUpMachine(options, bin, made, sink, sink), 0);
        std::fclose(sink);
        ASSERT_EQ(made, machine);
    }
};

struct BadInput {
    std::string args;     // after --machine DIR; "@" stands for the test's directory
    std::string message;  // what the message must say; "@" likewise
    bool asRootToo;       // false: root reads every folder, so skip as root
};

std::string expand(std::string text, const std::string& root) {
    // The search resumes behind the inserted root, so an @ in root itself is not expanded again.
    // With root /tmp/x, "@/w1 @/w2" becomes "/tmp/x/w1 /tmp/x/w2".
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size())) {
        text.replace(at, 1, root);
    }
    return text;
}

const std::vector<BadInput>& badInputs() {
    // Cases with a good option ahead of the bad one, such as "--wads @/w1 --iwad @/pwad.wad",
    // catch a set-up that writes before it has checked everything. The two-IWAD case needs the
    // installed freedoom1.wad.
    static const std::vector<BadInput> cases = {
        {"--wads @/missing", "the --wads folder @/missing does not exist", true},
        {"--wads @/w1 --wads @/notes.txt", "the --wads folder @/notes.txt is not a directory", true},
        {"--wads @/nowads", "the --wads folder @/nowads cannot be read", false},
        {"--iwad @/pwad.wad", "the --iwad file @/pwad.wad is a PWAD, not an IWAD", true},
        {"--iwad @/cut.wad", "the --iwad file @/cut.wad is a broken WAD file", true},
        {"--iwad @/w1", "the --iwad file @/w1 is a directory", true},
        {"--iwad @/notes.txt", "the --iwad file @/notes.txt is not a WAD file", true},
        {"--iwad @/missing.wad", "the --iwad file @/missing.wad does not exist", true},
        {"--iwad @/ultimate.wad --iwad /usr/share/games/doom/freedoom1.wad", "two IWADs for DOOM", true},
        {"--engine no-such-port-anywhere", "the engine no-such-port-anywhere is not on PATH or in /usr/games", true},
        {"--engine @/port", "the engine @/port is not executable", true},
        {"--engine @/w1", "the engine @/w1 is a directory", true},
        {"--wads @/w1 --iwad @/pwad.wad", "the --iwad file @/pwad.wad is a PWAD", true},
    };
    return cases;
}

TEST_F(PlayerCommandTest, BadInputIsRefusedAndNoMachineIsMade) {
    chmod((root + "/nowads").c_str(), 0);
    const bool root_user = geteuid() == 0;
    for (const BadInput& bad : badInputs()) {
        if (root_user && !bad.asRootToo) continue;
        // The output file lies beside the machine directory. Inside it, the shell's redirection
        // would fail while there is no machine, and would alter the snapshots of an existing one.
        Result result = runCommand(command("--machine " + machine + " " + expand(bad.args, root)), root + "/out");
        EXPECT_EQ(result.status, 1) << bad.args << "\n" << result.output;
        EXPECT_NE(result.output.find("zorbin: " + expand(bad.message, root)), std::string::npos)
            << bad.args << "\n" << result.output;
        EXPECT_FALSE(fs::exists(machine)) << bad.args;
    }
    // Gives access back so that TempDir can clear the folder. The checks above are EXPECTs, which
    // do not return early, so a failed case still gets here.
    chmod((root + "/nowads").c_str(), 0755);
}

TEST_F(PlayerCommandTest, BadInputLeavesAnExistingMachineAsItWas) {
    PlayerOptions options;
    options.wads = {root + "/w1"};
    options.iwads = {root + "/ultimate.wad"};
    makeMachine(options);
    // What a player's front end leaves in its directory.
    const std::string zorbin = machine + "/drive-c/ZORBIN";
    writeFile(zorbin + "/PWAD.LST", "D:\r\nALPHA 1 25-Dec-26 10:58pm\r\n>E1M1 1\r\n");
    writeFile(zorbin + "/PHONE.BK", "Someone~555-1234~r2\r\n");
    // snapshot records a directory as an entry too, so the loss of this empty one would show.
    fs::create_directories(zorbin + "/TRASH");
    const auto before = snapshot(machine);

    chmod((root + "/nowads").c_str(), 0);
    const bool root_user = geteuid() == 0;
    for (const BadInput& bad : badInputs()) {
        if (root_user && !bad.asRootToo) continue;
        Result result = runCommand(command("--machine " + machine + " " + expand(bad.args, root)), root + "/out");
        EXPECT_EQ(result.status, 1) << bad.args << "\n" << result.output;
        EXPECT_NE(result.output.find(expand(bad.message, root)), std::string::npos) << bad.args << "\n"
                                                                                     << result.output;
        // Compares names and bytes, not times: a rewrite with equal contents passes.
        EXPECT_EQ(snapshot(machine), before) << bad.args;
    }
    chmod((root + "/nowads").c_str(), 0755);
}

TEST_F(PlayerCommandTest, UsageErrorsAndHelp) {
    // A line that cannot be parsed ends main with 2 before setUpMachine is called; a refusal by
    // setUpMachine gives 1.
    Result unknown = runCommand(command("--machine " + machine + " --wadz " + root), root + "/out");
    EXPECT_EQ(unknown.status, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("unknown option \"--wadz\""), std::string::npos) << unknown.output;
    Result missing = runCommand(command("--machine " + machine + " --wads"), root + "/out");
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("--wads needs a value"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(machine));
    Result help = runCommand(command("--help"), root + "/out");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--wads DIR", "--iwad FILE", "--engine", "--machine DIR", "--help", "$DOOMWADPATH"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
    }
}

TEST_F(PlayerCommandTest, ANewMachineTakesTheCommercialIwadAndThePortsFolders) {
    // The ports' folders: DOOMWADDIR with a commercial IWAD, and a folder of
    // DOOMWADPATH; without --wads both become drives.
    const std::string wadDir = root + "/doomwaddir";
    fs::create_directories(wadDir);
    // freedoom.wad comes first by name, yet iwad.doom must name renamed.wad below: the lumps
    // decide, not the file names, and the file with a FREEDOOM lump is passed over for the other.
    writeFile(wadDir + "/renamed.wad", wadOf("IWAD", {"E1M1", "E2M1", "E4M1"}));
    writeFile(wadDir + "/freedoom.wad", wadOf("IWAD", {"FREEDOOM", "E1M1"}));
    setenv("DOOMWADDIR", wadDir.c_str(), 1);
    // The second entry does not exist. A missing folder from DOOMWADPATH is passed over, while one
    // given with --wads is refused.
    setenv("DOOMWADPATH", (root + "/w3:" + root + "/missing").c_str(), 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    makeMachine(PlayerOptions());
    unsetenv("DOOMWADDIR");
    unsetenv("DOOMWADPATH");

    dos::MachineConfig config = dos::parseMachineConfig(readFile(machine + "/MACHINE.CFG"));
    // drives is indexed from A, so C is 2, D is 3 and E is 4. DOOMWADDIR's folder gets its letter
    // ahead of DOOMWADPATH's.
    EXPECT_EQ(config.drives['C' - 'A'], machine + "/drive-c");
    EXPECT_EQ(config.drives['D' - 'A'], wadDir);
    EXPECT_EQ(config.drives['E' - 'A'], root + "/w3");
    EXPECT_EQ(config.value("iwad.doom"), wadDir + "/renamed.wad");
    // No engine was given, so one must be found on the system running the test; which one is left
    // open.
    EXPECT_FALSE(config.value("engine").empty());
    EXPECT_EQ(config.path, "C:\\DOS;C:\\ZORBIN");
    for (const char* file : {"ZORBIN/ZORBIN.EXE", "ZORBIN/ZEM.DRV", "ZORBIN/MOLTRAKE.EXE", "DOOM/DOOM.EXE",
                             "DOOM2/DOOM2.EXE", "DOOM/DEFAULT.CFG", "DMAPEDIT/DMAPEDIT.EXE", "DOS/COMMAND.COM"}) {
        EXPECT_TRUE(fs::is_regular_file(machine + "/drive-c/" + file)) << file;
    }
    // "[Zorbin]" and its CRLF take 8 + 2 = 10 bytes, so offset 10 puts SearchDrives on the line
    // directly after the section header.
    EXPECT_EQ(readFile(machine + "/drive-c/ZORBIN/ZORBIN.INI").find("SearchDrives = C"), 10u);
}

TEST_F(PlayerCommandTest, ALaterStartAddsOnlyTheNewFoldersAndKeepsTheRest) {
    PlayerOptions first;
    first.wads = {root + "/w1", root + "/w2"};
    first.iwads = {root + "/ultimate.wad"};
    makeMachine(first);
    // The player's own line and settings, which must stay.
    const std::string cfgPath = machine + "/MACHINE.CFG";
    writeFile(cfgPath, readFile(cfgPath) + "# my own note\nengine.args = -nosound\n");
    const std::string iniPath = machine + "/drive-c/ZORBIN/ZORBIN.INI";
    writeFile(iniPath, "[Zorbin]\r\nSearchDrives = CDE\r\nDoom1Dir = C:\\DOOM\r\n[Skill]\r\nSkill = 2\r\n");

    PlayerOptions later;
    // w1 already has D, so only w3 is new and takes F, the next free letter. G staying empty shows
    // that w1 was not mapped twice.
    later.wads = {root + "/w3", root + "/w1"};
    makeMachine(later);
    const std::string cfg = readFile(cfgPath);
    dos::MachineConfig config = dos::parseMachineConfig(cfg);
    EXPECT_EQ(config.drives['D' - 'A'], root + "/w1");
    EXPECT_EQ(config.drives['E' - 'A'], root + "/w2");
    EXPECT_EQ(config.drives['F' - 'A'], root + "/w3");
    EXPECT_TRUE(config.drives['G' - 'A'].empty());
    EXPECT_EQ(config.value("iwad.doom"), root + "/ultimate.wad");
    EXPECT_NE(cfg.find("# my own note\nengine.args = -nosound\n"), std::string::npos) << cfg;
    // The whole file is compared: just the letter F is added, and the Skill section and the CRLF
    // line ends stay as written.
    EXPECT_EQ(readFile(iniPath), "[Zorbin]\r\nSearchDrives = CDEF\r\nDoom1Dir = C:\\DOOM\r\n[Skill]\r\nSkill = 2\r\n");

    // The same folders again change nothing.
    const auto before = snapshot(machine);
    makeMachine(later);
    EXPECT_EQ(snapshot(machine), before);
}

}  // namespace
}  // namespace player
