/*
 * Collects and replaces the texture and flat names inside a map's raw SIDEDEFS and SECTORS lumps.
 * The public functions supply only a record size and name offsets; two shared loops walk the
 * records, one gathering names, the other rewriting them. Both fold names the same way, so a
 * collected name can serve as a key for renaming.
 */
#include "wadres/map_references.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_map>

namespace wadres {

namespace {

constexpr size_t sideBytes = 30;
constexpr size_t sectorBytes = 26;

NameSet namesOf(const std::string& lump, size_t recordBytes, std::initializer_list<size_t> fields) {
    NameSet names;
    for (size_t at = 0; at + recordBytes <= lump.size(); at += recordBytes) {
        for (size_t field : fields) {
            std::string name = lumpName(lump.data() + at + field);
            if (!name.empty() && name != "-") names.insert(std::move(name));
        }
    }
    return names;
}

// An 8-byte name field folded into one number: cut at the first zero
// byte, letters in upper case. Equal numbers are equal folded names.
uint64_t fieldKey(const char* field) {
    // The first character lands in the lowest byte: "sky" and "SKY" both give 0x594B53.
    uint64_t key = 0;
    for (size_t i = 0; i < 8 && field[i] != '\0'; ++i) {
        char c = field[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        key |= uint64_t(static_cast<unsigned char>(c)) << (8 * i);
    }
    return key;
}

bool renameIn(std::string& lump, size_t recordBytes, std::initializer_list<size_t> fields,
              const RenameTable& renames) {
    if (renames.empty()) return false;
    // Maps are large and renames few: one look-up by number a field.
    std::unordered_map<uint64_t, std::string> byKey;
    // nameField pads short names to eight bytes, so fieldKey has a full field to read. If two old
    // names share their first eight characters, the first in table order wins.
    for (const auto& [from, to] : renames) byKey.emplace(fieldKey(nameField(from).c_str()), nameField(to));
    bool changed = false;
    for (size_t at = 0; at + recordBytes <= lump.size(); at += recordBytes) {
        for (size_t field : fields) {
            const auto found = byKey.find(fieldKey(lump.data() + at + field));
            if (found == byKey.end()) continue;
            // Eight bytes replace eight, so the lump keeps its size and later offsets stay right.
            lump.replace(at + field, 8, found->second);
            changed = true;
        }
    }
    return changed;
}

}  // namespace

NameSet sideTextures(const std::string& sidedefs) { return namesOf(sidedefs, sideBytes, {4, 12, 20}); }
NameSet sectorFlats(const std::string& sectors) { return namesOf(sectors, sectorBytes, {4, 12}); }

bool renameSideTextures(std::string& sidedefs, const RenameTable& renames) {
    return renameIn(sidedefs, sideBytes, {4, 12, 20}, renames);
}
bool renameSectorFlats(std::string& sectors, const RenameTable& renames) {
    return renameIn(sectors, sectorBytes, {4, 12}, renames);
}

}  // namespace wadres
