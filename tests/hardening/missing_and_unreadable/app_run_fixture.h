// The whole front end on the headless screen, on a throw-away machine whose
// C:\ is the current directory: the game in C:\DOOM and C:\DOOM2, the
// editor in C:\DMAPEDIT, the reload stub in C:\ZORBIN (programDir), and a
// real PWAD C:\WADS\TWO.WAD catalogued by a real rescan. Every message box
// is recorded with its kind and answered with OK; the request file writer
// of the exit step is replaced by one that notes its calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/message_box_notices.h"
#include "app/ui/application.h"
#include "catalogue/pwad_catalogue.h"
#include "core/settings.h"
#include "core/tests/scratch_drive.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "wadmaker/wad_maker.h"

namespace hardening {

struct ShownBox {
    std::string text;
    uint16_t options;
};

struct AppRunFixture : ::testing::Test {
    ScratchDrive drive;
    std::unique_ptr<tui::HeadlessScreen> screen;
    std::vector<ShownBox> boxes;
    std::vector<std::string> requestsWritten;

    void SetUp() override {
        resetFrontEnd();
        runState().programDir = "C:\\ZORBIN";
        screen = std::make_unique<tui::HeadlessScreen>(80, 25);
        installNotices(&messageBoxNotices());
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t options) -> uint16_t {
            boxes.push_back({text, options});
            return tui::cmOK;
        });
        for (const char* program : {"DOOM/DOOM.EXE", "DOOM/SERSETUP.EXE", "DOOM/IPXSETUP.EXE", "DOOM2/DOOM2.EXE",
                                    "DMAPEDIT/DMAPEDIT.EXE", "ZORBIN/MOLTRAKE.EXE"})
            drive.writeFile(program, "program");
        writeIni("[Zorbin]\r\nUseZEM = False\r\n");
    }
    void TearDown() override {
        if (screen) screen->stop();
        screen.reset();
        tui::setMessageBoxHandler({});
        freeCatalogue();
        resetFrontEnd();
    }

    // Catalogues everything on C: with a real scan (PWAD.LST in C:\).
    void rescan() {
        ASSERT_GE(rescanCatalogue(modeDoom, "C", "\\", nullptr), 1);
        freeCatalogue();
    }
    void writeIni(const std::string& text) { drive.writeFile("ZORBIN.INI", text); }
    // The driver method in use: configured and started by the driver.
    void useDriver(const std::string& iniRest = "") {
        writeIni("[Zorbin]\r\nUseZEM = True\r\n" + iniRest);
        // Start-up reads UseZEM before the application loads the rest.
        settings().UseZEM = 1;
        runState().startedByDriver = 1;
    }

    void startApp() {
        screen->start([] {
            TVovoDedevApp theApp;
            theApp.run();
        });
        screen->runUntilIdle();
    }
    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t k : codes) screen->pushKey(k);
        screen->runUntilIdle();
    }
    bool shows(const char* text) { return screen->find(text).y >= 0; }
    std::string file(const char* name) { return drive.readFile(name); }

    // Leaves the front end with Alt-X (after Esc closes a dialog the
    // failure opened) and runs the exit step; returns its exit code.
    int leave() {
        keys({tui::kbEsc});
        keys({tui::kbAltX});
        EXPECT_TRUE(screen->finished()) << screen->text();
        return finishRun(requestWriter());
    }
    // The exit step's request file writer: notes every request.
    RequestFileWriter requestWriter() {
        return [this](const char* directory, const char* program, const char* args) {
            requestsWritten.push_back(std::string(directory) + "|" + program + "|" + args);
            return 0;
        };
    }
    // The keys the exit step left for the command interpreter, as text.
    static std::string typedText() {
        std::string text;
        for (uint16_t key : keyboard::buffer().peekAll()) text += static_cast<char>(key & 0xFF);
        return text;
    }
};

}  // namespace hardening
