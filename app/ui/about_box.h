// The about box of Help / About Zorbin, also shown first at the very first
// start: the product name and version, credit lines and trademark notices,
// 13 centred lines, with an OK button.
#pragma once

#include <array>

#include "platform/tui/tui.h"

inline constexpr int aboutLineCount = 13;

// The 13 lines of the box, top to bottom (some are empty).
const std::array<const char*, aboutLineCount>& aboutLines();

// The "About Zorbin" dialog, 50 x 19, centred. The caller runs and
// destroys it.
tui::TDialog* makeAboutBox();

// Makes the about box, runs it modally on the desktop and destroys it.
void showAboutBox();
