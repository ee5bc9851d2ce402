// THeapView: the free memory at the right end of the status line, in 13
// columns ("     1523.4mb"). Idle processing calls refresh(); the view is
// redrawn only when the amount changes.
//
// The amount is a signed 32-bit number of bytes, as the display always
// had: larger amounts (today's machines have more) are clamped to its
// greatest value, so the text never grows past the view. -1 and -2 stand
// for an empty and a corrupt heap.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/tui/tui.h"

// Room for the text: 13 columns and a terminator.
inline constexpr int heapTextSize = 14;

// What the memory source reports: the state of the program's heap and the
// free memory in bytes (any size; it is clamped).
enum class HeapState { sound, empty, corrupt };
struct MemoryReport {
    HeapState state = HeapState::sound;
    uint64_t freeBytes = 0;
};

// The host's memory available to the process (MemAvailable of
// /proc/meminfo; 0 when it cannot be read); a sound heap always.
MemoryReport hostMemoryReport();

// The amount shown for a number of free bytes: clamped to 0..INT32_MAX.
int32_t clampFreeMemory(uint64_t freeBytes);

// The text of an amount of free bytes (amount >= 0): "%11.1f%s" with "mb"
// (divided by 1,000,000) from 1,000,000 on, "kb" (divided by 1000) from
// 1000 on, and below 1000 the bytes with "bytes" in "%8.1f%s", so that
// every text is 13 columns wide.
void formatFreeMemory(int32_t amount, char (&text)[heapTextSize]);

class THeapView : public tui::TView {
public:
    using MemorySource = std::function<MemoryReport()>;

    // `source` reports the memory; an empty one means hostMemoryReport.
    explicit THeapView(const tui::TRect& bounds, MemorySource source = {});

    // Blanks over the whole line in colour 2, then the text from column 0.
    void draw() override;
    tui::TPalette& getPalette() const override;
    // Measures the memory and redraws when the amount changed.
    void refresh();
    // Computes the amount (-2 corrupt heap, -1 empty heap, else the clamped
    // free bytes) and the text; returns the amount.
    int32_t measureFreeMemory();

    const char* shownText() const { return heapStr; }
    int32_t shownAmount() const { return oldMem; }

private:
    MemorySource source;
    int32_t oldMem = 0;
    int32_t newMem = 0;
    char heapStr[heapTextSize] = "";
};
