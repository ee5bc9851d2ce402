// The resources that maps of PWADs need beside their map lumps, merged for
// one combined WAD that is loaded after the game's IWAD:
//
//   TEXTURE1, TEXTURE2  the IWAD's textures with the PWADs' definitions
//                       merged in: a PWAD's definition of a name the IWAD
//                       has takes the IWAD's place (so texture numbers,
//                       which animations count by, stay); new textures go
//                       at the end of the IWAD's last texture lump. A lump
//                       is written only when it differs from the IWAD's.
//   PNAMES              the IWAD's patch names, in their order (so the
//                       IWAD's own records stay valid), then the new ones;
//                       the PWADs' records get their patch numbers renumbered
//   PP_START .. PP_END  the patch lumps the PWADs hold for the textures
//                       (found by name anywhere in the PWAD, as the game does)
//   music               a map's own tune, named after the slot it plays in
//   FF_START .. F_END   the PWADs' flats. A vanilla-style engine takes the
//                       last F_START and the last F_END as the bounds of
//                       its one flat list: FF_START is no F_START, so the
//                       list runs from the IWAD's F_START to this F_END and
//                       keeps the IWAD's flats; engines that gather marked
//                       ranges take FF_START .. F_END as one.
//
// Clashes: when a later PWAD defines a texture, flat or patch that an
// earlier one carries, under the same name but differently, the later one's
// is carried under a new name (uniqueName) and the later PWAD's renames
// are given back, for its maps' SIDEDEFS and SECTORS to be rewritten.
// Equal definitions and lumps are carried once.
//
// Sprites, sounds and DEHACKED are never carried.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "wadres/lump_name.h"
#include "wadres/map_references.h"
#include "wadres/texture_lumps.h"
#include "wadres/wad_source.h"

namespace wadres {

// The outcome of reading one WAD's resources.
struct MergeResult {
    enum Kind { ok, damaged, unreadable } kind = ok;
    std::string lump;                      // the lump at fault
    LumpDamage damage = LumpDamage::none;  // for damaged
    bool failed() const { return kind != ok; }
};

// A lump to write: its data lives in the merge (see lumps()).
struct OutputLump {
    std::string name;
    std::string_view data;
};

class ResourceMerge {
public:
    // The current game's IWAD: the base every PWAD's resources are merged
    // into. Without a base the textures written are the PWADs' alone.
    MergeResult setBase(WadSource& iwad);
    bool hasBase() const { return baseSet; }

    // Merges the resources of PWAD `key` (its path), once per key; the
    // later calls for the same key change nothing.
    MergeResult addPwad(const std::string& key, WadSource& pwad);
    // The new names of the PWAD's clashing textures and flats.
    const RenameTable& textureRenames(const std::string& key) const;
    const RenameTable& flatRenames(const std::string& key) const;

    // Carries the tune of map `mapMarker` of PWAD `key` (when the PWAD has
    // one) as the tune of slot `slotMarker`.
    MergeResult addMusic(WadSource& pwad, const std::string& mapMarker, const std::string& slotMarker);

    // True when nothing is to be carried.
    bool empty() const;
    // The lumps to write after the maps, in order. Their data stays valid
    // until the next call or the merge's end.
    std::vector<OutputLump> lumps() const;

private:
    struct Texture {
        TextureRecord record;
        std::vector<std::string> patchNames;  // folded, by patch
        int owner = -1;                       // -1: the IWAD's
    };
    struct Carried {
        std::string name;
        std::string data;
    };
    struct Pwad {
        RenameTable textures;
        RenameTable flats;
    };

    MergeResult readTextureLumps(WadSource& wad, const LastIndex& index, std::vector<std::string>& patchFields,
                                 bool& hasPatchNames, std::vector<TextureRecord>& records, size_t& firstListSize);
    size_t patchNumber(const std::string& name);
    void addTexture(size_t list, Texture texture);
    // Carries `data` as `name` into `carried`, or gives back the new name
    // it is carried under when an earlier PWAD's lump of that name differs.
    std::string carry(std::vector<Carried>& carried, std::map<std::string, size_t>& byName,
                      const std::string& name, std::string data);

    bool baseSet = false;
    std::vector<Texture> lists[2];
    bool hasSecondList = false;
    bool listChanged[2] = {false, false};
    std::map<std::string, std::pair<size_t, size_t>> textureAt;  // name -> (list, index), first definition
    std::vector<std::string> patchFields;
    std::map<std::string, size_t> patchAt;  // folded name -> first index
    size_t basePatchCount = 0;
    NameSet textureNames;
    NameSet lumpNames;
    std::vector<Carried> patches;
    std::map<std::string, size_t> patchByName;
    std::vector<Carried> flats;
    std::map<std::string, size_t> flatByName;
    std::vector<Carried> music;
    std::map<std::string, int> pwadIds;
    std::vector<Pwad> pwads;
    // The texture lumps and PNAMES that lumps() wrote last.
    mutable std::vector<std::string> written;
};

// The names a WAD defines: its textures (TEXTURE1, TEXTURE2) and flats.
// Damaged texture lumps define nothing.
struct DefinedNames {
    NameSet textures;
    NameSet flats;
};
DefinedNames definedNames(WadSource& wad);

// The texture and flat names `used` by a map that neither `pwad` nor
// `iwad` defines, sorted.
struct MissingNames {
    std::vector<std::string> textures;
    std::vector<std::string> flats;
    bool empty() const { return textures.empty() && flats.empty(); }
};
MissingNames missingNames(const NameSet& usedTextures, const NameSet& usedFlats, const DefinedNames& pwad,
                          const DefinedNames& iwad);

// The lumps of `wad` that change the whole game and are not carried:
// "DEHACKED", "MAPINFO", "UMAPINFO", in that order, those present.
std::vector<std::string> gameChangingLumps(const WadSource& wad);

}  // namespace wadres
