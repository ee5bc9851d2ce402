// BatchFileIO: collects the lines of a DOS batch file in memory and writes
// them to disk in one piece.
//
// Every file starts with "@echo off" (or "@echo on") and every line ends with
// CR LF. The collected text never exceeds `capacity` bytes, terminator
// included: a line that does not fit is not added and marks the batch as
// failed, so a cut-off batch is never written. Messages carry the prefix
// "BasicFileIO" (no slot is overridden).
#pragma once

#include <cstdint>
#include <memory>

#include "fileio/basic_file_io.h"

// Results of BatchFileIO::flush. The callers turn them into their messages.
enum BatchFlushResult : int16_t {
    batchWritten = 0,      // the file was written and closed
    batchCannotCreate = -1,  // the file could not be created
    batchShortWrite = -2,  // fewer bytes written than collected, or a line did not fit
    batchNoMemory = -3,    // there is no line buffer
};

class BatchFileIO : public BasicFileIO {
public:
    static constexpr int fileNameSize = 80;

    // Stores the arguments (the file name is cut to 79 characters), allocates
    // `capacity` bytes for the lines and runs reset.
    BatchFileIO(const char* fileName, int16_t echoOn, int16_t capacity);
    ~BatchFileIO() override = default;

    // Empties the collected text and adds the first line: "@echo on" when
    // echoOn is set, "@echo off" otherwise. Also clears a failed addLine.
    void reset();
    // Formats the arguments with `format` (printf conventions) after the
    // collected text and, when that made at least one character, appends
    // "\r\n". Returns the number of characters formatted (without the line
    // end); 0 when there is no line buffer, when the format makes nothing,
    // or when the line and its CR LF do not fit: then the batch is marked
    // failed and flush will write nothing.
    int16_t addLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the collected text to fileName (created or truncated); see
    // BatchFlushResult. A file written short (a full disk) is deleted, so
    // no cut batch is left to run. The text stays collected after a flush.
    int16_t flush();

    char fileName[fileNameSize] = {};
    std::unique_ptr<char[]> lineBuffer;  // capacity bytes; null when not allocated
    int16_t length = 0;    // bytes collected
    int16_t capacity = 0;  // size of lineBuffer
    int16_t echoOn = 0;
    bool overflowed = false;  // a line did not fit since the last reset
};
