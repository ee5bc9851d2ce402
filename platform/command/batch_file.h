// Reading a batch file one line at a time, as DOS does: the file is opened
// afresh for every line and read from where the last line ended, so a batch
// sees what its own commands did to the disk (and a batch that was deleted
// under it ends with a message instead of running stale lines).
#pragma once

#include <cstdint>
#include <string>

namespace command {

// Longest batch line kept; the rest of a longer line is skipped.
constexpr size_t maxBatchLine = 1024;

enum class BatchRead {
    line,     // `line` holds the next line, `offset` moved past it
    end,      // no more lines (end of file or Ctrl+Z)
    missing,  // the file cannot be opened any more
};

// The line of batch file `dosPath` that starts at byte `offset`. A line ends
// at a line feed; a carriage return before it is dropped; Ctrl+Z (1Ah) ends
// the file.
BatchRead readBatchLine(const std::string& dosPath, uint32_t& offset, std::string& line);

}  // namespace command
