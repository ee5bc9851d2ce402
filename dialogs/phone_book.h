// The phone book: the opponents of modem games, kept in ZORBIN.INI, and the
// PhoneBook command (F4) that edits them and picks the current opponent.
#pragma once

#include "platform/tui/tui.h"

class MainWindow;

// PhoneBook (command 201): runs the phone book dialog in `owner` (the
// desktop when nullptr; with neither, nothing is shown) on the current
// opponent of the settings, saves the phone book when the dialog ends, and
// has `window` show the current opponent afterwards.
void runPhoneBookCommand(tui::TGroup* owner, MainWindow& window);
