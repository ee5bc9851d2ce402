// The source ports the launchers know, and what each of them takes.
//
// A profile is chosen by the engine's program name (the file name of the
// engine key, else of the files its links lead to), or by the machine's
// "engine.profile" key, which wins. A port that is none of the known ones
// gets the vanilla profile: the launcher then passes only the options the
// original game took (and -iwad, which every port takes).
//
//   profile         saves      config given with -config   quiet  network    level statistics
//   chocolate-doom  -savedir   DEFAULT.CFG (chat macros)   yes    -privateserver / -connect   -statdump FILE
//   crispy-doom     -savedir   DEFAULT.CFG (chat macros)   yes    -privateserver / -connect   -statdump FILE
//   dsda-doom       -save      DSDADOOM.CFG, its own       no     none                        -levelstat
//   vanilla         -          DEFAULT.CFG (chat macros)   no     none                        none
//
// "prboom-plus" is another name of the dsda-doom profile. dsda-doom
// rewrites whatever -config names in its own format and keeps no chat
// macros, so it gets a file of its own and DEFAULT.CFG stays in the classic
// format for the other ports. "quiet" is the extra configuration file of
// engine.quiet (-extraconfig). Options a port does not take are left out
// with a note, wherever they come from (engine.args or the game's
// arguments): dsda-doom stops at the first option it does not know.
#pragma once

#include <string>
#include <vector>

namespace gameport {

enum class LevelStats {
    none,
    statdump,   // -statdump FILE: the totals in FILE
    levelstat,  // -levelstat: "levelstat.txt" in the working directory
};

// An option a port does not take: its name and how many values go with it.
struct RefusedOption {
    const char* name;
    int values;
    const char* reason;  // why it is left out; nullptr: the port does not take it
};

struct PortProfile {
    const char* name;           // "chocolate-doom"
    const char* otherName;      // another name of the same port, or nullptr
    const char* saveOption;     // "-savedir" or "-save"; nullptr: none
    const char* configFile;     // the file in the game directory given with -config
    bool chatMacros;            // configFile is the classic DEFAULT.CFG with chatmacro0..9
    bool extraConfig;           // takes -extraconfig (engine.quiet)
    bool clientServer;          // network play with -privateserver and -connect
    LevelStats stats;
    std::vector<RefusedOption> refused;
};

// The profile of `name` ("chocolate-doom", "prboom-plus", "vanilla", ...;
// letter case ignored), or nullptr when no profile has that name.
const PortProfile* findProfile(const std::string& name);

// The profile for an engine: `override` (engine.profile) when not empty,
// else by the engine's file name, else by the name of the file it links to,
// else vanilla. nullptr with `error` for an override that names no profile.
const PortProfile* profileForEngine(const std::string& engine, const std::string& override, std::string& error);

// The names a MACHINE.CFG key may carry after a dot to hold the value for
// this port: the engine's file name, the profile's names.
std::vector<std::string> portKeyNames(const std::string& engine, const PortProfile& profile);

// The profile names for messages: "chocolate-doom, crispy-doom, ...".
std::string profileNames();

// The named ports that read chat macros: "chocolate-doom, crispy-doom".
std::string chatMacroPortNames();

// Leaves out of `words` the options `profile` does not take (with their
// values), adding one note for each.
std::vector<std::string> withoutRefusedOptions(const PortProfile& profile, const std::vector<std::string>& words,
                                               std::vector<std::string>& notes);

}  // namespace gameport
