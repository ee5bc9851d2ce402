// The application frame on the headless screen: the menu bar and its
// shortcuts, hints that follow the focus, the command dispatch, the exit
// command's save, the rescan request and the first-run steps of setup mode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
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
#include "fileio/ini_io.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "wadmaker/wad_maker.h"

using namespace tui;

namespace {

// The application, noting every command that reaches its dispatch.
class RecordingApp : public TVovoDedevApp {
public:
    // The framework's builders sit in a virtual base, which the most
    // derived class initialises.
    explicit RecordingApp(std::vector<uint16_t>& seen)
        : TProgInit(&TVovoDedevApp::initStatusLine, &TVovoDedevApp::initMenuBar, &TApplication::initDeskTop),
          seen(seen) {}
    bool dispatchCommand(uint16_t command) override {
        seen.push_back(command);
        return TVovoDedevApp::dispatchCommand(command);
    }
    std::vector<uint16_t>& seen;
};

struct ApplicationTest : ::testing::Test {
    ScratchDrive drive;
    std::unique_ptr<HeadlessScreen> screen;
    std::vector<uint16_t> commands;
    std::vector<std::string> messages;
    bool answerMessages = true;  // false: message boxes show on the screen
    RecordingApp* app = nullptr;

    void SetUp() override {
        resetFrontEnd();
        screen = std::make_unique<HeadlessScreen>(80, 25);
        installNotices(&messageBoxNotices());
        setMessageBoxHandler([this](const std::string& text, uint16_t options) -> uint16_t {
            messages.push_back(text);
            if (!answerMessages) return 0xFFFF;
            return (options & mfOKButton) != 0 ? cmOK : cmYes;
        });
    }
    void TearDown() override {
        screen->stop();
        screen.reset();
        setMessageBoxHandler({});
        freeCatalogue();
        resetFrontEnd();
    }

    // A PWAD of DOOM maps at a path of drive C: ("WADS/TWO.WAD").
    void putPwad(const std::string& path, std::initializer_list<const char*> maps) {
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(drive.host(path.substr(0, path.rfind('/')))));
        wadmaker::WadBuilder wad;
        for (const char* map : maps) wad.map(map);
        ASSERT_TRUE(wad.write(drive.host(path))) << path;
    }
    // A catalogue found by a rescan, so the next start loads PWAD.LST.
    void catalogueOf(const std::string& path, std::initializer_list<const char*> maps, int16_t game = modeDoom) {
        putPwad(path, maps);
        ASSERT_GE(rescanCatalogue(game, "C", "\\", nullptr), 1);
        freeCatalogue();
    }
    void writeIni(const std::string& text) { drive.writeFile("ZORBIN.INI", text); }

    // Builds and runs the application on the screen's loop thread.
    void startApp() {
        screen->start([this] {
            RecordingApp theApp(commands);
            app = &theApp;
            theApp.run();
            app = nullptr;
        });
        screen->runUntilIdle();
    }
    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t k : codes) screen->pushKey(k);
        screen->runUntilIdle();
    }
    void post(uint16_t command) {
        TEvent event;
        event.what = evCommand;
        event.message.command = command;
        event.message.infoPtr = nullptr;
        screen->pushEvent(event);
        screen->runUntilIdle();
    }
    bool shows(const char* text) { return screen->find(text).y >= 0; }
    int count(uint16_t command) const {
        int n = 0;
        for (uint16_t c : commands) n += c == command ? 1 : 0;
        return n;
    }
    // The section headers of ZORBIN.INI in file order.
    std::vector<std::string> iniSections() {
        std::vector<std::string> sections;
        const std::string text = drive.readFile("ZORBIN.INI");
        size_t at = 0;
        while ((at = text.find('[', at)) != std::string::npos) {
            const size_t end = text.find(']', at);
            sections.push_back(text.substr(at + 1, end - at - 1));
            at = end;
        }
        return sections;
    }
};

TEST_F(ApplicationTest, MenuBarClockAndStatusLine) {
    catalogueOf("WADS/TWO.WAD", {"E1M1", "E1M2"});
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    startApp();
    const std::string top = screen->rowText(0);
    EXPECT_EQ(top.substr(0, 40), "  File  Edit  Run  Config  Help         ");
    // The clock's text ("%2d:%02d" and am/pm) on the last nine columns.
    EXPECT_TRUE(top.substr(71, 7).find(':') == 2) << top;
    EXPECT_TRUE(top.substr(77, 1) == "m") << top;
    // The free-memory display on the last 13 columns of the bottom line.
    const std::string bottom = screen->statusLineText();
    EXPECT_EQ(bottom.substr(67, 4), "Free") << bottom;
    // The PWAD list has the focus and its hint shows.
    EXPECT_NE(bottom.find("Select a PWAD to view the map(s) it contains"), std::string::npos) << bottom;
}

TEST_F(ApplicationTest, ClockAndFreeMemoryFollowTheScreenSize) {
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    startApp();
    screen->resizeTo(100, 30);
    keys({kbRight});  // the application takes the new size at its next event
    EXPECT_EQ(screen->rowText(0).substr(91 + 2, 1), ":") << screen->rowText(0);
    EXPECT_EQ(screen->rowText(29).substr(87, 4), "Free") << screen->rowText(29);
    EXPECT_EQ(screen->rowText(29).substr(99, 1), "b") << screen->rowText(29);
    screen->resizeTo(80, 25);
    keys({kbLeft});
    EXPECT_EQ(screen->rowText(0).substr(71 + 2, 1), ":") << screen->rowText(0);
    EXPECT_EQ(screen->rowText(24).substr(67, 4), "Free") << screen->rowText(24);
    EXPECT_EQ(screen->rowText(24).substr(79, 1), "b") << screen->rowText(24);
}

struct MenuCase {
    uint16_t altKey;
    std::vector<std::string> items;  // as shown: title, blanks, shortcut
};

TEST_F(ApplicationTest, EveryMenuItemWithItsShortcut) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    startApp();
    const MenuCase menus[] = {
        {kbAltF, {"PhoneBook...", "F4", "Rescan Drives...", "F5", "Pwad Description File...", "Trash Pwad", "Del",
                  "Exit", "Alt-X"}},
        {kbAltE, {"Map...", "Alt-A", "Editor Settings...", "More Game Options..."}},
        {kbAltR, {"Game", "Alt-G", "Demo...", "Alt-D", "Modem Game...", "Alt-M", "Network Game...", "Alt-N",
                  "DOS Shell", "Alt-S"}},
        {kbAltC, {"Modem Play...", "Network Play...", "Zorbin Settings..."}},
        {kbAltH, {"About Zorbin", "Cheat Codes", "Keys"}},
    };
    for (const MenuCase& m : menus) {
        keys({m.altKey});
        for (const std::string& item : m.items) EXPECT_TRUE(shows(item.c_str())) << item;
        keys({kbEsc});
    }
    EXPECT_TRUE(commands.empty());
}

struct HintCase {
    std::vector<uint16_t> keys;
    const char* hint;
};

TEST_F(ApplicationTest, HintsFollowTheMenuItems) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    startApp();
    const HintCase cases[] = {
        {{kbAltF}, "Add, Replace and Remove opponents in your phonebook"},
        {{kbAltF, kbDown}, "Scan your drives for all pwads playable in current game"},
        {{kbAltF, kbDown, kbDown, kbDown, kbDown}, "Exit to operating system"},
        {{kbAltE, kbDown, kbDown}, "Specify less frequently used game options"},
        {{kbAltR, kbUp}, "Run a DOS shell, then return to ZORBIN"},
        {{kbAltC}, "Configure modem settings for a modem game"},
        {{kbAltC, kbDown, kbDown}, "Configure ZORBIN settings"},
        {{kbAltH, kbDown}, "View the cheat codes for the current game"},
        {{kbAltH, kbDown, kbDown}, "View the keys that matter"},
        // F10 (the status line's key) opens the menu bar on its first menu.
        {{kbF10, kbDown}, "Add, Replace and Remove opponents in your phonebook"},
    };
    for (const HintCase& c : cases) {
        for (uint16_t k : c.keys) screen->pushKey(k);
        screen->runUntilIdle();
        EXPECT_NE(screen->statusLineText().find(c.hint), std::string::npos) << c.hint;
        keys({kbEsc, kbEsc});
    }
}

TEST_F(ApplicationTest, F1ShowsTheHelpOfWhatHasTheFocus) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    startApp();
    // The PWAD list has the focus at the start.
    keys({kbF1});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The PWADs found on the drives searched", 0), 0u) << messages[0];

    // The IWAD map list: its hint and its help tell how the warp target is set.
    bool onIwadMaps = false;
    for (int tab = 0; tab < 12 && !onIwadMaps; ++tab) {
        keys({kbTab});
        onIwadMaps = screen->statusLineText().find("IWad Map to replace; Space or a double click sets the warp "
                                                   "target") != std::string::npos;
    }
    ASSERT_TRUE(onIwadMaps) << screen->statusLineText();
    keys({kbF1});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("Space or a double click sets the warp target"), std::string::npos) << messages[1];

    // In a dialog, a control without a text of its own gets its hint.
    post(cmZorbinSettings);
    ASSERT_TRUE(shows("ZORBIN Settings"));
    keys({kbF1});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2], "Enter the directory where your DOOM 1 files are");
    EXPECT_TRUE(shows("ZORBIN Settings"));  // the dialog stays
    keys({kbEsc});
    EXPECT_TRUE(commands.empty() || count(cmZorbinSettings) == 1);
}

TEST_F(ApplicationTest, HelpKeysListsTheKeysThatMatter) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    startApp();
    keys({kbAltH, kbDown, kbDown, kbEnter});
    EXPECT_EQ(count(cmKeysHelp), 1);
    for (const char* line : {"Space, double click  set the warp target '>>' in the IWad Maps",
                             "Alt-P  Alt-T  Alt-L  RePlace, ReStore, Restore All",
                             "F4  F5  Del          phone book, rescan drives, trash the PWAD"}) {
        EXPECT_TRUE(shows(line)) << line << "\n" << screen->text();
    }
    keys({kbEnter});
    EXPECT_FALSE(shows("RePlace, ReStore, Restore All"));
}

struct ShortcutCase {
    uint16_t key;
    uint16_t command;
};

// The run commands and their dialogs are the game launch's; its tests
// (launch/tests) check their shortcuts and what they do.
TEST_F(ApplicationTest, PwadManagementShortcutsGiveTheirCommands) {
    // F4 opens the phone book and Del asks before trashing the selected
    // PWAD; Esc leaves each without a change. What the commands do is tested
    // with the dialogs themselves.
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1", "E1M2"});
    startApp();
    const ShortcutCase cases[] = {
        {kbF4, cmPhoneBook},
        {kbDel, cmTrashPwad},
    };
    // The free memory on the status line is the machine's own and may
    // change from one frame to the next: the rest of the screen must not.
    const auto screenButFreeMemory = [this] {
        std::string rows;
        for (int row = 0; row < 24; ++row) rows += screen->rowText(row) + "\n";
        return rows + screen->rowText(24).substr(0, 67);
    };
    const std::string before = screenButFreeMemory();
    for (const ShortcutCase& c : cases) {
        commands.clear();
        keys({c.key});
        EXPECT_EQ(count(c.command), 1) << c.command;
        keys({kbEsc});
        EXPECT_EQ(screenButFreeMemory(), before) << "command " << c.command << " left the screen changed";
    }
    EXPECT_EQ(runState().pendingRun, 0);
    EXPECT_FALSE(screen->finished());
}

TEST_F(ApplicationTest, AltSIsTheDosShellNotTheRestoreButton) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1", "E1M2"});
    startApp();
    ASSERT_NE(app, nullptr);
    keys({kbAltP});  // Re~P~lace: IWAD map 01 gets the PWAD's first map
    ASSERT_EQ(app->mainWindow->countReplacements(), 1);
    commands.clear();
    keys({kbAltS});
    EXPECT_EQ(count(cmRunDosShell), 1);
    EXPECT_EQ(app->mainWindow->countReplacements(), 1);  // nothing restored
}

TEST_F(ApplicationTest, TheRestoreButtonsHotKeysAreFreeLetters) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1", "E1M2"});
    startApp();
    ASSERT_NE(app, nullptr);
    // The buttons read as before, their hot letters where no other key is.
    EXPECT_TRUE(shows("ReStore"));
    EXPECT_TRUE(shows("Restore All"));
    keys({kbAltP, kbAltP});
    ASSERT_EQ(app->mainWindow->countReplacements(), 2);
    commands.clear();
    keys({kbAltL});  // Restore A~l~l
    EXPECT_EQ(app->mainWindow->countReplacements(), 0);
    keys({kbAltP});
    commands.clear();
    keys({kbAltA});  // Alt-A stays the map editor's key
    EXPECT_EQ(count(cmEditMap), 1);
}

TEST_F(ApplicationTest, TypedMenuKeystrokesOpenTheSettingsDialogs) {
    // After a missing program the run commands type Alt-C Z or Alt-E E into
    // the keyboard buffer: the menu's hotkeys must lead to the settings.
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    startApp();
    keyboard::pushKeystroke(0, 0x2E);  // Alt-C
    keyboard::pushKeystroke('Z', 0);
    screen->runUntilIdle();
    EXPECT_TRUE(shows("ZORBIN Settings"));
    EXPECT_EQ(count(cmZorbinSettings), 1);
    keys({kbEsc});
    EXPECT_FALSE(shows("ZORBIN Settings"));

    keyboard::pushKeystroke(0, 0x12);  // Alt-E
    keyboard::pushKeystroke('E', 0);
    screen->runUntilIdle();
    EXPECT_TRUE(shows("Editor Settings"));
    EXPECT_EQ(count(cmEditorSettings), 1);
    keys({kbEsc});
    EXPECT_FALSE(shows("Editor Settings"));
}

TEST_F(ApplicationTest, HandEditedRowsAndWarpTargetStartSafely) {
    writeIni("[GameSettings]\r\nWarpTo = 77\r\nEpisode = 9\r\n[Zorbin]\r\nUseZEM = False\r\nPWadFocusItem = 999\r\n"
             "PMapFocusItem = -4\r\nIMapFocusItem = 31\r\n[MapReplacements]\r\nMap01 = 40 2\r\nMap02 = x\r\n");
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    startApp();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(shows("PWAD.LST"));
    EXPECT_EQ(app->mainWindow->countReplacements(), 0);
    keys({kbAltX});
    EXPECT_TRUE(screen->finished());
}

TEST_F(ApplicationTest, CheatCodesOfTheChosenGameChangeNoSetting) {
    writeIni("[GameSettings]\r\nDoomMode = 1\r\n[Zorbin]\r\nUseZEM = False\r\n");
    catalogueOf("WADS/TWO.WAD", {"MAP01"}, modeDoom2);
    startApp();
    const Settings before = settings();
    keys({kbAltH, kbDown, kbEnter});
    EXPECT_TRUE(shows("DOOM II Cheat Codes"));
    EXPECT_TRUE(shows("Warp to map ## (ie 02)"));
    keys({kbEnter});
    EXPECT_FALSE(shows("Cheat Codes"));
    EXPECT_EQ(std::memcmp(&before, &settings(), sizeof before), 0);

    keys({kbAltH, kbEnter});
    EXPECT_TRUE(shows("About Zorbin"));
    keys({kbEnter});
    EXPECT_FALSE(shows("About Zorbin"));
}

TEST_F(ApplicationTest, ExitSavesSettingsAndReplacementsInTheFileOrder) {
    catalogueOf("WADS/TWO.WAD", {"E1M1", "E1M2"});
    // No ZORBIN.INI: the save creates it.
    startApp();
    keys({kbAltP, kbAltP});
    ASSERT_EQ(app->mainWindow->countReplacements(), 2);
    keys({kbAltX});
    EXPECT_TRUE(screen->finished());
    EXPECT_EQ(count(cmExitZorbin), 1);
    const std::vector<std::string> expected = {"GameSettings", "PhoneBook", "ChatMacros", "Zorbin",
                                               "NetWork",      "Serial",    "DoomEditor", "MapReplacements"};
    EXPECT_EQ(iniSections(), expected);
    const std::string ini = drive.readFile("ZORBIN.INI");
    EXPECT_NE(ini.find("Map01 = 0 0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Map02 = 0 0\r\n"), std::string::npos) << ini;
    EXPECT_TRUE(messages.empty());
}

TEST_F(ApplicationTest, ExitWarnsWhenTheSettingsCannotBeSaved) {
    catalogueOf("WADS/TWO.WAD", {"E1M1"});
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    startApp();
    settings().choices.Skill = 1;
    // A write-protected disk: the directory takes no new file.
    ::chmod(drive.host("").c_str(), 0555);
    ::chmod(drive.host("ZORBIN.INI").c_str(), 0444);
    keys({kbAltX});
    ::chmod(drive.host("").c_str(), 0755);
    EXPECT_TRUE(screen->finished());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], settingsNotSavedMessage);
    EXPECT_EQ(drive.readFile("ZORBIN.INI"), "[Zorbin]\r\nUseZEM = False\r\n");
}

TEST_F(ApplicationTest, MissingListOpensTheDriveDialogOnce) {
    writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    putPwad("WADS/TWO.WAD", {"E1M1", "E1M2"});
    startApp();  // no PWAD.LST: F5 typed and a rescan requested
    EXPECT_TRUE(shows("File Search"));
    keys({kbEsc});
    EXPECT_FALSE(shows("File Search"));
    EXPECT_EQ(count(cmRescanDrives), 1);
    EXPECT_EQ(runState().rescanRequested, 0);
    // A rescan asked for by hand still opens it.
    keys({kbF5});
    EXPECT_TRUE(shows("File Search"));
    keys({kbEnter});
    EXPECT_FALSE(shows("File Search"));
    EXPECT_TRUE(shows("TWO"));
    EXPECT_EQ(count(cmRescanDrives), 2);
}

TEST_F(ApplicationTest, SetupModeStepsInOrderEndingInARescan) {
    putPwad("WADS/TWO.WAD", {"E1M1", "E1M2"});
    runState().setupMode = 1;
    startApp();
    // Whatever the missing list said came before the first-run steps.
    const size_t before = messages.size();
    EXPECT_TRUE(shows("About Zorbin"));
    keys({kbEnter});
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), mapAuthorNotice);
    EXPECT_TRUE(shows("ZORBIN Settings"));
    keys({kbEnter});
    EXPECT_TRUE(shows("Editor Settings"));
    keys({kbEnter});
    EXPECT_TRUE(shows("File Search"));
    keys({kbEnter});
    // The rescan built the list; nothing asks for the drives again.
    EXPECT_FALSE(shows("File Search"));
    EXPECT_TRUE(shows("TWO"));
    EXPECT_TRUE(drive.exists("PWAD.LST"));
    EXPECT_EQ(count(cmRescanDrives), 0);
    EXPECT_EQ(runState().rescanRequested, 0);
    keys({kbAltX});
    EXPECT_TRUE(screen->finished());
    EXPECT_TRUE(drive.exists("ZORBIN.INI"));
}

TEST_F(ApplicationTest, SetupModeWithTheDriveListCancelled) {
    runState().setupMode = 1;
    startApp();
    keys({kbEnter, kbEnter, kbEnter});  // about box, settings, editor settings
    EXPECT_TRUE(shows("File Search"));
    keys({kbEsc});
    EXPECT_FALSE(shows("File Search"));
    EXPECT_FALSE(drive.exists("PWAD.LST"));
    EXPECT_EQ(count(cmRescanDrives), 0);
    EXPECT_FALSE(screen->finished());
}

TEST(SettingsSaveFailure, SaysWhatFailed) {
    const struct {
        int16_t code;
        std::string message;
    } cases[] = {
        {0, settingsNotSavedMessage},  // an entry the store refused
        {dos::errAccessDenied, settingsNotSavedMessage},
        {dos::errDiskFull, settingsNotSavedMessage},
        {dos::errWriteFault, settingsNotSavedMessage},
        {dos::errFileNotFound, "The settings could not be saved to ZORBIN.INI.\nIniIO: File not found"},
        {dos::errPathNotFound, "The settings could not be saved to ZORBIN.INI.\nIniIO: Path not found"},
        {dos::errLockViolation, "The settings could not be saved to ZORBIN.INI.\nIniIO: Lock violation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        IniIO store("C:\\NOWHERE\\ZORBIN.INI", std::string());
        if (c.code != 0) store.setError(c.code);
        EXPECT_EQ(settingsSaveFailure(store), c.message);
        store.modified = 0;
    }
}

}  // namespace
