// TVovoDedevApp: the application object of ZORBIN.EXE. It builds the frame
// around the main window (the menu bar with the clock at its right end,
// the status line with its hints and the free-memory display at its right
// end), loads the settings, creates the main window on the desktop and, in
// setup mode (no ZORBIN.INI at start-up), runs the first-run steps: the
// about box, the notice for map authors, the program settings, the editor
// settings and the drive list, followed by a rescan unless the drive list
// was cancelled.
//
// The command dispatch turns menu commands into dialogs and runs; the exit
// command (208) copies the window's data into the settings, saves them and
// the map replacement table to ZORBIN.INI and ends the event loop. When the
// file cannot be written a warning box says so before the program ends.
//
// Idle processing refreshes the clock and the free-memory display and
// answers a rescan request (rescanRequested, set when PWAD.LST could not be
// loaded) with one Rescan Drives command. A rescan that has run, or whose
// drive dialog was cancelled, settles the request: the drive dialog is
// never opened twice for one start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/tui.h"

class MainWindow;
class TClockView;
class THeapView;

// The texts the application shows itself.
extern const char* const mapAuthorNotice;
extern const char* const settingsNotSavedMessage;

class IniIO;
// The warning of a failed save of the settings: settingsNotSavedMessage
// when the disk refused the file (full, write-protected, a write fault, an
// entry refused), else what failed, as the store recorded it.
std::string settingsSaveFailure(const IniIO& store);

class TVovoDedevApp : public tui::TApplication {
public:
    TVovoDedevApp();
    ~TVovoDedevApp() override;

    static tui::TMenuBar* initMenuBar(tui::TRect r);
    static tui::TStatusLine* initStatusLine(tui::TRect r);

    // The framework's handling first (the menu bar and status line turn
    // their keys into commands there), then dispatchCommand for a command.
    void handleEvent(tui::TEvent& event) override;
    // The framework's events, with F1 taken out: it shows the help of the
    // view that has the focus.
    void getEvent(tui::TEvent& event) override;
    // The command dispatch. Returns true when the command is the
    // application's (taken, even when its feature does nothing yet).
    virtual bool dispatchCommand(uint16_t command);
    // The framework's idle work, the clock, the free-memory display, then
    // a waiting rescan request.
    void idle() override;

    // The first-run steps of setup mode, in order (the constructor runs
    // them when setupMode is 1).
    void runSetupSteps();
    // Rescan Drives: the drive list dialog on SearchDrives and, unless it
    // was cancelled, a rescan of those drives. Settles a rescan request.
    void rescanDrives();
    // The exit command: the window's data into the settings, the settings
    // and the replacement table saved, cmQuit posted. Returns false when
    // ZORBIN.INI could not be written (after the warning box).
    bool exitZorbin();
    // The window's data into the settings, then the settings and the
    // replacement table saved in one save of ZORBIN.INI, as the exit
    // command saves them (also when SIGHUP or SIGTERM ends the program).
    // False when the file could not be written; shows nothing.
    // `failure`, when given, gets the warning text of a failed save.
    bool saveSettingsAndTable(std::string* failure = nullptr);

    MainWindow* mainWindow = nullptr;
    TClockView* clock = nullptr;
    THeapView* heap = nullptr;

    // Run / Game: prepares a run of the current game's program with the
    // response file of run kind pendingRun (0, or 4 after Run / Demo); on
    // success pendingRun becomes 1 and the exit command is posted, on
    // failure pendingRun becomes 0.
    void startGameRun();
    // Run / Modem Game (runKind 3) or Run / Network Game (2) after its
    // dialog: prepares a run of the current game's serial or network driver;
    // on success pendingRun becomes runKind and the exit command is posted,
    // on failure nothing changes.
    void startMultiplayerRun(int16_t runKind);

private:
    // Combined WAD when maps are replaced, launch batch or request, response
    // file of `runKind`; true when all of them succeeded.
    bool prepareGameRun(const char* program, int16_t runKind);
    // A run is ready on disk: pendingRun becomes runKind and the exit
    // command is posted.
    void finishPreparedRun(int16_t runKind);
    void postCommand(uint16_t command);
};
