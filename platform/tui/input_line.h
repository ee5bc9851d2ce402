// TInputLine: a one-line text field.
//
// Keys: Left, Right, Home, End (with Shift they extend the selection),
// Ctrl+Left and Ctrl+Right by words, Backspace, Del, Ins (insert or
// overwrite), Ctrl+Y (clear). Typing replaces the selected text. When the
// field gets the focus its whole text is selected. Text wider than the
// field scrolls sideways; arrows at the ends show there is more.
//
// The text holds at most maxLen characters. The data record is a char
// array of maxLen + 1 bytes: the text and a NUL, the rest zero (unless the
// validator transfers the data itself, voTransfer).
//
// A validator, when given, is asked after every edit (isValidInput; an
// edit it refuses is undone) and when the field is left or the dialog is
// closed with anything but Cancel (valid(), which shows its error box and
// keeps the focus in the field). The input line owns its validator.
//
// Palette: 1 passive, 2 active, 3 selected text, 4 arrows.
#pragma once

#include <memory>
#include <string>

#include "platform/tui/validator.h"
#include "platform/tui/view.h"

namespace tui {

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValid = nullptr);
    ~TInputLine() override;

    void draw() override;
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    bool valid(uint16_t command) override;

    uint32_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;

    // Selects the whole text (true) or nothing (false); the cursor goes to
    // the end of the selection.
    void selectAll(bool enable);
    // Replaces the validator (owned; nullptr removes it).
    void setValidator(TValidator* aValid);
    TValidator* getValidator() const { return validator.get(); }

    const char* text() const { return data.c_str(); }

    std::string data;
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

private:
    std::unique_ptr<TValidator> validator;
    bool validating = false;
    // Text before the current edit, to undo a refused one.
    std::string oldData;
    int oldCurPos = 0, oldFirstPos = 0, oldSelStart = 0, oldSelEnd = 0;

    void saveState();
    void restoreState();
    // Lets the validator see the edited text; false (and undone) when it refuses.
    bool checkValid(bool noAutoFill);
    void deleteSelect();
    bool canScroll(int delta) const;
    int mouseDelta(const TEvent& event);
    int mousePos(const TEvent& event);
    void adjustSelectBlock(int anchor);
    void makeCursorVisible();
    int visibleWidth() const { return size.x - 2; }
};

}  // namespace tui
