// Shared pieces of the controls' screen tests: an application stand-in
// with the classic palette on an 80 x 25 in-memory screen, and a dialog
// that records the broadcasts and commands its controls send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tui/dialog.h"
#include "platform/tui/group.h"
#include "platform/tui/headless_screen.h"

namespace tui::testing {

class AppRoot : public TGroup {
public:
    explicit AppRoot(const TRect& r) : TGroup(r) { state |= sfSelected | sfFocused | sfActive | sfModal; }
    TPalette& getPalette() const override { return const_cast<TPalette&>(colorAppPalette()); }
};

struct Heard {
    uint16_t what;
    uint16_t command;
    void* info;
};

// A dialog that notes every command and broadcast that reaches it.
class RecordingDialog : public TDialog {
public:
    RecordingDialog(const TRect& r, const char* title) : TDialog(r, title) {}
    void handleEvent(TEvent& event) override {
        if (event.what == evBroadcast || event.what == evCommand)
            heard.push_back({event.what, event.message.command, event.message.infoPtr});
        TDialog::handleEvent(event);
    }
    int count(uint16_t what, uint16_t command, void* info = nullptr) const {
        int n = 0;
        for (const Heard& h : heard)
            if (h.what == what && h.command == command && (info == nullptr || h.info == info)) ++n;
        return n;
    }
    std::vector<Heard> heard;
};

struct ControlsFixture : ::testing::Test {
    HeadlessScreen screen{80, 25};
    AppRoot root{TRect(0, 0, 80, 25)};
    void SetUp() override { TScreen::setRoot(&root); }
    void TearDown() override {
        screen.stop();
        TScreen::setRoot(nullptr);
    }
    // Runs `dialog` modally on its own thread and waits until it rests.
    void startModal(TView* dialog) {
        screen.startModal(&root, dialog);
        screen.runUntilIdle();
    }
    // Pushes keys and waits until the loop rests again.
    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t k : codes) screen.pushKey(k);
        screen.runUntilIdle();
    }
    void type(const char* text) {
        screen.pushText(text);
        screen.runUntilIdle();
    }
    // The text of a screen row from column x, `width` cells.
    std::string cells(int x, int y, int width) {
        std::string row = screen.rowBytes(y);
        return row.substr(static_cast<size_t>(x), static_cast<size_t>(width));
    }
};

}  // namespace tui::testing
