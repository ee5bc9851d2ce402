/*
 * Looks a host errno up in a fixed table, row by row, and answers with the DOS number beside it.
 * Several errno values share one DOS number, so the result cannot be turned back.
 */
#include "platform/dos/host_errors.h"

#include <cerrno>

#include "platform/dos/dos.h"

namespace dos {
namespace {

struct ErrnoMapping {
    int hostErrno;
    int dosError;
};

// ENOENT gives errFileNotFound even when a directory was looked up; listDirectory turns that into
// errPathNotFound itself.
const ErrnoMapping errnoMappings[] = {
    {ENOENT, errFileNotFound},   {ENOTDIR, errPathNotFound},  {ENAMETOOLONG, errPathNotFound},
    {ELOOP, errPathNotFound},    {EACCES, errAccessDenied},   {EPERM, errAccessDenied},
    {EROFS, errAccessDenied},    {EISDIR, errAccessDenied},   {ENOTEMPTY, errAccessDenied},
    {EBUSY, errAccessDenied},    {EEXIST, errFileExists},     {EMFILE, errTooManyOpenFiles},
    {ENFILE, errTooManyOpenFiles}, {EBADF, errInvalidHandle}, {ENOMEM, errNotEnoughMemory},
    {ENOSPC, errDiskFull},       {EDQUOT, errDiskFull},       {EFBIG, errDiskFull},
    {EXDEV, errNotSameDevice},   {EIO, errWriteFault},        {EINVAL, errInvalidFunction},
    {ENODEV, errInvalidDrive},   {ENXIO, errInvalidDrive},
};

}  // namespace

int dosErrorFromErrno(int hostErrno) {
    for (const ErrnoMapping& mapping : errnoMappings) {
        if (mapping.hostErrno == hostErrno) return mapping.dosError;
    }
    // Zero has no row either and ends here, so call this only after a failure.
    return errAccessDenied;
}

}  // namespace dos
