#include "platform/gameport/iwad_identify.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

struct KnownIwad {
    IwadKind kind;
    Game game;
    const char* name;
    const char* needs[2];  // lumps it must hold; nullptr ends the list
};

// Checked in order: the first whose lumps are all present wins.
const KnownIwad knownIwads[] = {
    {IwadKind::freedm, Game::doom2, "FreeDM", {"FREEDM", "MAP01"}},
    {IwadKind::freedoom2, Game::doom2, "Freedoom: Phase 2", {"FREEDOOM", "MAP01"}},
    {IwadKind::freedoom1, Game::doom, "Freedoom: Phase 1", {"FREEDOOM", "E1M1"}},
    {IwadKind::plutonia, Game::doom2, "Final DOOM: The Plutonia Experiment", {"MAP01", "CAMO1"}},
    {IwadKind::tnt, Game::doom2, "Final DOOM: TNT: Evilution", {"MAP01", "REDTNT2"}},
    {IwadKind::doom2, Game::doom2, "DOOM II", {"MAP01", nullptr}},
    {IwadKind::ultimateDoom, Game::doom, "The Ultimate DOOM", {"E4M1", nullptr}},
    {IwadKind::doomRegistered, Game::doom, "DOOM (registered)", {"E3M1", nullptr}},
    {IwadKind::doomRegistered, Game::doom, "DOOM (registered)", {"E2M1", nullptr}},
    {IwadKind::doomShareware, Game::doom, "DOOM (shareware)", {"E1M1", nullptr}},
};

bool holds(const std::vector<std::string>& names, const char* wanted) {
    for (const std::string& name : names) {
        if (text::equalsIgnoringCase(name, wanted)) return true;
    }
    return false;
}

int32_t int32At(const unsigned char* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

IwadCheck identifyIwadLumps(const std::string& identification, const std::vector<std::string>& lumpNames,
                            IwadIdentity& identity) {
    if (identification == "PWAD") return IwadCheck::notIwad;
    if (identification != "IWAD") return IwadCheck::notWad;
    for (const KnownIwad& known : knownIwads) {
        bool all = true;
        for (const char* lump : known.needs) all = all && (lump == nullptr || holds(lumpNames, lump));
        if (!all) continue;
        identity.kind = known.kind;
        identity.game = known.game;
        identity.name = known.name;
        return IwadCheck::ok;
    }
    return IwadCheck::noMaps;
}

IwadCheck identifyIwad(const std::string& hostPath, IwadIdentity& identity) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return IwadCheck::unreadable;
    unsigned char header[12];
    // A file shorter than a header is no WAD at all.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return IwadCheck::notWad;
    std::string identification(reinterpret_cast<const char*>(header), 4);
    if (identification != "IWAD" && identification != "PWAD") return IwadCheck::notWad;
    const int32_t count = int32At(header + 4);
    const int32_t offset = int32At(header + 8);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A directory that does not lie wholly inside the file is not read.
    if (count < 0 || offset < 12 ||
        static_cast<std::streamoff>(offset) + static_cast<std::streamoff>(count) * 16 > size) {
        return IwadCheck::broken;
    }
    std::vector<unsigned char> directory(static_cast<size_t>(count) * 16);
    in.seekg(offset);
    if (count > 0 && !in.read(reinterpret_cast<char*>(directory.data()), static_cast<std::streamsize>(directory.size()))) {
        return IwadCheck::unreadable;
    }
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const char* field = reinterpret_cast<const char*>(directory.data() + static_cast<size_t>(i) * 16 + 8);
        names.emplace_back(field, strnlen(field, 8));
    }
    return identifyIwadLumps(identification, names, identity);
}

const char* iwadCheckText(IwadCheck check) {
    switch (check) {
        case IwadCheck::ok: return "";
        case IwadCheck::unreadable: return "cannot be read";
        case IwadCheck::notWad: return "is not a WAD file";
        case IwadCheck::notIwad: return "is a PWAD, not an IWAD";
        case IwadCheck::broken: return "is a broken WAD file (its directory lies outside it)";
        case IwadCheck::noMaps: return "is an IWAD of no game known here (no DOOM or DOOM II maps)";
    }
    return "";
}

}  // namespace gameport
