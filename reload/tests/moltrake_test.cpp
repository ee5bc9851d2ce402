// The reload stub run as a program of a machine: what it prints and what it
// leaves in the machine's keyboard buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/tests/child_process.h"
#include "platform/keyboard/keyboard.h"

namespace {

using gameport::testing::ChildSetup;
using gameport::testing::runChild;

// The codes the stub's keys should have in the buffer, with scan code 0 for each. The cast to
// uint8_t keeps a character above 127 from turning negative.
std::vector<uint16_t> keysOf(const std::string& text) {
    std::vector<uint16_t> keys;
    for (char c : text) keys.push_back(keyboard::keyCode(static_cast<uint8_t>(c), 0));
    return keys;
}

class MoltrakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes this test process use the machine as well, so that keyboard::buffer() here shows
        // what the child pushed.
        ASSERT_EQ(machine.useResult(), 0);
        ASSERT_TRUE(machine.makeDirs(machine.hostPath('C', "ZORBIN")));
        ASSERT_EQ(::symlink(MOLTRAKE_PROGRAM, machine.hostPath('C', "ZORBIN/MOLTRAKE.EXE").c_str()), 0);
        keyboard::buffer().clear();
    }

    // Runs C:\ZORBIN\MOLTRAKE.EXE as the machine starts it.
    int run(bool inMachine = true) {
        ChildSetup setup;
        setup.program = machine.hostPath('C', "ZORBIN/MOLTRAKE.EXE");
        setup.argv = {"C:\\ZORBIN\\MOLTRAKE.EXE"};
        // run(false) passes DOSMACHINE as an empty value, which the stub must treat as no machine.
        setup.environment = {"DOSMACHINE=" + std::string(inMachine ? machine.machineDir() : "")};
        setup.workingDirectory = machine.hostPath('C', "ZORBIN");
        setup.outputFile = machine.root() + "/moltrake.out";
        return runChild(setup, 20, &output);
    }

    dos::testing::TempMachine machine{"C"};
    std::string output;
};

TEST_F(MoltrakeTest, TypesTheMainProgramsName) {
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(output, "Reloading ZORBIN...\n");
    EXPECT_EQ(keyboard::buffer().peekAll(), keysOf("ZORBIN.EXE\r"));
}

TEST_F(MoltrakeTest, WaitingKeysComeFirstAndTheRestIsLost) {
    ASSERT_EQ(keyboard::pushKeystroke('y', 0x15), 1);
    ASSERT_EQ(keyboard::pushKeystrokes("DIR\r\n"), 5);
    ASSERT_EQ(run(), 0);
    // The buffer holds 15 keys. The y and the five of "DIR\r\n" take 6, leaving 9 for "ZORBIN.EX";
    // the last E and the carriage return are dropped.
    std::vector<uint16_t> expected{keyboard::keyCode('y', 0x15)};
    for (uint16_t key : keysOf("DIR\r\nZORBIN.EX")) expected.push_back(key);
    EXPECT_EQ(keyboard::buffer().peekAll(), expected);
    EXPECT_EQ(output, "Reloading ZORBIN...\n");
}

TEST_F(MoltrakeTest, FullBufferIsNotReported) {
    // 15 characters fill the buffer exactly, so all 11 keys of the stub are lost; the old ones are
    // not overwritten and the exit status stays 0.
    ASSERT_EQ(keyboard::pushKeystrokes("123456789012345"), keyboard::bufferCapacity);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(keyboard::buffer().peekAll(), keysOf("123456789012345"));
    EXPECT_EQ(output, "Reloading ZORBIN...\n");
}

TEST_F(MoltrakeTest, WithoutAMachineItSaysSoAndStillEndsWell) {
    ASSERT_EQ(run(false), 0);
    EXPECT_EQ(output, "Reloading ZORBIN...\nMOLTRAKE: no DOS machine (DOSMACHINE); nothing typed\n");
    // The stub returned before pushing a key, so the buffer cleared in SetUp is still empty.
    EXPECT_TRUE(keyboard::buffer().peekAll().empty());
}

}  // namespace
