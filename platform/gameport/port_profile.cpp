/*
 * Picks the table entry that describes an engine and answers questions from it. profileForEngine
 * settles the entry by override, by file name or along a chain of links, and falls back to
 * vanilla; the entry then goes to portKeyNames for its names and to withoutRefusedOptions for its
 * refused list. The name lists used in messages are built from the same table, so they follow it
 * when an entry is added. Returned pointers lead into that static table and stay valid while the
 * program runs.
 */
#include "platform/gameport/port_profile.h"

#include <unistd.h>

#include <climits>

#include "platform/gameport/game_arguments.h"
#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

const char* const noNetwork = "it has no network game that can be started here";

// The vanilla entry must stay last, because vanillaProfile takes the last element. Names are
// compared from the top, so the first match wins.
const PortProfile profiles[] = {
    {"chocolate-doom", nullptr, "-savedir", "DEFAULT.CFG", true, true, true, LevelStats::statdump, {}},
    {"crispy-doom", nullptr, "-savedir", "DEFAULT.CFG", true, true, true, LevelStats::statdump, {}},
    {"dsda-doom",
     "prboom-plus",
     "-save",
     "DSDADOOM.CFG",
     false,
     false,
     false,
     LevelStats::levelstat,
     {
         {"-savedir", 1, "its save directory is given with -save"},
         {"-nogui", 0, nullptr},
         {"-extraconfig", 1, nullptr},
         {"-statdump", 1, nullptr},
         {"-loadgame", 1, "it loads no saved game from its command line (load it from the game's menu)"},
         {"-maxdemo", 1, nullptr},
         {"-privateserver", 0, noNetwork},
         {"-server", 0, noNetwork},
         {"-connect", 1, noNetwork},
         {"-autojoin", 0, noNetwork},
         {"-nodes", 1, noNetwork},
         {"-port", 1, noNetwork},
     }},
    {"vanilla",
     nullptr,
     nullptr,
     "DEFAULT.CFG",
     true,
     false,
     false,
     LevelStats::none,
     {
         {"-savedir", 1, nullptr},
         {"-nogui", 0, nullptr},
         {"-extraconfig", 1, nullptr},
         {"-statdump", 1, nullptr},
         {"-privateserver", 0, noNetwork},
         {"-connect", 1, noNetwork},
     }},
};

const PortProfile& vanillaProfile() { return profiles[sizeof profiles / sizeof profiles[0] - 1]; }

std::string fileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const RefusedOption* refusedOption(const PortProfile& profile, const std::string& word) {
    for (const RefusedOption& option : profile.refused) {
        if (text::equalsIgnoringCase(word, option.name)) return &option;
    }
    return nullptr;
}

}  // namespace

const PortProfile* findProfile(const std::string& name) {
    for (const PortProfile& profile : profiles) {
        if (text::equalsIgnoringCase(name, profile.name) ||
            (profile.otherName != nullptr && text::equalsIgnoringCase(name, profile.otherName))) {
            return &profile;
        }
    }
    return nullptr;
}

const PortProfile* profileForEngine(const std::string& engine, const std::string& override, std::string& error) {
    // An override that names no profile gives nullptr and does not fall back to vanilla, so a
    // misspelt key is reported instead of quietly changing the options passed.
    if (!override.empty()) {
        const PortProfile* chosen = findProfile(override);
        if (chosen == nullptr) {
            error = "MACHINE.CFG: engine.profile = " + override + " names no port profile (known: " + profileNames() + ")";
        }
        return chosen;
    }
    // /usr/games/doom and the like: the first name along the chain of
    // links that names a port.
    std::string path = engine;
    // The bound of 16 steps ends the search when links form a loop.
    for (int step = 0; step < 16; ++step) {
        // The name is tested before the link is followed, so a link that is itself named after a
        // port settles the profile. With /usr/games/doom linking to "crispy-doom", the first pass
        // finds nothing, `path` becomes /usr/games/crispy-doom and the second pass matches.
        if (const PortProfile* byName = findProfile(fileNameOf(path))) return byName;
        char target[PATH_MAX];
        ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) break;
        // readlink writes no terminating NUL, so the length has to delimit the target.
        std::string next(target, static_cast<size_t>(length));
        size_t slash = path.rfind('/');
        // A relative target counts from the directory of the link, not from the working directory.
        path = next[0] == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
    return &vanillaProfile();
}

std::vector<std::string> portKeyNames(const std::string& engine, const PortProfile& profile) {
    // For /usr/games/Doom with the dsda-doom profile this gives "doom", "dsda-doom",
    // "prboom-plus". An engine named like its profile appears twice.
    std::vector<std::string> names{text::lower(fileNameOf(engine)), profile.name};
    if (profile.otherName != nullptr) names.push_back(profile.otherName);
    return names;
}

std::string profileNames() {
    std::string names;
    for (const PortProfile& profile : profiles) {
        if (!names.empty()) names += ", ";
        names += profile.name;
        if (profile.otherName != nullptr) names += std::string(", ") + profile.otherName;
    }
    return names;
}

std::string chatMacroPortNames() {
    std::string names;
    for (const PortProfile& profile : profiles) {
        // Vanilla has chatMacros set too, but it is the fallback and no named port, so it is left
        // out by its address.
        if (!profile.chatMacros || &profile == &vanillaProfile()) continue;
        if (!names.empty()) names += ", ";
        names += profile.name;
    }
    return names;
}

std::vector<std::string> withoutRefusedOptions(const PortProfile& profile, const std::vector<std::string>& words,
                                               std::vector<std::string>& notes) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < words.size(); ++i) {
        const RefusedOption* option = isOptionWord(words[i]) ? refusedOption(profile, words[i]) : nullptr;
        if (option == nullptr) {
            kept.push_back(words[i]);
            continue;
        }
        std::string left = words[i];
        // Values are taken only up to the next option word, so an option whose value is missing
        // does not swallow the option after it. For dsda-doom, "-maxdemo 512" loses both words and
        // yields one note.
        for (int taken = 0; taken < option->values && i + 1 < words.size() && !isOptionWord(words[i + 1]); ++taken) {
            left += " " + words[++i];
        }
        notes.push_back(left + " left out: " + profile.name + " does not take it" +
                        (option->reason != nullptr ? std::string("; ") + option->reason : std::string()));
    }
    return kept;
}

}  // namespace gameport
