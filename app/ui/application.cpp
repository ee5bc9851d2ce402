#include "app/ui/application.h"

#include "app/startup.h"
#include "app/ui/about_box.h"
#include "app/ui/cheat_codes.h"
#include "app/ui/clock_view.h"
#include "app/ui/commands.h"
#include "app/ui/config_dialog.h"
#include "app/ui/engine_config_dialog.h"
#include "app/ui/drive_list_dialog.h"
#include "app/ui/editor_config_dialog.h"
#include "app/ui/heap_view.h"
#include "app/ui/help_boxes.h"
#include "app/ui/info_line.h"
#include "app/ui/main_window.h"
#include "app/ui/message_box_notices.h"
#include "core/front_end_model.h"
#include "core/settings_store.h"
#include "dialogs/phone_book.h"
#include "dialogs/trashcan.h"
#include "dialogs/ui/pdf_dialog.h"
#include "fileio/ini_io.h"
#include "launch/combined_wad.h"
#include "launch/launch_batch.h"
#include "launch/port_notices.h"
#include "launch/response_file.h"
#include "launch/ui/editor_run.h"
#include "launch/ui/game_options_dialog.h"
#include "launch/ui/net_dialogs.h"
#include "platform/dos/dos.h"

using namespace tui;

const char* const mapAuthorNotice =
    "If you will be creating your own maps, please read the WADREGID.TXT and EXAMPLE.PDF file for "
    "formats and standards!";
const char* const settingsNotSavedMessage =
    "The settings could not be saved to ZORBIN.INI. The disk may be full or write-protected.";

std::string settingsSaveFailure(const IniIO& store) {
    switch (store.errorCode) {
    case 0:
    case dos::errAccessDenied:
    case dos::errDiskFull:
    case dos::errWriteFault: return settingsNotSavedMessage;
    default: return std::string("The settings could not be saved to ZORBIN.INI.\n") + store.errorMessage;
    }
}

namespace {

constexpr int clockWidth = 9;
constexpr int heapWidth = 13;
const char* const pwadListFileName = "PWAD.LST";

}  // namespace

TVovoDedevApp::TVovoDedevApp()
    : TProgInit(&TVovoDedevApp::initStatusLine, &TVovoDedevApp::initMenuBar, &TApplication::initDeskTop) {
    // What the launch and the PWAD commands report comes up as message boxes.
    installNotices(&messageBoxNotices());
    TRect r = getExtent();
    r.a.x = r.b.x - clockWidth;
    r.b.y = r.a.y + 1;
    clock = new TClockView(r);
    clock->growMode = gfGrowLoX | gfGrowHiX;  // stays at the right end when the screen grows
    insert(clock);

    r = getExtent();
    r.a.x = r.b.x - heapWidth;
    r.a.y = r.b.y - 1;
    heap = new THeapView(r);
    heap->growMode = gfGrowAll;  // stays in the bottom right corner
    insert(heap);

    loadSettingsFile();

    mainWindow = new MainWindow(TRect(0, 0, 80, 23), pwadListFileName);
    deskTop->insert(mainWindow);

    if (runState().setupMode != 0) runSetupSteps();
    // Back from a run that failed: what the launcher kept is shown first.
    showLastRunFailure();
}

TVovoDedevApp::~TVovoDedevApp() = default;

TMenuBar* TVovoDedevApp::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(
        r,
        *new TSubMenu("~F~ile", kbAltF) +
            *new TMenuItem("Phone~B~ook...", cmPhoneBook, kbF4, hcPhoneBook, "F4") + newLine() +
            *new TMenuItem("~R~escan Drives...", cmRescanDrives, kbF5, hcRescanDrives, "F5") + newLine() +
            *new TMenuItem("Pwad ~D~escription File...", cmPwadDescription, kbNoKey, hcPwadDescription) +
            newLine() + *new TMenuItem("~T~rash Pwad", cmTrashPwad, kbDel, hcTrashPwad, "Del") + newLine() +
            *new TMenuItem("E~x~it", cmExitZorbin, kbAltX, hcExitZorbin, "Alt-X") +
        *new TSubMenu("~E~dit", kbAltE) +
            *new TMenuItem("~M~ap...", cmEditMap, kbAltA, hcEditMap, "Alt-A") +
            *new TMenuItem("~E~ditor Settings...", cmEditorSettings, kbNoKey, hcEditorSettings) + newLine() +
            *new TMenuItem("More Game ~O~ptions...", cmMoreGameOptions, kbNoKey, hcMoreGameOptions) +
        *new TSubMenu("~R~un", kbAltR) +
            *new TMenuItem("~G~ame", cmRunGame, kbAltG, hcRunGame, "Alt-G") +
            *new TMenuItem("~D~emo...", cmRunDemo, kbAltD, hcRunDemo, "Alt-D") + newLine() +
            *new TMenuItem("~M~odem Game...", cmRunModemGame, kbAltM, hcRunModemGame, "Alt-M") +
            *new TMenuItem("~N~etwork Game...", cmRunNetworkGame, kbAltN, hcRunNetworkGame, "Alt-N") +
            newLine() + *new TMenuItem("DOS ~S~hell", cmRunDosShell, kbAltS, hcRunDosShell, "Alt-S") +
        *new TSubMenu("~C~onfig", kbAltC) +
            *new TMenuItem("~M~odem Play...", cmModemSettings, kbNoKey, hcModemSettings) +
            *new TMenuItem("~N~etwork Play...", cmNetworkSettings, kbNoKey, hcNetworkSettings) + newLine() +
            *new TMenuItem("~Z~orbin Settings...", cmZorbinSettings, kbNoKey, hcZorbinSettings) +
            *new TMenuItem("~E~ngine...", cmEngineSettings, kbNoKey, hcEngineSettings) +
        *new TSubMenu("~H~elp", kbAltH) +
            *new TMenuItem("~A~bout Zorbin", cmAbout, kbNoKey, hcAbout) + newLine() +
            *new TMenuItem("~C~heat Codes", cmCheatCodes, kbNoKey, hcCheatCodes) +
            *new TMenuItem("~K~eys", cmKeysHelp, kbNoKey, hcKeysHelp));
}

TStatusLine* TVovoDedevApp::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    // Two key bindings without text: the line itself is all hint.
    return new TInfoLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem(nullptr, kbF10, cmMenu) +
                                *new TStatusItem(nullptr, kbAltX, cmExitZorbin));
}

void TVovoDedevApp::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    // F1 is taken here, ahead of every view, so that it also works while a
    // dialog runs: the help is that of the view with the focus.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbF1) {
        clearEvent(event);
        showFocusedHelp(getHelpCtx());
    }
}

void TVovoDedevApp::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmAbout) clearEvent(event);  // before the box runs its own loop
    if (dispatchCommand(event.message.command)) clearEvent(event);
}

bool TVovoDedevApp::dispatchCommand(uint16_t command) {
    switch (command) {
    case cmAbout: showAboutBox(); return true;
    case cmCheatCodes: showCheatCodes(); return true;
    case cmKeysHelp: showKeysHelp(); return true;
    case cmRescanDrives: rescanDrives(); return true;
    case cmExitZorbin: exitZorbin(); return true;
    case cmEditorSettings: runEditorConfigDialog(deskTop, mainWindow); return true;
    case cmZorbinSettings: runZorbinConfigDialog(deskTop, mainWindow); return true;
    case cmEngineSettings: runEngineConfigDialog(deskTop); return true;
    case cmMoreGameOptions: runMoreGameOptionsDialog(deskTop); return true;
    case cmRunGame: startGameRun(); return true;
    case cmRunDemo:
        if (runDemoDialog(deskTop) == cmCancel) return true;
        // The game run that follows writes the demo lines and makes it a game.
        runState().pendingRun = runDemo;
        postCommand(cmRunGame);
        return true;
    case cmRunModemGame:
        if (runModemGameDialog(deskTop) != cmCancel) startMultiplayerRun(runModemGame);
        return true;
    case cmRunNetworkGame:
        if (runNetworkGameDialog(deskTop) != cmCancel) startMultiplayerRun(runNetworkGame);
        return true;
    case cmNetworkSettings: runNetworkSettingsDialog(deskTop); return true;
    case cmModemSettings: runModemSettingsDialog(deskTop); return true;
    case cmEditMap:
        if (mainWindow == nullptr || runEditorDialog(deskTop, frontEnd()) == cmCancel) return true;
        if (prepareEditorRun() == 1) finishPreparedRun(runMapEditor);
        return true;
    case cmRunDosShell:
        if (prepareShellRun() == 1) finishPreparedRun(runDosShell);
        return true;
    case cmPhoneBook:
        if (mainWindow != nullptr) runPhoneBookCommand(deskTop, *mainWindow);
        return true;
    case cmTrashPwad:
        if (mainWindow != nullptr) trashSelectedPwad(frontEnd());
        return true;
    case cmPwadDescription:
        if (mainWindow != nullptr) runPwadDescriptionCommand(deskTop, frontEnd());
        return true;
    default: return false;
    }
}

bool TVovoDedevApp::prepareGameRun(const char* program, int16_t runKind) {
    if (mainWindow == nullptr) return false;
    // In this order: the combined WAD (only with replaced maps), the batch
    // or the request, the response file. A failed step ends the preparation.
    const int16_t mapsReplaced = mainWindow->countReplacements() > 0 ? 1 : 0;
    if (mapsReplaced != 0) {
        // The last run's batch names the ZORBIN.WAD about to be rewritten:
        // it goes first, so that a crash during the build never leaves it
        // beside a cut file. The new batch follows the finished build.
        if (fileExists(launchBatchName)) dos::remove(launchBatchName);
        const bool built = buildCombinedWad(frontEnd(), *mainWindow) != 0;
        mainWindow->afterCombinedWad();
        if (!built) return false;
    }
    if (writeLaunchBatch(program) == 0) return false;
    return writeGameResponse(frontEnd(), runKind, mapsReplaced) != 0;
}

void TVovoDedevApp::startGameRun() {
    const Settings& s = settings();
    const int16_t game = s.choices.DoomMode == modeDoom2 ? 1 : 0;
    // pendingRun is 4 when Run / Demo posted this command, 0 otherwise.
    if (prepareGameRun(s.programs.game[game].Exe, runState().pendingRun)) {
        finishPreparedRun(runGame);
    } else {
        runState().pendingRun = runNothing;
    }
}

void TVovoDedevApp::startMultiplayerRun(int16_t runKind) {
    const Settings& s = settings();
    const int16_t game = s.choices.DoomMode == modeDoom2 ? 1 : 0;
    const char* driver = runKind == runModemGame ? s.SerDriver[game] : s.NetDriver[game];
    if (prepareGameRun(driver, runKind)) finishPreparedRun(runKind);
}

void TVovoDedevApp::finishPreparedRun(int16_t runKind) {
    // The exit command saves the settings and ends the event loop; the exit
    // step then hands the run over.
    runState().pendingRun = runKind;
    postCommand(cmExitZorbin);
}

void TVovoDedevApp::idle() {
    TApplication::idle();
    if (clock != nullptr) clock->refresh();
    if (heap != nullptr) heap->refresh();
    if (runState().rescanRequested != 0) {
        runState().rescanRequested = 0;
        postCommand(cmRescanDrives);
    }
}

void TVovoDedevApp::runSetupSteps() {
    showAboutBox();
    messageBox(mapAuthorNotice, mfInformation | mfOKButton);
    runZorbinConfigDialog(deskTop, mainWindow);
    runEditorConfigDialog(deskTop, mainWindow);
    rescanDrives();
}

void TVovoDedevApp::rescanDrives() {
    // The request is answered now, whatever the user chooses; the rescan's
    // own reload of the list must not ask again.
    runState().rescanRequested = 0;
    Settings& s = settings();
    const uint16_t result = runDriveListDialog(deskTop, s.SearchDrives, sizeof s.SearchDrives);
    if (result != cmCancel && result != 0 && mainWindow != nullptr) mainWindow->rescanDrives(s.SearchDrives);
    runState().rescanRequested = 0;
}

bool TVovoDedevApp::saveSettingsAndTable(std::string* failure) {
    if (mainWindow != nullptr) mainWindow->copyDataToSettings();
    // The settings and the replacement table reach the file in one save: a
    // crash between two saves would leave the new settings beside the old
    // table.
    // Only what this front end changed goes into the file, as another front
    // end may have saved it meanwhile (SettingsStore).
    SettingsStore ini;
    bool saved = writeSettings(ini);
    if (mainWindow != nullptr) saved = mainWindow->saveReplacements(ini) && saved;
    saved = ini.save() > 0 && saved;
    if (!saved && failure != nullptr) *failure = settingsSaveFailure(ini);
    return saved;
}

bool TVovoDedevApp::exitZorbin() {
    std::string failure;
    const bool saved = saveSettingsAndTable(&failure);
    if (!saved) messageBox(failure.c_str(), mfWarning | mfOKButton);
    postCommand(cmQuit);
    return saved;
}

void TVovoDedevApp::postCommand(uint16_t command) {
    TEvent event;
    event.what = evCommand;
    event.message.command = command;
    event.message.infoPtr = nullptr;
    putEvent(event);
}
