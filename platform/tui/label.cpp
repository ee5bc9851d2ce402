/*
 * Draws a caption and passes the focus on to the linked view when the caption is clicked or its
 * hotkey arrives. The highlight is not set by that action: it follows the focus broadcasts, so it
 * is also right when the link gains or loses focus in another way.
 */
#include "platform/tui/label.h"

#include <cctype>

#include "platform/tui/group.h"
#include "platform/tui/keys.h"

namespace tui {

TLabel::TLabel(const TRect& bounds, const char* aText, TView* aLink) : TStaticText(bounds, aText), link(aLink) {
    // The label does not hold the focus itself, so it needs both passes to see keys, and the
    // broadcast mask to hear of focus changes.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::shutDown() {
    link = nullptr;
    TStaticText::shutDown();
}

TPalette& TLabel::getPalette() const {
    static TPalette palette = {7, 8, 9, 9, 13};
    return palette;
}

void TLabel::draw() {
    // Each pair holds the text colour in the low byte and the shortcut colour in the high byte:
    // 0x0402 is entry 2 with shortcut 4.
    TAttrPair colors = (state & sfDisabled) ? getColor(0x0505) : light ? getColor(0x0402) : getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uint8_t>(colors), size.x);
    b.moveCStr(1, text.c_str(), colors);
    writeLine(0, 0, size.x, 1, b);
    for (int y = 1; y < size.y; ++y) {
        TDrawBuffer blank;
        blank.moveChar(0, ' ', static_cast<uint8_t>(colors), size.x);
        writeLine(0, y, size.x, 1, blank);
    }
}

void TLabel::focusLink(TEvent& event) {
    if (link && (link->options & ofSelectable) && !(link->state & sfDisabled)) link->focus();
    // The event is consumed even when there is no link or it cannot take the focus.
    clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    if (state & sfDisabled) return;
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        const char hot = hotKey(text.c_str());
        if (!hot) return;
        const char typed = static_cast<char>(std::toupper(event.keyDown.charScan.charCode));
        if (event.keyDown.keyCode == getAltCode(hot) ||
            (owner && owner->phase == TGroup::phPostProcess && typed == hot))
            focusLink(event);
    } else if (event.what == evBroadcast && link &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // The link's own state is read, so broadcasts about other views change nothing.
        bool nowLight = (link->state & sfFocused) != 0;
        if (nowLight != light) {
            light = nowLight;
            drawView();
        }
    }
}

}  // namespace tui
