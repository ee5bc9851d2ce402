/*
 * Copies a fixed set of programs into a machine's drive C and provides the whole-file reading and
 * writing used for configuration files. One table drives both the check and the copy, so calling
 * missingProgram before installPrograms finds an absent source before the drive is touched.
 * installPrograms makes the directories, copies into them and then writes the engine's settings;
 * it stops at the first failure and leaves what it has done so far in place. The file system calls
 * take an error_code, so their failures come back as results instead of exceptions.
 */
#include "dosmachine/machine_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace machinesetup {
namespace {

namespace fs = std::filesystem;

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

// A file of the programs directory and the machine directory it goes to.
struct InstalledFile {
    // Used both as the name in the programs directory and as the name of the copy.
    const char* name;
    // Relative to drive C; it must also stand in directories, because copying does not create a
    // missing parent.
    const char* directory;
    bool program;  // runs: gets its run bits
};
// IPXSETUP.EXE and SERSETUP.EXE have two rows each: one source file, copied into both game
// directories.
const InstalledFile installedFiles[] = {
    {"ZORBIN.EXE", "ZORBIN", true},     {"ZEM.DRV", "ZORBIN", true},         {"MOLTRAKE.EXE", "ZORBIN", true},
    {"WADREGID.TXT", "ZORBIN", false},  {"EXAMPLE.PDF", "ZORBIN", false},    {"DOOM.EXE", "DOOM", true},
    {"IPXSETUP.EXE", "DOOM", true},     {"SERSETUP.EXE", "DOOM", true},      {"DOOM2.EXE", "DOOM2", true},
    {"IPXSETUP.EXE", "DOOM2", true},    {"SERSETUP.EXE", "DOOM2", true},     {"DMAPEDIT.EXE", "DMAPEDIT", true},
    {"COMMAND.COM", "DOS", true},
};
const char* const directories[] = {"ZORBIN", "DOOM", "DOOM2", "DMAPEDIT", "DOS"};
// Each of these gets its own DEFAULT.CFG, and each must also be in directories so that it exists
// by then.
const char* const gameDirectories[] = {"DOOM", "DOOM2"};

bool copyFile(const std::string& from, const std::string& to, bool program) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return false;
    // Set outright because copy_file takes over the source's mode: a read-only source would
    // otherwise leave a copy that a later install may be unable to overwrite. The result is 0644,
    // or 0755 for a program.
    fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    if (program) perms |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(to, perms, error);
    return !error;
}

}  // namespace

// DOS searches PATH from left to right, so C:\DOS comes first. The extern declaration in the
// header gives this constant external linkage, which a const at namespace scope lacks by default.
const char* const machinePath = "C:\\DOS;C:\\ZORBIN";

std::string ownDirectory() {
    std::error_code error;
    // On Linux this link names the running executable, whatever the current directory or argv[0].
    // For /opt/bin/dosmachine the result is /opt/bin.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::string missingProgram(const std::string& programsDir) {
    std::error_code error;
    for (const InstalledFile& file : installedFiles) {
        // A directory of that name, or a path that cannot be examined, counts as missing too.
        if (!fs::is_regular_file(programsDir + "/" + file.name, error)) return file.name;
    }
    return "";
}

bool installPrograms(const std::string& programsDir, const std::string& driveC, std::string& error) {
    std::error_code fsError;
    for (const char* sub : directories) {
        // A directory that already exists is no error, so installing again over an earlier
        // installation works.
        fs::create_directories(driveC + "/" + sub, fsError);
        if (fsError) {
            error = "cannot create " + driveC + "/" + sub;
            return false;
        }
    }
    for (const InstalledFile& file : installedFiles) {
        const std::string target = driveC + "/" + file.directory + "/" + file.name;
        if (!copyFile(programsDir + "/" + file.name, target, file.program)) {
            error = "cannot copy " + target;
            return false;
        }
    }
    for (const char* game : gameDirectories) {
        const std::string target = driveC + "/" + game + "/DEFAULT.CFG";
        if (!writeFileWhole(target, defaultConfig)) {
            error = "cannot write " + target;
            return false;
        }
    }
    return true;
}

bool writeFileWhole(const std::string& path, const std::string& text) {
    // Being in the same directory keeps the rename within one file system, where it replaces the
    // target in one step.
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The order matters: fflush hands the buffered text to the system, fsync puts it on the disk,
    // and only then may the rename happen. The call stands before "&& ok" so that it runs even
    // after a failure; otherwise the file could stay open.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    // The target has not been touched at this point, so a failed write leaves its old content.
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

bool readFileText(const std::string& path, std::string& text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    // read gives 0 at the end of the file and a negative value on an error. An empty file
    // therefore succeeds with empty text, while a directory opens but fails here. After a failure
    // text may hold the part read so far.
    return got == 0;
}

}  // namespace machinesetup
