// The desktop: the area between the menu bar and the status line, covered
// by its background (the light shade in blue on light grey) and holding the
// windows. The background is made by the function given to TDeskInit
// (TDeskTop::initBackground by default) and is the desktop's first subview.
#pragma once

#include "platform/tui/group.h"

namespace tui {

class TWindow;

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char aPattern);
    void draw() override;
    TPalette& getPalette() const override;
    char pattern;
};

class TDeskInit {
public:
    explicit TDeskInit(TBackground* (*cBackground)(TRect));
    TDeskInit();

protected:
    TBackground* (*createBackground)(TRect);
};

class TDeskTop : public TGroup, public virtual TDeskInit {
public:
    explicit TDeskTop(const TRect& bounds);
    static TBackground* initBackground(TRect r);
    void handleEvent(TEvent& event) override;
    // Arranges the tileable windows (ofTileable) inside r.
    void cascade(const TRect& r);
    void tile(const TRect& r);

    TBackground* background = nullptr;
    static const char defaultBkgrnd = '\xB0';
};

}  // namespace tui
