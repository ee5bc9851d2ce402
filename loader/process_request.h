// ZEM.RSP, the request that the main program leaves for the loader driver:
// which program to run next, in which directory, with which arguments.
//
// Layout: three lines, each ended by CR LF, at most 500 bytes in all.
//   line 1  the program's directory, ending in a backslash ("C:\DOOM\"),
//           empty for a program given without one ("COMMAND.COM")
//   line 2  the program's file name ("DOOM.EXE"); never empty
//   line 3  the argument line ("@C:\ZORBIN\ZORBIN.RSP"); may be empty
//
// The main program writes the file into its own directory by full name
// (writeProcessRequest); the driver reads "ZEM.RSP" from the current
// directory after changing to its home directory (readProcessRequest).
// Neither side deletes a good request; each one overwrites the last.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// The request file's bare name.
inline constexpr const char* processRequestFileName = "ZEM.RSP";

// Longest request file the reader takes.
inline constexpr int maxRequestFileSize = 500;
// Longest line the reader takes, per line.
inline constexpr int maxRequestDirectory = 80;
inline constexpr int maxRequestFileName = 29;
inline constexpr int maxRequestArguments = 128;
// Longest parts splitProgramPath gives: no longer than the reader takes, so
// that a request is never written that the driver would refuse to read.
inline constexpr int maxSplitDirectory = maxRequestDirectory;
inline constexpr int maxSplitFileName = 13;

// Results of writeProcessRequest.
enum ProcessRequestWriteResult : int16_t {
    requestWritten = 0,
    requestCannotCreate = 1,  // the file could not be created
    requestWriteFailed = 2,   // a line could not be written whole
    requestNoDirectory = 3,   // the main program's directory is empty
    requestNoProgram = 4,     // no program file named (empty, ends in "\", or too long)
};

// Splits a program text at its last backslash: `directory` gets the text up
// to and including it (empty when there is none), `fileName` the rest. A
// null or empty text gives both parts empty. Returns true, or false (both
// parts empty) when the directory would be longer than 255 characters or the
// file name longer than 13: a cut name would name some other file.
bool splitProgramPath(const char* program, std::string& directory, std::string& fileName);

// Writes ZEM.RSP into `programDirectory` (drive and directory without a
// trailing backslash; the file is "<programDirectory>\ZEM.RSP") from the
// program's full name and its argument line, every line ended by CR LF.
// Returns a ProcessRequestWriteResult. When no request could be written
// (results 1, 2 and 4) an older ZEM.RSP there is deleted, so the driver
// reports the request missing instead of running the previous one.
int16_t writeProcessRequest(const char* programDirectory, const char* program, const char* args);

// A request as the driver reads it.
struct ProcessRequest {
    std::string directory;  // ends in a backslash, or empty
    std::string fileName;   // never empty in a request that was read
    std::string arguments;  // may be empty
};

// Why a request file could not be taken.
enum class RequestReadError {
    none,
    notFound,      // it cannot be opened for reading and writing (missing or read-only)
    sizeInvalid,   // longer than 500 bytes
    readError,     // fewer bytes arrived than its length
    nameMissing,   // the second line is empty
    lineTooLong,   // a line is longer than its limit
};

// Reads the request file `fileName` (a DOS path) into `request` without
// any output. Lines end at CR LF, at a bare LF or at a bare CR; the end of
// the file (or a zero byte) ends the text, and lines after it read as
// empty. Returns RequestReadError::none with all three fields set, or the
// reason the file was refused (the fields may then hold parts of it).
RequestReadError loadProcessRequest(const char* fileName, ProcessRequest& request);

// The two lines the driver prints for a refused request, file message first.
struct RequestErrorMessages {
    const char* fileLine;
    const char* errorLine;
};
RequestErrorMessages requestErrorMessages(RequestReadError error);

// Shows the failure menu and answers the driver's next loop state
// (2 start the main program again, 1 end the driver).
using FailureMenu = std::function<int16_t()>;

// The driver's read of "ZEM.RSP" in the current directory. Returns 0 with
// `request` filled; otherwise prints the refusal's two lines to `console`
// ("%s\n" each), runs `failureMenu` and returns its answer. The file is
// never changed.
int16_t readProcessRequest(ProcessRequest& request, std::FILE* console, const FailureMenu& failureMenu);
