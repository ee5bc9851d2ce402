// The help of F1 and of Help / Keys: a short text about the control that has
// the focus, in an information box, and a dialog listing the keys that
// matter, as Help / Cheat Codes lists the codes.
#pragma once

#include <cstdint>

#include "platform/tui/tui.h"

// The help of a help context: a few sentences for the main window's
// controls, else the status line's hint of the context, else a line that
// says there is no help. Never nullptr; the text is static.
const char* helpTextFor(uint16_t helpCtx);

inline constexpr int keysHelpRowCount = 10;

struct KeysHelpRow {
    const char* keys;
    const char* what;
};
extern const KeysHelpRow keysHelp[keysHelpRowCount];

// The "Keys" dialog, 70 x 16, centred, with an OK button; the caller runs
// and destroys it.
tui::TDialog* makeKeysDialog();

// F1: the help of `helpCtx` in an information box with OK.
void showFocusedHelp(uint16_t helpCtx);
// Help / Keys.
void showKeysHelp();
