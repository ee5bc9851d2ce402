// PWADs that need their own resources, made from a freedoom IWAD's maps as
// PWADs of the nineties are made: the map, a TEXTURE1 and PNAMES holding
// the IWAD's textures and patch names plus one texture of its own, its
// patch between P_START and P_END, its flat between F_START and F_END, and
// a tune under the map's music name. Every wall of the map shows the new
// texture and every floor the new flat (the ceilings keep the IWAD's, so
// the IWAD's flats must still be found).
//
// The `variant` picks the picture: PWADs of variants 0 and 1 use the same
// names (ZUXTEX01, ZUXPAT1, ZUXFLAT1) for different pictures and sizes.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "wadmaker/wad_maker.h"

namespace restest {

inline std::string le16(int value) { return {char(value & 0xFF), char((value >> 8) & 0xFF)}; }
inline std::string le32(int32_t value) {
    const uint32_t bits = uint32_t(value);
    return {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF), char(bits >> 24)};
}
inline int32_t get32(const std::string& b, size_t at) {
    return int32_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
}
inline int get16(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
inline std::string field8(const std::string& name) {
    std::string f = name;
    f.resize(8, '\0');
    return f;
}

struct Iwad {
    std::string path;
    wadmaker::WadContents contents;
    std::ifstream in;

    bool open(const std::string& hostPath, std::string& error) {
        path = hostPath;
        in.open(hostPath, std::ios::binary);
        return wadmaker::readWad(hostPath, contents, error);
    }
    std::string lump(const std::string& name) {
        const int at = lastIndex(name);
        return at < 0 ? std::string() : data(contents.lumps[size_t(at)]);
    }
    std::string data(const wadmaker::LumpRecord& record) {
        std::string bytes(size_t(record.size), '\0');
        in.clear();
        in.seekg(record.position);
        in.read(bytes.data(), record.size);
        return bytes;
    }
    int lastIndex(const std::string& name) const {
        for (size_t i = contents.lumps.size(); i-- > 0;)
            if (contents.lumps[i].name == name) return int(i);
        return -1;
    }
};

struct ResourcePwad {
    std::string textureName = "ZUXTEX01";
    std::string patchName = "ZUXPAT1";
    std::string flatName = "ZUXFLAT1";
    std::string musicFrom;  // the IWAD lump copied as the map's tune; "" for none
    int variant = 0;
};

// Writes the PWAD holding `map` of `iwad` as `as`; false with `error`.
inline bool makeResourcePwad(Iwad& iwad, const std::string& map, const std::string& as, const ResourcePwad& spec,
                             const std::string& musicName, const std::string& target, std::string& error) {
    const std::string pnames = iwad.lump("PNAMES");
    const std::string texture1 = iwad.lump("TEXTURE1");
    if (pnames.size() < 4 || texture1.size() < 4) {
        error = "no texture lumps in " + iwad.path;
        return false;
    }
    // The picture: an IWAD texture made of one patch at 0,0; variant 1
    // takes one whose size differs from variant 0's.
    const int32_t count = get32(texture1, 0);
    struct Picture {
        int width, height, patch;
    };
    std::vector<Picture> pictures;
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = size_t(get32(texture1, 4 + size_t(i) * 4));
        if (get16(texture1, at + 20) != 1 || get16(texture1, at + 22) != 0 || get16(texture1, at + 24) != 0) continue;
        const Picture picture{get16(texture1, at + 12), get16(texture1, at + 14), get16(texture1, at + 26)};
        if (pictures.empty() || (picture.width != pictures[0].width && picture.height != pictures[0].height &&
                                 picture.patch != pictures[0].patch))
            pictures.push_back(picture);
        if (pictures.size() == 2) break;
    }
    if (pictures.size() < 2) {
        error = "no one-patch textures in " + iwad.path;
        return false;
    }
    const int width = pictures[size_t(spec.variant)].width;
    const int height = pictures[size_t(spec.variant)].height;
    const int patchNumber = pictures[size_t(spec.variant)].patch;
    const std::string patch = iwad.lump(std::string(pnames.data() + 4 + 8 * patchNumber, strnlen(pnames.data() + 4 + 8 * patchNumber, 8)));
    const std::string flat = iwad.lump(spec.variant == 0 ? "FLOOR0_1" : "CEIL1_1");
    if (patch.empty() || flat.size() != 4096) {
        error = "no patch or flat to copy in " + iwad.path;
        return false;
    }

    // TEXTURE1 and PNAMES: the IWAD's, plus the new texture and patch.
    const int32_t patchCount = get32(pnames, 0);
    std::string newPnames = le32(patchCount + 1) + pnames.substr(4, size_t(patchCount) * 8) + field8(spec.patchName);
    const std::string record = field8(spec.textureName) + le32(0) + le16(width) + le16(height) + le32(0) + le16(1) +
                               le16(0) + le16(0) + le16(patchCount) + le16(1) + le16(0);
    std::string newTexture1 = le32(count + 1);
    const size_t shift = 4;  // one more offset
    for (int32_t i = 0; i < count; ++i) newTexture1 += le32(get32(texture1, 4 + size_t(i) * 4) + int32_t(shift));
    newTexture1 += le32(int32_t(texture1.size() + shift));
    newTexture1 += texture1.substr(4 + size_t(count) * 4) + record;

    const int marker = wadmaker::findLump(iwad.contents, map);
    if (marker < 0) {
        error = "no map " + map;
        return false;
    }
    wadmaker::WadBuilder wad;
    wad.lump(as);
    for (const wadmaker::LumpRecord& lump : wadmaker::mapLumps(iwad.contents, marker)) {
        std::string data = iwad.data(lump);
        if (lump.name == "SIDEDEFS") {
            for (size_t at = 0; at + 30 <= data.size(); at += 30)
                for (size_t field : {4, 12, 20})
                    if (data[at + field] != '-') data.replace(at + field, 8, field8(spec.textureName));
        } else if (lump.name == "SECTORS") {
            for (size_t at = 0; at + 26 <= data.size(); at += 26) data.replace(at + 4, 8, field8(spec.flatName));
        }
        wad.lump(lump.name, data);
    }
    wad.lump("PNAMES", newPnames).lump("TEXTURE1", newTexture1);
    wad.lump("P_START").lump(spec.patchName, patch).lump("P_END");
    wad.lump("F_START").lump(spec.flatName, flat).lump("F_END");
    if (!spec.musicFrom.empty()) wad.lump(musicName, iwad.lump(spec.musicFrom));
    if (!wad.write(target)) {
        error = "cannot write " + target;
        return false;
    }
    return true;
}

}  // namespace restest
