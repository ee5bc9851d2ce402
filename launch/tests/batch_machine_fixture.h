// A scratch machine on which the launch batches are really run: the front
// end's state set up for the batch method in C:\ZORBIN with the real reload
// stub beside it, host shell scripts standing in for the programs, and the
// machine's command interpreter to run ZORB-IN.BAT.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "tests/fixtures/deutex_check.h"

namespace launchtest {

struct BatchMachineFixture : uitest::UiFixture {
    std::string bin = wadfix::programDir();

    void SetUp() override {
        UiFixture::SetUp();
        resetRunState();
        runState().programDir = "C:\\ZORBIN";
        settings().UseZEM = 0;
        std::filesystem::create_directories(drive.host("ZORBIN"));
        std::filesystem::copy_file(bin + "/MOLTRAKE.EXE", drive.host("ZORBIN/MOLTRAKE.EXE"));
    }
    void TearDown() override {
        runState().programDir.clear();
        UiFixture::TearDown();
    }
    // A host shell script as a program of the machine.
    void script(const std::string& name, const std::string& body) {
        std::filesystem::create_directories(std::filesystem::path(drive.host(name)).parent_path());
        drive.writeFile(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(drive.host(name).c_str(), 0755);
    }
    // Boots the machine's command interpreter in C:\ with "ZORB-IN.BAT"
    // typed, `input` on its standard input; returns what it showed.
    std::string runBatch(const std::string& input) {
        drive.writeFile("INPUT.TXT", input);
        const std::string out = drive.host("SCREEN.TXT");
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + bin +
                                    "/dosmachine' run --cwd 'C:\\' --type ZORB-IN.BAT --once < '" +
                                    drive.host("INPUT.TXT") + "' > '" + out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << drive.readFile("SCREEN.TXT");
        return drive.readFile("SCREEN.TXT");
    }
};

}  // namespace launchtest
