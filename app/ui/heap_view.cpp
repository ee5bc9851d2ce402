#include "app/ui/heap_view.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

using namespace tui;

MemoryReport hostMemoryReport() {
    MemoryReport report;
    // MemAvailable counts the caches the kernel would give up, which is
    // what a program can still get; MemFree alone would look far too small.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:") {
            report.freeBytes = kilobytes * 1024;
            return report;
        }
    }
    return report;  // no report: nothing free is shown
}

int32_t clampFreeMemory(uint64_t freeBytes) {
    constexpr uint64_t most = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(freeBytes > most ? most : freeBytes);
}

void formatFreeMemory(int32_t amount, char (&text)[heapTextSize]) {
    const double bytes = amount;
    if (amount >= 1000000) {
        std::snprintf(text, sizeof text, "%11.1f%s", bytes / 1000000.0, "mb");
    } else if (amount >= 1000) {
        std::snprintf(text, sizeof text, "%11.1f%s", bytes / 1000.0, "kb");
    } else {
        // "bytes" is three letters longer than "kb": a narrower number keeps
        // the text in the view's 13 columns.
        std::snprintf(text, sizeof text, "%8.1f%s", bytes, "bytes");
    }
}

THeapView::THeapView(const TRect& bounds, MemorySource aSource) : TView(bounds), source(std::move(aSource)) {
    if (!source) source = hostMemoryReport;
}

void THeapView::draw() {
    TDrawBuffer b;
    const uint8_t color = static_cast<uint8_t>(getColor(2));
    b.moveChar(0, ' ', color, size.x);
    b.moveStr(0, heapStr, color);
    writeLine(0, 0, size.x, 1, b);
}

TPalette& THeapView::getPalette() const {
    // The status line's normal text, so the display reads as part of it.
    static TPalette palette = {2, 2};
    return palette;
}

int32_t THeapView::measureFreeMemory() {
    const MemoryReport report = source();
    switch (report.state) {
    case HeapState::corrupt:
        std::snprintf(heapStr, sizeof heapStr, "%s", "Heap corrupt");
        newMem = -2;
        break;
    case HeapState::empty:
        std::snprintf(heapStr, sizeof heapStr, "%s", "     No heap");
        newMem = -1;
        break;
    case HeapState::sound:
        newMem = clampFreeMemory(report.freeBytes);
        formatFreeMemory(newMem, heapStr);
        break;
    }
    return newMem;
}

void THeapView::refresh() {
    // The first measurement always shows, also when it equals the start value.
    const bool first = heapStr[0] == '\0';
    if (measureFreeMemory() != oldMem || first) {
        oldMem = newMem;
        drawView();
    }
}
