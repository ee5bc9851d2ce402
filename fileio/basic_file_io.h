// BasicFileIO: a thin object around one DOS file handle with uniform error
// recording. Every file the system reads or writes goes through this class
// or one derived from it (BufferedFileIO, IniIO, BatchFileIO, WadFileIO).
//
// The object never shows anything. An operation that fails returns its
// failure value and records an error code and a message inside the object:
// the class name, ": ", then the text for the code. Codes below 1000 are DOS
// error numbers (with dos::errorMessage's text); 1001 to 1003 are the file
// classes' own. Every operation on an open file first clears the recorded
// error, so the recorded error always belongs to the last operation.
//
// Widths are those of a 16-bit program: counts of one transfer are 16-bit,
// sizes and positions 32-bit. Nothing throws.
#pragma once

#include <cstdint>

// Error codes of the file classes (DOS error numbers lie below 1000).
enum FileIOError : int16_t {
    fileErrNotOpen = 1001,      // operation on a file that is not open
    fileErrAlreadyOpen = 1002,  // open of an object that already holds a file
    fileErrNoMemory = 1003,     // a work buffer could not be allocated
};

class BasicFileIO {
public:
    // How open treats the file; always binary.
    enum OpenMode : int16_t {
        modeReadWrite,  // an existing file, for reading and writing
        modeCreate,     // create or truncate, for reading and writing
        modeReadOnly,   // an existing file, for reading
        modeCreateNew,  // a new file, for reading and writing; refused (80)
                        // when the name is taken
    };
    enum SeekOrigin : int16_t { seekStart, seekCurrent, seekEnd };

    // The permission every caller passes: readable and writable. It matters
    // only when the mode creates the file.
    static constexpr int16_t permReadWrite = 0x0180;

    // Size of errorMessage, terminator included.
    static constexpr int messageSize = 200;
    // Largest single transfer: what one 16-bit DOS call and one segment take.
    static constexpr int32_t hugeChunk = 32000;

    BasicFileIO();
    // Closes a file still open (callers close explicitly; this only keeps
    // a forgotten handle from leaking).
    virtual ~BasicFileIO();

    BasicFileIO(const BasicFileIO&) = delete;
    BasicFileIO& operator=(const BasicFileIO&) = delete;

    // Virtual operations, in this slot order in every derived class.

    // Slot 0. Opens `path` (a DOS path) with `mode`. 1 when open, 0 on
    // failure: 1002 when a file is already open (it stays open and usable),
    // otherwise the DOS error number of the failed call; handle stays -1.
    virtual int16_t open(const char* path, OpenMode mode, int16_t permission);
    // Slot 1. Closes the handle and clears the recorded error; on a closed
    // object records 1001 and changes nothing else.
    virtual void close();
    // Slot 2. open(path, mode, permReadWrite).
    virtual int16_t open(const char* path, OpenMode mode);
    // Slot 3. One DOS read of at most `count` bytes (at most 32767, so the
    // result always fits): bytes read, or -1. A short count is no error.
    virtual int16_t read(void* buffer, uint16_t count);
    // Slot 4. One DOS write, as read: bytes written, or -1. A short count
    // (a full disk) is no error here; callers compare it with what they asked.
    virtual int16_t write(const void* buffer, uint16_t count);
    // Slot 5. Reads up to `count` bytes in chunks of at most 32000 through a
    // work buffer: bytes read (fewer when the file ends), or -1 (1003 when
    // the work buffer is not available, else the read's error).
    virtual int32_t readHuge(void* buffer, int32_t count);
    // Slot 6. Copies `count` bytes from this file into `destination`, which
    // must be another open file. A position of 0 or more is first sought to
    // from the start of its file; a negative one means where the file
    // stands. Returns the bytes copied: fewer than `count` when this file
    // ends early (no error), -1 on failure: 1001 when either file is closed,
    // 1003 without a work buffer, a read error, or a short write (recorded
    // on this object as 39 disk full, or the write's own error).
    virtual int32_t copyTo(BasicFileIO& destination, int32_t count, int32_t sourcePosition,
                           int32_t destinationPosition);
    // Slot 7. Writes `count` bytes in chunks of at most 32000: bytes
    // written (fewer when a write was short), or -1. The data is unchanged.
    virtual int32_t writeHuge(const void* buffer, int32_t count);
    // Slot 8. New position from the start of the file, or -1. A failed seek
    // records nothing.
    virtual int32_t seek(int32_t offset, SeekOrigin origin);
    // Slot 9. Records `code` with the message className() + ": " + text.
    virtual void setError(int16_t code);
    // Slot 10. The name that prefixes this object's messages.
    virtual const char* className();

    // Non-virtual operations.

    // Current position, or -1 (and 1001) when no file is open.
    int32_t tell();
    // The file's date and time. `time` is the DOS packed time; `date` holds
    // the day in bits 0-4, the month in 5-8, 0 in bit 9 and the year minus
    // 1980 in 10-15 (the DOS date with the year one bit higher). Years after
    // 2043 do not fit in six bits and read as 2043. 1 on success, 0 on
    // failure (the DOS error recorded).
    int16_t getTimeStamp(uint16_t& time, uint16_t& date);
    // The reverse: sets the file's date and time from words in the form
    // getTimeStamp gives. 1 on success, 0 on failure.
    int16_t setTimeStamp(uint16_t time, uint16_t date);
    // The recorded message ("" when none). When `copy` is not null the
    // message is also copied there; it must hold messageSize bytes.
    const char* errorText(char* copy = nullptr);
    void clearError();

    int16_t handle = -1;    // DOS file handle; -1 while no file is open
    int16_t errorCode = 0;  // last recorded error; 0 when none
    char errorMessage[messageSize] = {};

protected:
    // Records 1001 and answers false when no file is open; otherwise
    // clears the recorded error and answers true.
    bool checkOpen();
    // Writes "<className>: <text>" into errorMessage (cut to fit) and
    // stores `code`.
    void recordMessage(int16_t code, const char* text);
};
