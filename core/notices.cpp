/*
 * Keeps one process-wide pointer to the installed notices, with silent ones behind it.
 */
#include "core/notices.h"

#include <cstdarg>
#include <cstdio>

namespace {

class QuietNotices : public Notices {
public:
    void tell(Kind, const std::string&) override {}
    bool ask(Kind, const std::string&) override { return false; }
};

// Returns the pointer by reference so that installNotices can assign through it.
Notices*& installedNotices() {
    static Notices* installed = nullptr;
    return installed;
}

}  // namespace

Notices& notices() {
    static QuietNotices quiet;
    Notices* installed = installedNotices();
    return installed != nullptr ? *installed : quiet;
}

// Ownership stays with the caller; installing the returned pointer again undoes the change.
Notices* installNotices(Notices* installed) {
    Notices* before = installedNotices();
    installedNotices() = installed;
    return before;
}

std::string noticeText(const char* format, ...) {
    char buffer[1024];
    buffer[0] = '\0';
    va_list args;
    va_start(args, format);
    if (format != nullptr) std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
