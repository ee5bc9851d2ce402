// BasicFileIO on the DOS view of the machine (dos:: calls only).
#include "fileio/basic_file_io.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/dos/dos.h"

namespace {

// Texts of the file classes' own codes.
struct CodeText {
    int16_t code;
    const char* text;
};
// A new code in FileIOError needs an entry here, or its message falls back to the unknown-error
// text.
constexpr CodeText fileErrorTexts[] = {
    {fileErrNotOpen, "Attempt to manipulate/close an unopened file."},
    {fileErrAlreadyOpen, "Attempt to open a file the is already opened."},
    {fileErrNoMemory, "Memory allocation error."},
};

// Codes below 1000, negative ones included, go to dos::errorMessage; the rest are looked up in
// fileErrorTexts, so 1002 finds its entry while 1005 gets the generic text.
const char* fileErrorText(int16_t code) {
    if (code < 1000) return dos::errorMessage(code);
    for (const CodeText& entry : fileErrorTexts)
        if (entry.code == code) return entry.text;
    return "Unknown file IO error.";
}

// The nothrow form gives null instead of throwing, which lets callers record 1003; the unique_ptr
// frees the buffer on every early return.
std::unique_ptr<unsigned char[]> allocateWorkBuffer() {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[BasicFileIO::hugeChunk]);
}

// The year field of the date word has six bits.
constexpr int maxStampYear = 63;

}  // namespace

BasicFileIO::BasicFileIO() = default;

BasicFileIO::~BasicFileIO() {
    // Closes the handle directly: the derived part is already gone here, and nobody is left to
    // read a recorded error.
    if (handle != -1) dos::close(handle);
}

bool BasicFileIO::checkOpen() {
    if (handle == -1) {
        setError(fileErrNotOpen);
        return false;
    }
    clearError();
    return true;
}

void BasicFileIO::recordMessage(int16_t code, const char* text) {
    // className() is virtual, so an override changes the prefix of every message recorded here.
    std::snprintf(errorMessage, sizeof errorMessage, "%s: %s", className(), text);
    errorCode = code;
}

int16_t BasicFileIO::open(const char* path, OpenMode mode, int16_t permission) {
    (void)permission;  // dos::create always makes a readable and writable file
    if (handle != -1) {
        setError(fileErrAlreadyOpen);
        return 0;
    }
    clearError();
    if (path == nullptr) {
        setError(dos::errFileNotFound);
        return 0;
    }
    // The new handle goes through a local, so the member stays -1 until the call has succeeded.
    int newHandle = -1;
    int result = 0;
    switch (mode) {
    case modeCreate: result = dos::create(path, newHandle); break;
    case modeCreateNew: result = dos::createNew(path, newHandle); break;
    case modeReadOnly: result = dos::open(path, dos::openRead, newHandle); break;
    case modeReadWrite: result = dos::open(path, dos::openReadWrite, newHandle); break;
    // A value outside the enum becomes an ordinary DOS error and takes the same failure path as a
    // refused open.
    default: result = dos::errInvalidFunction; break;
    }
    if (result != 0) {
        setError(static_cast<int16_t>(result));
        return 0;
    }
    handle = static_cast<int16_t>(newHandle);
    return 1;
}

void BasicFileIO::close() {
    if (!checkOpen()) return;
    dos::close(handle);
    // Without this reset a second close, or the destructor, would close the same number again,
    // which might belong to another file by then.
    handle = -1;
    clearError();
}

int16_t BasicFileIO::open(const char* path, OpenMode mode) {
    // This call is virtual, so a derived class that overrides only the three-argument open, as
    // BufferedFileIO does, is reached from here too.
    return open(path, mode, permReadWrite);
}

int16_t BasicFileIO::read(void* buffer, uint16_t count) {
    if (!checkOpen()) return -1;
    // The result is 16-bit signed: one call never moves more than it can count.
    uint32_t asked = count > INT16_MAX ? INT16_MAX : count;
    uint32_t done = 0;
    int result = dos::read(handle, buffer, asked, done);
    if (result != 0) {
        setError(static_cast<int16_t>(result));
        return -1;
    }
    return static_cast<int16_t>(done);
}

int16_t BasicFileIO::write(const void* buffer, uint16_t count) {
    if (!checkOpen()) return -1;
    // A request for 40000 bytes is cut to 32767; uncut, a large count could turn negative in the
    // result and be taken for the -1 of a failure.
    uint32_t asked = count > INT16_MAX ? INT16_MAX : count;
    uint32_t done = 0;
    int result = dos::write(handle, buffer, asked, done);
    if (result != 0) {
        setError(static_cast<int16_t>(result));
        return -1;
    }
    return static_cast<int16_t>(done);
}

int32_t BasicFileIO::readHuge(void* buffer, int32_t count) {
    if (!checkOpen()) return -1;
    std::unique_ptr<unsigned char[]> work = allocateWorkBuffer();
    if (!work) {
        setError(fileErrNoMemory);
        return -1;
    }
    auto* target = static_cast<unsigned char*>(buffer);
    int32_t total = 0;
    while (total < count) {
        // A count of 70000 goes as 32000, 32000 and 6000. Each chunk stays below read's own limit
        // of 32767, so a short result cannot come from that cut.
        int32_t chunk = count - total < hugeChunk ? count - total : hugeChunk;
        int16_t got = read(work.get(), static_cast<uint16_t>(chunk));
        // Chunks already copied stay in the caller's buffer and the file position has moved on,
        // but their number is not reported.
        if (got == -1) return -1;
        if (got > 0) std::memcpy(target + total, work.get(), static_cast<size_t>(got));
        total += got;
        // A short chunk is taken as the end of the file. Without this break, a read that keeps
        // returning 0 would loop forever.
        if (got < chunk) break;
    }
    return total;
}

int32_t BasicFileIO::writeHuge(const void* buffer, int32_t count) {
    if (!checkOpen()) return -1;
    std::unique_ptr<unsigned char[]> work = allocateWorkBuffer();
    if (!work) {
        setError(fileErrNoMemory);
        return -1;
    }
    const auto* source = static_cast<const unsigned char*>(buffer);
    int32_t total = 0;
    while (total < count) {
        int32_t chunk = count - total < hugeChunk ? count - total : hugeChunk;
        std::memcpy(work.get(), source + total, static_cast<size_t>(chunk));
        int16_t put = write(work.get(), static_cast<uint16_t>(chunk));
        if (put == -1) return -1;
        total += put;
        // The bytes of the short chunk are already in total, so the caller sees how far the data
        // got; going on would leave a gap in the source data or loop on writes of 0.
        if (put < chunk) break;
    }
    return total;
}

int32_t BasicFileIO::copyTo(BasicFileIO& destination, int32_t count, int32_t sourcePosition,
                            int32_t destinationPosition) {
    // Both handles are tested directly because checkOpen on the destination would record the error
    // there, while callers look for it on this object.
    if (handle == -1 || destination.handle == -1) {
        setError(fileErrNotOpen);
        return -1;
    }
    clearError();
    std::unique_ptr<unsigned char[]> work = allocateWorkBuffer();
    if (!work) {
        setError(fileErrNoMemory);
        return -1;
    }
    if (sourcePosition >= 0) seek(sourcePosition, seekStart);
    if (destinationPosition >= 0) destination.seek(destinationPosition, seekStart);
    int32_t total = 0;
    for (;;) {
        int32_t chunk = count - total < hugeChunk ? count - total : hugeChunk;
        // Also catches a count of zero or less, which returns 0 without a read.
        if (chunk < 1) break;
        int16_t got = read(work.get(), static_cast<uint16_t>(chunk));
        if (got == -1) return -1;
        if (got > 0) {
            int16_t put = destination.write(work.get(), static_cast<uint16_t>(got));
            if (put == -1) {
                // The failed write recorded its error on the destination; passing the code through
                // setError repeats it here under this object's own prefix.
                setError(destination.errorCode);
                return -1;
            }
            // A short write means the disk is full: the copy is incomplete.
            if (put < got) {
                setError(dos::errDiskFull);
                return -1;
            }
        }
        total += got;
        if (got < chunk || total >= count) break;
    }
    return total;
}

int32_t BasicFileIO::seek(int32_t offset, SeekOrigin origin) {
    if (!checkOpen()) return -1;
    int32_t position = 0;
    // checkOpen has just set errorCode to 0, so the -1 is the only sign of a failed seek.
    if (dos::seek(handle, offset, origin, position) != 0) return -1;
    return position;
}

void BasicFileIO::setError(int16_t code) {
    recordMessage(code, fileErrorText(code));
}

const char* BasicFileIO::className() {
    return "BasicFileIO";
}

int32_t BasicFileIO::tell() {
    // Moves by nothing to learn the position; since it goes through seek, asking also clears the
    // recorded error.
    return seek(0, seekCurrent);
}

int16_t BasicFileIO::getTimeStamp(uint16_t& time, uint16_t& date) {
    // Locals take the result, so the caller's words stay untouched when the call fails.
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    int result = dos::getFileTime(handle, dosTime, dosDate);
    if (result != 0) {
        setError(static_cast<int16_t>(result));
        return 0;
    }
    // The word keeps the DOS day and month and moves the year up one bit;
    // its six year bits end at 2043, so later years are held as 2043.
    unsigned year = dosDate >> 9;
    // The DOS field has seven bits. Uncapped, 2050 (70) shifted by ten would lose its top bit and
    // read as 6, which is 1986.
    if (year > maxStampYear) year = maxStampYear;
    time = dosTime;
    // For 6 May 2023 the DOS date is 0x56A6: year 43, low nine bits 0xA6. The result is 43 << 10 |
    // 0xA6 = 0xACA6.
    date = static_cast<uint16_t>(year << 10 | (dosDate & 0x01FF));
    return 1;
}

int16_t BasicFileIO::setTimeStamp(uint16_t time, uint16_t date) {
    // Turns 0xACA6 back into 0x56A6. The mask drops bit 9, which has no meaning in this form and
    // would otherwise land in the lowest year bit.
    uint16_t dosDate = static_cast<uint16_t>((date >> 10) << 9 | (date & 0x01FF));
    int result = dos::setFileTime(handle, time, dosDate);
    if (result != 0) {
        setError(static_cast<int16_t>(result));
        return 0;
    }
    return 1;
}

const char* BasicFileIO::errorText(char* copy) {
    if (copy != nullptr) std::memcpy(copy, errorMessage, sizeof errorMessage);
    // Points into the object, so the text changes with the next recorded or cleared error; the
    // copy is for callers that must keep it.
    return errorMessage;
}

void BasicFileIO::clearError() {
    errorCode = 0;
    errorMessage[0] = '\0';
}
