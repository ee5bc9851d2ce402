// BulkCopy: runs of bytes copied from one open file to another at the
// speed of the host. The host copies them itself where both files allow
// it; otherwise one large buffer, allocated once for the object's life,
// carries them, so a build of many pieces allocates it once.
#pragma once

#include <cstdint>
#include <memory>

#include "fileio/basic_file_io.h"

class BulkCopy {
public:
    static constexpr uint32_t bufferSize = 1u << 20;

    // Copies `count` bytes from where `source` stands to where
    // `destination` stands. Returns the bytes copied: fewer than `count`
    // when `source` ends early (no error), or -1 with the error recorded on
    // `source` as BasicFileIO::copyTo records it: 1001 when either file is
    // closed, 1003 without a buffer, the read's or write's DOS error, or 39
    // (disk full) for a write that took fewer bytes than it was given.
    int32_t copy(BasicFileIO& source, BasicFileIO& destination, int32_t count);

private:
    std::unique_ptr<unsigned char[]> buffer;
};
