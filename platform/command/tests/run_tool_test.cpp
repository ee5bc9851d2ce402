// "dosmachine run" (through the test driver) and COMMAND.COM as programs:
// the boot's empty buffer, --type, --cwd, --once, a nested COMMAND.COM found
// through the PATH, and Ctrl+C as a real signal.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/command/tests/child_process.h"
#include "platform/command/tests/command_test_support.h"

namespace command {
namespace {

using testing::CommandMachine;
using testing::contains;
using testing::runChild;

// The path is only joined, not looked up. The symlink call in installCommandCom accepts a missing
// target too, so a wrong bin dir shows only when a test runs COMMAND.COM.
std::string binDirProgram(const char* name, const char* fallback) {
    // The build's own program, unless the environment names another bin dir.
    const char* binDir = std::getenv("ZORBIN_BIN_DIR");
    return binDir != nullptr ? std::string(binDir) + "/" + name : std::string(fallback);
}

// Each test gets a fresh fixture and with it a machine of its own. The tool runs as a child
// process, so a test judges it by its exit code, its output, the program log and the keyboard
// buffer.
class CommandRunTool : public ::testing::Test {
protected:
    void SetUp() override {
        machine.makeDirectory('C', "ZORBIN");
        machine.makeDirectory('C', "DOS");
    }
    // The input plays the terminal: its characters are read as typed keys, and a prompt loop that
    // is not ended sooner ends with them.
    testing::ChildResult run(const std::vector<std::string>& args, const std::string& input = "") {
        return runChild(COMMAND_RUN_DRIVER, args, input, machine.machine().machineDir(), machine.machine().root());
    }
    // COMMAND.COM in C:\DOS, as a machine keeps it, and C:\DOS on the PATH.
    void installCommandCom() {
        std::string target = machine.machine().hostPath('C', "DOS/COMMAND.COM");
        // ASSERT_EQ needs a function that returns void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_EQ(::symlink(binDirProgram("COMMAND.COM", COMMAND_COM_PROGRAM).c_str(), target.c_str()), 0);
        dos::testing::TempMachine::writeFile(
            machine.machine().machineDir() + "/MACHINE.CFG",
            dos::testing::TempMachine::readFile(machine.machine().machineDir() + "/MACHINE.CFG") +
                "path = C:\\DOS;C:\\BIN\n");
    }

    CommandMachine machine;
};

TEST_F(CommandRunTool, TypedTextRunsInOneShotModeFromTheStartDirectory) {
    machine.addProgram('C', "BIN/GAME.EXE", "GAME");
    machine.writeBatch('C', "ZORBIN/ZORB-IN.BAT", {"@echo off", "GAME @C:\\ZORBIN\\ZORBIN.RSP", "echo done"});
    // The typed text carries no Enter, yet it must run as a line. GAME is in C:\BIN, not in the
    // start directory, so it also has to be found through the PATH. With --once the terminal's
    // "echo unread" must stay unused.
    testing::ChildResult result = run({"--cwd", "C:\\ZORBIN", "--type", "ZORB-IN.BAT", "--once"}, "echo unread\r");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "C:\\ZORBIN>ZORB-IN.BAT\ndone\n");
    EXPECT_EQ(machine.programLog(),
              std::vector<std::string>{"GAME [@" + machine.machine().hostPath('C', "ZORBIN/ZORBIN.RSP") + "]"});
}

TEST_F(CommandRunTool, StartingEmptiesTheKeyboardBufferFirst) {
    machine.addProgram('C', "BIN/STALE.COM", "STALE");
    // The keys are stored before the tool starts. If the boot left them there, the prompt would
    // read them and STALE would be in the log.
    machine.pushKeys("STALE\r");
    testing::ChildResult result = run({"--once"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // With nothing in the buffer, --once ends before it prints even a prompt.
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(machine.programLog().empty());
    EXPECT_EQ(machine.bufferText(), "");
}

TEST_F(CommandRunTool, RefusesWhatItCannotUse) {
    // One push serves all the cases, because each refusal has to leave the keys for the next one
    // to find.
    machine.pushKeys("KEEP");
    struct RefusedCase {
        std::vector<std::string> args;
        const char* message;
    };
    // The last case names a machine although run already passes a usable one, so --machine must
    // win over it and not fall back.
    const RefusedCase cases[] = {
        {{"--type", "FIFTEEN-LETTERS"}, "at most 14 characters"},
        {{"--cwd", "C:\\NOWHERE"}, "Invalid directory"},
        {{"--cwd", "Q:\\"}, "Invalid drive"},
        {{"--frobnicate"}, "unknown or incomplete argument"},
        {{"--type"}, "unknown or incomplete argument"},
        {{"--machine", "/nonexistent/machine", "--once"}, "no machine"},
    };
    for (const RefusedCase& c : cases) {
        testing::ChildResult result = run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        // Refused before the boot: the buffer is as it was.
        EXPECT_EQ(machine.bufferText(), "KEEP") << c.message;
    }
    // The longest text allowed: 8 + 1 + 5 = 14 characters, against 15 in the refused case above.
    // The name is no command, but a command that fails does not change the tool's exit code, which
    // stays 0.
    testing::ChildResult fourteen = run({"--type", "FOURTEEN-CHARS", "--once"});
    EXPECT_EQ(fourteen.exitCode, 0);
    EXPECT_TRUE(contains(fourteen.out, "FOURTEEN-CHARS\nBad command or file name\n")) << fourteen.out;
}

TEST_F(CommandRunTool, WithoutAMachineItSaysSo) {
    // The child is started directly because run would tell it where the machine is. The empty
    // machine directory leaves it with none.
    testing::ChildResult result =
        runChild(COMMAND_RUN_DRIVER, {"--once"}, "", "", machine.machine().root());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(contains(result.err, "no machine")) << result.err;
}

TEST_F(CommandRunTool, InteractiveUntilExit) {
    testing::ChildResult result = run({"--machine", machine.machine().machineDir()}, "echo hi\rexit\recho never\r");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Without --cwd the prompt starts at the root. A blank line parts a command's output from the
    // next prompt, and nothing after "exit" is run.
    EXPECT_EQ(result.out, "C:\\>echo hi\nhi\n\nC:\\>exit\n");
}

TEST_F(CommandRunTool, FileTextReachesTheTerminalAsPcGlyphs) {
    machine.writeFile('C', "NOTE.TXT", "\x1b]0;title\x07\x1b[2Jw\x94rld\r\n");
    testing::ChildResult result = run({"--cwd", "C:\\"}, "type NOTE.TXT\r");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // ESC (1B) becomes the left arrow, so neither the title nor the clear-screen sequence takes
    // effect, and 94 becomes an o umlaut. BEL, CR and LF pass unchanged. The last prompt gets its
    // line feed when the input ends.
    EXPECT_EQ(result.out, "C:\\>type NOTE.TXT\n\xE2\x86\x90]0;title\x07\xE2\x86\x90[2Jw\xC3\xB6rld\r\n\nC:\\>\n");
}

TEST_F(CommandRunTool, CommandComOnThePathIsANestedInteractiveShell) {
    installCommandCom();
    machine.writeBatch('C', "ZORBIN/ZORB-IN.BAT", {"@echo off", "cls", "echo Type Exit to return", "command.com", "echo back"});
    // Parent and child read the same input. The nested shell is interactive although its parent
    // runs with --once, so it takes lines up to its own "exit". The parent then finishes the batch
    // and ends without reading on.
    testing::ChildResult result =
        run({"--cwd", "C:\\ZORBIN", "--type", "ZORB-IN.BAT", "--once"}, "cd ..\recho in child\rexit\recho unread\r");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The child shows its prompt although the batch has turned echo off: that setting stays with
    // the parent.
    EXPECT_TRUE(contains(result.out,
                         "Type Exit to return\nC:\\ZORBIN>cd ..\n\nC:\\>echo in child\nin child\n\nC:\\>exit\nback\n"))
        << result.out;
    // The child's current directory was its own.
    EXPECT_FALSE(contains(result.out, "unread"));
}

TEST_F(CommandRunTool, CommandComSlashCGetsItsPathsBackAsDosPaths) {
    installCommandCom();
    machine.writeFile('C', "ZORBIN/NOTE.TXT", "note text\n");
    // As a program, COMMAND.COM is handed the host path of NOTE.TXT and has to turn it back before
    // "type" can open it. The two lines check the name without and with its extension.
    machine.writeBatch('C', "ZORBIN/T.BAT", {"@echo off", "COMMAND /C type C:\\ZORBIN\\NOTE.TXT", "COMMAND.COM /C type C:\\ZORBIN\\NOTE.TXT"});
    testing::ChildResult result = run({"--cwd", "C:\\ZORBIN", "--type", "T.BAT", "--once"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "C:\\ZORBIN>T.BAT\nnote text\nnote text\n");
}

TEST_F(CommandRunTool, CtrlCSignalDuringABatchAsksAndNeverEndsTheInterpreter) {
    // The stand-in is ended by the interrupt a terminal's Ctrl+C sends.
    machine.addProgram('C', "BIN/BREAK.COM", "BREAK", "kill -INT $$\n");
    machine.writeBatch('C', "ZORBIN/B.BAT", {"@echo off", "BREAK", "echo rest"});
    struct AnswerCase {
        const char* answer;
        bool restRuns;
    };
    for (const AnswerCase& c : {AnswerCase{"y", false}, AnswerCase{"n", true}}) {
        // No Enter follows the answer: one key must be enough. If a whole line were read, "echo
        // still here" would be swallowed with it.
        testing::ChildResult result =
            run({"--cwd", "C:\\ZORBIN"}, std::string("B.BAT\r") + c.answer + "echo still here\rexit\r");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(contains(result.out, "Terminate batch job (Y/N)?")) << result.out;
        // Echo is off in the batch, so "rest" appears only when the line has really run.
        EXPECT_EQ(contains(result.out, "rest\n"), c.restRuns) << result.out;
        EXPECT_TRUE(contains(result.out, "still here\n")) << result.out;
    }
}

}  // namespace
}  // namespace command
