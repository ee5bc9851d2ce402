// BufferedFileIO: byte and line reading through a 1024-byte buffer.
#include "fileio/buffered_file_io.h"

#include <new>

int16_t BufferedFileIO::open(const char* path, OpenMode mode, int16_t permission) {
    // An object that already holds a file keeps it and its buffer.
    if (handle != -1) return BasicFileIO::open(path, mode, permission);
    position = 0;
    filled = 0;
    // Allocated before the file is touched, so a failure here cannot leave a file open, created or
    // truncated.
    buffer.reset(new (std::nothrow) unsigned char[bufferSize]);
    if (!buffer) return 0;
    if (!BasicFileIO::open(path, mode, permission)) {
        buffer.reset();
        return 0;
    }
    int16_t got = read(buffer.get(), bufferSize);
    if (got == -1) {
        int16_t code = errorCode;
        close();
        setError(code);  // close cleared the read's error; keep it for the caller
        return 0;
    }
    filled = got;
    return 1;
}

void BufferedFileIO::close() {
    buffer.reset();
    position = 0;
    filled = 0;
    BasicFileIO::close();
}

int16_t BufferedFileIO::getChar() {
    if (handle == -1 || !buffer) {
        setError(fileErrNotOpen);
        return -1;
    }
    // Bytes from position up to filled are still unread; a refill happens only when none are left.
    if (position >= filled) {
        int16_t got = read(buffer.get(), bufferSize);
        if (got == -1) {
            int16_t code = errorCode;
            close();
            setError(code);
            return -1;
        }
        filled = got;
        position = 0;
        // Both indexes are now 0, so the next call reads the file again rather than handing out
        // stale bytes.
        if (filled == 0) return 0;
    }
    return buffer[position++];
}

char* BufferedFileIO::getLine(char* line, int16_t size) {
    if (line == nullptr || size < 2) return nullptr;
    int16_t stored = 0;
    // With size 5, "abcdef\n" comes back as "abcd" and then "ef\n".
    while (stored < size - 1) {
        int16_t c = getChar();
        // End of input and a failed read both stop here, and a partly collected line is still
        // returned; after a failure errorCode is set and the file is closed.
        if (c <= 0) break;
        if (c == '\r' && stripCR) continue;
        line[stored++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[stored] = '\0';
    return stored == 0 ? nullptr : line;
}
