/*
 * The messageBox and messageBoxRect calls all end in runBox, which returns the command the user
 * chose. If a replacement handler is set, it gets the raw text and options and no view is made, so
 * it works even without a screen. Otherwise the text is marked for centring, wrapped once to count
 * its lines, and put with its buttons into a dialog that runs modally in the desktop or root
 * group. The handler is one object shared by the whole process.
 */
#include "platform/tui/msgbox.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/tui/button.h"
#include "platform/tui/dialog.h"
#include "platform/tui/program.h"
#include "platform/tui/screen.h"
#include "platform/tui/static_text.h"

namespace tui {

namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

struct ButtonKind {
    uint16_t flag;
    const char* title;
    uint16_t command;
};

// In the order they stand in the box.
constexpr ButtonKind buttonKinds[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

constexpr int boxWidth = 40;
constexpr int textWidth = boxWidth - 6;  // columns 3 .. 36
constexpr int buttonWidth = 10;
constexpr int buttonGap = 2;

// The text with every paragraph marked for centring (once: a paragraph that
// already starts with the mark keeps just that one).
std::string centred(const std::string& text) {
    std::string out;
    // Starts true so the first paragraph is marked as well: "a\nb" becomes "\x03a\n\x03b".
    bool paragraphStart = true;
    for (char c : text) {
        if (paragraphStart && c != '\x03') out += '\x03';
        paragraphStart = c == '\n';
        out += c;
    }
    // Reached with an empty text or one ending in a newline, whose last, empty paragraph has no
    // character to trigger the mark in the loop.
    if (paragraphStart) out += '\x03';
    return out;
}

// The group the box runs in: the application's desktop, or the screen's
// root group when there is no application (tools and tests).
TGroup* boxOwner() {
    if (TProgram::application && TProgram::deskTop) return TProgram::deskTop;
    // The cast gives nullptr when there is no root or it is not a group; runBox then answers
    // cmCancel.
    return dynamic_cast<TGroup*>(TScreen::root());
}

uint16_t runBox(const TRect* where, const std::string& text, uint16_t options) {
    if (handler()) return handler()(text, options);
    TGroup* owner = boxOwner();
    if (!owner) return cmCancel;

    const std::string shown = centred(text);
    // Counted on the marked text, the same string the static text gets, and never below four, so a
    // short message still gets a box of nine rows.
    const int lines = std::max(4, static_cast<int>(TStaticText::wrap(shown, textWidth).size()));
    TRect bounds;
    if (where) {
        bounds = *where;
    } else {
        // 40 x 9 for up to four lines of text; taller for longer texts.
        const int height = std::min(lines + 5, std::max(9, owner->size.y));
        bounds = TRect(0, 0, boxWidth, height);
        bounds.move((owner->size.x - boxWidth) / 2, (owner->size.y - height) / 2);
    }
    auto* dialog = new TDialog(bounds, messageBoxTitle(options));
    const int h = bounds.height();
    const int w = bounds.width();
    // The text fills rows 2 to h - 4, which is h - 5 rows; that is why the height above is lines +
    // 5.
    dialog->insert(new TStaticText(TRect(3, 2, w - 3, h - 3), shown.c_str()));

    std::vector<TButton*> buttons;
    for (const ButtonKind& kind : buttonKinds) {
        if (!(options & kind.flag)) continue;
        buttons.push_back(new TButton(TRect(0, 0, buttonWidth, 2), kind.title, kind.command,
                                      buttons.empty() ? bfDefault : bfNormal));
    }
    const int count = static_cast<int>(buttons.size());
    const int row = h - 3;
    // Centres the row of buttons: two of them take 2 * 10 + 2 = 22 columns, so in a width of 40
    // they start at 9 and 21.
    int x = (w - (count * buttonWidth + (count - 1) * buttonGap)) / 2;
    for (TButton* b : buttons) {
        b->moveTo(x, row);
        dialog->insert(b);
        x += buttonWidth + buttonGap;
    }
    if (!buttons.empty()) dialog->setCurrent(buttons.front(), selectMode::normalSelect);

    uint16_t result = owner->execView(dialog);
    TObject::destroy(dialog);
    return result;
}

}  // namespace

const char* messageBoxTitle(uint16_t options) {
    // Only the two lowest bits name the kind, so button bits may be present: 0x0402 gives 2,
    // "Information".
    switch (options & 0x03) {
    case mfError: return "Error";
    case mfInformation: return "Information";
    case mfConfirmation: return "Confirm";
    default: return "Warning";
    }
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler replacement) {
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(replacement);
    return old;
}

uint16_t messageBox(const char* text, uint16_t options) { return runBox(nullptr, text ? text : "", options); }

uint16_t messageBox(uint16_t options, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Keeps the message empty when format is null. Formatted text longer than 1023 bytes is cut to
    // fit the buffer.
    buffer[0] = '\0';
    if (format != nullptr) std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return runBox(nullptr, buffer, options);
}

uint16_t messageBoxRect(const TRect& bounds, const char* text, uint16_t options) {
    return runBox(&bounds, text ? text : "", options);
}

}  // namespace tui
