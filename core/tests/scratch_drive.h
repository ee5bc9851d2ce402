// A throw-away DOS machine for the app tests, with the root of its drive C:
// as the current directory (host and DOS), so that files named by bare name
// (ZORBIN.INI, ZORB-IN.BAT) land there, and an in-memory keyboard buffer.
// Everything is put back and removed when the object goes.
#pragma once

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/keyboard/keyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ScratchDrive {
public:
    ScratchDrive() {
        EXPECT_EQ(machine_.useResult(), 0);
        std::error_code ignored;
        oldDirectory_ = std::filesystem::current_path(ignored);
        std::filesystem::current_path(machine_.driveDir('C'), ignored);
        // Installing the machine again makes C:\ the current DOS directory.
        EXPECT_EQ(dos::useMachine(machine_.machineDir()), 0);
        keyboard::installBuffer(keyboard::makeMemoryBuffer());
    }

    ~ScratchDrive() {
        keyboard::installBuffer(nullptr);
        std::error_code ignored;
        std::filesystem::current_path(oldDirectory_, ignored);
    }

    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    // Host path of a file in the root of C:.
    std::string host(const std::string& name) const { return machine_.hostPath('C', name); }

    void writeFile(const std::string& name, const std::string& bytes) const {
        EXPECT_TRUE(dos::testing::TempMachine::writeFile(host(name), bytes)) << name;
    }

    std::string readFile(const std::string& name) const {
        return dos::testing::TempMachine::readFile(host(name));
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(host(name)); }

private:
    dos::testing::TempMachine machine_;
    std::filesystem::path oldDirectory_;
};
