// TWindow: a group with a frame, a title and a number, that lives on the
// desktop. Windows come to the front when selected, cast a shadow, and move
// the focus among their controls with Tab and Shift+Tab (insertion order).
//
// The frame is made by the function given to TWindowInit (TWindow::initFrame
// by default) and is the window's first subview.
#pragma once

#include <string>

#include "platform/tui/group.h"

namespace tui {

class TFrame;

// Window flags (TWindow::flags).
constexpr uint8_t wfMove = 0x01;
constexpr uint8_t wfGrow = 0x02;
constexpr uint8_t wfClose = 0x04;
constexpr uint8_t wfZoom = 0x08;

// Window palettes (TWindow::palette).
constexpr int wpBlueWindow = 0;
constexpr int wpCyanWindow = 1;
constexpr int wpGrayWindow = 2;

constexpr short wnNoNumber = 0;

class TWindowInit {
public:
    explicit TWindowInit(TFrame* (*cFrame)(TRect));
    TWindowInit();  // the standard frame

protected:
    TFrame* (*createFrame)(TRect);
};

class TWindow : public TGroup, public virtual TWindowInit {
public:
    TWindow(const TRect& bounds, const char* aTitle, short aNumber);
    ~TWindow() override;

    static TFrame* initFrame(TRect r);

    // Destroys the window when valid(cmClose) agrees.
    virtual void close();
    virtual const char* getTitle(short maxSize);
    void setTitle(const char* aTitle);
    virtual void zoom();
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) override;
    TPalette& getPalette() const override;
    void shutDown() override;
    // Follows the mouse while its button is held, moving the window within
    // its owner (the mouse event is the press that started it).
    void dragWindow(TEvent& event);

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    short number;
    int palette = wpBlueWindow;
    TFrame* frame = nullptr;
    std::string title;

private:
    void enableWindowCommands(bool enable);
};

}  // namespace tui
