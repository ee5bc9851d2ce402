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

int64_t freeMemoryAmount(uint64_t freeBytes) {
    constexpr uint64_t most = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(freeBytes > most ? most : freeBytes);
}

void formatFreeMemory(int64_t amount, char (&text)[heapTextSize]) {
    // Decimal units, each taken from a thousand of it on, so the number
    // before the unit stays below 1000.0 and the text in 13 columns.
    struct Unit {
        double size;
        const char* name;
    };
    static const Unit units[] = {{1e15, "pb"}, {1e12, "tb"}, {1e9, "gb"}, {1e6, "mb"}, {1e3, "kb"}};
    const double bytes = static_cast<double>(amount);
    for (const Unit& unit : units) {
        if (bytes >= unit.size) {
            // The largest amounts (exabytes) keep the last unit, whatever the width.
            std::snprintf(text, sizeof text, "Free%7.1f%s", bytes / unit.size, unit.name);
            return;
        }
    }
    std::snprintf(text, sizeof text, "Free %3d%s", static_cast<int>(amount), "bytes");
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

int64_t THeapView::measureFreeMemory() {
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
        newMem = freeMemoryAmount(report.freeBytes);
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
