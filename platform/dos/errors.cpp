// Standard message texts of the DOS error numbers.
#include "platform/dos/dos.h"

namespace dos {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

// Rows are found by their code and not by their position, so gaps between numbers do no harm and
// order matters only if a code appears twice: the first row then wins.
const ErrorText errorTexts[] = {
    {errNone, "No error"},
    {errInvalidFunction, "Invalid function"},
    {errFileNotFound, "File not found"},
    {errPathNotFound, "Path not found"},
    {errTooManyOpenFiles, "Too many open files"},
    {errAccessDenied, "Access denied"},
    {errInvalidHandle, "Invalid handle"},
    {7, "Memory control blocks destroyed"},
    {errNotEnoughMemory, "Insufficient memory"},
    {9, "Invalid memory block address"},
    {10, "Invalid environment"},
    {11, "Invalid format"},
    {12, "Invalid access code"},
    {13, "Invalid data"},
    {errInvalidDrive, "Invalid drive"},
    {errRemoveCurrentDir, "Attempt to remove current directory"},
    {errNotSameDevice, "Not same device"},
    {errNoMoreFiles, "No more files"},
    {19, "Write protect error"},
    {21, "Drive not ready"},
    {errWriteFault, "Write fault"},
    {30, "Read fault"},
    {32, "Sharing violation"},
    {errLockViolation, "Lock violation"},
    {errDiskFull, "Disk full"},
    {errFileExists, "File exists"},
};

}  // namespace

// Searches the table from the top and returns a pointer to a string literal, which stays valid for
// the whole run and must not be freed. A code without a row still gets a text, so the result is
// never null.
const char* errorMessage(int code) {
    for (const ErrorText& entry : errorTexts) {
        if (entry.code == code) return entry.text;
    }
    return "Unknown error";
}

}  // namespace dos
