// demo DIR
//
// Makes a complete demo machine in DIR from the programs beside this
// dosmachine binary (the build's bin directory) and the freedoom IWADs:
//
//   C:\ZORBIN     ZORBIN.EXE, ZEM.DRV, MOLTRAKE.EXE, WADREGID.TXT, EXAMPLE.PDF
//   C:\DOOM       DOOM.EXE, IPXSETUP.EXE, SERSETUP.EXE, DEFAULT.CFG
//   C:\DOOM2      DOOM2.EXE, IPXSETUP.EXE, SERSETUP.EXE, DEFAULT.CFG
//   C:\DMAPEDIT   DMAPEDIT.EXE
//   C:\DOS        COMMAND.COM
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
#include "platform/dos/host_path.h"
#include "platform/dos/machine.h"
#include "wadmaker/wad_maker.h"

namespace dosmachine {
namespace {

namespace fs = std::filesystem;

const char* const doomIwad = "/usr/share/games/doom/freedoom1.wad";
const char* const doom2Iwad = "/usr/share/games/doom/freedoom2.wad";

// The engine's configuration as it writes it on its first run, so the front
// end finds the chat macros it rewrites.
const char* const defaultConfig =
    "mouse_sensitivity             5\n"
    "sfx_volume                    8\n"
    "music_volume                  8\n"
    "show_messages                 1\n"
    "key_right                     77\n"
    "key_left                      75\n"
    "key_up                        72\n"
    "key_down                      80\n"
    "key_strafeleft                51\n"
    "key_straferight               52\n"
    "key_fire                      29\n"
    "key_use                       57\n"
    "key_strafe                    56\n"
    "key_speed                     54\n"
    "use_mouse                     1\n"
    "mouseb_fire                   0\n"
    "mouseb_strafe                 1\n"
    "mouseb_forward                2\n"
    "mouseb_speed                  3\n"
    "use_joystick                  0\n"
    "joyb_fire                     0\n"
    "joyb_strafe                   1\n"
    "joyb_use                      3\n"
    "joyb_speed                    2\n"
    "screenblocks                  9\n"
    "detaillevel                   0\n"
    "snd_channels                  8\n"
    "snd_musicdevice               3\n"
    "snd_sfxdevice                 3\n"
    "snd_sbport                    0\n"
    "snd_sbirq                     0\n"
    "snd_sbdma                     0\n"
    "snd_mport                     0\n"
    "usegamma                      0\n"
    "chatmacro0                    \"No\"\n"
    "chatmacro1                    \"I'm ready to kick butt!\"\n"
    "chatmacro2                    \"I'm OK.\"\n"
    "chatmacro3                    \"I'm not looking too good!\"\n"
    "chatmacro4                    \"Help!\"\n"
    "chatmacro5                    \"You suck!\"\n"
    "chatmacro6                    \"Next time, scumbag...\"\n"
    "chatmacro7                    \"Come here!\"\n"
    "chatmacro8                    \"I'll take care of it.\"\n"
    "chatmacro9                    \"Yes\"\n";

// A program of the build and the machine directory it goes to.
struct InstalledProgram {
    const char* name;
    const char* directory;
};
const InstalledProgram programs[] = {
    {"ZORBIN.EXE", "ZORBIN"},     {"ZEM.DRV", "ZORBIN"},       {"MOLTRAKE.EXE", "ZORBIN"},
    {"DOOM.EXE", "DOOM"},         {"IPXSETUP.EXE", "DOOM"},    {"SERSETUP.EXE", "DOOM"},
    {"DOOM2.EXE", "DOOM2"},       {"IPXSETUP.EXE", "DOOM2"},   {"SERSETUP.EXE", "DOOM2"},
    {"DMAPEDIT.EXE", "DMAPEDIT"}, {"COMMAND.COM", "DOS"},
};

// The documents for map authors, beside the front end.
const char* const documents[] = {"WADREGID.TXT", "EXAMPLE.PDF"};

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

// The directory of the running program: the build's bin directory.
std::string ownDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

bool copyProgram(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return false;
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                    error);
    return !error;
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

    const std::string bin = ownDirectory();
    for (const InstalledProgram& program : programs) {
        if (!fs::is_regular_file(bin + "/" + program.name, error)) {
            return fail(std::string(program.name) + " is not in " + bin + "; build the programs first");
        }
    }
    for (const char* document : documents) {
        if (!fs::is_regular_file(bin + "/" + document, error)) {
            return fail(std::string(document) + " is not in " + bin + "; build the programs first");
        }
    }
    for (const char* iwad : {doomIwad, doom2Iwad}) {
        if (!fs::is_regular_file(iwad, error)) return fail(std::string(iwad) + " is missing; install freedoom");
    }

    const std::string driveC = dir + "/drive-c";
    // A directory MACHINE.CFG cannot hold would read back as another one.
    if (!dos::fitsMachineConfig(driveC)) {
        return fail("\"" + driveC + "\" cannot be written into MACHINE.CFG (a line feed, or a double quote in a "
                    "value that needs quotes)");
    }
    for (const char* sub : {"ZORBIN", "DOOM", "DOOM2", "DMAPEDIT", "DOS", "WADS/EPISODES"}) {
        fs::create_directories(driveC + "/" + sub, error);
        if (error) return fail("cannot create " + driveC + "/" + sub);
    }
    for (const InstalledProgram& program : programs) {
        const std::string target = driveC + "/" + program.directory + "/" + program.name;
        if (!copyProgram(bin + "/" + program.name, target)) return fail("cannot copy " + target);
    }
    for (const char* document : documents) {
        const std::string target = driveC + "/ZORBIN/" + document;
        fs::copy_file(bin + "/" + document, target, fs::copy_options::overwrite_existing, error);
        if (error) return fail("cannot copy " + target);
    }
    for (const char* game : {"DOOM", "DOOM2"}) {
        const std::string target = driveC + "/" + game + "/DEFAULT.CFG";
        if (!writeHostFile(target, defaultConfig)) return fail("cannot write " + target);
    }
    for (const DemoPwad& pwad : demoPwads()) {
        std::string reason;
        if (!wadmaker::copyMaps(pwad.iwad, pwad.maps, driveC + "/" + pwad.path, reason)) return fail(reason);
    }

    dos::MachineConfig config;
    config.drives['C' - 'A'] = driveC;
    config.path = "C:\\DOS;C:\\ZORBIN";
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
