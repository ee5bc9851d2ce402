// TFrame: the border of a window, drawn over the window's whole extent.
// Active windows get a double line, passive ones a single line; the title is
// centred in the top line; the close icon "[■]" sits at the left of the top
// line and the zoom icon at the right while the window is active and has
// those flags. A click on an icon posts cmClose or cmZoom for the window;
// dragging the top line moves a window that may be moved.
#pragma once

#include "platform/tui/view.h"

namespace tui {

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    TPalette& getPalette() const override;
};

}  // namespace tui
