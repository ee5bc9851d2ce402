/*
 * Joins a fixed table of text lines into one centred static text above an OK button; showing the
 * box builds a new dialog each time and runs it modally.
 */
#include "app/ui/about_box.h"

#include <string>

#include "app/ui/widgets.h"

using namespace tui;

namespace {

// Keep the entries equal to aboutLineCount: missing ones would be null pointers, which the string
// append below must not get.
const std::array<const char*, aboutLineCount> lines = {
    "ZORBIN  Version 1.0",
    "A game-setup shell for DOOM and DOOM II",
    "It collects pwads from your drives, lets",
    "you pick the maps you like and starts single,",
    "modem and network games, demos, your map",
    "editor and a DOS shell.",
    "Free software, written for DOOM players",
    "and map authors everywhere.",
    "",
    "DOOM and DOOM II are trademarks",
    "of their respective owners.",
    "",
    "DMapEdit is a trademark of its author.",
};

}  // namespace

const std::array<const char*, aboutLineCount>& aboutLines() { return lines; }

TDialog* makeAboutBox() {
    auto* dialog = new TDialog(TRect(0, 0, 50, 19), "About Zorbin");
    dialog->options |= ofCentered;
    // Character 3 at the start of a paragraph centres its lines.
    std::string text;
    for (const char* line : lines) {
        text += '\x03';
        text += line;
        text += '\n';
    }
    // With 13 lines the text fills rows 2 to 14, and the button starts at row 16. A line over 46
    // columns would wrap and push the last one out of view.
    dialog->insert(new TStaticText(TRect(2, 2, 48, 2 + aboutLineCount), text.c_str()));
    dialog->insert(new TPushButton(TRect(10, 16, 40, 18), "~O~K", cmOK, bfDefault));
    dialog->selectNext(false);
    return dialog;
}

void showAboutBox() { TProgram::application->executeDialog(makeAboutBox()); }
