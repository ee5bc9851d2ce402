// Shared pieces of the front end's screen tests: a throw-away machine with
// C:\ as the current directory, the in-memory screen with an application
// stand-in as its root, fresh default settings, every message box recorded
// instead of shown, and helpers to write PWAD.LST and ZORBIN.INI.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/message_box_notices.h"
#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_list_format.h"
#include "core/settings.h"
#include "core/tests/scratch_drive.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/tests/controls_support.h"
#include "platform/tui/tui.h"

namespace uitest {

struct ShownBox {
    std::string text;
    uint16_t options;
};

// One PWAD of a hand-made PWAD.LST: its directory, name, size and maps.
struct ListedMap {
    std::string name;
    int32_t size;
};
struct ListedPwad {
    std::string directory;
    std::string name;
    uint32_t size = 1000;
    std::vector<ListedMap> maps;
    uint16_t date = parseDosDate("05-Jan-95");
    uint16_t time = parseDosTime("3:04pm");
};

// PWAD.LST text for the PWADs in order; a directory line whenever the
// directory changes.
inline std::string listText(const std::vector<ListedPwad>& pwads) {
    std::string out;
    std::string lastDir;
    for (const ListedPwad& p : pwads) {
        if (p.directory != lastDir) {
            appendDirectoryLine(out, p.directory.c_str());
            lastDir = p.directory;
        }
        appendPwadLine(out, p.name.c_str(), p.size, p.date, p.time);
        for (const ListedMap& m : p.maps) appendMapLine(out, m.name.c_str(), m.size);
    }
    return out;
}

struct UiFixture : ::testing::Test {
    ScratchDrive drive;
    tui::HeadlessScreen screen{80, 25};
    tui::testing::AppRoot root{tui::TRect(0, 0, 80, 25)};
    std::vector<ShownBox> boxes;

    void SetUp() override {
        tui::TScreen::setRoot(&root);
        resetFrontEnd();
        installNotices(&messageBoxNotices());
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t options) {
            boxes.push_back({text, options});
            return tui::cmOK;
        });
    }
    void TearDown() override {
        screen.stop();
        tui::setMessageBoxHandler(nullptr);
        tui::TScreen::setRoot(nullptr);
        freeCatalogue();
    }

    void writeList(const std::vector<ListedPwad>& pwads) { drive.writeFile("PWAD.LST", listText(pwads)); }
    void writeIni(const std::string& text) { drive.writeFile("ZORBIN.INI", text); }

    // Runs `view` modally on its own thread until it rests.
    void startModal(tui::TView* view) {
        screen.startModal(&root, view);
        screen.runUntilIdle();
    }
    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t k : codes) screen.pushKey(k);
        screen.runUntilIdle();
    }
    void click(int x, int y) {
        screen.click(x, y);
        screen.runUntilIdle();
    }
    void doubleClick(int x, int y) {
        screen.doubleClick(x, y);
        screen.runUntilIdle();
    }
    // Screen cells as PC character set bytes.
    std::string cells(int x, int y, int width) {
        return screen.rowBytes(y).substr(static_cast<size_t>(x), static_cast<size_t>(width));
    }
    int boxesWith(const std::string& text) const {
        int n = 0;
        for (const ShownBox& b : boxes)
            if (b.text == text) ++n;
        return n;
    }
    std::vector<uint16_t> waitingKeys() { return keyboard::buffer().peekAll(); }
};

}  // namespace uitest
