// TEngineConfigDlg: the "Engine Settings" dialog (Config / Engine). It edits
// what the machine's game launchers start: the source port, the IWAD of
// DOOM and of DOOM II, and extra options for the port. Each of the first
// three has an "AutoSearch..." button that lists what is installed: the
// known ports found on PATH and in /usr/games, or the IWADs found where
// players and ports keep them, told by their contents. OK checks the port
// and the IWADs and writes the machine's MACHINE.CFG (every other line and
// comment kept); the launchers read it at their next start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/dialog.h"
#include "platform/tui/input_line.h"

class TPushButton;

// Help contexts of the dialog's fields.
enum EngineConfigHelpContext : uint16_t {
    hcEnginePort = 2170,
    hcEngineDoomIwad = 2171,
    hcEngineDoom2Iwad = 2172,
    hcEngineOptions = 2173,
};

// The dialog's text fields: host paths and options, up to 255 characters.
inline constexpr int engineFieldSize = 256;

class TEngineConfigDlg : public tui::TDialog {
public:
    // Builds the dialog and loads it from the machine's configuration.
    TEngineConfigDlg();

    // A press of an AutoSearch button offers what it finds; the one chosen
    // goes into the button's field. OK refuses, with a warning box, a port
    // that is not an executable file and an IWAD that is not an IWAD of its
    // game; the dialog then stays open.
    void handleEvent(tui::TEvent& event) override;

    tui::TInputLine* port;
    tui::TInputLine* doomIwad;
    tui::TInputLine* doom2Iwad;
    tui::TInputLine* extraOptions;
    TPushButton* portSearch;
    TPushButton* doomSearch;
    TPushButton* doom2Search;

private:
    void choosePort();
    void chooseIwad(bool doom2);
    bool fieldsValid();
};

// The text of an input line.
std::string fieldText(tui::TInputLine* field);

// Runs the dialog modally in `owner` (the desktop when nullptr). Unless it
// was cancelled, its fields go into MACHINE.CFG: engine, iwad.doom,
// iwad.doom2 and the options as engine.args (or the port's own
// engine.args.PORT when the machine has that line). A file that cannot be
// written is told in a warning box. Returns the command that ended it.
uint16_t runEngineConfigDialog(tui::TGroup* owner);
