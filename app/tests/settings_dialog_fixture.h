// Shared pieces of the settings dialogs' screen tests: a throw-away DOS
// machine with drives A to D, an 80 x 25 headless screen under a root group
// with the application's palette, default settings, a recorder of the
// progress the file search shows, a receiver of the broadcast the dialogs
// send when they close, and the message boxes they show (answered with OK).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/widgets.h"
#include "app/ui/message_box_notices.h"
#include "catalogue/catalogue_view.h"
#include "core/settings.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/tui/tests/controls_support.h"
#include "platform/tui/tui.h"

namespace settings_dialog_testing {

struct Detail {
    std::string text;
    int16_t line;
};

class RecordingProgress : public CatalogueView {
public:
    void setPwadDetail(const char* text, int16_t line) override { details.push_back({text, line}); }
    void showInformation(const char* text) override { notices.emplace_back(text); }
    bool showed(const std::string& text, int16_t line) const {
        for (const Detail& d : details)
            if (d.text == text && d.line == line) return true;
        return false;
    }
    std::vector<Detail> details;
    std::vector<std::string> notices;
};

// Stands in for the main window: notes each cmControlChanged it hears.
class ChangeListener : public tui::TView {
public:
    ChangeListener() : tui::TView(tui::TRect(0, 0, 1, 1)) {}
    void handleEvent(tui::TEvent& event) override {
        if (event.what == tui::evBroadcast && event.message.command == cmControlChanged) heard.push_back(event.message.infoPtr);
    }
    std::vector<void*> heard;
};

struct SettingsDialogFixture : ::testing::Test {
    dos::testing::TempMachine machine{"ABCD"};
    tui::HeadlessScreen screen{80, 25};
    tui::testing::AppRoot root{tui::TRect(0, 0, 80, 25)};
    RecordingProgress progress;
    ChangeListener window;
    int pwadListStandIn = 0;  // the broadcast's information pointer
    std::vector<std::string> messages;
    std::vector<uint16_t> messageKinds;
    uint16_t result = 0xFFFF;

    void SetUp() override {
        resetToDefaults(settings());
        tui::TScreen::setRoot(&root);
        installNotices(&messageBoxNotices());
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t options) {
            messages.push_back(text);
            messageKinds.push_back(options & 0xFF);
            return tui::cmOK;
        });
    }
    void TearDown() override {
        screen.stop();
        tui::setMessageBoxHandler({});
        tui::TScreen::setRoot(nullptr);
        resetToDefaults(settings());
    }

    // A file of `bytes` on the machine, e.g. put('C', "DOOM2/DOOM2.EXE").
    void put(char drive, const std::string& path, const std::string& bytes = "MZ") {
        std::filesystem::create_directories(std::filesystem::path(machine.hostPath(drive, path)).parent_path());
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(machine.hostPath(drive, path), bytes)) << path;
    }

    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t k : codes) screen.pushKey(k);
        screen.runUntilIdle();
    }
    void type(const char* text) {
        screen.pushText(text);
        screen.runUntilIdle();
    }
    void click(int x, int y) {
        screen.click(x, y);
        screen.runUntilIdle();
    }
    // The screen text of row y from column x, `width` cells.
    std::string cells(int x, int y, int width) { return screen.rowBytes(y).substr(static_cast<size_t>(x), static_cast<size_t>(width)); }
    std::string focusedText() {
        auto* input = dynamic_cast<tui::TInputLine*>(screen.focusedView());
        return input != nullptr ? input->data : std::string("<not an input line>");
    }
};

}  // namespace settings_dialog_testing
