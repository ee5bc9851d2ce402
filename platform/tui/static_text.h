// TStaticText: text drawn in the view's rectangle, wrapped at blanks.
//
// "\n" starts a new line. A paragraph (the text's start or the part after a
// "\n") that begins with the character 3 is centred line by line; the 3
// itself is not shown. Lines beyond the view's height are not shown.
//
// Palette: 1 the text (static text of the dialog palette).
#pragma once

#include <string>

#include "platform/tui/view.h"

namespace tui {

class TStaticText : public TView {
public:
    // The text is copied.
    TStaticText(const TRect& bounds, const char* aText);

    void draw() override;
    TPalette& getPalette() const override;
    // The text to show; views that show changing texts override it.
    virtual std::string getText() const;

    // The lines `text` makes in `width` columns: each entry is the line's
    // text and whether it is centred.
    struct Line {
        std::string text;
        bool centred;
    };
    static std::vector<Line> wrap(const std::string& text, int width);

protected:
    std::string text;
};

}  // namespace tui
