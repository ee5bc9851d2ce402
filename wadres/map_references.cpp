#include "wadres/map_references.h"

#include <initializer_list>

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

bool renameIn(std::string& lump, size_t recordBytes, std::initializer_list<size_t> fields,
              const RenameTable& renames) {
    bool changed = false;
    if (renames.empty()) return false;
    for (size_t at = 0; at + recordBytes <= lump.size(); at += recordBytes) {
        for (size_t field : fields) {
            const auto found = renames.find(lumpName(lump.data() + at + field));
            if (found == renames.end()) continue;
            lump.replace(at + field, 8, nameField(found->second));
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
