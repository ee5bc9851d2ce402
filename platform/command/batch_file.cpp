// Batch lines read by offset.
#include "platform/command/batch_file.h"

#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr char controlZ = 0x1A;

// Closes a DOS handle when it goes.
class OpenFile {
public:
    explicit OpenFile(const std::string& dosPath) { ok_ = dos::open(dosPath, dos::openRead, handle_) == dos::errNone; }
    // Runs on every way out of readBatchLine, so the batch file is not held open while its
    // commands run.
    ~OpenFile() {
        if (ok_) dos::close(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool ok() const { return ok_; }
    int handle() const { return handle_; }

private:
    int handle_ = -1;
    bool ok_ = false;
};

}  // namespace

// For "A", CR, LF, "B" the calls give "A" with offset 3, then "B" with offset 4, then end.
BatchRead readBatchLine(const std::string& dosPath, uint32_t& offset, std::string& line) {
    line.clear();
    OpenFile file(dosPath);
    if (!file.ok()) return BatchRead::missing;
    int32_t position = 0;
    if (dos::seek(file.handle(), static_cast<int32_t>(offset), dos::seekSet, position) != dos::errNone) {
        return BatchRead::end;
    }
    // Tells an empty line from the end of the file, since both leave `line` empty.
    bool sawAnything = false;
    char chunk[512];
    for (;;) {
        uint32_t got = 0;
        // A read error counts as the end of the file; what was gathered before it is still
        // returned.
        if (dos::read(file.handle(), chunk, sizeof chunk, got) != dos::errNone || got == 0) break;
        for (uint32_t i = 0; i < got; ++i) {
            char c = chunk[i];
            if (c == controlZ) {
                // The file ends here; the next read starts at the Ctrl+Z again.
                if (!sawAnything) return BatchRead::end;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return BatchRead::line;
            }
            // Counts bytes used, not bytes read: the rest of the chunk is dropped and read again
            // by the next call.
            ++offset;
            sawAnything = true;
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return BatchRead::line;
            }
            // Bytes over the limit still move the offset, so the tail of a long line is not run as
            // a line of its own.
            if (line.size() < maxBatchLine) line += c;
        }
    }
    if (!sawAnything) return BatchRead::end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return BatchRead::line;
}

}  // namespace command
