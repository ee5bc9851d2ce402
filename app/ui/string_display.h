// TStringDisplay: one line that shows a text it does not own.
//
// It keeps a pointer to the text, so changing the text and redrawing the
// view shows the new one. The text is drawn as it stands: texts here come
// from files and settings (8.3 aliases such as LONGDI~1, names, ratings),
// so a "~" is a character, not a colour switch. The text is cut at the
// view's width.
//
// Palette (entries of the dialog palette): 1 the text and the blanks
// around it (static text), 2 and 3 spare (label colours), 4 disabled.
#pragma once

#include "platform/tui/tui.h"

class TStringDisplay : public tui::TView {
public:
    // `aText` may be nullptr (an empty line); it must outlive the view or
    // be replaced by setText first.
    TStringDisplay(const tui::TRect& bounds, const char* aText);

    void draw() override;
    tui::TPalette& getPalette() const override;

    // Points the view at another text and redraws it.
    void setText(const char* aText);
    const char* text() const { return shown; }

private:
    const char* shown;
};
