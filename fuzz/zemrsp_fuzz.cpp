// Fuzz target: the loader's request file ZEM.RSP.
//
// The input is the file. It is read with loadProcessRequest and with the
// driver's readProcessRequest (its messages go to /dev/null, the failure
// menu ends the driver). A request that was taken is written again with
// writeProcessRequest and must read back the same. The first line is also
// split as a program path.
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "loader/process_request.h"

namespace fuzz {
namespace {

// Plays the two readers of the request file against each other, then against the writer.
// zemrspTarget stores the input once and lets both readers see it before writeProcessRequest
// replaces the file, so that order must stay. The result of loadProcessRequest is the reference:
// the driver's read has to agree on acceptance and on all three parts. Only an accepted request
// goes on to the write and the second load. The console is opened on the first call and shared by
// later runs.
std::FILE* nullConsole() {
    static std::FILE* console = std::fopen("/dev/null", "w");
    return console;
}

// Holds a split to its limits and shape. The directory keeps its closing backslash, so the two
// parts can be joined again without adding a separator, and a refusal must leave both parts empty.
void checkSplit(const std::string& program) {
    std::string directory, fileName;
    if (splitProgramPath(program.c_str(), directory, fileName)) {
        check(directory.size() <= size_t(maxSplitDirectory), "split directory too long");
        check(fileName.size() <= size_t(maxSplitFileName), "split file name too long");
        check(directory.empty() || directory.back() == '\\', "split directory without its backslash");
        check(fileName.find('\\') == std::string::npos, "split file name holds a backslash");
    } else {
        check(directory.empty() && fileName.empty(), "refused split left parts");
    }
}

}  // namespace

int zemrspTarget(const uint8_t* data, size_t size) {
    if (!machineReady()) return 0;
    std::string input = asText(data, size);
    // Without a line end the search gives npos, and substr then takes the whole input.
    checkSplit(input.substr(0, input.find_first_of("\r\n")));
    if (!writeHostFile(processRequestFileName, input)) return 0;

    ProcessRequest loaded;
    RequestReadError error = loadProcessRequest(processRequestFileName, loaded);
    RequestErrorMessages messages = requestErrorMessages(error);
    // Asked for on success as well, so the value none must also yield two non-null texts.
    check(messages.fileLine != nullptr && messages.errorLine != nullptr, "a refusal without its messages");
    if (error == RequestReadError::none) {
        check(size <= size_t(maxRequestFileSize), "a request longer than the limit was taken");
        check(!loaded.fileName.empty(), "a request without a program was taken");
        check(loaded.directory.size() <= size_t(maxRequestDirectory), "request directory too long");
        check(loaded.fileName.size() <= size_t(maxRequestFileName), "request file name too long");
        check(loaded.arguments.size() <= size_t(maxRequestArguments), "request arguments too long");
    }

    ProcessRequest read;
    int menuRuns = 0;
    // The callback stands in for the failure menu and counts its runs; the checks below tie that
    // count to the returned state, where 0 means the request was taken.
    int16_t state = readProcessRequest(read, nullConsole(), [&menuRuns] {
        ++menuRuns;
        return int16_t(1);
    });
    check((state == 0) == (error == RequestReadError::none), "the driver's read and the load disagree");
    check((menuRuns == 0) == (state == 0), "the failure menu ran for a good request, or not for a bad one");
    std::string afterRead;
    // Compared before the write below, which puts other bytes in the file.
    check(readHostFile(processRequestFileName, afterRead) && afterRead == input, "reading changed the file");

    if (error == RequestReadError::none) {
        check(read.directory == loaded.directory && read.fileName == loaded.fileName &&
                  read.arguments == loaded.arguments,
              "the driver read another request than the load");
        std::string program = loaded.directory + loaded.fileName;
        std::string directory, fileName;
        // The reread is compared with this split of the joined path, not with the loaded parts,
        // because the writer is given only the joined path.
        splitProgramPath(program.c_str(), directory, fileName);
        // A directory over the request limit is left out, as the loader would not take it back.
        bool readable = directory.size() <= size_t(maxRequestDirectory);
        if (readable && writeProcessRequest("C:", program.c_str(), loaded.arguments.c_str()) == requestWritten) {
            ProcessRequest again;
            check(loadProcessRequest(processRequestFileName, again) == RequestReadError::none,
                  "a written request cannot be read");
            check(again.directory == directory && again.fileName == fileName &&
                      again.arguments == loaded.arguments,
                  "a written request reads back otherwise");
        }
    }
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::zemrspTarget(data, size); }
#endif
