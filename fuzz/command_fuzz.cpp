// Fuzz target: the command interpreter's line handling. Every line of the
// input is split as a command line and taken apart as the built-ins and the
// file commands take their arguments; the input is also read as a batch
// file, line by line, as the interpreter reads one.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/command/batch_file.h"
#include "platform/command/builtins.h"
#include "platform/command/command_line.h"
#include "platform/command/file_names.h"
#include "platform/text/text.h"

namespace fuzz {
namespace {

// Holds for any line, so it is used both for raw pieces of the input and for lines that came back
// from the batch reader.
void checkLine(const std::string& line) {
    command::CommandLine parsed = command::parseCommandLine(line);
    check(!parsed.empty || parsed.word.empty(), "an empty line with a command word");
    if (!parsed.empty) {
        check(line.find(parsed.word) != std::string::npos, "the command word is not in the line");
        // Has to come before the next check, whose subtraction would wrap around if the tail were
        // longer than the line.
        check(line.size() >= parsed.word.size() + parsed.tail.size(), "word and tail longer than the line");
        check(line.compare(line.size() - parsed.tail.size(), parsed.tail.size(), parsed.tail) == 0,
              "the tail is not the end of the line");
    }
    std::string upper = text::upper(parsed.word);
    check(upper.size() == parsed.word.size(), "upper case changed the length");
    // The result is not used. The call is made so that a crash or a bad memory access on an odd
    // word shows up.
    command::findBuiltin(upper);

    std::string_view trimmed = text::trim(parsed.tail);
    check(trimmed.empty() || (!text::isBlank(trimmed.front()) && !text::isBlank(trimmed.back())), "trim left blanks");
    // A copy is taken because the loop uses it up, while trimmed still points into parsed.tail.
    std::string rest = parsed.tail;
    for (int argument = 0; argument < 16; ++argument) {
        size_t before = rest.size();
        // The same string is passed as the input and as the place for what is left, so
        // firstArgument has to cope with both being one object.
        std::string first = command::firstArgument(rest, rest);
        if (first.empty()) break;
        // Each argument must shorten the rest, otherwise a caller that loops until nothing is left
        // would never end.
        check(rest.size() < before, "firstArgument took nothing");
        check(command::directoryPart(first) + command::namePart(first) == first,
              "directory and name part do not make the path");
        command::withSeparator(command::directoryPart(first));
        command::hasWildcards(first);
        command::matchesEveryFile(command::namePart(first));
        // The input serves once as the pattern for a fixed name and once as the name for a fixed
        // pattern, so both sides of the renaming see odd text.
        command::applyRenamePattern("FUZZ.TXT", command::namePart(first));
        command::applyRenamePattern(command::namePart(first), "*.B?K");
    }
}

void checkBatch(const std::string& input) {
    if (!writeHostFile("FUZZ.BAT", input)) return;
    uint32_t offset = 0;
    std::string line;
    // Each line read must use at least one byte, so an input of 3 bytes gives at most 3 lines and
    // the fourth read has to report the end. The bound of size plus one reads stops a reader that
    // does not move on.
    for (size_t lines = 0; lines <= input.size(); ++lines) {
        uint32_t before = offset;
        command::BatchRead result = command::readBatchLine("C:\\FUZZ.BAT", offset, line);
        if (result != command::BatchRead::line) {
            // The file was written just before, so any result other than a line or the end is an
            // error.
            check(result == command::BatchRead::end, "the batch file went missing");
            return;
        }
        check(offset > before && offset <= input.size(), "a batch line did not move forward inside the file");
        check(line.size() <= command::maxBatchLine, "a batch line longer than its limit");
        checkLine(line);
    }
    fail("more batch lines than bytes");
}

}  // namespace

int commandTarget(const uint8_t* data, size_t size) {
    std::string input = asText(data, size);
    // At most 64 pieces are made; the last one keeps the remaining text with its line feeds, so
    // the parser also meets lines that contain them.
    for (const std::string& line : splitFields(input, '\n', 64)) checkLine(line);
    // Splitting lines needs no files, so it is tested even when the machine could not be set up.
    if (machineReady()) checkBatch(input);
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::commandTarget(data, size); }
#endif
