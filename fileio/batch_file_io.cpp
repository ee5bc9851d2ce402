// BatchFileIO: a DOS batch file collected in memory and written at once.
#include "fileio/batch_file_io.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dos/dos.h"
#include "platform/text/text.h"

BatchFileIO::BatchFileIO(const char* name, int16_t echo, int16_t size)
    : capacity(size < 0 ? int16_t(0) : size), echoOn(echo) {
    text::copyField(fileName, sizeof fileName, name);
    if (capacity > 0) lineBuffer.reset(new (std::nothrow) char[static_cast<size_t>(capacity)]);
    reset();
}

void BatchFileIO::reset() {
    length = 0;
    overflowed = false;
    if (!lineBuffer) return;
    std::memset(lineBuffer.get(), 0, static_cast<size_t>(capacity));
    addLine("%s", echoOn ? "@echo on" : "@echo off");
}

int16_t BatchFileIO::addLine(const char* format, ...) {
    if (!lineBuffer || format == nullptr) return 0;
    // Room left for the line, its CR LF and the terminator.
    size_t room = static_cast<size_t>(capacity - length);
    char* end = lineBuffer.get() + length;
    va_list args;
    va_start(args, format);
    int made = std::vsnprintf(end, room, format, args);
    va_end(args);
    if (made <= 0) {
        if (made < 0) overflowed = true;  // a format that could not be formatted
        *end = '\0';
        return 0;
    }
    if (static_cast<size_t>(made) + 3 > room) {
        // It does not fit: the batch would be cut, so it must not be written.
        overflowed = true;
        *end = '\0';
        return 0;
    }
    std::memcpy(end + made, "\r\n", 3);
    length = static_cast<int16_t>(length + made + 2);
    return static_cast<int16_t>(made);
}

int16_t BatchFileIO::flush() {
    if (!lineBuffer) return batchNoMemory;
    if (overflowed) return batchShortWrite;
    if (!open(fileName, modeCreate)) return batchCannotCreate;
    int16_t written = write(lineBuffer.get(), static_cast<uint16_t>(length));
    BasicFileIO::close();
    if (written < length) {
        // A cut batch must not stay under its name, where it could be run.
        dos::remove(fileName);
        return batchShortWrite;
    }
    return batchWritten;
}
