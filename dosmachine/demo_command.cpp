// demo DIR
//
// Makes a complete demo machine in DIR from the programs beside this
// dosmachine binary (the build's bin directory) and the freedoom IWADs: the
// programs as every machine has them (machine_install.h), and
//
//   C:\WADS       PWADs made of freedoom maps, some in C:\WADS\EPISODES
//
// and MACHINE.CFG with the path and the keys of the outside programs. A
// machine already in DIR (its MACHINE.CFG exists) is left as it is, with its
// settings and catalogue. MACHINE.CFG is written last, so a machine that
// could not be made whole is made again on the next try.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dosmachine/commands.h"
#include "dosmachine/machine_install.h"
#include "platform/dos/host_path.h"
#include "platform/dos/machine.h"
#include "wadmaker/wad_maker.h"

namespace dosmachine {
namespace {

namespace fs = std::filesystem;

const char* const doomIwad = "/usr/share/games/doom/freedoom1.wad";
const char* const doom2Iwad = "/usr/share/games/doom/freedoom2.wad";

// A PWAD of the demo: its host path under C:\ and the maps it copies.
struct DemoPwad {
    const char* iwad;
    const char* path;
    std::vector<wadmaker::MapCopy> maps;
};
const std::vector<DemoPwad>& demoPwads() {
    static const std::vector<DemoPwad> pwads = {
        {doomIwad, "WADS/TECHBASE.WAD", {{"E1M1", "E1M1"}, {"E1M2", "E1M2"}, {"E1M3", "E1M3"}}},
        {doomIwad, "WADS/EPISODES/HELLGATE.WAD", {{"E1M1", "E2M4"}, {"E1M2", "E2M5"}}},
        {doomIwad, "WADS/Lone Outpost.wad", {{"E1M1", "E3M3"}}},
        {doom2Iwad, "WADS/CITADEL.WAD", {{"MAP01", "MAP05"}, {"MAP02", "MAP06"}, {"MAP03", "MAP07"}}},
        {doom2Iwad, "WADS/EPISODES/WASTES.WAD", {{"MAP01", "MAP12"}}},
        {doom2Iwad, "WADS/Deep Underground.wad", {{"MAP01", "MAP20"}, {"MAP02", "MAP21"}}},
    };
    return pwads;
}

bool writeHostFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "dosmachine demo: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runDemo(const Arguments& args) {
    if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: dosmachine demo DIR\n");
        return 2;
    }
    const std::string dir = dos::normalizeHostPath(args[0]);
    std::error_code error;
    if (fs::exists(dir + "/MACHINE.CFG", error)) {
        std::printf("demo machine already in %s\n", dir.c_str());
        return 0;
    }

    const std::string bin = machinesetup::ownDirectory();
    const std::string missing = machinesetup::missingProgram(bin);
    if (!missing.empty()) return fail(missing + " is not in " + bin + "; build the programs first");
    for (const char* iwad : {doomIwad, doom2Iwad}) {
        if (!fs::is_regular_file(iwad, error)) return fail(std::string(iwad) + " is missing; install freedoom");
    }

    const std::string driveC = dir + "/drive-c";
    // A directory MACHINE.CFG cannot hold would read back as another one.
    if (!dos::fitsMachineConfig(driveC)) {
        return fail("\"" + driveC + "\" cannot be written into MACHINE.CFG (a line feed, or a double quote in a "
                    "value that needs quotes)");
    }
    std::string why;
    if (!machinesetup::installPrograms(bin, driveC, why)) return fail(why);
    fs::create_directories(driveC + "/WADS/EPISODES", error);
    if (error) return fail("cannot create " + driveC + "/WADS/EPISODES");
    for (const DemoPwad& pwad : demoPwads()) {
        std::string reason;
        if (!wadmaker::copyMaps(pwad.iwad, pwad.maps, driveC + "/" + pwad.path, reason)) return fail(reason);
    }

    dos::MachineConfig config;
    config.drives['C' - 'A'] = driveC;
    config.path = machinesetup::machinePath;
    config.keys = {
        {"engine", "/usr/games/chocolate-doom"},
        {"iwad.doom", doomIwad},
        {"iwad.doom2", doom2Iwad},
        {"net.role", "host"},
        {"net.host", "127.0.0.1"},
        {"editor", "/usr/bin/eureka"},
    };
    if (!writeHostFile(dir + "/MACHINE.CFG", dos::formatMachineConfig(config))) {
        return fail("cannot write " + dir + "/MACHINE.CFG");
    }
    std::printf("demo machine made in %s\n", dir.c_str());
    return 0;
}

}  // namespace dosmachine
