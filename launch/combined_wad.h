// The combined map WAD: ZORBIN.WAD in the current directory, holding every
// PWAD map chosen in the model's replacement table under the marker
// name of the game's map it replaces (E2M3 for DOOM slot 3 of episode 2,
// MAP07 for DOOM II slot 7), whatever the map is called in its own PWAD.
//
// Layout: the 12-byte header ("PWAD", entry count, directory offset), the
// lumps of the chosen maps copied byte for byte, slot after slot and each
// map's lumps in the order of its PWAD's directory, then the directory:
// per slot a marker entry of size 0 followed by one entry per lump under
// the full name of its kind (THINGS ... BLOCKMAP). The header is written
// last, so a file cut short by a failure never claims a directory.
#pragma once

#include <cstdint>
#include <string>

class CatalogueView;
struct FrontEndModel;

// Builds ZORBIN.WAD from the model's replacement table for its current
// game (DoomMode) and episode (Episode). While it runs, `progress` shows the
// map being copied on its first PWAD detail line and the lump on the second.
// Returns 1 on success; 0 after a warning box that says what went wrong
// (a partial ZORBIN.WAD may stay on disk; the next run rewrites it).
int16_t buildCombinedWad(const FrontEndModel& model, CatalogueView& progress);
// The same on the process-wide model.
int16_t buildCombinedWad(CatalogueView& progress);

// The marker name of replacement slot `slot` (0-based): "E%dM%d" with
// episode + 1 and slot + 1 for DOOM, "MAP%02d" with slot + 1 for DOOM II.
std::string combinedMarkerName(int16_t doomMode, int16_t episode, int16_t slot);
