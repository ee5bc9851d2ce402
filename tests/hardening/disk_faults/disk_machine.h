// A throw-away machine whose drive C: is a small tmpfs of its own: the
// program's directory is C:\ (the current directory, host and DOS), so the
// files the front end names by bare name (ZORBIN.INI, PWAD.LST, ZORBIN.WAD,
// ZORBIN.RSP, ZORB-IN.BAT) are written to the small disk. Drive D: is an
// ordinary directory for sources that must not take room on C:. The
// in-memory screen has an application stand-in as its root; message boxes
// are recorded instead of shown, and answered OK. Helpers run the real
// commands: the application's exit, the description dialog, the main window
// over a rescanned catalogue.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/message_box_notices.h"
#include "app/ui/application.h"
#include "app/ui/commands.h"
#include "app/ui/main_window.h"
#include "catalogue/pwad_catalogue.h"
#include "core/settings.h"
#include "dialogs/ui/pdf_dialog.h"
#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/tests/controls_support.h"
#include "platform/tui/tui.h"
#include "wadmaker/wad_maker.h"
#include "tests/hardening/disk_faults/small_disk.h"

namespace diskfault {

// The application, handing back what its exit command reported.
class ExitingApp : public TVovoDedevApp {
public:
    explicit ExitingApp(bool& saved)
        : TProgInit(&TVovoDedevApp::initStatusLine, &TVovoDedevApp::initMenuBar, &TApplication::initDeskTop),
          saved(saved) {}
    bool dispatchCommand(uint16_t command) override {
        if (command != cmExitZorbin) return TVovoDedevApp::dispatchCommand(command);
        saved = exitZorbin();
        return true;
    }
    bool& saved;
};

// A PWAD of one DOOM map whose ten lumps hold `mapBytes` bytes in all.
inline wadmaker::WadBuilder oneMapPwad(size_t mapBytes) {
    wadmaker::WadBuilder wad;
    wad.lump("E1M1");
    const size_t each = mapBytes / 10;
    for (size_t n = 0; n < 10; ++n) {
        wad.lump(wadmaker::mapLumpNames[n], n < 9 ? each : mapBytes - 9 * each);
    }
    return wad;
}

// A PWAD file of exactly `fileBytes` bytes (one map, the rest in a lump).
inline std::string pwadOfSize(size_t fileBytes) {
    wadmaker::WadBuilder wad;
    wad.map("E1M1");
    const size_t base = wad.bytes().size() + 16;
    wad.lump("FILLER", fileBytes - base);
    return wad.bytes();
}

struct ShownBox {
    std::string text;
    uint16_t options;
};

struct DiskMachine : ::testing::Test {
    static constexpr uint64_t diskBytes = 1 << 20;

    std::unique_ptr<dos::testing::TempMachine> machine;
    std::unique_ptr<SmallDisk> disk;
    std::filesystem::path oldDirectory;
    tui::HeadlessScreen screen{80, 25};
    tui::testing::AppRoot root{tui::TRect(0, 0, 80, 25)};
    std::vector<ShownBox> boxes;
    MainWindow* window = nullptr;

    void SetUp() override {
        machine = std::make_unique<dos::testing::TempMachine>("CD");
        ASSERT_EQ(machine->useResult(), 0);
        disk = std::make_unique<SmallDisk>(machine->driveDir('C'), diskBytes);
        if (!disk->mounted()) GTEST_SKIP() << SmallDisk::skipReason;
        std::error_code ignored;
        oldDirectory = std::filesystem::current_path(ignored);
        std::filesystem::current_path(machine->driveDir('C'), ignored);
        // Installed again from inside C:, so C:\ is the current DOS directory.
        ASSERT_EQ(dos::useMachine(machine->machineDir()), 0);
        keyboard::installBuffer(keyboard::makeMemoryBuffer());
        resetFrontEnd();
        runState().programDir = "C:";
        tui::TScreen::setRoot(&root);
        installNotices(&messageBoxNotices());
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t options) {
            boxes.push_back({text, options});
            return tui::cmOK;
        });
    }
    void TearDown() override {
        screen.stop();
        if (window != nullptr) tui::TObject::destroy(window);
        window = nullptr;
        tui::setMessageBoxHandler(nullptr);
        tui::TScreen::setRoot(nullptr);
        freeCatalogue();
        resetToDefaults(settings());
        keyboard::installBuffer(nullptr);
        std::error_code ignored;
        if (!oldDirectory.empty()) std::filesystem::current_path(oldDirectory, ignored);
        disk.reset();
        machine.reset();
    }

    // Host path of `relative` ("WADS/X.WAD") on drive C: or D:.
    std::string host(const std::string& relative, char drive = 'C') const {
        return machine->hostPath(drive, relative);
    }
    void put(const std::string& relative, const std::string& bytes, char drive = 'C') const {
        ASSERT_TRUE(dos::testing::TempMachine::writeFile(host(relative, drive), bytes)) << relative;
    }
    std::string read(const std::string& relative, char drive = 'C') const {
        return dos::testing::TempMachine::readFile(host(relative, drive));
    }
    bool exists(const std::string& relative, char drive = 'C') const {
        return std::filesystem::exists(host(relative, drive));
    }
    uint64_t sizeOf(const std::string& relative, char drive = 'C') const {
        std::error_code error;
        const auto size = std::filesystem::file_size(host(relative, drive), error);
        return error ? 0 : static_cast<uint64_t>(size);
    }
    void makeDir(const std::string& relative, char drive = 'C') const {
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(host(relative, drive))) << relative;
    }
    // Every file of drive C: but the filler, by host name, sorted.
    std::vector<std::string> filesOnC() const {
        std::vector<std::string> names;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(host(""), error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            const std::string name = std::filesystem::relative(it->path(), host(""), error).string();
            if (name != SmallDisk::fillerName) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // PWAD.LST of a rescan of `drives`, and the main window over it.
    void catalogueAndWindow(const char* drives) {
        ASSERT_GE(rescanCatalogue(modeDoom, drives, "\\", nullptr), 1);
        openWindow();
    }
    void openWindow() {
        if (window != nullptr) tui::TObject::destroy(window);
        window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST");
    }
    void putPwad(const std::string& relative, const wadmaker::WadBuilder& wad, char drive) {
        makeDir(relative.substr(0, relative.rfind('/')), drive);
        ASSERT_TRUE(wad.write(host(relative, drive))) << relative;
    }

    // The Exit command of the whole application, as Alt-X gives it; what
    // the command reported.
    bool exitApplication() {
        bool saved = false;
        screen.start([&saved] {
            ExitingApp app(saved);
            app.run();
        });
        tui::TEvent event;
        event.what = tui::evCommand;
        event.message.command = cmExitZorbin;
        event.message.infoPtr = nullptr;
        screen.pushEvent(event);
        screen.runUntilIdle();
        EXPECT_TRUE(screen.finished());
        screen.stop();
        tui::TScreen::setRoot(&root);
        return saved;
    }

    // The description command on the window's focused PWAD: the first
    // field changed, then Save. True when no box was shown.
    bool editDescription(const char* text) {
        screen.start([this] { runPwadDescriptionCommand(&root, frontEnd()); });
        screen.runUntilIdle();
        screen.pushKey(tui::kbTab);
        screen.pushText(text);
        screen.pushKey(tui::kbEnter);
        screen.runUntilIdle();
        EXPECT_TRUE(screen.finished());
        screen.stop();
        return boxes.empty();
    }

    std::vector<std::string> trashFiles() const {
        std::vector<std::string> found;
        for (const std::string& name : filesOnC())
            if (name.rfind("TRASH/", 0) == 0) found.push_back(name);
        return found;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes) texts.push_back(box.text);
        return texts;
    }
};

}  // namespace diskfault
