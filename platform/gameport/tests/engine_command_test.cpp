/*
 * Checks the way from the machine's configuration to the command that starts the engine.
 * readEngineSettings picks the keys for one game, findGameFolder turns the path of the started
 * program into a DOS and a host directory, and engineCommand joins both with the player's words
 * into a program, arguments and environment. The commands are only compared, never run, so the
 * engine and IWAD paths in them need not exist.
 */
#include <gtest/gtest.h>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/engine_command.h"

namespace gameport {
namespace {

using Words = std::vector<std::string>;

dos::MachineConfig configOf(const std::string& text) { return dos::parseMachineConfig(text); }

// The two blanks between -nogui and -nosound check that splitting makes no empty word. The
// switches are written in two ways, yes for on and 0 for off.
const char* fullConfig =
    "engine = /usr/games/chocolate-doom\n"
    "iwad.doom = /i/freedoom1.wad\n"
    "iwad.doom2 = /i/freedoom2.wad\n"
    "engine.args = -nogui  -nosound\n"
    "engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy\n"
    "engine.wrapper = /usr/bin/stdbuf -oL -eL\n"
    "engine.quiet = yes\n"
    "engine.timedemo = 0\n";

TEST(EngineSettings, ReadsTheMachineKeys) {
    EngineSettings settings;
    std::string error;
    ASSERT_TRUE(readEngineSettings(configOf(fullConfig), Game::doom2, settings, error)) << error;
    EXPECT_EQ(settings.engine, "/usr/games/chocolate-doom");
    EXPECT_EQ(settings.iwad, "/i/freedoom2.wad");
    EXPECT_EQ(settings.options, (Words{"-nogui", "-nosound"}));
    EXPECT_EQ(settings.environment, (Words{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
    EXPECT_EQ(settings.wrapper, (Words{"/usr/bin/stdbuf", "-oL", "-eL"}));
    EXPECT_TRUE(settings.quiet);
    EXPECT_FALSE(settings.timedemo);
    // Reads into the same settings again: the IWAD of the other game must replace the first.
    ASSERT_TRUE(readEngineSettings(configOf(fullConfig), Game::doom, settings, error));
    EXPECT_EQ(settings.iwad, "/i/freedoom1.wad");
}

TEST(EngineSettings, MissingKeysAreNamed) {
    struct Case {
        const char* config;
        Game game;
        const char* error;
    };
    // An IWAD set for DOOM does not serve DOOM2. An environment entry needs both the sign and a
    // name before it, so HOME and =x are refused alike.
    const Case cases[] = {
        {"iwad.doom = /i/1.wad\n", Game::doom, "MACHINE.CFG names no engine (engine = /usr/games/chocolate-doom)"},
        {"engine = /e\niwad.doom = /i/1.wad\n", Game::doom2, "MACHINE.CFG names no IWAD for DOOM2 (iwad.doom2 = ...)"},
        {"engine = /e\niwad.doom = /i/1.wad\nengine.env = HOME\n", Game::doom,
         "engine.env holds \"HOME\", not NAME=VALUE"},
        {"engine = /e\niwad.doom = /i/1.wad\nengine.env = =x\n", Game::doom, "engine.env holds \"=x\", not NAME=VALUE"},
    };
    for (const Case& c : cases) {
        EngineSettings settings;
        std::string error;
        EXPECT_FALSE(readEngineSettings(configOf(c.config), c.game, settings, error)) << c.config;
        EXPECT_EQ(error, c.error);
    }
}

class EngineCommandTest : public ::testing::Test {
protected:
    // The drive must work before the directory is made on it. A fatal failure here keeps the test
    // body from running. The folder is filled in by hand, so these tests do not depend on
    // findGameFolder.
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        ASSERT_TRUE(machine.makeDirs(machine.hostPath('C', "doom")));
        std::string error;
        ASSERT_TRUE(readEngineSettings(configOf(fullConfig), Game::doom, settings, error)) << error;
        folder.dosDir = "C:\\DOOM";
        folder.hostDir = machine.hostPath('C', "doom");
    }

    dos::testing::TempMachine machine{"C"};
    EngineSettings settings;
    GameFolder folder;
};

TEST_F(EngineCommandTest, PointsConfigAndSavesAtTheGameDirectory) {
    // The game's configuration is found whatever the letter case on the host.
    std::string config = machine.hostPath('C', "doom/default.cfg");
    // Written in small letters: the command must name this existing file and not a new DEFAULT.CFG
    // beside it.
    ASSERT_TRUE(machine.writeFile(config, "chatmacro0 \"hi\"\r\n"));
    Command command = engineCommand(settings, folder, "/m/ENGINEX.CFG", {"-warp", "1", "1"});
    EXPECT_EQ(command.program, "/usr/bin/stdbuf");
    // With a wrapper, its first word is the program and the engine moves into the arguments, after
    // the wrapper's own options. The options from the configuration come before the player's
    // words.
    EXPECT_EQ(command.arguments,
              (Words{"-oL", "-eL", "/usr/games/chocolate-doom", "-iwad", "/i/freedoom1.wad", "-config", config,
                     "-savedir", folder.hostDir, "-extraconfig", "/m/ENGINEX.CFG", "-nogui", "-nosound", "-warp", "1",
                     "1"}));
    EXPECT_EQ(command.environment, settings.environment);
}

TEST_F(EngineCommandTest, NewConfigGoesToTheGameDirectoryAndGivenOptionsWin) {
    settings.wrapper.clear();
    settings.options.clear();
    // The empty extra configuration leaves -extraconfig out, and without a wrapper the engine
    // itself is the program. The player's -savedir keeps the game directory's from being added, so
    // the option never stands there twice.
    Command command = engineCommand(settings, folder, "", {"-savedir", "/s", "-skill", "2"});
    EXPECT_EQ(command.program, "/usr/games/chocolate-doom");
    EXPECT_EQ(command.arguments, (Words{"-iwad", "/i/freedoom1.wad", "-config", machine.hostPath('C', "doom/DEFAULT.CFG"),
                                        "-savedir", "/s", "-skill", "2"}));
    // -IWAD in capitals still counts as given and keeps its spelling, which leaves only -savedir
    // to add.
    command = engineCommand(settings, folder, "", {"-IWAD", "/x.wad", "-config", "/c.cfg"});
    EXPECT_EQ(command.arguments, (Words{"-savedir", folder.hostDir, "-IWAD", "/x.wad", "-config", "/c.cfg"}));
}

TEST_F(EngineCommandTest, QuietConfigSilencesEndScreenAndDelay) {
    // The whole text is compared, so an added line or a changed order fails too.
    EXPECT_STREQ(quietConfigText(), "show_endoom 0\nstartup_delay 0\n");
}

TEST(GameFolder, FromTheProgramsDosOrHostPath) {
    dos::testing::TempMachine machine("C");
    ASSERT_EQ(machine.useResult(), 0);
    // The mixed case on the host lets the checks tell the two results apart: the DOS directory
    // comes back in capitals, the host directory as it is spelled on disk.
    ASSERT_TRUE(machine.writeFile(machine.hostPath('C', "Doom2/DOOM2.EXE"), "x"));
    GameFolder folder;
    std::string error;
    ASSERT_TRUE(findGameFolder("C:\\DOOM2\\DOOM2.EXE", folder, error)) << error;
    EXPECT_EQ(folder.dosDir, "C:\\DOOM2");
    EXPECT_EQ(folder.hostDir, machine.hostPath('C', "Doom2"));
    // The program's name may also arrive as a host path, which must lead back to the same DOS
    // directory.
    std::string hostProgram = machine.hostPath('C', "Doom2/DOOM2.EXE");
    ASSERT_TRUE(findGameFolder(hostProgram.c_str(), folder, error)) << error;
    EXPECT_EQ(folder.dosDir, "C:\\DOOM2");
    // A host path that lies under no drive has no DOS directory, so it is refused.
    EXPECT_FALSE(findGameFolder("/usr/games/DOOM2.EXE", folder, error));
    EXPECT_EQ(error, "started outside every drive of the machine");
}

}  // namespace
}  // namespace gameport
