/*
 * Turns a game's launch arguments into a timed run: readDemoStart extracts the map and rules,
 * standingStillDemo encodes them as demo bytes, and timedemoArguments rewrites the command line to
 * play the demo. The start has to be read from the arguments as given, because the rewriting drops
 * -warp. No file is written here; the caller has to put the demo bytes at the path it passes on.
 */
#include "platform/gameport/timedemo.h"

#include "platform/gameport/game_arguments.h"
#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

struct StrippedOption {
    const char* name;
    int values;  // values that go with it; -1: up to the next option
};

// Options that would start, load or record another game than the demo.
const StrippedOption strippedOptions[] = {
    {"-warp", -1}, {"-record", 1}, {"-playdemo", 1}, {"-timedemo", 1}, {"-loadgame", 1},
    {"-maxdemo", 1}, {"-timer", 1}, {"-deathmatch", 0}, {"-altdeath", 0}, {"-statdump", 1},
    {"-levelstat", 0}, {"-nodraw", 0},
};

// The result points into the static table and stays valid; nullptr means the argument is to be
// kept.
const StrippedOption* strippedOption(const std::string& argument) {
    for (const StrippedOption& option : strippedOptions) {
        if (text::equalsIgnoringCase(argument, option.name)) return &option;
    }
    return nullptr;
}

// The values following option `index`, up to the next option.
std::vector<std::string> valuesAfter(const std::vector<std::string>& arguments, int index) {
    std::vector<std::string> values;
    // The index must be one that was found, so callers rule out a negative result first. For
    // "-warp 2 3 -skill 4" and index 0 this gives "2" and "3".
    for (size_t i = static_cast<size_t>(index) + 1; i < arguments.size() && !isOptionWord(arguments[i]); ++i) {
        values.push_back(arguments[i]);
    }
    return values;
}

}  // namespace

bool readDemoStart(const std::vector<std::string>& arguments, Game game, DemoStart& start, std::string& error) {
    // Resetting first gives options that are absent their defaults even when the caller reuses the
    // object. A later -skill error leaves the episode and map already filled in.
    start = DemoStart();
    int warp = findOption(arguments, "-warp");
    if (warp < 0) {
        error = "no -warp: the demo needs the map to play";
        return false;
    }
    std::vector<std::string> values = valuesAfter(arguments, warp);
    long episode = 1;
    long map = 0;
    // The size tests come before the indexing and guard it. Values beyond those needed are
    // ignored, and DOOM II leaves the episode at 1.
    bool ok = game == Game::doom
                  ? values.size() >= 2 && parseDecimal(values[0], 1, 9, episode) && parseDecimal(values[1], 1, 9, map)
                  : !values.empty() && parseDecimal(values[0], 1, 99, map);
    if (!ok) {
        error = game == Game::doom ? "-warp needs an episode and a map (-warp 2 3)" : "-warp needs a map number (-warp 15)";
        return false;
    }
    start.episode = static_cast<int>(episode);
    start.map = static_cast<int>(map);
    int skill = findOption(arguments, "-skill");
    // A missing -skill keeps the default, but one without a usable number is an error.
    if (skill >= 0) {
        std::vector<std::string> skillValues = valuesAfter(arguments, skill);
        long value = 0;
        if (skillValues.empty() || !parseDecimal(skillValues[0], 1, 5, value)) {
            error = "-skill needs a number from 1 to 5";
            return false;
        }
        start.skill = static_cast<int>(value);
    }
    start.respawn = findOption(arguments, "-respawn") >= 0;
    start.fast = findOption(arguments, "-fast") >= 0;
    start.noMonsters = findOption(arguments, "-nomonsters") >= 0;
    return true;
}

std::string standingStillDemo(const DemoStart& start, int tics) {
    std::string demo;
    const int header[13] = {109, start.skill - 1, start.episode, start.map, 1, start.respawn, start.fast,
                            start.noMonsters, 0, 1, 0, 0, 0};
    for (int byte : header) demo.push_back(static_cast<char>(byte));
    // The count must not be negative, since the cast would turn it into a huge length. 2240 tics
    // add 8960 bytes.
    demo.append(static_cast<size_t>(tics) * 4, '\0');
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

std::vector<std::string> timedemoArguments(const std::vector<std::string>& arguments, const std::string& demoPath,
                                           const std::string& statsPath) {
    // Naming the vector type selects the overload below.
    return timedemoArguments(arguments, demoPath, std::vector<std::string>{"-statdump", statsPath});
}

std::vector<std::string> timedemoArguments(const std::vector<std::string>& arguments, const std::string& demoPath,
                                           const std::vector<std::string>& statsOptions) {
    std::vector<std::string> out;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const StrippedOption* option = isOptionWord(arguments[i]) ? strippedOption(arguments[i]) : nullptr;
        if (option == nullptr) {
            out.push_back(arguments[i]);
            continue;
        }
        // An option word is never taken as a value: "-record -fast" loses only "-record". Words
        // beyond the option's count stay, so "-timer 20 x" leaves "x", while -warp takes
        // everything up to the next option.
        for (int taken = 0; (option->values < 0 || taken < option->values) && i + 1 < arguments.size() &&
                            !isOptionWord(arguments[i + 1]);
             ++taken) {
            ++i;
        }
    }
    // These go in after the loop has removed any earlier -timer or -timedemo, so the run's own
    // settings are the only ones left.
    for (const char* word : {"-timedemo", demoPath.c_str(), "-nodraw", "-timer", "1"}) out.push_back(word);
    out.insert(out.end(), statsOptions.begin(), statsOptions.end());
    return out;
}

}  // namespace gameport
