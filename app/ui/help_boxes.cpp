/*
 * Turns a help context into the text of the F1 box and builds the dialog that lists the keys. A
 * context is first looked up in a table of longer texts; when none covers it, the status line's
 * hint serves, and a fixed sentence stands in when that is empty too. The lookup has no side
 * effects, while the F1 entry point keeps a flag so that its boxes do not nest.
 */
#include "app/ui/help_boxes.h"

#include <cstdio>

#include "app/ui/info_line.h"
#include "app/ui/widgets.h"

using namespace tui;

namespace {

struct HelpRange {
    uint16_t first;
    uint16_t last;
    const char* text;
};

// The main window's controls, by the help contexts they carry.
const HelpRange helpTexts[] = {
    {2000, 2000,
     "The PWADs found on the drives searched, by name. Move with the arrows or type a name's first letter; "
     "the maps of the PWAD in focus show to the right. F5 searches the drives again, Del moves the PWAD "
     "to the trashcan."},
    {2003, 2003,
     "The maps of the PWAD in focus, with their sizes in thousands of bytes. Choose the map that is to "
     "replace the IWad Map chosen on the right, then press RePlace (Alt-P)."},
    {2004, 2004,
     "The game's own maps. A map shown with a PWAD's name is replaced by that map. Space or a double "
     "click sets the warp target '>>': the game starts there. RePlace (Alt-P), ReStore (Alt-T) and "
     "Restore All (Alt-L) change the replacements."},
    {2005, 2009, "The skill level the game starts at."},
    {2010, 2013, "Single player, one of the two death match rules, or a cooperative game."},
    {2014, 2016, "No Monsters removes them; Fast and Respawn Monsters make them quicker or come back."},
    {2017, 2019, "The game whose maps are listed: DOOM (episodes) or DOOM II (one list of maps)."},
    {2020, 2020, "Puts the PWAD map in focus in place of the IWad Map in focus (Alt-P)."},
    {2021, 2021, "Gives the IWad Map in focus back its original contents (Alt-T)."},
    {2022, 2022, "Gives every IWad Map back its original contents (Alt-L)."},
    {2023, 2025, "The episode whose maps are listed and played (DOOM only)."},
};

}  // namespace

// The array size is fixed by keysHelpRowCount, so a row more fails to compile, but a row less
// leaves null pointers that makeKeysDialog would print. Change the count together with the rows.
const KeysHelpRow keysHelp[keysHelpRowCount] = {
    {"Tab, Shift-Tab", "move between the lists, buttons and choices"},
    {"Space, double click", "set the warp target '>>' in the IWad Maps"},
    {"a letter", "jump to the row that begins with it"},
    {"Alt-P  Alt-T  Alt-L", "RePlace, ReStore, Restore All"},
    {"Alt-G  Alt-D", "run the game, run a demo"},
    {"Alt-M  Alt-N", "run a modem game, a network game"},
    {"Alt-A  Alt-S", "edit the map, DOS shell"},
    {"F4  F5  Del", "phone book, rescan drives, trash the PWAD"},
    {"F1  F10", "help on what has the focus, the menu"},
    {"Alt-X", "save the settings and exit"},
};

const char* helpTextFor(uint16_t helpCtx) {
    for (const HelpRange& range : helpTexts) {
        if (helpCtx >= range.first && helpCtx <= range.last) return range.text;
    }
    // Context 2001, for instance, lies between the ranges 2000 and 2003 of helpTexts, so it gets
    // its one-line hint here.
    const char* hint = hintText(helpCtx);
    return *hint != '\0' ? hint : "There is no help for this item.";
}

TDialog* makeKeysDialog() {
    auto* dialog = new TDialog(TRect(0, 0, 70, 16), "Keys");
    dialog->options |= ofCentered;
    for (int row = 0; row < keysHelpRowCount; ++row) {
        char text[80];
        // The longest row takes 21 + 43 = 64 columns, which fits the 66 of the static text and,
        // with the newline, the 80-byte buffer.
        std::snprintf(text, sizeof text, "%-21s%s\n", keysHelp[row].keys, keysHelp[row].what);
        dialog->insert(new TStaticText(TRect(2, row + 2, 68, row + 3), text));
    }
    dialog->insert(new TPushButton(TRect(28, 13, 42, 15), "~O~K", cmOK, bfDefault));
    dialog->selectNext(false);
    return dialog;
}

void showFocusedHelp(uint16_t helpCtx) {
    // F1 inside the help box itself would only stack boxes: one at a time.
    static bool showing = false;
    if (showing) return;
    // Set before the box opens, because the call returns only once the box is closed; without the
    // reset after it, F1 would work just once.
    showing = true;
    messageBox(helpTextFor(helpCtx), mfInformation | mfOKButton);
    showing = false;
}

void showKeysHelp() { TProgram::application->executeDialog(makeKeysDialog()); }
