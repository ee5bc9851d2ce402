// Small helpers shared by the run and settings dialogs of the game launch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/tui/tui.h"

namespace launchui {

// Copies a zero-terminated text into a field of N bytes, cut to N-1, the
// rest of the field zero-filled (records are compared byte for byte).
template <size_t N>
void copyText(char (&to)[N], const char* from) {
    size_t length = strnlen(from, N - 1);
    std::memcpy(to, from, length);
    std::memset(to + length, 0, N - length);
}

// A centred dialog of the given size, or nullptr when it cannot be made.
inline tui::TDialog* newCenteredDialog(int width, int height, const char* title) {
    auto* d = new (std::nothrow) tui::TDialog(tui::TRect(0, 0, width, height), title);
    if (d != nullptr) d->options |= tui::ofCentered;
    return d;
}

// An input line for a field of `recordBytes` bytes (text and terminator),
// inserted into `d`. The line owns `validator` (may be nullptr).
inline tui::TInputLine* insertInput(tui::TDialog* d, const tui::TRect& r, int recordBytes, tui::TValidator* validator,
                                    uint16_t help) {
    auto* line = new tui::TInputLine(r, recordBytes - 1, validator);
    line->helpCtx = help;
    d->insert(line);
    return line;
}

// Runs `dialog` modally in `owner` (the desktop when nullptr) loaded from
// `record`; unless cancelled, reads the dialog back into `record`. Destroys
// the dialog. Returns the end command, or 0 when there is no dialog or
// nowhere to run it.
template <class Record>
uint16_t execWithRecord(tui::TGroup* owner, tui::TDialog* dialog, Record& record) {
    if (dialog == nullptr) return 0;
    if (owner == nullptr) owner = tui::TProgram::deskTop;
    if (owner == nullptr) {
        tui::TObject::destroy(dialog);
        return 0;
    }
    static_assert(sizeof(Record) > 0);
    dialog->setData(&record);
    uint16_t result = owner->execView(dialog);
    if (result != tui::cmCancel) dialog->getData(&record);
    tui::TObject::destroy(dialog);
    return result;
}

}  // namespace launchui
