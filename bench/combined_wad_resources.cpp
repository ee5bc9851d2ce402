/*
 * Builds a throw-away game IWAD and a set of PWADs with clashing resource names, then times
 * merging them against cat of the same PWADs. Small helpers encode WAD numbers, names and texture
 * records as byte strings, which are joined into lumps and written to disk. The list and settings
 * must be in place before the window is created, because the build works from the replacements
 * made in that window. Build and cat then take turns, and the best time of each gives the printed
 * ratio.
 */
#include "bench/combined_wad_resources.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "app/ui/main_window.h"
#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_list_format.h"
#include "launch/combined_wad.h"
#include "platform/dos/dos.h"
#include "platform/tui/tui.h"
#include "wadmaker/wad_maker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const freedoom2 = "/usr/share/games/doom/freedoom2.wad";

// WAD numbers are stored low byte first, so 128 becomes the bytes 80 00 in hex whatever the host's
// byte order.
std::string le16(int value) { return {char(value & 0xFF), char((value >> 8) & 0xFF)}; }
std::string le32(int32_t value) {
    // Shifting the unsigned form keeps the sign of a negative value from spreading into the upper
    // bytes.
    const uint32_t bits = uint32_t(value);
    return {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF), char(bits >> 24)};
}
// Names fill exactly eight bytes: longer ones are cut, shorter ones padded with zeros, and one of
// eight letters has no terminator. Record sizes and offsets depend on this width.
std::string field8(const std::string& name) {
    std::string field = name.substr(0, 8);
    field.resize(8, '\0');
    return field;
}
// Repeatable filler. Only the seed modulo 256 matters, so seeds 0 and 256 give the same bytes
// while 0 and 100 differ.
std::string filled(size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = char((i * 131 + seed * 17) & 0xFF);
    return data;
}

// Records refer to patches by their position in patchNames, so names may be appended but not
// reordered or removed.
struct TextureSet {
    std::vector<std::string> patchNames;
    std::vector<std::string> records;
};

std::string pnamesLump(const std::vector<std::string>& names) {
    std::string out = le32(int32_t(names.size()));
    for (const std::string& name : names) out += field8(name);
    return out;
}
std::string textureLump(const std::vector<std::string>& records) {
    std::string out = le32(int32_t(records.size()));
    // Offsets count from the start of the lump, past the count and the offset table. With 430
    // records the first is 4 + 4 * 430 = 1724, and the next 1756, as each record is 32 bytes long.
    int32_t offset = int32_t(4 + 4 * records.size());
    for (const std::string& record : records) {
        out += le32(offset);
        offset += int32_t(record.size());
    }
    for (const std::string& record : records) out += record;
    return out;
}
// One texture 128 high made of a single patch at its origin: 22 bytes of header and 10 for the
// patch, 32 in all. The patch argument is an index into PNAMES, not a lump number.
std::string record(const std::string& name, int width, int patch) {
    return field8(name) + le32(0) + le16(width) + le16(128) + le32(0) + le16(1) + le16(0) + le16(0) + le16(patch) +
           le16(1) + le16(0);
}

// The IWAD's textures: freedoom2's when installed, else made up in the
// same numbers (about 430 textures of 530 patches).
TextureSet iwadTextures(wadmaker::WadBuilder& iwad) {
    TextureSet set;
    for (int i = 0; i < 530; ++i) set.patchNames.push_back("WALL" + std::to_string(i));
    // Texture i uses patch i, so every index stays below the 530 names.
    for (int i = 0; i < 430; ++i) set.records.push_back(record("TEX" + std::to_string(i), 64, i));
    iwad.lump("PNAMES", pnamesLump(set.patchNames)).lump("TEXTURE1", textureLump(set.records));
    iwad.lump("P_START");
    for (const std::string& name : set.patchNames) iwad.lump(name, 64);
    iwad.lump("P_END").lump("F_START");
    for (int i = 0; i < 150; ++i) iwad.lump("FLAT" + std::to_string(i), 4096);
    iwad.lump("F_END");
    return set;
}

// The child's standard output is opened on the output file, truncated each time, so no shell is
// needed. A failed spawn leaves pid unset; the test of rc comes first so that waitpid is not
// reached then. Waiting here puts process start and exit inside the measured time.
bool runCat(const std::vector<std::string>& inputs, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>("/bin/cat")};
    for (const std::string& input : inputs) argv.push_back(const_cast<char*>(input.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A map of about `bytes` (ten lumps), its SIDEDEFS and SECTORS naming the
// PWAD's own textures and flats so that clashing names are rewritten.
void addMap(wadmaker::WadBuilder& wad, const std::string& marker, size_t bytes, int pwad) {
    // The shares add up to 100; each division rounds down, so a map can fall a few bytes short of
    // the size asked for.
    static const int shares[10] = {4, 14, 30, 6, 18, 2, 12, 4, 5, 5};  // percent
    wad.lump(marker);
    for (int i = 0; i < 10; ++i) {
        std::string data = filled(bytes * size_t(shares[i]) / 100, unsigned(i + pwad));
        if (i == 2) {
            // A sidedef is 30 bytes with three texture names from offset 4. The replacement is 24
            // bytes for 24, so the lump keeps its size, and an incomplete record at the end stays
            // filler. Record 17 gets OWN1, since 17 % 16 is 1.
            for (size_t at = 0; at + 30 <= data.size(); at += 30)
                data.replace(at + 4, 24, field8("OWN" + std::to_string(at / 30 % 16)) + field8("-") + field8("TEX1"));
        } else if (i == 7) {
            // A sector is 26 bytes with the floor and ceiling flats at offsets 4 and 12. The floor
            // cycles through the 32 flats each PWAD carries, while FLAT1 is a name the PWADs do
            // not supply.
            for (size_t at = 0; at + 26 <= data.size(); at += 26)
                data.replace(at + 4, 16, field8("OWNF" + std::to_string(at / 26 % 32)) + field8("FLAT1"));
        }
        wad.lump(wadmaker::mapLumpNames[i], data);
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Expects the caller to have made the drive the working directory, since the list is opened by its
// bare name, and rounds to be at least 1. The warnings count is held by reference because the
// caller's message box handler raises it during a build; it must be 0 on entry, or the first build
// counts as failed.
bool benchResourceBuild(const std::string& base, const std::string& drive, int pwads, int mapKilobytes, int rounds,
                        const int& warnings) {
    fs::create_directories(drive + "/RES");
    fs::create_directories(drive + "/DOOM2");
    std::error_code ignored;
    TextureSet iwad;
    if (fs::exists(freedoom2, ignored)) {
        fs::create_symlink(freedoom2, drive + "/DOOM2/DOOM2.WAD", ignored);
    } else {
        wadmaker::WadBuilder made("IWAD");
        iwad = iwadTextures(made);
        if (!made.write(drive + "/DOOM2/DOOM2.WAD")) return false;
    }

    // Each PWAD: the IWAD's texture lumps plus 16 textures of 16 patches of
    // its own (8 KB each), 32 flats, and its map's tune; the names are the
    // same in every PWAD and the pictures differ, so every later PWAD's
    // resources are renamed.
    std::string list;
    appendDirectoryLine(list, "C:\\RES");
    std::vector<std::string> paths;
    for (int p = 0; p < pwads; ++p) {
        wadmaker::WadBuilder wad;
        char marker[8];
        std::snprintf(marker, sizeof marker, "MAP%02d", p + 1);
        addMap(wad, marker, size_t(mapKilobytes) * 1024, p);
        // The PWAD's lists start as copies of the IWAD's, which keeps the patch numbers inside the
        // copied records valid; its own entries go after them.
        std::vector<std::string> names = iwad.patchNames;
        std::vector<std::string> records = iwad.records;
        for (int t = 0; t < 16; ++t) {
            names.push_back("OWNP" + std::to_string(t));
            // The patch name was just appended, so its index is size - 1: after 530 copied names,
            // OWN0 points at patch 530. The width 64 + p makes the records of equally named
            // textures differ between PWADs.
            records.push_back(record("OWN" + std::to_string(t), 64 + p, int(names.size()) - 1));
        }
        wad.lump("PNAMES", pnamesLump(names)).lump("TEXTURE1", textureLump(records)).lump("PP_START");
        // The seed steps by 100 per PWAD, so with eight PWADs no two patches of the same name have
        // the same bytes.
        for (int t = 0; t < 16; ++t) wad.lump("OWNP" + std::to_string(t), filled(8192, unsigned(p * 100 + t)));
        wad.lump("PP_END").lump("FF_START");
        for (int f = 0; f < 32; ++f) wad.lump("OWNF" + std::to_string(f), filled(4096, unsigned(p * 1000 + f)));
        wad.lump("FF_END");
        static const char* const tunes[] = {"D_RUNNIN", "D_STALKS", "D_COUNTD", "D_BETWEE",
                                            "D_DOOM",   "D_THE_DA", "D_SHAWN",  "D_DDTBLU"};
        wad.lump(tunes[p % 8], filled(40000, unsigned(p)));
        const std::string name = "RES" + std::to_string(p + 1);
        paths.push_back(drive + "/RES/" + name + ".WAD");
        if (!wad.write(paths.back())) return false;
        // The list must follow the order of p, with each PWAD's map line right after its own line,
        // because replaceMap below picks PWADs by row.
        appendPwadLine(list, name.c_str(), 0, dos::packDate(2005, 7, 14), dos::packTime(15, 4, 0));
        appendMapLine(list, marker, int32_t(mapKilobytes) * 1024);
    }
    if (!wadmaker::writeFile(drive + "/PWAD.LST", list)) return false;

    // The caller has already used a list and settings of its own, so both are reset before the new
    // window opens the rewritten PWAD.LST.
    freeCatalogue();
    resetToDefaults(settings());
    settings().choices.DoomMode = modeDoom2;
    std::snprintf(settings().programs.game[1].Dir, sizeof settings().programs.game[1].Dir, "C:\\DOOM2");
    auto* window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST");
    // Slot p takes PWAD p's map: its tune goes under another slot's name.
    for (int p = 0; p < pwads; ++p) window->replaceMap(int16_t(p), 0, int16_t((p + 3) % 32));

    double best = 1e9;
    double bestCat = 1e9;
    const std::string catOutput = base + "/cat-res.out";
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            // Even rounds build first and odd rounds run cat first, so neither always gains from
            // files the other has just read.
            const bool build = (round + i) % 2 == 0;
            const auto start = std::chrono::steady_clock::now();
            // A build counts only if it returns 1 and no message box has appeared; one failure
            // ends the benchmark, as a partial build would give a misleading time.
            const bool ok = build ? buildCombinedWad(*window) == 1 && warnings == 0 : runCat(paths, catOutput);
            if (!ok) {
                std::fprintf(stderr, "combined_wad_bench: %s failed\n", build ? "the resource build" : "cat");
                tui::TObject::destroy(window);
                return false;
            }
            (build ? best : bestCat) = std::min(build ? best : bestCat, secondsSince(start));
        }
    }
    const auto built = fs::file_size(drive + "/ZORBIN.WAD", ignored);
    const auto copied = fs::file_size(catOutput, ignored);
    std::printf("with resources: %d PWADs of a %d KB map, textures, patches, flats and music; %.1f MB written "
                "(cat: %.1f MB)\n",
                pwads, mapKilobytes, double(built) / 1e6, double(copied) / 1e6);
    std::printf("  buildCombinedWad  %8.2f ms (best of %d)\n", best * 1000, rounds);
    std::printf("  cat               %8.2f ms (best of %d)\n", bestCat * 1000, rounds);
    std::printf("  ratio             %8.2f (target: at most 1.3)\n", best / bestCat);
    tui::TObject::destroy(window);
    return true;
}
