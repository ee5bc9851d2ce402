// TEditorConfigDlg: the "Editor Settings" dialog. It edits the map editor's
// directory (with an "AutoSearch..." button that finds the editor's program
// on the user's drives), its program or batch file name, the parameters
// passed on each run, and the pass-file-name and pass-"-d" switches. Its
// data record is the settings' EditorRecord, exchanged whole.
#pragma once

#include <cstdint>
#include <string>

#include "app/ui/search_button_dialog.h"
#include "platform/tui/group.h"
#include "platform/tui/input_line.h"
#include "platform/tui/validator.h"

class TPushButton;
class TCheckItBox;
class MainWindow;

// Help contexts of the editor settings dialog's fields.
enum EditorConfigHelpContext : uint16_t {
    hcEditorDir = 2137,
    hcEditorExe = 2138,
    hcAdditionalParams = 2139,
};

// The editor's parameters are stored in ZORBIN.INI, where a ";" starts a
// comment and would silently cut the value there: the text may hold any
// character but ";". The edit is let through while typing and refused when
// the field is validated (leaving it, or OK), with an error box.
class TParamsValidator : public tui::TValidator {
public:
    bool isValid(const char* text) override;
    void error() override;
    // The text error() shows.
    static const char* errorText();
};

class TEditorConfigDlg : public TDialogWithSearchButton {
public:
    // Builds the dialog, loads it from a copy of settings().editor and makes
    // the editor directory field current. `progress` as for
    // TDialogWithSearchButton.
    explicit TEditorConfigDlg(CatalogueView* progress = nullptr);

    // The AutoSearch button looks for the program named in the executable
    // field and puts its directory into the directory field. Marking "Pass
    // -d switch to DMapEdit" sets the parameters to "-d" followed directly by
    // the directory field; clearing it empties them. Either way what was
    // typed in the parameters field is replaced.
    void handleEvent(tui::TEvent& event) override;

    tui::TInputLine* editorDir;
    tui::TInputLine* editorExe;
    tui::TInputLine* params;
    TCheckItBox* passFileNameBox;
    TCheckItBox* passdSwitchBox;
    TPushButton* searchButton;

private:
    void autoSearch();
    void passdSwitchChanged();
};

// Runs TEditorConfigDlg modally in `owner` (the desktop when nullptr). Unless
// it was cancelled, its data goes into settings().editor with every letter
// of the directory and program name made a capital (the parameters keep
// their case). Then, cancelled or not, `window` (may be nullptr) hears
// cmControlChanged from its PWAD list. Searches show their progress on the
// window's detail lines. Returns the command that ended the dialog, or 0
// when it could not be made.
uint16_t runEditorConfigDialog(tui::TGroup* owner, MainWindow* window);

// The same for any progress view and receiver of the closing broadcast.
uint16_t runEditorConfigDialog(tui::TGroup* owner, CatalogueView* progress, tui::TView* notify, void* pwadList);
