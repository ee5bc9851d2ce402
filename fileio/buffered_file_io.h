// BufferedFileIO: a BasicFileIO with a 1024-byte read buffer, for reading
// text files byte by byte and line by line.
//
// The buffer is allocated by open and released by close, so a closed object
// holds none. Error messages carry the prefix "BasicFileIO".
#pragma once

#include <cstdint>
#include <memory>

#include "fileio/basic_file_io.h"

class BufferedFileIO : public BasicFileIO {
public:
    static constexpr int16_t bufferSize = 1024;

    BufferedFileIO() = default;

    // Slot 0. Allocates the buffer, opens the file as BasicFileIO does and
    // reads its first 1024 bytes (or fewer). 0 when the buffer cannot be
    // allocated (nothing recorded), when the open fails, or when that first
    // read fails (the file is closed again); 1 otherwise.
    int16_t open(const char* path, OpenMode mode, int16_t permission) override;
    using BasicFileIO::open;
    // Slot 1. Releases the buffer and closes as BasicFileIO does.
    void close() override;

    // The next byte as 1 to 255; 0 at the end of the file (and for a zero
    // byte in the data); -1 when a refill read fails, which empties the
    // buffer and closes the file. Also -1 (and 1001) when no file is open.
    int16_t getChar();
    // Collects bytes from getChar into `line` until the end of the input or
    // a line feed, which is kept. Carriage returns are dropped while stripCR
    // is set. At most size - 1 bytes are stored and a zero byte ends the
    // text, so `line` must hold `size` bytes (size >= 2); a longer line comes
    // back in pieces over several calls. Returns `line`, or null when the
    // input ended before any byte was stored (or size is below 2).
    char* getLine(char* line, int16_t size);

    std::unique_ptr<unsigned char[]> buffer;  // bufferSize bytes while open
    int16_t position = 0;  // index of the next byte to hand out
    int16_t filled = 0;    // valid bytes in buffer
    int16_t stripCR = 0;   // non-zero: getLine drops carriage returns
};
