/*
 * Edits one line of text held in data, with a cursor, a half-open selection selStart..selEnd and a
 * scroll offset firstPos, all counted from the start of the text. A key event first saves these
 * fields, then moves or edits, and an edit is put to the validator, whose refusal brings the saved
 * fields back. A handled key ends with the cursor scrolled into view and a redraw. A mouse press
 * runs its own loop until mouseEvent returns false. Keys and mouse count only while the view is
 * selected.
 */
#include "platform/tui/input_line.h"

#include <algorithm>
#include <cstring>

#include "platform/tui/keys.h"
#include "platform/tui/screen.h"

namespace tui {

namespace {
constexpr char leftArrow = '\x11';
constexpr char rightArrow = '\x10';
constexpr uint8_t ctrlY = 0x19;

bool isWordChar(char c) { return c != ' '; }
}  // namespace

// Takes ownership of aValid. A negative aMaxLen becomes 0 because maxLen is later cast to size_t,
// where -1 would be a huge limit.
TInputLine::TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValid)
    : TView(bounds), maxLen(aMaxLen < 0 ? 0 : aMaxLen), validator(aValid) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

TInputLine::~TInputLine() = default;

void TInputLine::setValidator(TValidator* aValid) { validator.reset(aValid); }

TPalette& TInputLine::getPalette() const {
    static TPalette palette = {19, 19, 20, 21};
    return palette;
}

// Scrolling right depends on how much text is left from firstPos: with 12 characters and 8
// visible, firstPos 3 leaves 9 and can scroll, firstPos 4 leaves 8 and cannot.
bool TInputLine::canScroll(int delta) const {
    if (delta < 0) return firstPos > 0;
    if (delta > 0) return static_cast<int>(data.size()) - firstPos > visibleWidth();
    return false;
}

void TInputLine::draw() {
    uint8_t color = static_cast<uint8_t>(getColor((state & sfFocused) ? 2 : 1));
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    if (firstPos < static_cast<int>(data.size()))
        b.moveStr(1, data.c_str() + firstPos, color, visibleWidth());
    uint8_t arrows = static_cast<uint8_t>(getColor(4));
    if (canScroll(1)) b.moveChar(size.x - 1, rightArrow, arrows, 1);
    if (canScroll(-1)) b.moveChar(0, leftArrow, arrows, 1);
    if (state & sfFocused) {
        uint8_t selected = static_cast<uint8_t>(getColor(3));
        // The selection is clipped to the window and then shifted by the arrow column on the left:
        // selection 2..6 with firstPos 3 gives l = 0 and r = 3, which marks columns 1 to 3.
        int l = std::max(selStart - firstPos, 0);
        int r = std::min(selEnd - firstPos, visibleWidth());
        for (int i = l; i < r; ++i) b.putAttribute(i + 1, selected);
    }
    writeLine(0, 0, size.x, 1, b);
    for (int y = 1; y < size.y; ++y) {
        TDrawBuffer blank;
        blank.moveChar(0, ' ', color, size.x);
        writeLine(0, y, size.x, 1, blank);
    }
    setCursor(curPos - firstPos + 1, 0);
}

void TInputLine::selectAll(bool enable) {
    selStart = 0;
    curPos = selEnd = enable ? static_cast<int>(data.size()) : 0;
    // A long text is scrolled until the cursor stands in the last column: 12 characters in a field
    // 10 wide give firstPos 4, and draw puts the cursor at column 9.
    firstPos = std::max(0, curPos - size.x + 2);
    drawView();
}

void TInputLine::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // The comparisons are exact, so a call that changes several flags at once leaves the selection
    // alone. Losing either state clears the selection and sends the cursor to 0.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) selectAll(enable);
    if (aState & sfFocused) drawView();
}

void TInputLine::saveState() {
    oldData = data;
    oldCurPos = curPos;
    oldFirstPos = firstPos;
    oldSelStart = selStart;
    oldSelEnd = selEnd;
}

void TInputLine::restoreState() {
    data = oldData;
    curPos = oldCurPos;
    firstPos = oldFirstPos;
    selStart = oldSelStart;
    selEnd = oldSelEnd;
}

// The validator gets a copy because isValidInput may change the text. The copy reaches data only
// when accepted; a refusal restores what saveState stored, so saveState must run before the edit.
// With voOnAppend the validator is asked only when the cursor is at the end.
bool TInputLine::checkValid(bool noAutoFill) {
    const size_t limit = static_cast<size_t>(maxLen);
    if (validator) {
        const bool appending = curPos >= static_cast<int>(data.size());
        if (!(validator->options & voOnAppend) || appending) {
            std::string candidate = data;
            const size_t before = candidate.size();
            if (!validator->isValidInput(candidate, noAutoFill)) {
                restoreState();
                return false;
            }
            if (candidate.size() > limit) candidate.resize(limit);
            data = candidate;
            // Characters the validator filled in at the end move the cursor along.
            if (appending && data.size() > before) curPos = static_cast<int>(data.size());
        }
    }
    if (data.size() > limit) data.resize(limit);
    curPos = std::min(curPos, static_cast<int>(data.size()));
    return true;
}

void TInputLine::deleteSelect() {
    if (selStart < selEnd) {
        data.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

void TInputLine::adjustSelectBlock(int anchor) {
    selStart = std::min(anchor, curPos);
    selEnd = std::max(anchor, curPos);
}

void TInputLine::makeCursorVisible() {
    const int len = static_cast<int>(data.size());
    curPos = std::clamp(curPos, 0, len);
    if (curPos < firstPos) firstPos = curPos;
    // Scrolls just far enough to hold the cursor in the last column. For short texts the result is
    // negative, such as 3 - 10 + 2 = -5, and the next line lifts it to 0.
    firstPos = std::max(firstPos, curPos - size.x + 2);
    firstPos = std::max(firstPos, 0);
}

int TInputLine::mousePos(const TEvent& event) {
    TPoint mouse = makeLocal(event.mouse.where);
    int pos = mouse.x - 1 + firstPos;
    return std::clamp(pos, 0, static_cast<int>(data.size()));
}

int TInputLine::mouseDelta(const TEvent& event) {
    TPoint mouse = makeLocal(event.mouse.where);
    if (mouse.x <= 0) return -1;
    if (mouse.x >= size.x - 1) return 1;
    return 0;
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(state & sfSelected)) return;

    if (event.what == evMouseDown) {
        int delta = mouseDelta(event);
        if (delta != 0 && canScroll(delta)) {
            // Held on an arrow: scroll a step each time the mouse repeats.
            do {
                if (canScroll(delta)) {
                    firstPos += delta;
                    curPos = std::clamp(curPos, firstPos, firstPos + visibleWidth());
                    drawView();
                    TScreen::flush();
                }
            } while (mouseEvent(event, evMouseAuto | evMouseMove));
        } else if (event.mouse.eventFlags & meDoubleClick) {
            selectAll(true);
        } else {
            int anchor = mousePos(event);
            curPos = anchor;
            selStart = selEnd = anchor;
            drawView();
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                // Only repeat events scroll, so moving the mouse at the edge does not speed it up.
                // firstPos changes before mousePos reads it, so the selection grows into the text
                // just revealed.
                if (event.what == evMouseAuto && mouseDelta(event) != 0 && canScroll(mouseDelta(event)))
                    firstPos += mouseDelta(event);
                curPos = mousePos(event);
                adjustSelectBlock(anchor);
                drawView();
                TScreen::flush();
            }
        }
        clearEvent(event);
        return;
    }

    if (event.what != evKeyDown) return;

    saveState();
    const uint16_t key = event.keyDown.keyCode;
    const uint8_t ch = event.keyDown.charScan.charCode;
    const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
    const int len = static_cast<int>(data.size());
    // The end of the selection that stays put while Shift extends it.
    const int anchor = selStart < selEnd ? (curPos == selStart ? selEnd : selStart) : curPos;
    bool moved = false;
    bool refused = false;  // the validator undid the edit, selection included

    switch (key) {
    case kbLeft:
        --curPos;
        moved = true;
        break;
    case kbRight:
        ++curPos;
        moved = true;
        break;
    case kbHome:
        curPos = 0;
        moved = true;
        break;
    case kbEnd:
        curPos = len;
        moved = true;
        break;
    // Blanks are passed first, then the word, which lands on its first character: in "ab  cd" from
    // position 4 the cursor goes to 2, then to 0.
    case kbCtrlLeft:
        while (curPos > 0 && !isWordChar(data[static_cast<size_t>(curPos - 1)])) --curPos;
        while (curPos > 0 && isWordChar(data[static_cast<size_t>(curPos - 1)])) --curPos;
        moved = true;
        break;
    case kbCtrlRight:
        while (curPos < len && isWordChar(data[static_cast<size_t>(curPos)])) ++curPos;
        while (curPos < len && !isWordChar(data[static_cast<size_t>(curPos)])) ++curPos;
        moved = true;
        break;
    case kbBack:
        if (selStart < selEnd) {
            deleteSelect();
        } else if (curPos > 0) {
            data.erase(static_cast<size_t>(curPos - 1), 1);
            --curPos;
        }
        // Deletions pass true for noAutoFill; otherwise the validator could put back what was just
        // removed.
        refused = !checkValid(true);
        break;
    case kbDel:
        if (selStart < selEnd)
            deleteSelect();
        else if (curPos < len)
            data.erase(static_cast<size_t>(curPos), 1);
        refused = !checkValid(true);
        break;
    case kbIns:
        setState(sfCursorIns, !(state & sfCursorIns));
        break;
    default:
        // Ctrl+Y is accepted as the bare character (0x0019) or with the scan code of the Y key
        // (0x1519).
        if (ch == ctrlY && (event.keyDown.charScan.scanCode == 0 || event.keyDown.charScan.scanCode == 0x15)) {
            data.clear();
            curPos = 0;
            selStart = selEnd = 0;
            refused = !checkValid(true);
        } else if (ch >= ' ' && key != kbCtrlBack) {
            // Removing the selection first makes room in a full field: with maxLen 5 and "bc"
            // selected in "abcde", typing X gives "aXde". With nothing selected, a full field
            // drops the character unless it overwrites one.
            deleteSelect();
            const bool overwrite = (state & sfCursorIns) != 0;
            const int now = static_cast<int>(data.size());
            if (overwrite && curPos < now) {
                data[static_cast<size_t>(curPos++)] = static_cast<char>(ch);
            } else if (now < maxLen) {
                data.insert(static_cast<size_t>(curPos++), 1, static_cast<char>(ch));
            }
            refused = !checkValid(false);
        } else {
            return;  // not ours: Tab, Enter, Esc, hotkeys go on
        }
        break;
    }

    if (moved) {
        // A move may have stepped to -1 or len + 1, so the clamp comes before the selection is
        // computed from curPos.
        curPos = std::clamp(curPos, 0, len);
        if (shift)
            adjustSelectBlock(anchor);
        else
            selStart = selEnd = 0;
    } else if (key != kbIns && !refused) {
        selStart = selEnd = 0;
    }
    makeCursorVisible();
    drawView();
    clearEvent(event);
}

bool TInputLine::valid(uint16_t command) {
    if (!validator) return TView::valid(command);
    if (command == cmValid) return validator->status == vsOk;
    if (command == cmCancel) return true;
    // The error box below takes the focus; that must not check again.
    if (validating) return true;
    validating = true;
    bool ok = validator->valid(data.c_str());
    validating = false;
    if (!ok) {
        select();
        return false;
    }
    return true;
}

uint32_t TInputLine::dataSize() {
    if (validator) {
        // A validator that returns 0 here leaves the record to the field; getData and setData use
        // the same convention.
        uint16_t n = validator->transfer(data, nullptr, TVTransfer::vtDataSize);
        if (n != 0) return n;
    }
    return static_cast<uint32_t>(maxLen) + 1;
}

void TInputLine::getData(void* rec) {
    if (validator && validator->transfer(data, rec, TVTransfer::vtGetData) != 0) return;
    char* out = static_cast<char*>(rec);
    // Clearing the whole record supplies the final NUL and leaves no stale bytes: "ab" with maxLen
    // 4 is stored as a, b and three zeros.
    std::memset(out, 0, static_cast<size_t>(maxLen) + 1);
    std::memcpy(out, data.data(), std::min(data.size(), static_cast<size_t>(maxLen)));
}

void TInputLine::setData(void* rec) {
    if (!validator || validator->transfer(data, rec, TVTransfer::vtSetData) == 0) {
        const char* in = static_cast<const char*>(rec);
        // strnlen stops at maxLen, so a record filled to the limit without a NUL is not read
        // beyond it.
        data.assign(in, strnlen(in, static_cast<size_t>(maxLen)));
    }
    if (data.size() > static_cast<size_t>(maxLen)) data.resize(static_cast<size_t>(maxLen));
    selectAll(true);
}

}  // namespace tui
