/*
 * Makes or updates the machine directory the player runs from: its MACHINE.CFG, its C: drive with
 * the programs, and the list of drives to search. setUpMachine first has checkOptions turn the raw
 * options into a Checked with normalized paths, and nothing is written until they pass. Whether
 * MACHINE.CFG exists then picks the path: makeMachine fills in what was not given by searching the
 * host, while updateMachine edits the stored settings for the options given. Refusals go through
 * refuse, which prints the reason and yields exitRefused.
 */
#include "player/player_setup.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "fileio/ini_io.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/machine.h"
#include "platform/gameport/port_search.h"
#include "platform/gameport/setup_search.h"
#include "dosmachine/machine_install.h"

namespace player {
namespace {

namespace fs = std::filesystem;
using gameport::FoundIwad;
using gameport::Game;

// Drive letters the WAD folders take, from D: on (A: and B: are floppies,
// C: holds the programs).
constexpr int firstWadDrive = 'D' - 'A';
// SearchDrives is a text of 26 bytes: at most 25 letters.
constexpr size_t searchDrivesSize = 26;
// A DOS path, so it depends on the machine in use; updateMachine calls useMachine before opening
// it.
const char* const iniPath = "C:\\ZORBIN\\ZORBIN.INI";

// The iwad pointers refer to elements of givenIwads, so a copy of this struct would still point
// into the original, and givenIwads must not grow once they are set. Pass it by reference.
struct Checked {
    std::string machineDir;
    std::vector<std::string> wads;     // absolute, each once
    const FoundIwad* iwad[2] = {nullptr, nullptr};
    std::vector<FoundIwad> givenIwads;
    std::string engine;                // absolute; empty: none given
};

const char* iwadKey(Game game) { return game == Game::doom ? "iwad.doom" : "iwad.doom2"; }
int gameIndex(Game game) { return game == Game::doom ? 0 : 1; }

int refuse(std::FILE* err, const std::string& message) {
    std::fprintf(err, "zorbin: %s\n", message.c_str());
    return exitRefused;
}

bool fits(const std::string& value, std::FILE* err) {
    if (dos::fitsMachineConfig(value)) return true;
    refuse(err, "\"" + value + "\" cannot be written into MACHINE.CFG (a line feed, or a double quote in a value "
                "that needs quotes)");
    return false;
}

// Checks every option; false after printing the refusal.
bool checkOptions(const PlayerOptions& options, Checked& checked, std::FILE* err) {
    checked.machineDir = options.machine.empty() ? defaultMachineDir() : dos::normalizeHostPath(options.machine);
    if (checked.machineDir.empty()) {
        refuse(err, "no machine directory: HOME is not set; give --machine DIR");
        return false;
    }
    struct stat info;
    // A path that cannot be looked up passes, since makeMachine creates the directory.
    if (::stat(checked.machineDir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        refuse(err, "the machine directory " + checked.machineDir + " is not a directory");
        return false;
    }
    // Tests the exact value makeMachine writes as drive C, before anything is created on the host.
    if (!fits(checked.machineDir + "/drive-c", err)) return false;
    for (const std::string& given : options.wads) {
        const std::string folder = dos::normalizeHostPath(given);
        const std::string problem = dos::hostFolderProblem(folder);
        if (!problem.empty()) {
            refuse(err, "the --wads folder " + folder + " " + problem);
            return false;
        }
        if (!fits(folder, err)) return false;
        bool seen = false;
        // Compared after normalizing, so two spellings with the same normal form take one drive
        // letter.
        for (const std::string& earlier : checked.wads) seen = seen || earlier == folder;
        if (!seen) checked.wads.push_back(folder);
    }
    checked.givenIwads.reserve(options.iwads.size());
    for (const std::string& given : options.iwads) {
        FoundIwad iwad;
        iwad.path = dos::normalizeHostPath(given);
        std::error_code error;
        const char* problem = nullptr;
        // The error_code overloads report failure by value instead of throwing; a path that cannot
        // be examined counts as missing here.
        if (!fs::exists(iwad.path, error)) {
            problem = "does not exist";
        } else if (fs::is_directory(iwad.path, error)) {
            problem = "is a directory";
        } else {
            gameport::IwadCheck check = gameport::identifyIwad(iwad.path, iwad.identity);
            if (check != gameport::IwadCheck::ok) problem = gameport::iwadCheckText(check);
        }
        if (problem != nullptr) {
            refuse(err, "the --iwad file " + iwad.path + " " + problem);
            return false;
        }
        if (!fits(iwad.path, err)) return false;
        for (const FoundIwad& earlier : checked.givenIwads) {
            // The same file given twice is accepted; two different files for one game are not,
            // because each game has a single key in MACHINE.CFG.
            if (earlier.identity.game == iwad.identity.game && earlier.path != iwad.path) {
                refuse(err, "two IWADs for " + std::string(gameport::gameLabel(iwad.identity.game)) + ": " +
                                earlier.path + " and " + iwad.path);
                return false;
            }
        }
        checked.givenIwads.push_back(iwad);
    }
    // Taken after the loop, when the vector has stopped growing and its elements no longer move.
    for (const FoundIwad& iwad : checked.givenIwads) checked.iwad[gameIndex(iwad.identity.game)] = &iwad;
    if (!options.engine.empty()) {
        std::string why;
        checked.engine = gameport::findPortProgram(options.engine, why);
        if (checked.engine.empty()) {
            refuse(err, "the engine " + options.engine + " " + why);
            return false;
        }
        if (!fits(checked.engine, err)) return false;
    }
    return true;
}

void reportIwad(std::FILE* out, Game game, const FoundIwad& iwad) {
    std::fprintf(out, "zorbin: %s plays %s (%s)\n", game == Game::doom ? "DOOM" : "DOOM II", iwad.path.c_str(),
                 iwad.identity.name);
}

// SearchDrives with `letters` added that it does not hold yet.
std::string withDrives(std::string drives, const std::string& letters) {
    // letters must be upper case. Clearing bit 0x20 makes a held lower case letter match: "Cd"
    // with "DE" becomes "CdE". The size test leaves room for the ending zero, so the text stops at
    // 25 letters.
    for (char letter : letters) {
        bool held = false;
        for (char c : drives) held = held || (c & ~0x20) == letter;
        if (!held && drives.size() + 1 < searchDrivesSize) drives += letter;
    }
    return drives;
}

// The searches and refusals about folders, IWADs and the engine come before the first directory is
// created, so a missing IWAD or port leaves the host as it was. From there on the order is
// programs, ZORBIN.INI, MACHINE.CFG.
int makeMachine(const Checked& checked, const std::string& programsDir, std::FILE* out, std::FILE* err) {
    const std::string missing = machinesetup::missingProgram(programsDir);
    if (!missing.empty()) return refuse(err, missing + " is not in " + programsDir + "; build the programs first");

    // The ports' folders: absolute ones, each once, that can be drives.
    std::vector<std::string> portFolders;
    for (const std::string& folder : gameport::iwadSearchDirectories()) {
        if (folder.empty() || folder[0] != '/') continue;
        const std::string normal = dos::normalizeHostPath(folder);
        bool seen = false;
        for (const std::string& earlier : portFolders) seen = seen || earlier == normal;
        if (!seen) portFolders.push_back(normal);
    }
    std::vector<std::string> wads = checked.wads;
    // Given folders replace the ports' folders as drives, but the IWAD search below still uses
    // portFolders.
    if (wads.empty()) {
        for (const std::string& folder : portFolders) {
            if (dos::hostFolderProblem(folder).empty() && dos::fitsMachineConfig(folder)) wads.push_back(folder);
        }
    }
    // 26 - 3 leaves 23 letters.
    if (wads.size() > 26 - firstWadDrive) return refuse(err, "more WAD folders than drive letters D: to Z:");

    const std::vector<FoundIwad> found = gameport::findIwads(portFolders);
    const FoundIwad* iwad[2] = {checked.iwad[0], checked.iwad[1]};
    for (Game game : {Game::doom, Game::doom2}) {
        // A reference to the array slot, so the assignments below change iwad itself. A given IWAD
        // stays; a search result fills an open slot, and is dropped again when MACHINE.CFG cannot
        // hold its path.
        const FoundIwad*& chosen = iwad[gameIndex(game)];
        if (chosen == nullptr) chosen = gameport::preferredIwad(found, game);
        if (chosen != nullptr && !dos::fitsMachineConfig(chosen->path)) chosen = nullptr;
    }
    // One IWAD is enough; the other game is merely reported as lacking at the end.
    if (iwad[0] == nullptr && iwad[1] == nullptr) {
        return refuse(err, "no IWAD found in the ports' folders ($DOOMWADDIR, $DOOMWADPATH, "
                           "~/.local/share/games/doom, /usr/local/share/games/doom, /usr/share/games/doom); "
                           "give one with --iwad FILE or install freedoom");
    }
    std::string engine = checked.engine;
    if (engine.empty()) {
        const std::vector<std::string> ports = gameport::findKnownPorts(gameport::portSearchDirectories());
        for (const std::string& port : ports) {
            // The empty test keeps the first absolute match, so the order of findKnownPorts
            // decides.
            if (engine.empty() && !port.empty() && port[0] == '/') engine = dos::normalizeHostPath(port);
        }
    }
    if (engine.empty()) {
        return refuse(err, "no source port found on PATH or in /usr/games (chocolate-doom, crispy-doom, dsda-doom, "
                           "prboom-plus); install one or give --engine NAME|PATH");
    }
    if (!fits(engine, err)) return exitRefused;

    const std::string driveC = checked.machineDir + "/drive-c";
    std::error_code error;
    fs::create_directories(checked.machineDir, error);
    if (error) return refuse(err, "cannot create " + checked.machineDir);
    std::string why;
    if (!machinesetup::installPrograms(programsDir, driveC, why)) return refuse(err, why);

    std::string config = "# The player's machine, made by zorbin. Add WAD folders with\n"
                         "# \"zorbin --wads DIR\"; a drive line maps a DOS drive onto a host folder.\n";
    config = dos::setMachineConfigValue(config, "drive C", driveC);
    // C comes first, which is why the drive of wads[i] is letters[i + 1] in the report. With 23
    // folders at most it grows to 24 letters, within the 25 that SearchDrives holds.
    std::string letters = "C";
    for (size_t i = 0; i < wads.size(); ++i) {
        const char letter = static_cast<char>('A' + firstWadDrive + static_cast<int>(i));
        config = dos::setMachineConfigValue(config, std::string("drive ") + letter, wads[i]);
        letters += letter;
    }
    config = dos::setMachineConfigValue(config, "path", machinesetup::machinePath);
    config = dos::setMachineConfigValue(config, "engine", engine);
    for (Game game : {Game::doom, Game::doom2}) {
        if (iwad[gameIndex(game)] != nullptr) {
            config = dos::setMachineConfigValue(config, iwadKey(game), iwad[gameIndex(game)]->path);
        }
    }
    // Starting values that no option changes; updateMachine does not set these keys.
    config = dos::setMachineConfigValue(config, "net.role", "host");
    config = dos::setMachineConfigValue(config, "net.host", "127.0.0.1");
    config = dos::setMachineConfigValue(config, "editor", "/usr/bin/eureka");

    // The front end's first start rescans the WAD drives (it has no
    // catalogue yet); the rest of its settings take their defaults.
    const std::string ini = driveC + "/ZORBIN/ZORBIN.INI";
    // An INI that is already there, say from a run that stopped before MACHINE.CFG was written, is
    // kept as it is.
    if (!fs::exists(ini, error) &&
        !machinesetup::writeFileWhole(ini, "[Zorbin]\r\nSearchDrives = " + letters + "\r\n")) {
        return refuse(err, "cannot write " + ini);
    }
    // MACHINE.CFG last: a machine that could not be made whole is made
    // again on the next start.
    if (!machinesetup::writeFileWhole(checked.machineDir + "/MACHINE.CFG", config)) {
        return refuse(err, "cannot write " + checked.machineDir + "/MACHINE.CFG");
    }
    std::fprintf(out, "zorbin: made your machine in %s\n", checked.machineDir.c_str());
    for (size_t i = 0; i < wads.size(); ++i) {
        std::fprintf(out, "zorbin: %c: is %s\n", letters[i + 1], wads[i].c_str());
    }
    for (Game game : {Game::doom, Game::doom2}) {
        if (iwad[gameIndex(game)] != nullptr) {
            reportIwad(out, game, *iwad[gameIndex(game)]);
        } else {
            std::fprintf(out, "zorbin: no IWAD found for %s; add one with --iwad FILE\n",
                         game == Game::doom ? "DOOM" : "DOOM II");
        }
    }
    std::fprintf(out, "zorbin: the engine is %s\n", engine.c_str());
    return 0;
}

// Works on the text of MACHINE.CFG and sets single values in it; the parsed form serves just to
// see which drives are mapped.
int updateMachine(const Checked& checked, std::FILE* out, std::FILE* err) {
    const std::string configPath = checked.machineDir + "/MACHINE.CFG";
    std::string text;
    if (!machinesetup::readFileText(configPath, text)) return refuse(err, "cannot read " + configPath);
    const dos::MachineConfig config = dos::parseMachineConfig(text);

    // Each folder keeps the drive it has; new ones take the next free letters.
    std::string mapped[26];
    for (int drive = 0; drive < 26; ++drive) {
        if (!config.drives[drive].empty()) {
            const std::string& given = config.drives[drive];
            // A relative folder in MACHINE.CFG counts from the machine directory: drive-c becomes
            // machineDir/drive-c. It is normalized so that it can be compared with the --wads
            // folders.
            mapped[drive] = dos::normalizeHostPath(given[0] == '/' ? given : checked.machineDir + "/" + given);
        }
    }
    std::string newLetters;
    std::string allLetters;
    std::vector<std::string> reports;
    std::string edited = text;
    for (const std::string& folder : checked.wads) {
        int drive = -1;
        for (int d = 0; d < 26 && drive < 0; ++d) {
            if (mapped[d] == folder) drive = d;
        }
        if (drive < 0) {
            // Gaps are filled first: with D: and F: mapped, two new folders get E: and G:.
            for (int d = firstWadDrive; d < 26 && drive < 0; ++d) {
                if (mapped[d].empty()) drive = d;
            }
            if (drive < 0) return refuse(err, "no free drive letter left for " + folder + " (D: to Z: are mapped)");
            // Marks the letter as taken for the next folder in this run.
            mapped[drive] = folder;
            const char letter = static_cast<char>('A' + drive);
            edited = dos::setMachineConfigValue(edited, std::string("drive ") + letter, folder);
            newLetters += letter;
            reports.push_back(std::string(1, letter) + ": is " + folder);
        } else {
            reports.push_back(std::string(1, static_cast<char>('A' + drive)) + ": stays " + folder);
        }
        allLetters += static_cast<char>('A' + drive);
    }
    for (const FoundIwad& iwad : checked.givenIwads) {
        edited = dos::setMachineConfigValue(edited, iwadKey(iwad.identity.game), iwad.path);
    }
    if (!checked.engine.empty()) edited = dos::setMachineConfigValue(edited, "engine", checked.engine);

    // When the text is unchanged the file is not rewritten. The reports come after this, so they
    // tell of settings that are stored.
    if (edited != text && !machinesetup::writeFileWhole(configPath, edited)) {
        return refuse(err, "cannot write " + configPath);
    }
    for (const std::string& report : reports) std::fprintf(out, "zorbin: %s\n", report.c_str());
    for (const FoundIwad& iwad : checked.givenIwads) reportIwad(out, iwad.identity.game, iwad);
    if (!checked.engine.empty()) std::fprintf(out, "zorbin: the engine is %s\n", checked.engine.c_str());

    // The front end searches the folders given, new or old.
    if (allLetters.empty()) return 0;
    if (dos::useMachine(checked.machineDir) != dos::errNone) return refuse(err, "cannot use " + configPath);
    std::string iniHost;
    std::string programDir;
    if (dos::resolvePath("C:\\ZORBIN", programDir) != dos::errNone) {
        // Not a refusal: MACHINE.CFG is already up to date, so the player gets a hint and the run
        // counts as a success.
        std::fprintf(err, "zorbin: this machine has no C:\\ZORBIN; add %s to the drives of Rescan Drives yourself\n",
                     allLetters.c_str());
        return 0;
    }
    IniIO ini(iniPath);
    char drives[searchDrivesSize];
    // With no entry stored, the list starts as C alone. The length passed is 25, one less than the
    // buffer.
    ini.readString("Zorbin", "SearchDrives", drives, "C", static_cast<int16_t>(searchDrivesSize - 1));
    const std::string wanted = withDrives(drives, allLetters);
    // The order matters: save runs if the list grew and writeString returned 1, and a list that
    // already holds the letters causes no write.
    if (wanted != drives && (ini.writeString("Zorbin", "SearchDrives", wanted.c_str()) != 1 || ini.save() < 0)) {
        return refuse(err, std::string("cannot write ") + programDir + "/ZORBIN.INI");
    }
    return 0;
}

}  // namespace

int setUpMachine(const PlayerOptions& options, const std::string& programsDir, std::string& machineDir,
                 std::FILE* out, std::FILE* err) {
    Checked checked;
    if (!checkOptions(options, checked, err)) return exitRefused;
    // Set once the options have passed, so a refusal there leaves the caller's string alone.
    machineDir = checked.machineDir;
    std::error_code error;
    // A directory alone does not count as a machine; without this file makeMachine runs, even over
    // an unfinished one.
    if (fs::exists(checked.machineDir + "/MACHINE.CFG", error)) return updateMachine(checked, out, err);
    return makeMachine(checked, programsDir, out, err);
}

}  // namespace player
