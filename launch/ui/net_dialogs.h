// The four dialogs of multiplayer games: "Configure Modem Play" and
// "Configure Network Play" edit the driver settings, "Run Modem Game" and
// "Run Network Game" ask for the last choices before a run (dial, answer
// or already connected; the number of players; a demo to record).
//
// Each dialog's data record is a block of the settings record; a dialog
// copies its data into settings() only when it was not cancelled. Each
// function builds its dialog, runs it modally in `owner` (the desktop when
// nullptr), destroys it and returns the command that ended it: cmCancel
// (11) when cancelled, 0 when the dialog could not be made (nothing is
// shown then and no setting changes). Preparing the run itself is the
// command dispatch's job.
#pragma once

#include <cstdint>

#include "platform/tui/group.h"

// Help contexts of the fields; a cluster's context grows with its item.
enum NetDialogHelpContext : uint16_t {
    hcComPort = 2120,      // 2120..2123
    hcBaudRate = 2124,     // 2124..2128
    hcDoomSerDriver = 2129,
    hcDoom2SerDriver = 2130,
    hcPortAddr = 2131,
    hcIrq = 2132,
    hcUart8250 = 2133,
    hcModemMode = 2134,    // 2134..2136
    hcNetPort = 2142,
    hcDoomNetDriver = 2143,
    hcDoom2NetDriver = 2144,
    hcPlayers = 2145,      // 2145..2148
    hcRecordDemoName = 2030,
};

// Default driver programs, stored when a driver field is left empty.
inline constexpr const char* defaultSerialDriver = "SERSETUP.EXE";
inline constexpr const char* defaultNetworkDriver = "IPXSETUP.EXE";

// "Configure Modem Play": COM port, baud rate, the 8250 switch, both serial
// driver names, the UART port address and the interrupt line. Accepted,
// an empty driver name becomes "SERSETUP.EXE".
uint16_t runModemSettingsDialog(tui::TGroup* owner);

// "Configure Network Play": the network port and both network driver
// names. Accepted, an empty driver name becomes "IPXSETUP.EXE".
uint16_t runNetworkSettingsDialog(tui::TGroup* owner);

// "Run Modem Game": dial, answer or already connected, and the name of a
// demo to record. Accepted, a demo name with a character other than a
// blank is also copied into the game's DemoName while DemoMode is play, so
// that the next demo run offers the demo just recorded.
uint16_t runModemGameDialog(tui::TGroup* owner);

// "Run Network Game": two, three or four players and a demo to record; the
// demo name is copied as for the modem game.
uint16_t runNetworkGameDialog(tui::TGroup* owner);
