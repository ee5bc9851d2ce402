// THeapView: the free memory at the right end of the status line, in 13
// columns ("Free   21.6gb"). Idle processing calls refresh(); the view is
// redrawn only when the amount changes.
//
// The amount is a signed 64-bit number of bytes, so the machine's real
// memory is shown; -1 and -2 stand for an empty and a corrupt heap.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/tui/tui.h"

// Room for the text: 13 columns and a terminator.
inline constexpr int heapTextSize = 14;

// What the memory source reports: the state of the program's heap and the
// free memory in bytes.
enum class HeapState { sound, empty, corrupt };
struct MemoryReport {
    HeapState state = HeapState::sound;
    uint64_t freeBytes = 0;
};

// The host's memory available to the process (MemAvailable of
// /proc/meminfo; 0 when it cannot be read); a sound heap always.
MemoryReport hostMemoryReport();

// The amount shown for a number of free bytes (at most INT64_MAX).
int64_t freeMemoryAmount(uint64_t freeBytes);

// The text of an amount of free bytes (amount >= 0), 13 columns wide:
// "Free" and the amount in "%7.1f" with the largest decimal unit it reaches
// ("kb" from 1000 on, then "mb", "gb", "tb", "pb"), or below 1000 the bytes
// in "%3d" with "bytes": "Free  654.3kb", "Free   21.6gb", "Free 750bytes".
void formatFreeMemory(int64_t amount, char (&text)[heapTextSize]);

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
    int64_t measureFreeMemory();

    const char* shownText() const { return heapStr; }
    int64_t shownAmount() const { return oldMem; }

private:
    MemorySource source;
    int64_t oldMem = 0;
    int64_t newMem = 0;
    char heapStr[heapTextSize] = "";
};
