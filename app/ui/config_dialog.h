// TZorbinConfigDlg: the "ZORBIN Settings" dialog. It edits the directory and
// program name of DOOM and of DOOM II (each with an "AutoSearch..." button
// that finds the program on the user's drives and fills in its directory)
// and the pause and use-selected-PWAD switches. Its data record is the
// settings' GameProgramsRecord, exchanged whole.
#pragma once

#include <cstdint>

#include "app/ui/search_button_dialog.h"
#include "platform/tui/group.h"
#include "platform/tui/input_line.h"

class TPushButton;
class TCheckItBox;
class MainWindow;

// Help contexts of the settings dialog's controls.
enum ZorbinConfigHelpContext : uint16_t {
    hcDoom1Dir = 2110,
    hcDoom1Exe = 2111,
    hcDoom2Dir = 2112,
    hcDoom2Exe = 2113,
    hcPauseScreen = 2114,
    hcUseSelectedPwad = 2115,
};

class TZorbinConfigDlg : public TDialogWithSearchButton {
public:
    // Builds the dialog, loads it from a copy of settings().programs and
    // makes the DOOM directory field current. `progress` as for
    // TDialogWithSearchButton.
    explicit TZorbinConfigDlg(CatalogueView* progress = nullptr);

    // A press of an AutoSearch button looks for the program named in the
    // game's executable field and, when it is found, puts its directory into
    // the game's directory field. Everything else is the dialog's own.
    void handleEvent(tui::TEvent& event) override;

    tui::TInputLine* doom1Dir;
    tui::TInputLine* doom2Dir;
    tui::TInputLine* doom1Exe;
    tui::TInputLine* doom2Exe;
    TCheckItBox* pauseBox;
    TCheckItBox* useSelectedPwadBox;
    TPushButton* searchButton1;
    TPushButton* searchButton2;

private:
    void autoSearch(int game);
};

// Runs TZorbinConfigDlg modally in `owner` (the desktop when nullptr). Unless
// it was cancelled, its data goes into settings().programs with every letter
// of the four text fields made a capital. Then, cancelled or not, `window`
// (may be nullptr) hears cmControlChanged from its PWAD list, so it shows
// the PWAD details again. Searches show their progress on the window's
// detail lines. Returns the command that ended the dialog (cmCancel also
// when it could not be made).
uint16_t runZorbinConfigDialog(tui::TGroup* owner, MainWindow* window);

// The same for any progress view and any receiver of the closing broadcast
// (both may be nullptr); `pwadList` is the broadcast's information pointer.
uint16_t runZorbinConfigDialog(tui::TGroup* owner, CatalogueView* progress, tui::TView* notify, void* pwadList);
