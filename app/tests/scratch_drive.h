// A throw-away DOS machine for the app tests: one drive C: on a fresh host
// directory under /tmp, made current (host and DOS), with an in-memory
// keyboard buffer. Everything is removed again when the object goes.
#pragma once

#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class ScratchDrive {
public:
    ScratchDrive() {
        char pattern[] = "/tmp/zorbin-app-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
            return;
        }
        root_ = made;
        drive_ = root_ / "c";
        std::filesystem::create_directories(drive_);
        std::ofstream(root_ / "MACHINE.CFG") << "drive C = " << drive_.string() << "\n";
        oldDirectory_ = std::filesystem::current_path();
        std::filesystem::current_path(drive_);
        setenv("DOSMACHINE", root_.c_str(), 1);
        EXPECT_EQ(dos::useMachine(root_.string()), 0);
        keyboard::installBuffer(keyboard::makeMemoryBuffer());
    }

    ~ScratchDrive() {
        keyboard::installBuffer(nullptr);
        std::error_code ignored;
        std::filesystem::current_path(oldDirectory_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    // Host path of a file in the root of C: (the current directory).
    std::filesystem::path host(const std::string& name) const { return drive_ / name; }

    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(host(name), std::ios::binary) << bytes;
    }

    std::string readFile(const std::string& name) const {
        std::ifstream in(host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(host(name)); }

private:
    std::filesystem::path root_;
    std::filesystem::path drive_;
    std::filesystem::path oldDirectory_;
};
