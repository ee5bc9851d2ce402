// A throw-away machine whose drive C: is a small tmpfs of its own: the
// program's directory is C:\ (the current directory, host and DOS), so the
// files the front end names by bare name (ZORBIN.INI, PWAD.LST, ZORBIN.WAD,
// ZORBIN.RSP, ZORB-IN.BAT) are written to the small disk. Drive D: is an
// ordinary directory for sources that must not take room on C:. The
// in-memory screen has an application stand-in as its root; message boxes
// are recorded instead of shown, and answered OK.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/startup.h"
#include "catalogue/pwad_catalogue.h"
#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/tests/controls_support.h"
#include "platform/tui/tui.h"
#include "tests/hardening/disk_faults/small_disk.h"

namespace diskfault {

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
        resetToDefaults(settings());
        std::snprintf(programDir, sizeof programDir, "C:");
        pendingRun = 0;
        startedByDriver = 0;
        setupMode = 0;
        rescanRequested = 0;
        tui::TScreen::setRoot(&root);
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
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes) texts.push_back(box.text);
        return texts;
    }
};

}  // namespace diskfault
