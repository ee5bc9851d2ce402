/*
 * Gathers what the maps of several PWADs need into one set of lumps laid over an IWAD. When there
 * is a base, setBase has to come before the first addPwad, because it fixes the patch and texture
 * numbering that later definitions are fitted into. addPwad carries a WAD's patch lumps, then its
 * textures, which follow the patch renames, and last its flats, keeping the renames by key. lumps
 * turns the gathered state into output whose data points into the merge itself. The free functions
 * at the end keep no state and only report on names.
 */
#include "wadres/resource_merge.h"

#include <algorithm>

#include "wadres/music_name.h"

namespace wadres {

namespace {

// Handed out by reference for an unknown key, so it has to outlive the call.
const RenameTable noRenames;

MergeResult damagedLump(const std::string& lump, LumpDamage damage) {
    MergeResult result;
    result.kind = MergeResult::damaged;
    result.lump = lump;
    result.damage = damage;
    return result;
}

MergeResult unreadableLump(const std::string& lump) {
    MergeResult result;
    result.kind = MergeResult::unreadable;
    result.lump = lump;
    return result;
}

// Same look in the game: the fixed fields, and each patch at the same place
// with the same patch lump.
bool sameTexture(const TextureRecord& a, const std::vector<std::string>& aPatches, const TextureRecord& b,
                 const std::vector<std::string>& bPatches) {
    // Patches are compared by the names passed beside the records, because a patch number counts
    // through its own WAD's PNAMES. The equal sizes also keep b.patches[i] in range below.
    if (a.fixed != b.fixed || a.patches.size() != b.patches.size() || aPatches != bPatches) return false;
    for (size_t i = 0; i < a.patches.size(); ++i) {
        const TexturePatch& p = a.patches[i];
        const TexturePatch& q = b.patches[i];
        if (p.originX != q.originX || p.originY != q.originY || p.stepDir != q.stepDir || p.colormap != q.colormap)
            return false;
    }
    return true;
}

}  // namespace

// `fields` goes in as well as out: a WAD without PNAMES leaves the caller's names in place, and
// its records are checked against those. The records of both lumps end up in one list, TEXTURE1's
// first, with firstListSize marking the border. The first unreadable or damaged lump ends the
// reading and is named in the result.
MergeResult ResourceMerge::readTextureLumps(WadSource& wad, const LastIndex& index,
                                            std::vector<std::string>& fields, bool& hasPatchNames,
                                            std::vector<TextureRecord>& records, size_t& firstListSize) {
    std::string data;
    const long pnames = findLast(index, "PNAMES");
    hasPatchNames = pnames >= 0;
    if (hasPatchNames) {
        if (!wad.readLump(size_t(pnames), data)) return unreadableLump("PNAMES");
        const LumpDamage damage = readPatchNames(data, fields);
        if (damage != LumpDamage::none) return damagedLump("PNAMES", damage);
    }
    records.clear();
    firstListSize = 0;
    for (const char* name : {"TEXTURE1", "TEXTURE2"}) {
        const long at = findLast(index, name);
        if (at < 0) continue;
        if (!wad.readLump(size_t(at), data)) return unreadableLump(name);
        std::vector<TextureRecord> list;
        LumpDamage damage = readTextures(data, list);
        // Callers index `fields` with these numbers, so they have to be checked first: with one
        // patch name 0 passes, while 1 and -1 are patchNumberBad.
        if (damage == LumpDamage::none) damage = checkPatchNumbers(list, fields.size());
        if (damage != LumpDamage::none) return damagedLump(name, damage);
        // Stays 0 without a TEXTURE1, so that setBase puts a lone TEXTURE2's records in the second
        // list.
        if (std::string(name) == "TEXTURE1") firstListSize = list.size();
        for (TextureRecord& record : list) records.push_back(std::move(record));
    }
    return {};
}

MergeResult ResourceMerge::setBase(WadSource& iwad) {
    const LastIndex index = lastIndexOf(iwad.entries());
    std::vector<std::string> fields;
    std::vector<TextureRecord> records;
    bool hasPatchNames = false;
    size_t firstListSize = 0;
    const MergeResult read = readTextureLumps(iwad, index, fields, hasPatchNames, records, firstListSize);
    // No member has been touched yet, so a failed read leaves the merge without a base and
    // otherwise as it was.
    if (read.failed()) return read;
    patchFields = fields;
    basePatchCount = fields.size();
    // emplace keeps the first index when PNAMES repeats a name; the repeat still holds its place
    // in patchFields, so the numbers after it don't shift.
    for (size_t i = 0; i < fields.size(); ++i) patchAt.emplace(lumpName(fields[i]), i);
    hasSecondList = findLast(index, "TEXTURE2") >= 0;
    for (size_t i = 0; i < records.size(); ++i) {
        Texture texture;
        for (const TexturePatch& patch : records[i].patches) texture.patchNames.push_back(lumpName(fields[size_t(patch.patch)]));
        texture.record = std::move(records[i]);
        const size_t list = i < firstListSize ? 0 : 1;
        const std::string name = lumpName(texture.record.nameField);
        textureNames.insert(name);
        // The size before the push_back is the index the texture is about to get. A repeated name
        // keeps its record in the list, but lookups find the first.
        textureAt.emplace(name, std::make_pair(list, lists[list].size()));
        lists[list].push_back(std::move(texture));
    }
    for (const DirectoryEntry& entry : iwad.entries()) lumpNames.insert(entry.name);
    baseSet = true;
    return {};
}

// Gives the name's place in the combined PNAMES, appending it when new: with 350 names held, an
// unknown one becomes number 350. Growth past basePatchCount is what makes lumps() write a PNAMES.
size_t ResourceMerge::patchNumber(const std::string& name) {
    const auto found = patchAt.find(name);
    if (found != patchAt.end()) return found->second;
    patchFields.push_back(nameField(name));
    patchAt.emplace(name, patchFields.size() - 1);
    return patchFields.size() - 1;
}

// Renumbers the patches from their names, since the record still holds its own PWAD's numbers. The
// texture is filed under the name in its record, so a rename has to be in nameField before the
// call.
void ResourceMerge::addTexture(size_t list, Texture texture) {
    for (size_t i = 0; i < texture.record.patches.size(); ++i)
        texture.record.patches[i].patch = int16_t(patchNumber(texture.patchNames[i]));
    const std::string name = lumpName(texture.record.nameField);
    textureAt.emplace(name, std::make_pair(list, lists[list].size()));
    lists[list].push_back(std::move(texture));
    listChanged[list] = true;
}

std::string ResourceMerge::carry(std::vector<Carried>& carried, std::map<std::string, size_t>& byName,
                                 const std::string& name, std::string data) {
    const auto found = byName.find(name);
    if (found != byName.end()) {
        if (carried[found->second].data == data) return name;
        // uniqueName also adds its result to lumpNames, so the next clash gets a different name.
        const std::string renamed = uniqueName(name, lumpNames);
        // The new name is entered too, so a later PWAD's own lump of that name is compared with
        // this one instead of being written beside it.
        byName.emplace(renamed, carried.size());
        carried.push_back({renamed, std::move(data)});
        return renamed;
    }
    byName.emplace(name, carried.size());
    carried.push_back({name, std::move(data)});
    return name;
}

MergeResult ResourceMerge::addPwad(const std::string& key, WadSource& pwad) {
    if (pwadIds.count(key) != 0) return {};
    const int id = int(pwads.size());
    pwadIds.emplace(key, id);
    pwads.emplace_back();
    // The reference holds because pwads doesn't grow again during this call.
    Pwad& state = pwads.back();

    const std::vector<DirectoryEntry>& entries = pwad.entries();
    const LastIndex index = lastIndexOf(entries);
    // A PWAD without PNAMES numbers its patches by the IWAD's.
    std::vector<std::string> fields(patchFields.begin(), patchFields.begin() + long(basePatchCount));
    std::vector<TextureRecord> records;
    bool hasPatchNames = false;
    size_t firstListSize = 0;
    const MergeResult read = readTextureLumps(pwad, index, fields, hasPatchNames, records, firstListSize);
    if (read.failed()) return read;
    // Taken before anything is carried, so that a rename made for this PWAD also avoids its own
    // lumps.
    for (const DirectoryEntry& entry : entries) lumpNames.insert(entry.name);

    // Patch lumps: the lumps named by the PWAD's patch names or the IWAD's
    // (a PWAD may repaint an IWAD patch), the last of a name, in file order.
    NameSet patchNames;
    for (const std::string& field : fields) patchNames.insert(lumpName(field));
    for (size_t i = 0; i < basePatchCount; ++i) patchNames.insert(lumpName(patchFields[i]));
    const std::vector<bool> flat = flatEntries(entries);
    RenameTable patchRenames;
    std::string data;
    for (size_t i = 0; i < entries.size(); ++i) {
        const DirectoryEntry& entry = entries[i];
        // `index` holds the last entry of a name: of two equal names at 4 and 9, entry 4 is passed
        // over. Lumps in flat ranges are left to the flat pass even when a patch name matches.
        if (flat[i] || entry.size <= 0 || patchNames.count(entry.name) == 0 || index.at(entry.name) != i) continue;
        if (!pwad.readLump(i, data)) return unreadableLump(entry.name);
        const std::string carriedAs = carry(patches, patchByName, entry.name, data);
        if (carriedAs != entry.name) patchRenames.emplace(entry.name, carriedAs);
    }

    // Textures: the first definition of a name in the PWAD counts, as in
    // the game. Every name the PWAD defines is taken before any renaming.
    for (const TextureRecord& record : records) textureNames.insert(lumpName(record.nameField));
    NameSet seen;
    const size_t lastList = hasSecondList ? 1 : 0;
    for (const TextureRecord& record : records) {
        const std::string name = lumpName(record.nameField);
        if (!seen.insert(name).second) continue;
        Texture texture;
        texture.record = record;
        texture.record.nameField = nameField(name);
        texture.owner = id;
        for (const TexturePatch& patch : record.patches) {
            const std::string patchName = lumpName(fields[size_t(patch.patch)]);
            // A patch clash passes on to the textures. If an earlier PWAD carries a different
            // ZUXPAT1, this one's becomes ZUXPAT01, so a texture of the same name and layout no
            // longer equals the earlier one and is renamed too.
            const auto renamed = patchRenames.find(patchName);
            texture.patchNames.push_back(renamed == patchRenames.end() ? patchName : renamed->second);
        }
        const auto found = textureAt.find(name);
        if (found == textureAt.end()) {
            addTexture(lastList, std::move(texture));
            continue;
        }
        Texture& current = lists[found->second.first][found->second.second];
        if (sameTexture(current.record, current.patchNames, texture.record, texture.patchNames)) continue;
        // A negative owner marks an IWAD texture that no PWAD has replaced yet. Once replaced it
        // holds a PWAD's id, and the next differing definition goes on to the rename below.
        if (current.owner < 0) {
            // Replaced where the IWAD's stood.
            for (size_t i = 0; i < texture.record.patches.size(); ++i)
                texture.record.patches[i].patch = int16_t(patchNumber(texture.patchNames[i]));
            // List and index stay the same, so the textureAt entry remains right.
            current = std::move(texture);
            listChanged[found->second.first] = true;
            continue;
        }
        const std::string renamed = uniqueName(name, textureNames);
        texture.record.nameField = nameField(renamed);
        state.textures.emplace(name, renamed);
        addTexture(lastList, std::move(texture));
    }

    // Flats: the last of a name, in file order.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!flat[i] || index.at(entries[i].name) != i) continue;
        if (!pwad.readLump(i, data)) return unreadableLump(entries[i].name);
        const std::string carriedAs = carry(flats, flatByName, entries[i].name, data);
        if (carriedAs != entries[i].name) state.flats.emplace(entries[i].name, carriedAs);
    }
    return {};
}

// The table lives in the pwads vector, so adding another PWAD may move it and end the reference.
const RenameTable& ResourceMerge::textureRenames(const std::string& key) const {
    const auto found = pwadIds.find(key);
    return found == pwadIds.end() ? noRenames : pwads[size_t(found->second)].textures;
}

const RenameTable& ResourceMerge::flatRenames(const std::string& key) const {
    const auto found = pwadIds.find(key);
    return found == pwadIds.end() ? noRenames : pwads[size_t(found->second)].flats;
}

MergeResult ResourceMerge::addMusic(WadSource& pwad, const std::string& mapMarker, const std::string& slotMarker) {
    const std::string source = musicLumpName(mapMarker);
    const std::string target = musicLumpName(slotMarker);
    if (source.empty() || target.empty()) return {};
    const std::vector<DirectoryEntry>& entries = pwad.entries();
    // Runs backwards to meet the last lump of the name first. If that one is empty the search ends
    // without trying an earlier one.
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i].name != source) continue;
        if (entries[i].size <= 0) return {};
        std::string data;
        if (!pwad.readLump(i, data)) return unreadableLump(source);
        // A slot holds one tune, so a second call for the same slot replaces the data instead of
        // adding a second lump of that name.
        for (Carried& tune : music) {
            if (tune.name == target) {
                tune.data = std::move(data);
                return {};
            }
        }
        music.push_back({target, std::move(data)});
        return {};
    }
    return {};
}

bool ResourceMerge::empty() const {
    return !listChanged[0] && !listChanged[1] && patchFields.size() == basePatchCount && patches.empty() &&
           flats.empty() && music.empty();
}

std::vector<OutputLump> ResourceMerge::lumps() const {
    std::vector<OutputLump> out;
    written.clear();
    // Room for the two texture lumps and PNAMES. Without it a later push_back could move the
    // strings and leave the views in `out` dangling.
    written.reserve(3);
    const char* const listNames[2] = {"TEXTURE1", "TEXTURE2"};
    for (size_t list = 0; list < 2; ++list) {
        if (!listChanged[list]) continue;
        std::vector<TextureRecord> records;
        records.reserve(lists[list].size());
        for (const Texture& texture : lists[list]) records.push_back(texture.record);
        written.push_back(writeTextures(records));
        out.push_back({listNames[list], written.back()});
    }
    // Textures built from the IWAD's patches alone need no new PNAMES, since patchNumber found
    // each name already there.
    if (patchFields.size() != basePatchCount) {
        written.push_back(writePatchNames(patchFields));
        out.push_back({"PNAMES", written.back()});
    }
    if (!patches.empty()) {
        out.push_back({"PP_START", {}});
        for (const Carried& patch : patches) out.push_back({patch.name, patch.data});
        out.push_back({"PP_END", {}});
    }
    for (const Carried& tune : music) out.push_back({tune.name, tune.data});
    if (!flats.empty()) {
        out.push_back({"FF_START", {}});
        for (const Carried& flat : flats) out.push_back({flat.name, flat.data});
        out.push_back({"F_END", {}});
    }
    return out;
}

DefinedNames definedNames(WadSource& wad) {
    DefinedNames names;
    const std::vector<DirectoryEntry>& entries = wad.entries();
    const LastIndex index = lastIndexOf(entries);
    std::string data;
    for (const char* lump : {"TEXTURE1", "TEXTURE2"}) {
        const long at = findLast(index, lump);
        std::vector<TextureRecord> records;
        // An absent, unreadable or damaged lump is passed over and the other one still counts.
        // Patch numbers aren't checked, as only names are wanted here.
        if (at < 0 || !wad.readLump(size_t(at), data) || readTextures(data, records) != LumpDamage::none) continue;
        for (const TextureRecord& record : records) names.textures.insert(lumpName(record.nameField));
    }
    const std::vector<bool> flat = flatEntries(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (flat[i]) names.flats.insert(entries[i].name);
    }
    return names;
}

MissingNames missingNames(const NameSet& usedTextures, const NameSet& usedFlats, const DefinedNames& pwad,
                          const DefinedNames& iwad) {
    MissingNames missing;
    for (const std::string& name : usedTextures) {
        if (pwad.textures.count(name) == 0 && iwad.textures.count(name) == 0) missing.textures.push_back(name);
    }
    for (const std::string& name : usedFlats) {
        if (pwad.flats.count(name) == 0 && iwad.flats.count(name) == 0) missing.flats.push_back(name);
    }
    // Sorted so that the result doesn't depend on the order in which a NameSet yields its names.
    std::sort(missing.textures.begin(), missing.textures.end());
    std::sort(missing.flats.begin(), missing.flats.end());
    return missing;
}

std::vector<std::string> gameChangingLumps(const WadSource& wad) {
    std::vector<std::string> found;
    // The outer loop sets the order of the result, and the break keeps a lump that occurs twice
    // from being named twice.
    for (const char* name : {"DEHACKED", "MAPINFO", "UMAPINFO"}) {
        for (const DirectoryEntry& entry : wad.entries()) {
            if (entry.name == name) {
                found.push_back(name);
                break;
            }
        }
    }
    return found;
}

}  // namespace wadres
