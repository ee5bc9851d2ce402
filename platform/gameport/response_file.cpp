/*
 * Replaces response-file arguments by the words of their files, depth first, so the words land
 * where the argument stood. expandResponseFiles clears the output and starts expandInto, which
 * obtains each text from the given reader, splits it with splitResponseText and calls itself on
 * the words. readMachineResponseFile is a reader that takes host and DOS paths.
 */
#include "platform/gameport/response_file.h"

#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/gameport/text_util.h"
#include "platform/text/text.h"

namespace gameport {
namespace {

constexpr int maxNesting = 8;

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool expandInto(const std::vector<std::string>& arguments, const ResponseReader& reader, int depth,
                std::vector<std::string>& out, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string name;
        if (!argument.empty() && argument[0] == '@') {
            name = argument.substr(1);
        } else if (text::equalsIgnoringCase(argument, "-response") && i + 1 < arguments.size()) {
            name = arguments[++i];
        } else {
            out.push_back(argument);
            continue;
        }
        // The arguments themselves are depth 0, so a chain of eight files is read and a ninth is
        // refused. This also stops a file that names itself.
        if (depth >= maxNesting) {
            error = "response files nest too deep";
            return false;
        }
        std::string text;
        if (name.empty() || !reader(name, text)) {
            error = "cannot read response file " + name;
            return false;
        }
        if (!expandInto(splitResponseText(text), reader, depth + 1, out, error)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> splitResponseText(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isWhiteSpace(text[i])) ++i;
        if (i >= text.size()) break;
        std::string word;
        // A quote groups only at the start of a word: "a b" in quotes is one word, while x"a b"
        // splits into x"a and b". An empty pair of quotes gives an empty argument.
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) close = text.size();
            word = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = i;
            while (end < text.size() && !isWhiteSpace(text[end])) ++end;
            word = text.substr(i, end - i);
            i = end;
        }
        words.push_back(word);
    }
    return words;
}

bool readMachineResponseFile(const std::string& name, std::string& text) {
    if (name.empty()) return false;
    std::string hostPath = name;
    if (name[0] != '/') {
        dos::useMachineFromEnvironment();
        if (dos::resolvePath(name, hostPath) != dos::errNone) return false;
    }
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    // An empty file sets the failure bit on `content`, not on `in`, so it reads successfully as
    // empty text.
    return !in.bad();
}

bool expandResponseFiles(const std::vector<std::string>& arguments, const ResponseReader& reader,
                         std::vector<std::string>& expanded, std::string& error) {
    // `expanded` must not be the same vector as `arguments`, which would be emptied here. After a
    // failure it holds the words gathered so far.
    expanded.clear();
    return expandInto(arguments, reader, 0, expanded, error);
}

}  // namespace gameport
