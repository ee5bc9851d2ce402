// Which IWAD a file is, told by its contents, never by its name: a player's
// IWADs are often renamed, and a PWAD or a broken download must not pass
// for an IWAD.
//
// WAD layout: a 12-byte header ("IWAD" or "PWAD", 32-bit lump count,
// 32-bit directory offset, little-endian), and a directory of 16 bytes a
// lump (offset, size, name padded with zero bytes to 8 characters).
//
// The lumps that tell the IWADs apart, checked in this order:
//   FREEDOOM  Freedoom (Phase 1 with ExMy maps, Phase 2 with MAPxx), FREEDM
//             FreeDM; Freedoom also carries the two Final DOOM lumps below,
//             so it is told first
//   MAP01 with CAMO1    Final DOOM: The Plutonia Experiment
//   MAP01 with REDTNT2  Final DOOM: TNT: Evilution
//   MAP01               DOOM II
//   E4M1                The Ultimate DOOM
//   E2M1 or E3M1        DOOM (registered)
//   E1M1                DOOM (shareware)
#pragma once

#include <string>
#include <vector>

#include "platform/gameport/gameport.h"

namespace gameport {

enum class IwadKind {
    doomShareware,
    doomRegistered,
    ultimateDoom,
    doom2,
    tnt,
    plutonia,
    freedoom1,
    freedoom2,
    freedm,
};

struct IwadIdentity {
    IwadKind kind = IwadKind::doom2;
    Game game = Game::doom2;  // the game whose launcher plays it
    const char* name = "";    // "DOOM II", "Freedoom: Phase 1", ...
};

// Why a file is not an identified IWAD.
enum class IwadCheck {
    ok,
    unreadable,  // cannot be opened or read
    notWad,      // no WAD header
    notIwad,     // a WAD, but a PWAD
    broken,      // its directory lies outside the file
    noMaps,      // an IWAD with none of the maps above
};

// Identifies an IWAD from its header's identification ("IWAD", "PWAD" or
// anything else) and its lump names (letter case ignored).
IwadCheck identifyIwadLumps(const std::string& identification, const std::vector<std::string>& lumpNames,
                            IwadIdentity& identity);

// Identifies the IWAD at host path `hostPath`; `identity` is set only for
// IwadCheck::ok.
IwadCheck identifyIwad(const std::string& hostPath, IwadIdentity& identity);

// The reason as a phrase for the launchers' and dialogs' messages: "is not
// a WAD file", "is a PWAD, not an IWAD", ...; empty for ok.
const char* iwadCheckText(IwadCheck check);

}  // namespace gameport
