// The combined WAD benchmark's second part: ZORBIN.WAD built from PWADs
// whose maps carry textures, patches, flats and music of their own.
#pragma once

#include <string>

// Makes `pwads` such PWADs (one DOOM II map of about `mapKilobytes` each)
// under the machine's C:\RES, listed in a new PWAD.LST, with the game's
// IWAD in C:\DOOM2, times buildCombinedWad against cat of the PWAD files
// (best of `rounds`) and prints the figures. The machine, the screen and
// the message box handler are the caller's; `warnings` counts the boxes.
// False when a build or a copy failed.
bool benchResourceBuild(const std::string& base, const std::string& drive, int pwads, int mapKilobytes,
                        int rounds, const int& warnings);
