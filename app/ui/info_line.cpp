/*
 * Maps help contexts to the one-line hints of the status line by a linear search through a
 * constant table. The search is a free function, so the status line's virtual method and the help
 * boxes draw on the same texts: a hint edited here also changes what F1 shows for a context that
 * has no longer text of its own. Nothing is stored between calls, and the pointers handed out
 * refer to string literals, so they stay valid for the whole run and must not be freed.
 */
#include "app/ui/info_line.h"

namespace {

// One hint for every help context from `first` to `last`.
struct HintRange {
    // Both ends belong to the range, so a single context is written with the same number twice,
    // and a group of neighbouring controls, such as 2120 to 2123, shares one row.
    uint16_t first;
    uint16_t last;
    // Points to a literal and must not be null, since the search returns it unchecked and
    // helpTextFor reads its first character.
    const char* text;
};

// The rows ascend and do not overlap, which keeps their order from mattering. A row added inside
// an existing range would have to stand before it or split it, because the first match wins. The
// numbers are bare here: those from 2170 to 2173 must agree with EngineConfigHelpContext, and
// nothing checks this at compile time, so a renumbered context would silently lose its hint or
// show that of another control.
const HintRange hints[] = {
    {1990, 1990, "Accept changes and exit dialog"},
    {1991, 1991, "Cancel changes and exit dialog"},
    {1992, 1992, "Done making changes, Close dialog"},
    {2000, 2000, "Select a PWAD to view the map(s) it contains"},
    {2001, 2001, "Enter your opponents name here"},
    {2002, 2002, "Enter your opponents phone number"},
    {2003, 2003, "Select the map that will replace the IWad Map"},
    {2004, 2004, "IWad Map to replace; Space or a double click sets the warp target"},
    {2005, 2009, "Select a skill level for the game"},
    {2010, 2013, "Choose the type of game play"},
    {2014, 2016, "Choose how monsters will act in the game (or No Monsters at all)"},
    {2017, 2019, "Choose which game will be played"},
    {2020, 2020, "Replaces the selected IWad Map with the selected PWad Map"},
    {2021, 2021, "Restores the selected IWad Map to its original contents"},
    {2022, 2022, "Restores all IWad Maps to their original contents"},
    // The episode cluster had no hint of its own; the status line would go
    // blank while it has the focus.
    {2023, 2025, "Choose which episode will be played"},
    {2026, 2026, "Example: CDF   would search drives C:,D:, and F:"},
    {2030, 2030, "Enter the name of the demo to be played/recorded"},
    {2031, 2032, "Specify to record or playback a demo"},
    {2033, 2033, "Enter the slot number of the game to be loaded (0-5)"},
    {2034, 2034, "Enter the speed of the player (0=Normal, 1-250=turbo)"},
    {2035, 2035, "Enter the amount of time played before exiting to the next level"},
    {2036, 2036, "Enter the size (in KiloBytes) of the recording buffer"},
    {2037, 2037, "Toggle developers mode in DOOM or DOOM 2"},
    {2038, 2038, "Enter your messages that you can send to your opponent"},
    {2040, 2040, "Add, Replace and Remove opponents in your phonebook"},
    {2041, 2041, "Edit/Create a Pwad Description File for this Pwad"},
    {2042, 2042, "Scan your drives for all pwads playable in current game"},
    {2045, 2045, "Move this pwad to the trashcan"},
    {2048, 2048, "Exit to operating system"},
    {2050, 2050, "Edit the currently selected pwad file"},
    {2051, 2051, "Specify settings for your map editor"},
    {2052, 2052, "Specify less frequently used game options"},
    {2060, 2060, "Run the current game w/maps and warp to '>>'"},
    {2061, 2061, "Run a previously saved demo"},
    {2062, 2062, "Run a modem game with the current opponent"},
    {2063, 2063, "Run a network game"},
    {2064, 2064, "Run a DOS shell, then return to ZORBIN"},
    {2070, 2070, "Configure modem settings for a modem game"},
    {2071, 2071, "Configure network settings for a network game"},
    {2072, 2072, "Configure ZORBIN settings"},
    {2073, 2073, "Choose the source port and the IWADs of the games"},
    {2090, 2090, "View Copyright notice and other info"},
    {2091, 2091, "View the cheat codes for the current game"},
    {2092, 2092, "View the keys that matter"},
    {2100, 2100, "Select an opponent to Use, Edit, or Delete"},
    {2101, 2101, "Create a new opponent"},
    {2102, 2102, "Edit the current opponent"},
    {2103, 2103, "Delete the current opponent from the list"},
    {2110, 2110, "Enter the directory where your DOOM 1 files are"},
    {2111, 2111, "Enter the name of your DOOM program (DOOM.EXE)"},
    {2112, 2112, "Enter the directory where your DOOM 2 files are"},
    {2113, 2113, "Enter the name of your DOOM2 program (DOOM2.EXE)"},
    {2114, 2114, "Allows you to view any possible errors by pausing the screen"},
    {2115, 2115, "Uses the selected pwad in the list for editing or playing"},
    {2120, 2123, "Select the communications port to use"},
    {2124, 2128, "Select the baud rate or default for MODEM.CFG"},
    {2129, 2129, "Enter the name of your DOOM serial driver (SERSETUP.EXE)"},
    {2130, 2130, "Enter the name of your DOOM2 serial driver (SERSETUP.EXE)"},
    {2131, 2131, "Enter the port address for the selected comport (blank=default)"},
    {2132, 2132, "Enter the irq number for the selected comport (blank=default)"},
    {2133, 2133, "Force UART 8250 mode"},
    {2134, 2136, "Select to dial, answer, or already connected (null modem)"},
    {2137, 2137, "Enter the directory that contains your map editor"},
    {2138, 2138, "Enter the name of your map editor, or the bat file that loads it"},
    {2139, 2139, "Enter any parameters that will be passed to your editor"},
    {2140, 2140, "Make any changes necessary to run your editor"},
    {2141, 2141, "This dialog won't be display again"},
    {2142, 2142, "Allows multiple games on network if port is not blank"},
    {2143, 2143, "Enter your DOOM network driver file name"},
    {2144, 2144, "Enter your DOOM2 network driver file name"},
    {2145, 2148, "Select the number of players for the network game"},
    {2150, 2150, "The person responsible for the base design"},
    {2151, 2151, "The person responsible for the end design"},
    {2152, 2152, "The authors age"},
    {2153, 2153, "How to contact the author (via email, phone, snailmail etc)"},
    {2154, 2154, "Where can the author be reached? (author@example.com, 555-0123)"},
    {2155, 2155, "A description of the pwad's contents (Palace Of Death etc)"},
    {2156, 2156, "What game was this pwad designed for (DOOM, DOOM II etc)"},
    {2157, 2157, "The map editor and version used to create this pwad"},
    {2158, 2158, "Is this pwad playable in multi-player mode?"},
    {2159, 2159, "Does this pwad contain music (MIDI) data?"},
    {2160, 2160, "Does this pwad contain digital sounds?"},
    {2161, 2161, "Does this pwad contain graphic texture replacements?"},
    {2162, 2162, "Does this pwad contain locked doors requiring keys?"},
    {2163, 2163, "Are skill levels 1 and 2 implemented in this pwad?"},
    {2164, 2164, "Is skill level 3 implemented in this pwad?"},
    {2165, 2165, "Are skill levels 4 and 5 implemented in this pwad?"},
    {2166, 2166, "Save changes to this PDF and exit this dialog"},
    {2167, 2167, "Ignore changes to this PDF and exit this dialog"},
    {2168, 2168, "A demo (.LMP file) is supplied with this pwad"},
    {2170, 2170, "The source port (AutoSearch lists the known ports found)"},
    {2171, 2171, "The DOOM IWAD (AutoSearch lists the IWADs found)"},
    {2172, 2172, "The DOOM II IWAD (AutoSearch lists the IWADs found)"},
    {2173, 2173, "Options given to the port each time it is started"},
};

}  // namespace

// For 2125 the search passes the row 2120 to 2123, as 2125 is above its end, and stops at 2124 to
// 2128 with the baud rate hint. A context in a gap, such as 2149, runs through the whole table and
// finds nothing.
const char* hintText(uint16_t helpCtx) {
    for (const HintRange& h : hints)
        if (helpCtx >= h.first && helpCtx <= h.last) return h.text;
    // An empty string rather than nullptr, because helpTextFor dereferences the result to tell
    // whether there is a hint; a null pointer would crash F1 on a context without one.
    return "";
}

// Overrides the status line's virtual hook, through which it asks for the text of the current
// context. The work stays in hintText so that code without a status line object, such as
// helpTextFor, can get the same answer.
const char* TInfoLine::hint(uint16_t aHelpCtx) { return hintText(aHelpCtx); }
