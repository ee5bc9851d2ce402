/*
 * Copies between two open files through dos::copyData, lending it one buffer that is allocated by
 * the first copy needing it and kept for later calls.
 */
#include "fileio/bulk_copy.h"

#include <new>

#include "platform/dos/dos.h"

int32_t BulkCopy::copy(BasicFileIO& source, BasicFileIO& destination, int32_t count) {
    if (source.handle == -1 || destination.handle == -1) {
        source.setError(fileErrNotOpen);
        return -1;
    }
    source.clearError();
    // Must come before the cast below, which would turn -1 into 4294967295.
    if (count <= 0) return 0;
    if (!buffer) {
        buffer.reset(new (std::nothrow) unsigned char[bufferSize]);
        if (!buffer) {
            source.setError(fileErrNoMemory);
            return -1;
        }
    }
    uint32_t done = 0;
    int rc = dos::copyData(source.handle, destination.handle, static_cast<uint32_t>(count), buffer.get(), bufferSize,
                           done);
    if (rc != 0) {
        source.setError(static_cast<int16_t>(rc));
        return -1;
    }
    return static_cast<int32_t>(done);
}
