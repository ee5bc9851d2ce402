// The cheat code list of Help / Cheat Codes: the keyboard codes that the
// game's maker documents for DOOM and DOOM II, one row each, the code
// padded to 14 columns and then what it does. Rows 8 and 9 differ between
// the two games; the six power-up rows stand apart from the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/tui/tui.h"

inline constexpr int cheatCodeRows = 13;

struct CheatCode {
    const char* code;
    const char* effect;
};

// The 13 codes of a game (DoomMode 1 is DOOM II, any other value DOOM).
std::array<CheatCode, cheatCodeRows> cheatCodesFor(int16_t doomMode);

// The text of one row: the code padded with blanks to 14 columns, then the
// effect.
std::string cheatCodeRowText(const CheatCode& code);

// The dialog of the current game's codes ("DOOM Cheat Codes" or "DOOM II
// Cheat Codes"), 51 x 20, centred, with an OK button. The caller runs and
// destroys it.
tui::TDialog* makeCheatCodeDialog(int16_t doomMode);

// Makes the dialog for the DoomMode setting, runs it modally on the
// desktop and destroys it. Changes no setting.
void showCheatCodes();
