// Fuzz target: a batch file collected by BatchFileIO and written out.
//
// Input: two bytes of capacity (little-endian, signed), one byte whose low
// bit sets echo, then the lines, one a line feed apart, each added as "%s".
// The collected text is compared with a model of it; a batch that did not
// fit must not be written, one that did must be on disk byte for byte.
#include <string>
#include <vector>

#include "fileio/batch_file_io.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

constexpr const char* batchDosName = "C:\\ZORB-IN.BAT";
constexpr const char* batchHostName = "ZORB-IN.BAT";

// What BatchFileIO should hold: its text and whether a line did not fit.
struct BatchModel {
    int capacity;
    std::string text;
    bool overflowed = false;

    void add(const std::string& line) {
        // Without a buffer nothing is collected and nothing overflows.
        if (capacity <= 0 || line.empty()) return;
        if (line.size() + 3 > size_t(capacity) - text.size()) {
            overflowed = true;
            return;
        }
        text += line + "\r\n";
    }
};

void addAll(BatchFileIO& batch, BatchModel& model, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        int16_t made = batch.addLine("%s", line.c_str());
        bool before = model.overflowed;
        size_t length = model.text.size();
        model.add(line);
        bool added = model.text.size() != length;
        check(made == (added ? int16_t(line.size()) : 0), "addLine gave another count than the line's");
        check(batch.overflowed == (model.overflowed || before), "addLine overflow differs from the model");
        check(batch.length == int16_t(model.text.size()), "collected length differs from the model");
    }
}

void flushAndCheck(BatchFileIO& batch, const BatchModel& model) {
    removeHostFile(batchHostName);
    int16_t result = batch.flush();
    std::string onDisk;
    bool exists = readHostFile(batchHostName, onDisk);
    if (model.capacity <= 0) {
        check(result == batchNoMemory, "a batch without a buffer was flushed");
    } else if (model.overflowed) {
        check(result == batchShortWrite, "a batch with a lost line was not refused");
        check(!exists, "a batch with a lost line was written");
    } else {
        check(result == batchWritten, "a batch that fit was not written");
        check(exists && onDisk == model.text, "the batch on disk differs from its lines");
    }
}

}  // namespace

int batchTarget(const uint8_t* data, size_t size) {
    if (!machineReady() || size < 3) return 0;
    int16_t capacity = int16_t(uint16_t(data[0] | data[1] << 8));
    int16_t echoOn = int16_t(data[2] & 1);
    std::vector<std::string> lines;
    for (const std::string& line : splitFields(asText(data + 3, size - 3), '\n', 512))
        lines.push_back(line.substr(0, line.find('\0')));

    BatchFileIO batch(batchDosName, echoOn, capacity);
    BatchModel model{capacity < 0 ? 0 : capacity, {}};
    if (model.capacity > 0) model.add(echoOn ? "@echo on" : "@echo off");
    check(batch.overflowed == model.overflowed, "the first line's overflow differs from the model");
    addAll(batch, model, lines);
    flushAndCheck(batch, model);

    // After a reset the batch is new again, and may be collected twice over.
    batch.reset();
    model = BatchModel{model.capacity, {}};
    if (model.capacity > 0) model.add(echoOn ? "@echo on" : "@echo off");
    addAll(batch, model, lines);
    addAll(batch, model, lines);
    flushAndCheck(batch, model);
    removeHostFile(batchHostName);
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::batchTarget(data, size); }
#endif
