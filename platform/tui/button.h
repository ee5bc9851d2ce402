// TButton: a push button with a ~hotkey~ title that posts its command.
//
// A button is pressed by a mouse click released inside it, by Space while
// it is focused, by Alt+hotkey at any time, by the plain hotkey letter when
// the focused control does not take the key, and by Enter (the dialog's
// cmDefault broadcast) while it is the default button. A keyboard press
// shows the button pushed in for a moment (the title one cell to the right,
// the shadow gone). press() posts the command (or broadcasts it with
// bfBroadcast), with the button as the event's information pointer.
//
// A normal button that gets the focus becomes the default for that time,
// so Enter presses the focused button; the bfDefault button steps back
// meanwhile (cmGrabDefault / cmReleaseDefault).
//
// Palette (entries of the dialog palette): 1 normal, 2 default, 3 focused,
// 4 disabled, 5..7 shortcut letter, 8 shadow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/view.h"

namespace tui {

constexpr uint8_t bfNormal = 0x00;
constexpr uint8_t bfDefault = 0x01;
constexpr uint8_t bfLeftJust = 0x02;
constexpr uint8_t bfBroadcast = 0x04;
constexpr uint8_t bfGrabFocus = 0x08;

// How long after a keyboard press keys typed after it still come before
// the program's idle work.
constexpr int buttonPressMs = 100;

class TButton : public TView {
public:
    // The title is copied.
    TButton(const TRect& bounds, const char* aTitle, uint16_t aCommand, uint16_t aFlags);

    void draw() override;
    // Draws the button up or pushed in.
    void drawState(bool down);
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    // Takes or gives back the default role (normal buttons only).
    void makeDefault(bool enable);
    // What the button does when pressed: posts or broadcasts its command.
    virtual void press();

    const char* title() const { return titleText.c_str(); }

    uint16_t command;
    uint8_t flags;
    bool amDefault;

protected:
    // The pushed-in look shown at once, then press() without a wait.
    void pressWithFeedback();

private:
    std::string titleText;
};

}  // namespace tui
