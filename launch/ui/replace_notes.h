// The notes of a PWAD in the main window: after its size and date on the
// second detail line, and said when RePlace takes one of its maps (see
// launch/pwad_notes.h for what is noted).
#pragma once

#include <string>

struct PwadEntry;

// The second detail line for `pwad`: `info` (its size, date and time),
// then, when there are any, two blanks and its notes for the current game.
std::string pwadInfoWithNotes(const PwadEntry& pwad, const char* info);

// Asked before RePlace takes map `mapName` of `pwad`. When the map needs
// textures or flats that neither the PWAD nor the current game's IWAD has,
// a warning names them and asks whether to take it all the same; the first
// time a map is taken from a PWAD that holds DEHACKED, MAPINFO or UMAPINFO,
// a note says that ZORBIN.WAD does not carry them. True when the map is to
// be taken.
bool confirmReplace(const PwadEntry& pwad, const char* mapName);
