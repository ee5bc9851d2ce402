// ZEM.RSP: the writer used by the main program and the reader used by the
// loader driver. See process_request.h for the layout.
#include "loader/process_request.h"

#include <string_view>

#include "fileio/basic_file_io.h"
#include "platform/dos/dos.h"
#include "platform/dos/path_text.h"

namespace {

constexpr const char* lineEnd = "\r\n";

// One line of the request written whole, or false.
bool writeLine(BasicFileIO& file, const std::string& text) {
    // Text and line end go out in one write, so a single count covers both; a short count is a
    // failure.
    const std::string line = text + lineEnd;
    return file.write(line.data(), static_cast<uint16_t>(line.size())) == static_cast<int16_t>(line.size());
}

// Takes the next line of `text` from `position`: up to CR LF, a bare LF or
// a bare CR, and past that line end. Past the end of the text a line is
// empty. False when the line is longer than `limit`.
bool takeLine(std::string_view text, size_t& position, size_t limit, std::string& line) {
    size_t end = position;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    // Checked before `position` or `line` changes, so a refused line leaves both as they were. A
    // line of exactly `limit` characters passes: a directory of 80 is taken, one of 81 is not.
    if (end - position > limit) return false;
    line.assign(text.substr(position, end - position));
    // CR is tested before LF so that CR LF counts as one line end. In "A\r\nB" `end` goes from 1
    // to 3, where the next call finds "B"; a bare CR or LF moves it by one.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    position = end;
    return true;
}

struct ErrorRow {
    RequestReadError error;
    RequestErrorMessages messages;
};

// One row for each reason of refusal; RequestReadError::none has no row.
const ErrorRow errorRows[] = {
    {RequestReadError::notFound,
     {"External Process Response file (ZEM.RSP) not found.", "Error: Fail to execute external process."}},
    {RequestReadError::sizeInvalid,
     {"External Process Response file (ZEM.RSP) size invalid.",
      "Error: Fail to execute external process request."}},
    {RequestReadError::readError,
     {"External Process Response file (ZEM.RSP) read error.", "Error: Fail to execute external process request."}},
    {RequestReadError::nameMissing,
     {"External Process Response file (ZEM.RSP) content error.",
      "Error: [AppName] missing - Fail to execute external process request."}},
    {RequestReadError::lineTooLong,
     {"External Process Response file (ZEM.RSP) content error.",
      "Error: Fail to execute external process request."}},
};

}  // namespace

bool splitProgramPath(const char* program, std::string& directory, std::string& fileName) {
    directory.clear();
    fileName.clear();
    if (program == nullptr) return true;
    const std::string_view text(program);
    const size_t slash = text.rfind('\\');
    const std::string_view dirPart = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1);
    const std::string_view namePart = slash == std::string_view::npos ? text : text.substr(slash + 1);
    // Both lengths are tested before either result is set, so a refusal leaves both texts cleared.
    // The directory counts its backslash: "C:\DOOM\DOOM.EXE" gives 8 and 8 characters, against
    // limits of 80 and 13.
    if (dirPart.size() > maxSplitDirectory || namePart.size() > maxSplitFileName) return false;
    directory.assign(dirPart);
    fileName.assign(namePart);
    return true;
}

int16_t writeProcessRequest(const char* programDirectory, const char* program, const char* args) {
    const bool haveDirectory = programDirectory != nullptr && programDirectory[0] != '\0';
    const std::string fullName = haveDirectory ? dos::joinPath(programDirectory, processRequestFileName) : "";
    // A request that cannot be written must not leave the last one to run.
    auto refuse = [&](int16_t result) {
        // Without a directory `fullName` is empty and there is no file to remove.
        if (haveDirectory) dos::remove(fullName);
        return result;
    };

    // The program is tested before the directory, so a call lacking both answers requestNoProgram.
    if (program == nullptr || program[0] == '\0') return refuse(requestNoProgram);
    if (!haveDirectory) return requestNoDirectory;

    std::string directory;
    std::string fileName;
    // A text such as "C:\DOOM\" splits without error but leaves the name empty, which the reader
    // would refuse.
    if (!splitProgramPath(program, directory, fileName) || fileName.empty()) return refuse(requestNoProgram);

    BasicFileIO file;
    if (!file.open(fullName.c_str(), BasicFileIO::modeCreate)) return refuse(requestCannotCreate);
    // The && chain stops at the first line that fails. The lines must go out in this order, since
    // the reader knows them by position alone.
    const bool written =
        writeLine(file, directory) && writeLine(file, fileName) && writeLine(file, args == nullptr ? "" : args);
    // Closed before refuse() may delete it, so a half-written request is not removed while still
    // open.
    file.close();
    return written ? static_cast<int16_t>(requestWritten) : refuse(requestWriteFailed);
}

RequestReadError loadProcessRequest(const char* fileName, ProcessRequest& request) {
    BasicFileIO file;
    if (!file.open(fileName, BasicFileIO::modeReadWrite)) return RequestReadError::notFound;
    const int32_t length = file.seek(0, BasicFileIO::seekEnd);
    // Refusing here keeps the read below within `bytes`; a file of exactly 500 bytes is still
    // taken.
    if (length > maxRequestFileSize) {
        file.close();
        return RequestReadError::sizeInvalid;
    }
    char bytes[maxRequestFileSize] = {};
    // Finding the length left the position at the end, so it must go back to 0 before reading. A
    // failed seek of either kind becomes -1 and ends as readError.
    const int16_t got = length < 0 || file.seek(0, BasicFileIO::seekStart) != 0
                            ? -1
                            : file.read(bytes, static_cast<uint16_t>(length));
    file.close();
    // The second test is needed when the length itself is -1: `got` is then -1 too, and -1 < -1 is
    // false.
    if (got < length || got < 0) return RequestReadError::readError;

    // A zero byte ends the text as the end of the file does.
    std::string_view text(bytes, static_cast<size_t>(got));
    // With no zero byte find() gives npos, and substr() then keeps the whole text.
    text = text.substr(0, text.find('\0'));
    size_t position = 0;
    if (!takeLine(text, position, maxRequestDirectory, request.directory)) return RequestReadError::lineTooLong;
    if (!takeLine(text, position, maxRequestFileName, request.fileName)) return RequestReadError::lineTooLong;
    // Tested before the third line is taken, so an empty name is reported even when the arguments
    // are too long as well. A file with only one line ends here too.
    if (request.fileName.empty()) return RequestReadError::nameMissing;
    if (!takeLine(text, position, maxRequestArguments, request.arguments)) return RequestReadError::lineTooLong;
    return RequestReadError::none;
}

RequestErrorMessages requestErrorMessages(RequestReadError error) {
    for (const ErrorRow& row : errorRows) {
        if (row.error == error) return row.messages;
    }
    // Reached for RequestReadError::none; the texts are empty, not null, so they can be printed
    // with "%s".
    return {"", ""};
}

int16_t readProcessRequest(ProcessRequest& request, std::FILE* console, const FailureMenu& failureMenu) {
    const RequestReadError error = loadProcessRequest(processRequestFileName, request);
    if (error == RequestReadError::none) return 0;
    const RequestErrorMessages messages = requestErrorMessages(error);
    std::fprintf(console, "%s\n", messages.fileLine);
    std::fprintf(console, "%s\n", messages.errorLine);
    std::fflush(console);
    // An empty `failureMenu` counts as the answer 1, which ends the driver.
    return failureMenu ? failureMenu() : 1;
}
