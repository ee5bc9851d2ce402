// Splitting a command line into "@", word and tail.
#include "platform/command/command_line.h"

#include <cstring>

#include "platform/text/text.h"

namespace command {
namespace {

// strchr also finds the terminating zero; a NUL byte read from a file is no
// member of any set here.
bool isOneOf(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool endsWord(char c) { return text::isBlank(c) || isOneOf(",;=/", c); }

// Built-ins DOS lets stand glued to their argument: "echo." prints an empty
// line, "cd.." and "cd\" change directory.
struct GluedBuiltin {
    const char* name;
    const char* glue;  // characters that may follow the name directly
};
constexpr GluedBuiltin gluedBuiltins[] = {
    {"ECHO", "."}, {"CD", ".\\"}, {"CHDIR", ".\\"}, {"DIR", ".\\"},
};

}  // namespace

std::string firstArgument(const std::string& text, std::string& rest) {
    size_t start = 0;
    while (start < text.size() && text::isBlank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !text::isBlank(text[end])) ++end;
    size_t next = end;
    while (next < text.size() && text::isBlank(text[next])) ++next;
    // `rest` may be `text` itself: take the argument before overwriting it.
    std::string argument = text.substr(start, end - start);
    rest = text.substr(next);
    return argument;
}

CommandLine parseCommandLine(const std::string& line) {
    CommandLine parsed;
    size_t start = 0;
    // Blanks and the separators ",;=" before the word are skipped, as DOS does.
    while (start < line.size() && (text::isBlank(line[start]) || line[start] == '@' || isOneOf(",;=", line[start]))) {
        if (line[start] == '@') parsed.silent = true;
        ++start;
    }
    if (start == line.size()) return parsed;
    parsed.empty = false;
    size_t end = start;
    while (end < line.size() && !endsWord(line[end])) ++end;
    std::string word = line.substr(start, end - start);
    std::string upper = text::upper(word);
    for (const GluedBuiltin& builtin : gluedBuiltins) {
        size_t length = std::strlen(builtin.name);
        if (upper.size() > length && upper.compare(0, length, builtin.name) == 0 &&
            isOneOf(builtin.glue, upper[length])) {
            end = start + length;
            word = word.substr(0, length);
            break;
        }
    }
    parsed.word = word;
    parsed.tail = line.substr(end);
    return parsed;
}

}  // namespace command
