// The run commands of the application's dispatch on the headless screen:
// what each leaves on disk, runState().pendingRun, and whether the application closes.
// Run / Game with and without replaced maps, a missing game, a failed
// combined WAD, a response file that cannot be written, Run / Demo, the
// modem and network games and their cancelled dialogs, the driver method,
// the DOS shell and the map editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/message_box_notices.h"
#include "app/ui/application.h"
#include "app/ui/commands.h"
#include "app/ui/main_window.h"
#include "catalogue/pwad_catalogue.h"
#include "core/settings.h"
#include "core/tests/scratch_drive.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "wadmaker/wad_maker.h"

using namespace tui;

namespace {

// The whole batch a game run leaves under the batch method: change to the game's drive and
// directory, start the game on the response file, come back and start the front end again. Tests
// compare it byte for byte, so line endings and the letter case of the last line count.
const char* const gameBatch =
    "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n";

// The application, noting every command that reaches its dispatch.
class RecordingApp : public TVovoDedevApp {
public:
    // TProgInit is a virtual base, so the most derived class has to construct it. For this object
    // the initialisation inside TVovoDedevApp is skipped, and the three factory functions must be
    // named again here.
    explicit RecordingApp(std::vector<uint16_t>& seen)
        : TProgInit(&TVovoDedevApp::initStatusLine, &TVovoDedevApp::initMenuBar, &TApplication::initDeskTop),
          seen(seen) {}
    // The command is noted before it is forwarded, so a command that closes the application or is
    // refused still counts.
    bool dispatchCommand(uint16_t command) override {
        seen.push_back(command);
        return TVovoDedevApp::dispatchCommand(command);
    }
    // A reference to the fixture's list, because the application object is gone by the time a test
    // counts the commands.
    std::vector<uint16_t>& seen;
};

struct RunDispatchTest : ::testing::Test {
    ScratchDrive drive;
    std::unique_ptr<HeadlessScreen> screen;
    std::vector<uint16_t> commands;
    std::vector<std::string> messages;
    RecordingApp* app = nullptr;

    // Each test starts from a reset front end, with a game, two drivers, the stub and one two-map
    // PWAD on the scratch drive. The tests then change files or settings before calling startApp.
    void SetUp() override {
        resetFrontEnd();
        runState().programDir = "C:\\ZORBIN";
        screen = std::make_unique<HeadlessScreen>(80, 25);
        installNotices(&messageBoxNotices());
        // Stands in for the modal box: it keeps the text and answers OK at once, so no key has to
        // be pushed to close a message.
        setMessageBoxHandler([this](const std::string& text, uint16_t) -> uint16_t {
            messages.push_back(text);
            return cmOK;
        });
        drive.writeFile("DOOM/DOOM.EXE", "game");
        drive.writeFile("DOOM/SERSETUP.EXE", "serial driver");
        drive.writeFile("DOOM/IPXSETUP.EXE", "network driver");
        drive.writeFile("ZORBIN/MOLTRAKE.EXE", "stub");
        putPwad("WADS/TWO.WAD", {"E1M1", "E1M2"});
        // The scan must find TWO.WAD, or the tests with replaced maps would have no PWAD to refer
        // to. The catalogue is then freed, so the application does not start with the scan's copy
        // still in memory.
        ASSERT_GE(rescanCatalogue(modeDoom, "C", "\\", nullptr), 1);
        freeCatalogue();
        writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    }
    // The screen is stopped and destroyed first, while the handler that captures this fixture is
    // still valid. The handler is then cleared so that it cannot outlive the fixture it writes to.
    void TearDown() override {
        screen->stop();
        screen.reset();
        setMessageBoxHandler({});
        freeCatalogue();
        resetFrontEnd();
    }

    // Writes a PWAD holding the named maps, in the given order.
    void putPwad(const std::string& path, std::initializer_list<const char*> maps) {
        wadmaker::WadBuilder wad;
        for (const char* map : maps) wad.map(map);
        drive.writeFile(path, wad.bytes());
    }
    // Replaces the complete settings file, so a test with its own text has to repeat the UseZEM
    // line from SetUp if it wants the batch method. Call it before startApp.
    void writeIni(const std::string& text) { drive.writeFile("ZORBIN.INI", text); }

    // The application lives inside the callable and run() holds it there until it closes, so `app`
    // is null again afterwards. The call returns once the application waits for input, or has
    // ended.
    void startApp() {
        screen->start([this] {
            RecordingApp theApp(commands);
            app = &theApp;
            theApp.run();
            app = nullptr;
        });
        screen->runUntilIdle();
    }
    // Queues the whole list before the application runs again. Tests that want to look at a dialog
    // before answering it use separate calls.
    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t k : codes) screen->pushKey(k);
        screen->runUntilIdle();
    }
    // A negative row from find means that the text is nowhere on the screen.
    bool shows(const char* text) { return screen->find(text).y >= 0; }
    int count(uint16_t command) const {
        int n = 0;
        for (uint16_t c : commands) n += c == command ? 1 : 0;
        return n;
    }
    std::string file(const char* name) { return drive.readFile(name); }
};

TEST_F(RunDispatchTest, RunGameWithoutReplacedMaps) {
    startApp();
    keys({kbAltG});
    EXPECT_EQ(count(cmRunGame), 1);
    // The streamed messages[0] is evaluated only when the expectation fails, that is when a
    // message exists, so an empty list is never indexed.
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runGame);
    // The run closes the application through the exit command, which passes the same dispatch and
    // is therefore recorded.
    EXPECT_EQ(count(cmExitZorbin), 1);
    EXPECT_TRUE(screen->finished());
    EXPECT_EQ(file("ZORB-IN.BAT"), gameBatch);
    // With no replaced map there is no -file line, and the next check confirms that no combined
    // WAD was built.
    EXPECT_EQ(file("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n");
    EXPECT_FALSE(drive.exists("ZORBIN.WAD"));
    // The exit command saved the settings.
    EXPECT_NE(file("ZORBIN.INI").find("[GameSettings]"), std::string::npos);
}

TEST_F(RunDispatchTest, RunGameWithAReplacedMapBuildsTheCombinedWad) {
    // WarpTo counts from zero: the 1 here comes out as "-warp 1 2" in the response file, the map
    // that Map02 replaces.
    writeIni("[Zorbin]\r\nUseZEM = False\r\n[GameSettings]\r\nWarpTo = 1\r\n[MapReplacements]\r\nMap02 = 0 1\r\n");
    startApp();
    keys({kbAltG});
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runGame);
    EXPECT_TRUE(screen->finished());
    EXPECT_EQ(file("ZORB-IN.BAT"), gameBatch);
    EXPECT_EQ(file("ZORBIN.RSP"), "-warp 1 2\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
    const std::string wad = file("ZORBIN.WAD");
    // A WAD header takes 12 bytes: a four-letter mark and two 32-bit numbers. A shorter file stops
    // the test here.
    ASSERT_GE(wad.size(), 12u);
    EXPECT_EQ(wad.substr(0, 4), "PWAD");
    // The explicit length of 8 keeps the four zero bytes that pad the name in the WAD directory.
    // Without it the string would end after "E1M2" and the padding would go unchecked.
    EXPECT_NE(wad.find(std::string("E1M2\0\0\0\0", 8)), std::string::npos);
}

TEST_F(RunDispatchTest, AMissingGameKeepsTheApplicationAndOpensTheSettings) {
    std::filesystem::remove(drive.host("DOOM/DOOM.EXE"));
    startApp();
    keys({kbAltG});
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't find DOOM executable: \nC:\\DOOM\\DOOM.EXE");
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
    EXPECT_EQ(count(cmExitZorbin), 0);
    // Alt+C and Z, typed into the keyboard buffer, open the settings dialog.
    EXPECT_TRUE(shows("ZORBIN Settings"));
    // The missing game is noticed before either file is written, so nothing is left behind.
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_FALSE(drive.exists("ZORBIN.RSP"));
}

TEST_F(RunDispatchTest, AFailedCombinedWadStartsNothing) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n[MapReplacements]\r\nMap01 = 0 0\r\n");
    // The PWAD is removed after SetUp has scanned it: the catalogue still knows the name, but the
    // file can no longer be opened when the maps are combined.
    std::filesystem::remove(drive.host("WADS/TWO.WAD"));
    startApp();
    keys({kbAltG});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't open file C:\\WADS\\TWO.WAD.    Try Refreshing the pwad list.");
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
    // The combined WAD comes before the batch and the response file, so its failure leaves neither
    // of them.
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_FALSE(drive.exists("ZORBIN.RSP"));
}

TEST_F(RunDispatchTest, AResponseFileThatCannotBeWrittenLeavesTheBatch) {
    // A directory with the response file's name makes creating the file fail.
    std::filesystem::create_directory(drive.host("ZORBIN.RSP"));
    startApp();
    keys({kbAltG});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't create game response file!  Unable to run game.");
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
    // The batch is written before the response file and stays on disk when the run is abandoned.
    // The next test covers its removal.
    EXPECT_EQ(file("ZORB-IN.BAT"), gameBatch);
}

TEST_F(RunDispatchTest, QuittingAfterAnAbandonedRunRemovesItsBatchAndWad) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n[MapReplacements]\r\nMap01 = 0 0\r\n");
    std::filesystem::create_directory(drive.host("ZORBIN.RSP"));
    startApp();
    keys({kbAltG});
    // Both files must exist at this point, or finding them gone at the end would prove nothing.
    ASSERT_TRUE(drive.exists("ZORB-IN.BAT"));
    ASSERT_TRUE(drive.exists("ZORBIN.WAD"));
    keys({kbAltX});
    EXPECT_TRUE(screen->finished());
    EXPECT_EQ(runState().pendingRun, runNothing);
    // The exit step with nothing pending: no keys typed, the run's files gone.
    EXPECT_EQ(finishRun(), exitNormal);
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_FALSE(drive.exists("ZORBIN.WAD"));
    EXPECT_TRUE(keyboard::buffer().peekAll().empty());
}

TEST_F(RunDispatchTest, RunDemoPreparesAGameWithTheDemoLines) {
    startApp();
    keys({kbAltD});
    EXPECT_EQ(count(cmRunDemo), 1);
    ASSERT_TRUE(shows("Run Game Demo")) << screen->text();
    // Enter presses OK, the default button, and accepts the dialog as it opened. The unchanged
    // name gives DEMO2 below.
    keys({kbEnter});
    // The accepted demo dialog goes on through the ordinary game command, so the batch is the same
    // as for a game.
    EXPECT_EQ(count(cmRunGame), 1);
    EXPECT_EQ(runState().pendingRun, runGame);
    EXPECT_TRUE(screen->finished());
    EXPECT_EQ(file("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-playdemo DEMO2\r\n");
    EXPECT_EQ(file("ZORB-IN.BAT"), gameBatch);
}

TEST_F(RunDispatchTest, AFailedDemoRunGoesBackToNothingPending) {
    // Without the stub the game run fails after the demo dialog was accepted, which is the path
    // that has to put pendingRun back.
    std::filesystem::remove(drive.host("ZORBIN/MOLTRAKE.EXE"));
    startApp();
    keys({kbAltD});
    keys({kbEnter});
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
}

TEST_F(RunDispatchTest, ModemGameRunsTheSerialDriver) {
    // The number is placed in the live settings and in the file, so it holds whichever of the two
    // the dialog is filled from.
    std::snprintf(settings().CurOppPhone, sizeof settings().CurOppPhone, "%s", "555-1234");
    writeIni("[Zorbin]\r\nUseZEM = False\r\n[PhoneBook]\r\nCurOppPhone = 555-1234\r\n");
    startApp();
    keys({kbAltM});
    ASSERT_TRUE(shows("Run Modem Game")) << screen->text();
    keys({kbEnter});
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runModemGame);
    EXPECT_TRUE(screen->finished());
    // Differs from gameBatch in one line: the serial driver is started in place of the game and
    // receives the same response file.
    EXPECT_EQ(file("ZORB-IN.BAT"),
              "@echo off\r\nC:\r\ncd C:\\DOOM\r\nSERSETUP.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\n"
              "MOLTrake\r\n");
    EXPECT_EQ(file("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-com1\r\n-dial 555-1234\r\n");
}

TEST_F(RunDispatchTest, NetworkGameRunsTheNetworkDriver) {
    startApp();
    keys({kbAltN});
    ASSERT_TRUE(shows("Run Network Game")) << screen->text();
    keys({kbEnter});
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runNetworkGame);
    EXPECT_TRUE(screen->finished());
    // The line ends on both sides make this match a whole batch line, not part of a longer one.
    EXPECT_NE(file("ZORB-IN.BAT").find("\r\nIPXSETUP.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\n"), std::string::npos);
    EXPECT_EQ(file("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-nodes 2\r\n");
}

TEST_F(RunDispatchTest, CancelledRunDialogsPrepareNothing) {
    startApp();
    // Each dialog is opened and cancelled before the next key, so the three cases cannot overlap.
    for (uint16_t key : {kbAltM, kbAltN, kbAltD}) {
        keys({key});
        keys({kbEsc});
    }
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
    EXPECT_EQ(count(cmRunGame), 0);
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_FALSE(drive.exists("ZORBIN.RSP"));
}

TEST_F(RunDispatchTest, TheDriverMethodFillsTheRequestInsteadOfABatch) {
    // Selects the driver method in the file and in the live settings. The flag for having been
    // started by the driver is set as well, before the application starts.
    writeIni("[Zorbin]\r\nUseZEM = True\r\n");
    settings().UseZEM = 1;
    runState().startedByDriver = 1;
    startApp();
    keys({kbAltG});
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runGame);
    EXPECT_TRUE(screen->finished());
    // The program and its arguments are kept apart in the request. The response file is still
    // written, because the arguments point to it.
    EXPECT_EQ(runState().requestProgram, "C:\\DOOM\\DOOM.EXE");
    EXPECT_EQ(runState().requestArgs, "@C:\\ZORBIN\\ZORBIN.RSP");
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
    EXPECT_EQ(file("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n");
}

TEST_F(RunDispatchTest, DosShellRunsANestedInterpreter) {
    startApp();
    keys({kbAltS});
    EXPECT_EQ(count(cmRunDosShell), 1);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runDosShell);
    EXPECT_TRUE(screen->finished());
    // The shell needs no change of drive or directory before it starts, but it ends with the same
    // return lines as a game.
    EXPECT_EQ(file("ZORB-IN.BAT"),
              "@echo off\r\ncls\r\necho Type Exit to return to ZORBIN...\r\ncommand\r\nC:\r\ncd C:\\ZORBIN\r\n"
              "MOLTrake\r\n");
}

TEST_F(RunDispatchTest, MapEditorOnTheSelectedPwad) {
    drive.writeFile("DMAPEDIT/DMAPEDIT.EXE", "editor");
    // DisableEdRunDlg skips the parameter dialog, so Alt+A alone leads to the run, and
    // PassFileName supplies the path of the selected PWAD.
    writeIni("[Zorbin]\r\nUseZEM = False\r\n[DoomEditor]\r\nDisableEdRunDlg = True\r\nPassFileName = True\r\n");
    startApp();
    keys({kbAltA});
    EXPECT_EQ(count(cmEditMap), 1);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(runState().pendingRun, runMapEditor);
    EXPECT_TRUE(screen->finished());
    // The spaces around the editor line are expected: the slot for CALL is empty in front of
    // DMAPEDIT.EXE, and the additional parameters are empty after the PWAD.
    EXPECT_EQ(file("ZORB-IN.BAT"),
              "@echo off\r\nC:\r\ncd C:\\DMAPEDIT\r\n DMAPEDIT.EXE C:\\WADS\\TWO.WAD \r\nC:\r\ncd C:\\ZORBIN\r\n"
              "MOLTrake\r\n");
}

TEST_F(RunDispatchTest, ACancelledOrFailedEditorRunKeepsTheApplication) {
    startApp();
    keys({kbAltA});
    ASSERT_TRUE(shows("Run Map Editor")) << screen->text();
    keys({kbEsc});
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
    EXPECT_TRUE(messages.empty());
    // OK without an editor program: its message, no run.
    keys({kbAltA});
    // SetUp creates no DMAPEDIT.EXE, so accepting the dialog gets as far as the check for the
    // editor and stops there.
    keys({kbEnter});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't find map editor: \nC:\\DMAPEDIT\\DMAPEDIT.EXE");
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
}

TEST_F(RunDispatchTest, SettingsDialogsOfTheRunsOpenFromTheConfigMenu) {
    startApp();
    const struct {
        uint16_t command;
        const char* title;
    } cases[] = {
        {cmModemSettings, "Configure Modem Play"},
        {cmNetworkSettings, "Configure Network Play"},
        {cmMoreGameOptions, "Additional Game Settings"},
    };
    // The commands are pushed as events, without walking through the menu. Esc has to remove each
    // title before the next dialog is tried.
    for (const auto& c : cases) {
        TEvent event;
        event.what = evCommand;
        event.message.command = c.command;
        event.message.infoPtr = nullptr;
        screen->pushEvent(event);
        screen->runUntilIdle();
        EXPECT_TRUE(shows(c.title)) << c.title;
        keys({kbEsc});
        EXPECT_FALSE(shows(c.title)) << c.title;
    }
    EXPECT_EQ(runState().pendingRun, runNothing);
    EXPECT_FALSE(screen->finished());
}

}  // namespace
