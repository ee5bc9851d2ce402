#include "platform/gameport/game_arguments.h"

#include "platform/dos/dos.h"
#include "platform/gameport/net_address.h"
#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

// What the values after an option are.
enum class Values {
    none,          // a switch
    files,         // existing files, up to the next option
    file,          // one existing file
    demoToPlay,    // one demo; the engine adds ".lmp" when missing
    demoToRecord,  // one demo name; the engine adds ".lmp"
    newFile,       // one file that may not exist yet
    directory,     // one directory
    address,       // one -connect target
};

struct OptionRule {
    const char* name;
    Values values;
    const char* engineName;  // the engine's name, or nullptr when the same
    int droppedValues;       // for a dropped option: how many values go with it
    const char* dropReason;  // nullptr: the option passes
};

const OptionRule rules[] = {
    {"-file", Values::files, nullptr, 0, nullptr},
    {"-merge", Values::files, nullptr, 0, nullptr},
    {"-deh", Values::files, nullptr, 0, nullptr},
    {"-iwad", Values::file, nullptr, 0, nullptr},
    {"-playdemo", Values::demoToPlay, nullptr, 0, nullptr},
    {"-timedemo", Values::demoToPlay, nullptr, 0, nullptr},
    {"-record", Values::demoToRecord, nullptr, 0, nullptr},
    {"-config", Values::newFile, nullptr, 0, nullptr},
    {"-extraconfig", Values::newFile, nullptr, 0, nullptr},
    {"-statdump", Values::newFile, nullptr, 0, nullptr},
    {"-savedir", Values::directory, nullptr, 0, nullptr},
    {"-connect", Values::address, nullptr, 0, nullptr},
    // The game's developer switch; the engine ignores the game's spelling.
    {"-devparam", Values::none, "-devparm", 0, nullptr},
    {"-server", Values::none, nullptr, 0, "registers with an Internet master server"},
    {"-autojoin", Values::none, nullptr, 0, "searches the local network by broadcast"},
    {"-localsearch", Values::none, nullptr, 0, "searches the local network by broadcast"},
    {"-search", Values::none, nullptr, 0, "asks the Internet master server"},
    {"-query", Values::none, nullptr, 1, "asks another host"},
};

const OptionRule* ruleFor(const std::string& option) {
    for (const OptionRule& rule : rules) {
        if (text::equalsIgnoringCase(option, rule.name)) return &rule;
    }
    return nullptr;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text::equalsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

// A demo to play: the file itself, or the file with ".LMP" added, as the
// engine looks for it; letter case ignored for both.
std::string demoPath(const std::string& argument, GameArguments& out) {
    bool found = false;
    std::string host = hostPathOf(argument, true, found);
    if (found) return host;
    if (!endsWithIgnoringCase(argument, ".lmp")) {
        host = hostPathOf(argument + ".LMP", true, found);
        if (found) return host;
    }
    out.notes.push_back("demo " + argument + " not found");
    return argument;
}

// A demo to record: the engine writes NAME.lmp, so only the directory part
// of NAME is translated; a bare name stays relative to the game directory.
std::string recordPath(const std::string& argument) {
    if (argument.find('\\') == std::string::npos && argument.find(':') == std::string::npos) return argument;
    bool found = false;
    return hostPathOf(argument, false, found);
}

std::string translateValue(const OptionRule& rule, const std::string& value, GameArguments& out) {
    bool found = false;
    switch (rule.values) {
        case Values::files:
        case Values::file: {
            std::string host = hostPathOf(value, true, found);
            if (!found) out.notes.push_back("file " + value + " not found");
            return host;
        }
        case Values::demoToPlay: return demoPath(value, out);
        case Values::demoToRecord: return recordPath(value);
        case Values::newFile: return hostPathOf(value, false, found);
        case Values::directory: return hostPathOf(value, true, found);
        case Values::none:
        case Values::address: break;
    }
    return value;
}

}  // namespace

bool isOptionWord(const std::string& argument) {
    return argument.size() >= 2 && argument[0] == '-' && !(argument[1] >= '0' && argument[1] <= '9');
}

int findOption(const std::vector<std::string>& arguments, const std::string& name) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (text::equalsIgnoringCase(arguments[i], name)) return static_cast<int>(i);
    }
    return -1;
}

std::string hostPathOf(const std::string& argument, bool mustExist, bool& found) {
    found = false;
    if (argument.empty()) return argument;
    if (argument[0] == '/') {
        found = true;
        return argument;
    }
    dos::useMachineFromEnvironment();
    std::string host;
    if (dos::resolvePath(argument, host) == dos::errNone) {
        found = true;
        return host;
    }
    if (!mustExist && dos::resolveForCreate(argument, host) == dos::errNone) return host;
    return argument;
}

GameArguments translateGameArguments(const std::vector<std::string>& arguments) {
    GameArguments out;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const OptionRule* rule = isOptionWord(argument) ? ruleFor(argument) : nullptr;
        if (rule == nullptr) {
            out.arguments.push_back(argument);
            continue;
        }
        if (rule->dropReason != nullptr) {
            out.notes.push_back(argument + " not passed: it " + rule->dropReason);
            for (int skip = 0; skip < rule->droppedValues && i + 1 < arguments.size() && !isOptionWord(arguments[i + 1]);
                 ++skip) {
                ++i;
            }
            continue;
        }
        if (rule->values == Values::address) {
            std::string target;
            if (i + 1 < arguments.size() && !isOptionWord(arguments[i + 1])) target = arguments[++i];
            std::string host;
            uint16_t port = 0;
            if (parseAddress(target, host, port)) {
                out.arguments.push_back(argument);
                out.arguments.push_back(target);
            } else {
                out.notes.push_back(argument + " " + target +
                                    " not passed: only IPv4 addresses are joined, names are never looked up");
            }
            continue;
        }
        out.arguments.push_back(rule->engineName != nullptr ? rule->engineName : argument);
        if (rule->values == Values::none) continue;
        bool many = rule->values == Values::files;
        while (i + 1 < arguments.size() && !isOptionWord(arguments[i + 1])) {
            out.arguments.push_back(translateValue(*rule, arguments[++i], out));
            if (!many) break;
        }
    }
    return out;
}

}  // namespace gameport
