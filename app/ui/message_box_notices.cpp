/*
 * Turns each notice or question into a message box: both methods map the kind to a box style
 * through boxKind and differ in their buttons and in ask reading the answer.
 */
#include "app/ui/message_box_notices.h"

#include "platform/tui/tui.h"

namespace {

uint16_t boxKind(Notices::Kind kind) {
    switch (kind) {
    case Notices::Kind::error: return tui::mfError;
    case Notices::Kind::information: return tui::mfInformation;
    case Notices::Kind::warning: break;
    }
    return tui::mfWarning;
}

}  // namespace

Notices& messageBoxNotices() {
    static MessageBoxNotices boxes;
    return boxes;
}

void MessageBoxNotices::tell(Kind kind, const std::string& text) {
    tui::messageBox(text.c_str(), boxKind(kind) | tui::mfOKButton);
}

bool MessageBoxNotices::ask(Kind kind, const std::string& text) {
    // Only OK counts as yes; closing the box with another command gives false.
    return tui::messageBox(text.c_str(), boxKind(kind) | tui::mfOKCancel) == tui::cmOK;
}
