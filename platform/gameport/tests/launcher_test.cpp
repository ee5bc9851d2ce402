// The launchers as programs of a machine, on a stand-in engine that
// records the arguments and environment it was started with.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/tests/child_process.h"

namespace {

using Words = std::vector<std::string>;
using gameport::testing::ChildSetup;
using gameport::testing::runChild;

// A test sets the input with writeConfig() and writeResponse(), starts a launcher with run(), then
// looks at three results: the exit status, the printed text in `output`, and the record the engine
// wrote, read by engineLines(). GoogleTest builds a new fixture for each test, so no machine or
// record carries over from one test to the next.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        ASSERT_TRUE(machine.writeFile(iwad1, iwadWith("E1M1")));
        ASSERT_TRUE(machine.writeFile(iwad2, iwadWith("MAP01")));
        ASSERT_TRUE(machine.makeDirs(machine.hostPath('C', "DOOM")));
        ASSERT_TRUE(machine.makeDirs(machine.hostPath('C', "ZORBIN")));
        for (const char* name : {"DOOM.EXE", "DOOM2.EXE", "IPXSETUP.EXE", "SERSETUP.EXE", "DMAPEDIT.EXE"}) {
            // The launchers are linked into C:\DOOM, so that they start from a path on a drive of
            // the machine. StartedOutsideTheMachineSaysSo shows what happens without that.
            std::string link = machine.hostPath('C', std::string("DOOM/") + name);
            ASSERT_EQ(::symlink((std::string(LAUNCHER_DIR) + "/" + name).c_str(), link.c_str()), 0) << name;
        }
        // Gives tests that need no keys of their own a working MACHINE.CFG; a later writeConfig()
        // replaces it whole.
        writeConfig("");
    }

    // An IWAD of one empty lump, the map marker that tells its game.
    static std::string iwadWith(const std::string& map) {
        // The WAD header: the magic, a lump count of 1 and a directory offset of 12, both
        // little-endian. The length is passed because the literal contains NUL bytes, at which a
        // plain conversion would stop.
        std::string wad("IWAD\1\0\0\0\x0c\0\0\0", 12);
        // The one directory entry starts at byte 12, right after the header: lump position 12,
        // lump size 0, then the name.
        wad += std::string("\x0c\0\0\0\0\0\0\0", 8) + map;
        // Pads the name to its fixed 8 bytes: 12 for the header, 8 for position and size and 8 for
        // the name make 28. "MAP01" ends at byte 25 and gets three NULs.
        wad.resize(28, '\0');
        return wad;
    }

    // MACHINE.CFG with the stand-in engine (taking what chocolate-doom
    // takes) and editor, plus `extra` lines.
    void writeConfig(const std::string& extra) {
        // `extra` comes last because a later line of the same key wins. A test can thus replace a
        // fixture key, or clear it with an empty value such as "engine =".
        std::string config = "drive C = " + machine.driveDir('C') + "\n" + "engine = " FAKE_ENGINE "\n" +
                             "engine.profile = chocolate-doom\n" +
                             "editor = " FAKE_ENGINE "\n" + "iwad.doom = " + iwad1 + "\n" + "iwad.doom2 = " + iwad2 +
                             "\n" + extra;
        ASSERT_TRUE(machine.writeFile(machine.machineDir() + "/MACHINE.CFG", config));
    }

    void writeResponse(const std::string& text) {
        ASSERT_TRUE(machine.writeFile(machine.hostPath('C', "ZORBIN/ZORBIN.RSP"), text));
    }

    // Runs C:\DOOM\<program> as the machine starts its children: argv[0]
    // its DOS path, the working directory the game directory.
    int run(const std::string& program, const Words& arguments, const Words& environment = {}) {
        ChildSetup setup;
        setup.program = machine.hostPath('C', "DOOM/" + program);
        setup.argv = {"C:\\DOOM\\" + program};
        setup.argv.insert(setup.argv.end(), arguments.begin(), arguments.end());
        // A display to show the game on, as a player's desktop has.
        setup.environment = {"DOSMACHINE=" + machine.machineDir(), "FAKE_ENGINE_OUT=" + recordFile,
                            "FAKE_ENGINE_ENV=SDL_VIDEODRIVER HOME", "DISPLAY=:0"};
        // A given pair replaces the default of the same name instead of standing beside it. The
        // compared name includes the '=', so "DISPLAY=" removes "DISPLAY=:0" but would leave
        // "DISPLAY_X=1" alone. A pair must contain '=': without one the name is empty, matches
        // every entry and erases them all.
        for (const std::string& pair : environment) {
            std::string name = pair.substr(0, pair.find('=') + 1);
            std::erase_if(setup.environment, [&](const std::string& given) { return given.rfind(name, 0) == 0; });
            setup.environment.push_back(pair);
        }
        setup.workingDirectory = machine.hostPath('C', "DOOM");
        setup.outputFile = machine.root() + "/launcher.out";
        ::unlink(recordFile.c_str());
        // The result is the launcher's exit status, and `output` is filled with what it and the
        // engine printed.
        return runChild(setup, 20, &output);
    }

    // What the stand-in engine was started with: its lines.
    Words engineLines() {
        // The order is the engine's own path, its arguments, a "cwd=" line, then one line for each
        // variable named in FAKE_ENGINE_ENV. Tests index into this list, so a change to the
        // record's order breaks them.
        Words lines;
        std::istringstream text(machine.readFile(recordFile));
        std::string line;
        while (std::getline(text, line)) lines.push_back(line);
        return lines;
    }

    // run() deletes the record before it starts the launcher, so a record found here comes from
    // the latest run and not from an earlier one.
    bool engineStarted() { return ::access(recordFile.c_str(), F_OK) == 0; }

    // Has to stay the first member: the paths below are built from machine.root() in declaration
    // order.
    dos::testing::TempMachine machine{"C"};
    std::string iwad1 = machine.root() + "/iwads/freedoom1.wad";
    std::string iwad2 = machine.root() + "/iwads/freedoom2.wad";
    std::string recordFile = machine.root() + "/engine.record";
    std::string output;
};

TEST_F(LauncherTest, GameGetsIwadConfigSavesAndHostPaths) {
    ASSERT_TRUE(machine.writeFile(machine.hostPath('C', "ZORBIN/ZORBIN.WAD"), "PWAD"));
    // The response says -devparam, while the engine is expected to get -devparm, the spelling it
    // knows. The DOS path after -file has to arrive as a host path.
    writeResponse("-warp 2 3\r\n-skill 4\r\n-devparam\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
    ASSERT_EQ(run("DOOM.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << output;
    std::string doom = machine.hostPath('C', "DOOM");
    // The whole record is compared, so an extra, lost or reordered argument fails too. The
    // launcher's own options come before the player's, and HOME reaches the engine unchanged when
    // no engine.env is set.
    EXPECT_EQ(engineLines(),
              (Words{FAKE_ENGINE, "-iwad", iwad1, "-config", doom + "/DEFAULT.CFG", "-savedir", doom, "-warp", "2", "3",
                     "-skill", "4", "-devparm", "-file", machine.hostPath('C', "ZORBIN/ZORBIN.WAD"), "cwd=" + doom,
                     "SDL_VIDEODRIVER=(unset)", "HOME=" + std::string(getenv("HOME") ? getenv("HOME") : "(unset)")}));
    EXPECT_NE(output.find("DOOM: starting " FAKE_ENGINE " -iwad"), std::string::npos) << output;
}

TEST_F(LauncherTest, ResponseFileAlreadyTranslatedByTheMachine) {
    // A child's command tail reaches it with DOS paths already made host paths.
    writeResponse("-warp 15\r\n-skill 3\r\n");
    ASSERT_EQ(run("DOOM2.EXE", {"@" + machine.hostPath('C', "ZORBIN/ZORBIN.RSP"), "-fast"}), 0) << output;
    Words lines = engineLines();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(Words(lines.begin() + 1, lines.begin() + 3), (Words{"-iwad", iwad2}));
    // Slots 1 to 6 hold -iwad, -config and -savedir with their values, so the player's arguments
    // begin at slot 7. -fast stood after the response file and stays behind its contents.
    EXPECT_EQ(Words(lines.begin() + 7, lines.begin() + 12), (Words{"-warp", "15", "-skill", "3", "-fast"}));
}

TEST_F(LauncherTest, HostPathWithBlanksStaysOneArgument) {
    std::string wad = machine.hostPath('C', "my wads/Arena One.wad");
    ASSERT_TRUE(machine.writeFile(wad, "PWAD"));
    std::string dosName;
    ASSERT_EQ(dos::hostToDosPath(wad, dosName), 0);
    // The DOS name is written without quotes, and a response file is split at blanks. The path
    // survives as one word only because its DOS form has no blanks; the launcher then turns it
    // back into the host path with them.
    writeResponse("-warp 1 1\r\n-skill 3\r\n-file " + dosName + "\r\n");
    ASSERT_EQ(run("DOOM.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << output;
    Words lines = engineLines();
    ASSERT_GE(lines.size(), 14u);
    // -warp 1 1 fills slots 7 to 9 and -skill 3 slots 10 and 11, which puts -file at 12.
    EXPECT_EQ(lines[12], "-file");
    EXPECT_EQ(lines[13], wad);
}

TEST_F(LauncherTest, MachineKeysAddOptionsEnvironmentAndQuietConfig) {
    writeConfig("engine.args = -nogui -nosound\nengine.env = SDL_VIDEODRIVER=dummy HOME=/tmp/game-home\n"
                "engine.quiet = 1\n");
    writeResponse("-warp 1 1\r\n-skill 3\r\n");
    ASSERT_EQ(run("DOOM.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << output;
    Words lines = engineLines();
    // The launcher writes this file itself when engine.quiet is 1 and hands it over with
    // -extraconfig.
    std::string quiet = machine.machineDir() + "/ENGINEX.CFG";
    ASSERT_GE(lines.size(), 14u);
    // What MACHINE.CFG adds goes between the launcher's own options and the player's -warp.
    EXPECT_EQ(Words(lines.begin() + 7, lines.begin() + 11), (Words{"-extraconfig", quiet, "-nogui", "-nosound"}));
    // The last two lines are the variables in the order FAKE_ENGINE_ENV names them, here with the
    // values from engine.env.
    EXPECT_EQ(Words(lines.end() - 2, lines.end()), (Words{"SDL_VIDEODRIVER=dummy", "HOME=/tmp/game-home"}));
    EXPECT_EQ(machine.readFile(quiet), "show_endoom 0\nstartup_delay 0\n");
}

TEST_F(LauncherTest, RefusalsSayWhyAndStartNothing) {
    struct Case {
        const char* what;
        const char* config;
        const char* program;
        Words arguments;
        const char* message;
    };
    // The config lines override the fixture's: "engine =" clears the engine it set. The port is
    // read as hexadecimal, so 12345 is 74565 and lies above FFFF, although as a decimal number it
    // would fit.
    const Case cases[] = {
        {"missing response file", "", "DOOM.EXE", {"@C:\\ZORBIN\\NONE.RSP"},
         "DOOM: cannot read response file C:\\ZORBIN\\NONE.RSP\n"},
        {"no engine key", "engine =\n", "DOOM.EXE", {"-warp", "1", "1"},
         "DOOM: MACHINE.CFG names no engine (engine = /usr/games/chocolate-doom)\n"},
        {"IWAD not there", "iwad.doom2 = /nonexistent/freedoom2.wad\n", "DOOM2.EXE", {"-warp", "1"},
         "DOOM2: cannot read the IWAD /nonexistent/freedoom2.wad\n"},
        {"port above FFFF", "net.role = host\n", "IPXSETUP.EXE", {"-warp", "1", "-nodes", "2", "-port", "12345"},
         "IPXSETUP: -port 12345 lies above FFFF, the highest port\n"},
        {"no role", "", "IPXSETUP.EXE", {"-warp", "1", "-nodes", "2"},
         "IPXSETUP: MACHINE.CFG does not say whether to host or join (net.role = host or join)\n"},
        {"dial a name", "", "SERSETUP.EXE", {"-warp", "1", "-com1", "-dial", "doom.example.com"},
         "SERSETUP: cannot dial doom.example.com: there is no modem; only an IPv4 address (optionally with :port) "
         "can be joined\n"},
    };
    for (const Case& c : cases) {
        writeConfig(c.config);
        EXPECT_EQ(run(c.program, c.arguments), 1) << c.what;
        // Compared as a whole, so a second line of output would fail as well.
        EXPECT_EQ(output, c.message) << c.what;
        EXPECT_FALSE(engineStarted()) << c.what;
    }
}

// The engine as a file of a port's name, leading to the stand-in.
std::string portNamed(dos::testing::TempMachine& machine, const std::string& name) {
    std::string path = machine.root() + "/ports/" + name;
    machine.makeDirs(machine.root() + "/ports");
    // access() follows links, so a name that already leads to the engine is kept. That lets a test
    // lay its own link first, as with "doom" below.
    if (::access(path.c_str(), F_OK) != 0) ::symlink(FAKE_ENGINE, path.c_str());
    return path;
}

TEST_F(LauncherTest, EachPortGetsTheOptionsItTakes) {
    struct Case {
        const char* port;
        std::string extra;  // MACHINE.CFG lines after the engine
        Words expected;     // the engine's arguments after argv[0], up to "cwd="
        Words notes;        // lines the launcher says
    };
    std::string doom = machine.hostPath('C', "DOOM");
    std::string quiet = machine.machineDir() + "/ENGINEX.CFG";
    // All cases start from the same wishes: -nogui, the quiet config and -loadgame 2. Crispy Doom
    // takes them all. The dsda-doom profile has its own config file, uses -save for -savedir and
    // gets no -extraconfig. Woof is treated as vanilla, which gets neither a save folder nor the
    // quiet config. In the prboom-plus case engine.args.dsda-doom replaces engine.args, so -nogui
    // is not passed.
    const Case cases[] = {
        {"crispy-doom", "",
         {"-iwad", iwad1, "-config", doom + "/DEFAULT.CFG", "-savedir", doom, "-extraconfig", quiet, "-nogui",
          "-loadgame", "2", "-warp", "1", "1"},
         {}},
        {"dsda-doom", "",
         {"-iwad", iwad1, "-config", doom + "/DSDADOOM.CFG", "-save", doom, "-warp", "1", "1"},
         {"DOOM: -nogui left out: dsda-doom does not take it\n",
          "DOOM: -loadgame 2 left out: dsda-doom does not take it; it loads no saved game from its command line "
          "(load it from the game's menu)\n"}},
        // Debian's other name of the same port, and its own keys.
        {"prboom-plus", "engine.args.dsda-doom = -nosound\n",
         {"-iwad", iwad1, "-config", doom + "/DSDADOOM.CFG", "-save", doom, "-nosound", "-warp", "1", "1"},
         {"DOOM: -loadgame 2 left out: dsda-doom does not take it;"}},
        // A link named as no port leading to one that is (/usr/games/doom).
        {"doom", "",
         {"-iwad", iwad1, "-config", doom + "/DEFAULT.CFG", "-savedir", doom, "-extraconfig", quiet, "-nogui",
          "-loadgame", "2", "-warp", "1", "1"},
         {}},
        {"woof", "",
         {"-iwad", iwad1, "-config", doom + "/DEFAULT.CFG", "-loadgame", "2", "-warp", "1", "1"},
         {"DOOM: -nogui left out: vanilla does not take it\n"}},
        // The profile chosen by name wins over the file name.
        {"woof", "engine.profile = Crispy-Doom\n",
         {"-iwad", iwad1, "-config", doom + "/DEFAULT.CFG", "-savedir", doom, "-extraconfig", quiet, "-nogui",
          "-loadgame", "2", "-warp", "1", "1"},
         {}},
        // A key for one port is used by that port only.
        {"chocolate-doom", "engine.args.dsda-doom = -nosound\niwad.doom.chocolate-doom = " + iwad2 + "x\n",
         {"-iwad", iwad2 + "x", "-config", doom + "/DEFAULT.CFG", "-savedir", doom, "-extraconfig", quiet,
          "-nogui", "-loadgame", "2", "-warp", "1", "1"},
         {}},
    };
    writeResponse("-loadgame 2\r\n-warp 1 1\r\n");
    // For the last case: the name looks like a DOOM II IWAD, but the E1M1 inside makes it one of
    // DOOM, so DOOM.EXE accepts it.
    ASSERT_TRUE(machine.writeFile(iwad2 + "x", iwadWith("E1M1")));
    portNamed(machine, "crispy-doom");
    // The link target is relative to the ports folder. crispy-doom is made first, because
    // portNamed() would otherwise take this link for an absent file.
    ASSERT_EQ(::symlink("crispy-doom", (machine.root() + "/ports/doom").c_str()), 0);
    for (const Case& c : cases) {
        // The empty engine.profile written below clears the fixture's chocolate-doom, so the file
        // name, or the file it links to, decides the profile. Where `extra` names one, that later
        // line wins; "Crispy-Doom" shows that capitals do not matter.
        std::string engine = portNamed(machine, c.port);
        // The fixture's own lines first; a later line of the same key wins.
        writeConfig(std::string("engine = ") + engine + "\nengine.profile =\nengine.args = -nogui\nengine.quiet = 1\n" +
                    c.extra);
        std::string what = std::string(c.port) + " " + c.extra;
        ASSERT_EQ(run("DOOM.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << what << output;
        Words lines = engineLines();
        ASSERT_FALSE(lines.empty()) << what << output;
        EXPECT_EQ(lines[0], engine) << what;
        Words arguments(lines.begin() + 1, lines.end());
        // Cuts off the "cwd=" and environment lines. If the engine got too few arguments, those
        // lines or empty strings fill the places and the comparison fails.
        arguments.resize(c.expected.size());
        EXPECT_EQ(arguments, c.expected) << what;
        for (const std::string& note : c.notes) EXPECT_NE(output.find(note), std::string::npos) << what << output;
        // A port that takes everything must not be reported as refusing something.
        if (c.notes.empty()) {
            EXPECT_EQ(output.find("left out"), std::string::npos) << what << output;
        }
    }
}

TEST_F(LauncherTest, RefusalsAreKeptForTheFrontEnd) {
    struct Case {
        const char* what;
        std::string config;
        Words environment;
        const char* program;
        std::string message;
    };
    std::string dsda = portNamed(machine, "dsda-doom");
    std::string plain = machine.root() + "/ports/not-a-program";
    ASSERT_TRUE(machine.writeFile(plain, "#!/bin/sh\n"));
    std::string pwad = machine.root() + "/iwads/maps.wad";
    std::string pwadBytes = iwadWith("MAP01");
    // Turns the magic into "PWAD" and leaves the rest alone, so the file still has the MAP01 of a
    // DOOM II IWAD and is refused for its type alone.
    pwadBytes[0] = 'P';
    ASSERT_TRUE(machine.writeFile(pwad, pwadBytes));
    // The first case replaces run()'s DISPLAY=:0 with an empty value, which counts as not set. The
    // network case has one -warp number, which means DOOM II, and fails on the port's profile
    // although net.role is given.
    const Case cases[] = {
        {"no display", "", {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, "DOOM2.EXE",
         "DOOM2: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"unknown profile", "engine.profile = doomsday\n", {}, "DOOM.EXE",
         "DOOM: MACHINE.CFG: engine.profile = doomsday names no port profile (known: chocolate-doom, crispy-doom, "
         "dsda-doom, prboom-plus, vanilla)"},
        {"engine not executable", "engine = " + plain + "\n", {}, "DOOM.EXE",
         "DOOM: cannot start the engine " + plain + ": it is not an executable file"},
        {"IWAD of the other game", "iwad.doom2 = " + iwad1 + "\n", {}, "DOOM2.EXE",
         "DOOM2: the IWAD " + iwad1 + " is DOOM (shareware), not an IWAD of DOOM II"},
        {"a PWAD as IWAD", "iwad.doom2 = " + pwad + "\n", {}, "DOOM2.EXE",
         "DOOM2: the IWAD " + pwad + " is a PWAD, not an IWAD"},
        {"network game on a port without one", "engine = " + dsda + "\nengine.profile =\nnet.role = host\n", {},
         "IPXSETUP.EXE",
         "IPXSETUP: dsda-doom has no network game that can be started here; MACHINE.CFG can name chocolate-doom or "
         "crispy-doom as the engine for network games"},
    };
    std::string report = machine.machineDir() + "/RUNERROR.TXT";
    for (const Case& c : cases) {
        writeConfig(c.config);
        writeResponse("-warp 1\r\n-skill 3\r\n");
        // An old report is laid down first, so the comparison below also shows that a refusal
        // replaces the file and does not append to it.
        ASSERT_TRUE(machine.writeFile(report, "an earlier run's report\n"));
        EXPECT_EQ(run(c.program, {"@C:\\ZORBIN\\ZORBIN.RSP"}, c.environment), 1) << c.what;
        // The refusal is the launcher's only line.
        EXPECT_EQ(output, c.message + "\n") << c.what;
        EXPECT_EQ(machine.readFile(report), c.message + "\n") << c.what;
        EXPECT_FALSE(engineStarted()) << c.what;
    }
}

TEST_F(LauncherTest, EngineErrorsAreKeptAndPassedOn) {
    std::string report = machine.machineDir() + "/RUNERROR.TXT";
    writeResponse("-warp 1 1\r\n");
    // A failed run: its last error lines (blank ones skipped) and its status.
    std::string errors;
    for (int line = 1; line <= 9; ++line) errors += "line " + std::to_string(line) + "||";
    errors += "R_TextureNumForName: SKY9 not found|";
    EXPECT_EQ(run("DOOM.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}, {"FAKE_ENGINE_EXIT=255", "FAKE_ENGINE_STDERR=" + errors}),
              255);
    // The passed-on text keeps the blank lines that the report leaves out.
    EXPECT_NE(output.find("line 1\n\nline 2\n"), std::string::npos) << "error output passed on\n" << output;
    EXPECT_NE(output.find("DOOM: gameport_fake_engine ended with exit status 255\n"), std::string::npos) << output;
    EXPECT_EQ(machine.readFile(report),
              "line 5\nline 6\nline 7\nline 8\nline 9\nR_TextureNumForName: SKY9 not found\n"
              "gameport_fake_engine ended with exit status 255\n");
    // A good run leaves no report of the run before.
    EXPECT_EQ(run("DOOM.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}, {"FAKE_ENGINE_STDERR=a warning|"}), 0) << output;
    EXPECT_NE(output.find("a warning\n"), std::string::npos) << output;
    // The report of the failed run above must be gone, so a front end that finds one knows that
    // the latest run failed.
    EXPECT_NE(::access(report.c_str(), F_OK), 0);
}

TEST_F(LauncherTest, StartedOutsideTheMachineSaysSo) {
    // Set up by hand because run() would give the launcher a DOS path as argv[0] and C:\DOOM as
    // its working directory, which place it on a drive.
    ChildSetup setup;
    setup.program = std::string(LAUNCHER_DIR) + "/DOOM.EXE";
    setup.argv = {setup.program, "-warp", "1", "1"};
    setup.environment = {"DOSMACHINE=" + machine.machineDir(), "FAKE_ENGINE_OUT=" + recordFile};
    setup.outputFile = machine.root() + "/launcher.out";
    EXPECT_EQ(runChild(setup, 20, &output), 1);
    EXPECT_EQ(output, "DOOM: started outside every drive of the machine\n");
    EXPECT_FALSE(engineStarted());
}

TEST_F(LauncherTest, NetworkDriverHostsAndJoins) {
    // Both runs below use this one response; net.role alone decides between hosting and joining.
    writeResponse("-warp 1\r\n-skill 3\r\n-deathmatch\r\n-nodes 3\r\n-port CD42\r\n");
    writeConfig("net.role = host\n");
    ASSERT_EQ(run("IPXSETUP.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << output;
    Words lines = engineLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[2], iwad2);  // one -warp number: DOOM II
    // The port is hexadecimal in the response and decimal for the engine: CD42 is 52480 + 66 =
    // 52546.
    EXPECT_EQ(Words(lines.begin() + 7, lines.begin() + 17),
              (Words{"-warp", "1", "-skill", "3", "-deathmatch", "-privateserver", "-port", "52546", "-nodes", "3"}));
    EXPECT_NE(output.find("IPXSETUP: DOOM2 network game, hosting a game of 3 players on UDP port 52546\n"),
              std::string::npos)
        << output;

    writeConfig("net.role = join\nnet.host = 127.0.0.1\n");
    ASSERT_EQ(run("IPXSETUP.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << output;
    lines = engineLines();
    ASSERT_GE(lines.size(), 14u);
    // net.host names no port, so the one from -port is joined to it. The five words from -warp to
    // -deathmatch fill slots 7 to 11, which puts -connect at 12.
    EXPECT_EQ(Words(lines.begin() + 12, lines.begin() + 14), (Words{"-connect", "127.0.0.1:52546"}));
}

TEST_F(LauncherTest, SerialDriverDropsPortSettingsAndDials) {
    // With this driver -port is a UART address, so 0x3F8 must not end up as a UDP port. The
    // address after -dial becomes the -connect target, and no net.role is needed for it.
    writeResponse("-warp 2 7\r\n-skill 3\r\n-com2\r\n-irq 5\r\n-port 0x3F8\r\n-8250\r\n-dial 127.0.0.1:2342\r\n"
                  "-9600 \r\n");
    ASSERT_EQ(run("SERSETUP.EXE", {"@C:\\ZORBIN\\ZORBIN.RSP"}), 0) << output;
    Words lines = engineLines();
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[2], iwad1);  // two -warp numbers: DOOM
    // "cwd=" right after the address shows that none of the serial settings reached the engine.
    EXPECT_EQ(Words(lines.begin() + 7, lines.begin() + 15),
              (Words{"-warp", "2", "7", "-skill", "3", "-connect", "127.0.0.1:2342", "cwd=" + machine.hostPath('C', "DOOM")}));
    EXPECT_NE(output.find("SERSETUP: -port 0x3F8 dropped: a network game has no UART address\n"), std::string::npos)
        << output;
}

TEST_F(LauncherTest, EditorGetsThePwadAndItsIwad) {
    // A PWAD with a DOOM II map: one lump named MAP05.
    std::string wad = std::string("PWAD") + std::string("\x01\0\0\0\x0c\0\0\0", 8) + std::string("\x0c\0\0\0\0\0\0\0", 8) +
                      std::string("MAP05\0\0\0", 8);
    std::string wadHost = machine.hostPath('C', "wads/arena.wad");
    ASSERT_TRUE(machine.writeFile(wadHost, wad));
    // The DOS path is in capitals and the host file in small letters, so the lookup has to ignore
    // case.
    ASSERT_EQ(run("DMAPEDIT.EXE", {"C:\\WADS\\ARENA.WAD", "-d", "C:\\DMAPEDIT"}), 0) << output;
    Words lines = engineLines();
    ASSERT_GE(lines.size(), 4u);
    // The MAP05 lump selects iwad.doom2; no argument says which game the PWAD is for.
    EXPECT_EQ(Words(lines.begin() + 1, lines.begin() + 4), (Words{"-iwad", iwad2, wadHost}));
    EXPECT_NE(output.find("DMAPEDIT: -d left out: a switch of another editor\n"), std::string::npos) << output;
}

}  // namespace
