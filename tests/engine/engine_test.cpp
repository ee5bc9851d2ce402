// The launchers on the real engine: a throw-away machine whose game
// directories hold DOOM.EXE, DOOM2.EXE, IPXSETUP.EXE and DMAPEDIT.EXE,
// started as the front end's batch starts them, with the response file the
// front end writes. Proves which map was played by the level totals the
// engine reports, what arrived by its start-up lines and a recorded demo's
// header, and network play on loopback only (127.0.0.1).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/tests/child_process.h"

namespace {

using gameport::testing::Child;
using gameport::testing::ChildSetup;
using gameport::testing::runChild;

const char* const engine = "/usr/games/chocolate-doom";
const char* const iwad1 = "/usr/share/games/doom/freedoom1.wad";
const char* const iwad2 = "/usr/share/games/doom/freedoom2.wad";
const char* const stdbuf = "/usr/bin/stdbuf";

bool usable(const char* path) { return ::access(path, R_OK) == 0; }

std::string makepwad() { return std::string(LAUNCHER_DIR) + "/makepwad"; }

// The totals the engine's statistics dump gives for the level played.
struct Totals {
    std::string level;
    int kills = -1;
    int items = -1;
    int secrets = -1;
    bool operator==(const Totals& other) const {
        return kills == other.kills && items == other.items && secrets == other.secrets;
    }
};

std::ostream& operator<<(std::ostream& out, const Totals& totals) {
    return out << totals.level << " kills " << totals.kills << " items " << totals.items << " secrets "
               << totals.secrets;
}

// The dump: a line of "=", the level's name, a line of "=", then for each
// player "Kills: K / TOTAL (P%)", "Items: ...", "Secrets: ...".
Totals parseTotals(const std::string& dump) {
    Totals totals;
    size_t rule = dump.find("==");
    if (rule != std::string::npos) {
        size_t start = dump.find('\n', rule);
        size_t end = start == std::string::npos ? start : dump.find('\n', start + 1);
        if (end != std::string::npos) totals.level = dump.substr(start + 1, end - start - 1);
    }
    auto total = [&](const char* name) {
        size_t at = dump.find(std::string(name) + ":");
        if (at == std::string::npos) return -1;
        size_t slash = dump.find('/', at);
        int value = -1;
        return slash != std::string::npos && std::sscanf(dump.c_str() + slash + 1, "%d", &value) == 1 ? value : -1;
    };
    totals.kills = total("Kills");
    totals.items = total("Items");
    totals.secrets = total("Secrets");
    return totals;
}

// A free UDP port on the loopback address, for the network test.
int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!usable(engine) || !usable(iwad1) || !usable(iwad2)) {
            GTEST_SKIP() << "chocolate-doom or the freedoom IWADs are not installed";
        }
        if (::access(makepwad().c_str(), X_OK) != 0) GTEST_SKIP() << "makepwad is not built";
        ASSERT_EQ(machine.useResult(), 0);
        for (const char* dir : {"DOOM", "DOOM2", "ZORBIN", "WADS"}) {
            ASSERT_TRUE(machine.makeDirs(machine.hostPath('C', dir)));
        }
        ASSERT_TRUE(machine.makeDirs(home));
        link("DOOM", "DOOM.EXE");
        link("DOOM", "IPXSETUP.EXE");
        link("DOOM", "DMAPEDIT.EXE");
        link("DOOM2", "DOOM2.EXE");
        link("DOOM2", "IPXSETUP.EXE");
        link("DOOM2", "SERSETUP.EXE");
    }

    void link(const std::string& dir, const std::string& program) {
        std::string target = std::string(LAUNCHER_DIR) + "/" + program;
        std::string at = machine.hostPath('C', dir + "/" + program);
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
    }

    // The machine's configuration for a headless engine, plus `extra`.
    std::string configText(const std::string& extra) {
        return "drive C = " + machine.driveDir('C') + "\n" + "engine = " + engine + "\n" + "iwad.doom = " + iwad1 +
               "\n" + "iwad.doom2 = " + iwad2 + "\n" + "engine.args = -nogui -nosound\n" +
               "engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" + home + "\n" + "engine.quiet = 1\n" +
               extra;
    }
    void writeConfig(const std::string& extra) {
        ASSERT_TRUE(machine.writeFile(machine.machineDir() + "/MACHINE.CFG", configText(extra)));
    }

    // Copies maps of an IWAD into a PWAD at `hostPath` with makepwad.
    void makePwad(const char* iwad, const std::string& hostPath, const std::string& map) {
        ChildSetup setup;
        setup.program = makepwad();
        setup.argv = {setup.program, iwad, hostPath, map};
        setup.outputFile = machine.root() + "/makepwad.out";
        std::string output;
        ASSERT_EQ(runChild(setup, 30, &output), 0) << output;
    }

    // Writes C:\ZORBIN\<name>.
    void writeResponse(const std::string& lines, const std::string& name = "ZORBIN.RSP") {
        ASSERT_TRUE(machine.writeFile(machine.hostPath('C', "ZORBIN/" + name), lines));
    }

    // The setup that starts C:\<dir>\<program> @C:\ZORBIN\<response> in
    // the game directory, as the launch batch does, in machine `machineDir`.
    ChildSetup launcherSetup(const std::string& dir, const std::string& program, const std::string& machineDir,
                             const std::string& outputName, const std::string& response = "ZORBIN.RSP") {
        ChildSetup setup;
        setup.program = machine.hostPath('C', dir + "/" + program);
        setup.argv = {"C:\\" + dir + "\\" + program, "@C:\\ZORBIN\\" + response};
        setup.environment = {"DOSMACHINE=" + machineDir, "HOME=" + home};
        setup.workingDirectory = machine.hostPath('C', dir);
        setup.outputFile = machine.root() + "/" + outputName;
        return setup;
    }

    // Starts the hosting side (this machine, with `hostKeys`, reading
    // HOST.RSP) and then the joining side (a second machine on the same
    // drives, with `joinKeys`, reading JOIN.RSP), both by `program` of
    // C:\DOOM2, and waits until each says which player it is.
    void playOnLoopback(const std::string& program, const std::string& hostKeys, const std::string& joinKeys,
                        const std::string& hostExpected, const std::string& joinExpected) {
        // The engine's output is read while it runs: line-buffered.
        std::string wrapper = std::string("engine.wrapper = ") + stdbuf + " -oL -eL\n";
        writeConfig(wrapper + hostKeys);
        std::string joinMachine = machine.root() + "/machine-join";
        ASSERT_TRUE(machine.makeDirs(joinMachine));
        ASSERT_TRUE(machine.writeFile(joinMachine + "/MACHINE.CFG", configText(wrapper + joinKeys)));
        Child host;
        ASSERT_TRUE(host.start(launcherSetup("DOOM2", program, machine.machineDir(), "host.out", "HOST.RSP")));
        ASSERT_TRUE(host.waitForOutput("Connected to local server", 20)) << host.output();
        Child join;
        ASSERT_TRUE(join.start(launcherSetup("DOOM2", program, joinMachine, "join.out", "JOIN.RSP")));
        EXPECT_TRUE(join.waitForOutput("player 2 of 2", 20)) << join.output();
        EXPECT_TRUE(host.waitForOutput("player 1 of 2", 20)) << host.output();
        EXPECT_NE(host.output().find(hostExpected), std::string::npos) << host.output();
        EXPECT_NE(join.output().find(joinExpected), std::string::npos) << join.output();
        join.stop();
        host.stop();
    }

    // Runs the game launcher's timed demo for `responseLines`; the totals.
    Totals playTimedemo(const std::string& dir, const std::string& program, const std::string& responseLines) {
        writeResponse(responseLines);
        std::string output;
        int code = runChild(launcherSetup(dir, program, machine.machineDir(), "timedemo.out"), 30, &output);
        EXPECT_EQ(code, 0) << output;
        EXPECT_EQ(output.find("couldn't open"), std::string::npos) << output;
        return parseTotals(machine.readFile(machine.machineDir() + "/STATDUMP.TXT"));
    }

    dos::testing::TempMachine machine{"C"};
    std::string home = machine.root() + "/home";
};

TEST_F(EngineTest, DoomPlaysTheMapOfTheCombinedWad) {
    writeConfig("engine.timedemo = 1\n");
    makePwad(iwad1, machine.hostPath('C', "ZORBIN/ZORBIN.WAD"), "E1M7=E2M3");
    Totals combined = playTimedemo("DOOM", "DOOM.EXE", "-warp 2 3\r\n-skill 3\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
    Totals source = playTimedemo("DOOM", "DOOM.EXE", "-warp 1 7\r\n-skill 3\r\n");
    Totals slot = playTimedemo("DOOM", "DOOM.EXE", "-warp 2 3\r\n-skill 3\r\n");
    EXPECT_EQ(combined.level, "E2M3");
    EXPECT_GE(combined.kills, 0) << combined;
    EXPECT_EQ(combined, source) << combined << " / " << source;
    EXPECT_FALSE(combined == slot) << combined << " / " << slot;
}

TEST_F(EngineTest, Doom2PlaysTheMapOfTheCombinedWad) {
    writeConfig("engine.timedemo = 1\n");
    makePwad(iwad2, machine.hostPath('C', "ZORBIN/ZORBIN.WAD"), "MAP05=MAP01");
    Totals combined = playTimedemo("DOOM2", "DOOM2.EXE", "-warp 1\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
    Totals source = playTimedemo("DOOM2", "DOOM2.EXE", "-warp 5\r\n-skill 4\r\n");
    Totals slot = playTimedemo("DOOM2", "DOOM2.EXE", "-warp 1\r\n-skill 4\r\n");
    EXPECT_NE(combined.level.find("MAP01"), std::string::npos) << combined;
    EXPECT_GE(combined.kills, 0) << combined;
    EXPECT_EQ(combined, source) << combined << " / " << source;
    EXPECT_FALSE(combined == slot) << combined << " / " << slot;
}

TEST_F(EngineTest, RecordedDemoShowsWhatArrived) {
    writeConfig("");
    makePwad(iwad1, machine.hostPath('C', "ZORBIN/ZORBIN.WAD"), "E1M7=E2M3");
    // The front end's lines for a recorded demo; the engine ends by itself
    // once the one-kilobyte demo buffer is full.
    writeResponse("-turbo 120\r\n-devparam\r\n-warp 2 3\r\n-skill 2\r\n-altdeath\r\n-nomonsters\r\n-fast\r\n"
                  "-respawn\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n-maxDemo 1\r\n-record REC1\r\n");
    std::string output;
    int code = runChild(launcherSetup("DOOM", "DOOM.EXE", machine.machineDir(), "record.out"), 30, &output);
    ASSERT_NE(code, -1) << "the engine did not end by itself\n" << output;
    EXPECT_NE(output.find("startskill 1  deathmatch: 2  startmap: 3  startepisode: 2"), std::string::npos) << output;
    EXPECT_NE(output.find("Development mode ON."), std::string::npos) << output;
    EXPECT_NE(output.find("turbo scale: 120%"), std::string::npos) << output;
    EXPECT_EQ(output.find("couldn't open"), std::string::npos) << output;
    EXPECT_NE(output.find("Save directory changed to " + machine.hostPath('C', "DOOM")), std::string::npos) << output;
    // The demo lands in the game directory, the launcher's working directory.
    std::string demo = machine.readFile(machine.hostPath('C', "DOOM/REC1.lmp"));
    ASSERT_GE(demo.size(), 13u) << output;
    auto byte = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(demo[at])); };
    EXPECT_EQ(byte(0), 109);
    EXPECT_EQ(byte(1), 1);  // skill 2
    EXPECT_EQ(byte(2), 2);  // episode
    EXPECT_EQ(byte(3), 3);  // map
    EXPECT_EQ(byte(4), 2);  // alternative deathmatch
    EXPECT_NE(byte(5), 0);  // respawn
    EXPECT_NE(byte(6), 0);  // fast
    EXPECT_NE(byte(7), 0);  // no monsters
}

TEST_F(EngineTest, PlayedDemoFoundAndChatMacrosReachTheGame) {
    writeConfig("");
    // The game directory's configuration with a chat macro, as the front end
    // leaves it: the engine reads it, and writes it back when it quits.
    std::string config = machine.hostPath('C', "DOOM/DEFAULT.CFG");
    ASSERT_TRUE(machine.writeFile(config, "chatmacro1                    \"Zorbin was here\"\r\n"));
    // A one-second standing-still demo of E1M1, named as DOS names it; the
    // front end's line gives the name without its extension.
    std::string demo = {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    demo.append(35 * 4, '\0');
    demo.push_back(static_cast<char>(0x80));
    ASSERT_TRUE(machine.writeFile(machine.hostPath('C', "DOOM/SHORT.LMP"), demo));
    writeResponse("-warp 1 1\r\n-skill 3\r\n-playdemo SHORT\r\n");
    std::string output;
    int code = runChild(launcherSetup("DOOM", "DOOM.EXE", machine.machineDir(), "playdemo.out"), 30, &output);
    ASSERT_NE(code, -1) << "the engine did not end by itself\n" << output;
    EXPECT_NE(output.find("Playing demo " + machine.hostPath('C', "DOOM/SHORT.LMP")), std::string::npos) << output;
    std::string written = machine.readFile(config);
    EXPECT_NE(written.find("chatmacro1"), std::string::npos) << written;
    EXPECT_NE(written.find("\"Zorbin was here\""), std::string::npos) << written;
    EXPECT_NE(written.find("mouse_sensitivity"), std::string::npos) << "not written back by the engine:\n" << written;
}

TEST_F(EngineTest, NetworkGameOnLoopback) {
    if (!usable(stdbuf)) GTEST_SKIP() << "stdbuf is not installed (needed to read a running engine's output)";
    int port = freeLoopbackPort();
    ASSERT_GT(port, 0);
    char hexPort[8];
    std::snprintf(hexPort, sizeof hexPort, "%X", static_cast<unsigned>(port));
    std::string lines = std::string("-warp 1\r\n-skill 3\r\n-deathmatch\r\n-nodes 2\r\n-port ") + hexPort + "\r\n";
    writeResponse(lines, "HOST.RSP");
    writeResponse(lines, "JOIN.RSP");
    std::string decimal = std::to_string(port);
    playOnLoopback("IPXSETUP.EXE", "net.role = host\n", "net.role = join\nnet.host = 127.0.0.1\n",
                   "-privateserver -port " + decimal + " -nodes 2", "-connect 127.0.0.1:" + decimal);
}

TEST_F(EngineTest, ModemGameOnLoopback) {
    if (!usable(stdbuf)) GTEST_SKIP() << "stdbuf is not installed (needed to read a running engine's output)";
    int port = freeLoopbackPort();
    ASSERT_GT(port, 0);
    std::string decimal = std::to_string(port);
    // The front end's modem lines: answering, and dialling the host's address.
    std::string game = "-warp 1\r\n-skill 3\r\n-deathmatch\r\n-com2\r\n-irq 3\r\n-port 0x2F8\r\n";
    writeResponse(game + "-answer \r\n-9600 \r\n", "HOST.RSP");
    writeResponse(game + "-dial 127.0.0.1:" + decimal + "\r\n-9600 \r\n", "JOIN.RSP");
    playOnLoopback("SERSETUP.EXE", "net.port = " + decimal + "\n", "",
                   "-privateserver -port " + decimal + " -nodes 2", "-connect 127.0.0.1:" + decimal);
}

TEST_F(EngineTest, MapEditorOpensThePwad) {
    const char* editor = "/usr/bin/eureka";
    const char* xvfb = "/usr/bin/xvfb-run";
    if (!usable(editor) || !usable(xvfb)) GTEST_SKIP() << "eureka or xvfb-run is not installed";
    writeConfig(std::string("editor = ") + editor + "\n");
    std::string pwad = machine.hostPath('C', "WADS/TWO.WAD");
    makePwad(iwad2, pwad, "MAP05=MAP01");
    ChildSetup setup;
    setup.program = xvfb;
    setup.argv = {xvfb, "-a", machine.hostPath('C', "DOOM/DMAPEDIT.EXE"), "C:\\WADS\\TWO.WAD"};
    setup.environment = {"DOSMACHINE=" + machine.machineDir(), "HOME=" + home};
    setup.workingDirectory = machine.hostPath('C', "DOOM");
    setup.outputFile = machine.root() + "/editor.out";
    Child child;
    ASSERT_TRUE(child.start(setup));
    // Success: the editor started, opened the PWAD and loaded its map.
    EXPECT_TRUE(child.waitForOutput("Loading initial map : MAP01", 20)) << child.output();
    child.stop();
    std::string output = child.output();
    EXPECT_NE(output.find("DMAPEDIT: starting /usr/bin/eureka -iwad " + std::string(iwad2) + " " + pwad),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Opening WAD file: " + pwad), std::string::npos) << output;
}

}  // namespace
