// Fuzz target: the game's response files. The input's fields, a zero byte
// apart, are the game's command line (field 0) and response files named
// "1", "2", ... ("@1" stands for field 1); the words are expanded and the
// result translated for the engine. The whole input is also read back as a
// response file of the machine, by DOS path and by host path.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/gameport/game_arguments.h"
#include "platform/gameport/response_file.h"

namespace fuzz {
namespace {

bool hasWhiteSpace(const std::string& word) { return word.find_first_of(" \t\r\n\f\v") != std::string::npos; }

}  // namespace

int responseTarget(const uint8_t* data, size_t size) {
    std::string input = asText(data, size);
    std::vector<std::string> fields = splitFields(input, '\0', 9);
    std::vector<std::string> words = gameport::splitResponseText(fields[0]);
    for (const std::string& word : words)
        check(!hasWhiteSpace(word) || fields[0].find('"') != std::string::npos, "a word holds white space");

    auto reader = [&fields](const std::string& name, std::string& text) {
        if (name.size() != 1 || name[0] < '1' || size_t(name[0] - '0') >= fields.size()) return false;
        text = fields[size_t(name[0] - '0')];
        return true;
    };
    std::vector<std::string> expanded;
    std::string error;
    if (gameport::expandResponseFiles(words, reader, expanded, error)) {
        check(error.empty(), "an expansion that worked reported an error");
        if (machineReady()) gameport::translateGameArguments(expanded);
    } else {
        check(!error.empty(), "a failed expansion without its reason");
    }
    for (const std::string& word : words) {
        gameport::isOptionWord(word);
        gameport::findOption(words, word);
    }

    if (machineReady() && writeHostFile("ZORBIN.RSP", input)) {
        std::string text;
        check(gameport::readMachineResponseFile("C:\\ZORBIN.RSP", text) && text == input,
              "the response file does not read back by DOS path");
        check(gameport::readMachineResponseFile(hostFile("ZORBIN.RSP"), text) && text == input,
              "the response file does not read back by host path");
    }
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::responseTarget(data, size); }
#endif
