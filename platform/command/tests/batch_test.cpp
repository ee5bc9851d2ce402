// Batch files in a throw-away machine: echo, "@", call and chaining,
// Ctrl+C, exit, a batch that disappears.
#include <gtest/gtest.h>

#include "platform/command/batch_file.h"
#include "platform/command/tests/command_test_support.h"

namespace command {
namespace {

using testing::CommandMachine;
using testing::ScriptedConsole;
using testing::contains;
using testing::runLine;

// Runs small batch files on a throw-away machine and compares the console text, the log of started
// programs and the keys left unread. Simple cases go through runLine; those that need interpreter
// state, queued keys or one-shot mode connect a ScriptedConsole, a KeySource and a
// CommandInterpreter themselves. Keys pushed on the machine are read before the console's own
// string, which plays the terminal. The fixture at the end replays a longer batch that renames
// programs and has the next command typed for it.
TEST(CommandBatch, EchoOffEchoTextAndSilentLines) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/SHOW.BAT",
                       {"@echo off", "echo first line", "echo.", "ECHO   padded", "Echo", "rem nothing here",
                        "echo on", "@echo silent", "echo loud", "@echo off"});
    ScriptedConsole console = runLine("SHOW");
    // "echo on" is itself not shown, because echo is still off when it is read. After it, "@"
    // hides two of the remaining three lines, so only "echo loud" appears behind a prompt.
    EXPECT_EQ(console.output,
              "first line\n"
              "\n"
              "padded\n"
              "ECHO is off\n"
              "silent\n"
              "\nC:\\WORK>echo loud\n"
              "loud\n");
}

TEST(CommandBatch, EchoOnShowsEachLineAfterThePrompt) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/LOUD.BAT", {"echo hi", "", "cd"});
    ScriptedConsole console = runLine("LOUD.BAT");
    // Three lines give only two prompts: the empty one is skipped without a trace.
    EXPECT_EQ(console.output, "\nC:\\WORK>echo hi\nhi\n\nC:\\WORK>cd\nC:\\WORK\n");
}

TEST(CommandBatch, EchoOffEndsWithTheBatch) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/QUIET.BAT", {"@echo off"});
    // Both commands go to one interpreter, since its echo state is what is tested: "echo off"
    // inside a batch is undone when the batch ends, while the same command given outside one
    // lasts.
    ScriptedConsole console("");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys);
    interpreter.runCommandLine("QUIET");
    EXPECT_TRUE(interpreter.echoOn());
    interpreter.runCommandLine("echo off");
    EXPECT_FALSE(interpreter.echoOn());
}

TEST(CommandBatch, LaunchBatchChangesDirectoriesAndRunsProgramsInOrder) {
    CommandMachine machine;
    machine.makeDirectory('D', "DOOM");
    machine.makeDirectory('C', "ZORBIN");
    machine.addProgram('D', "DOOM/DOOM.EXE", "DOOM");
    // The extra script line records the host directory the program was started in, next to the
    // program itself, for the where.txt check below.
    machine.addProgram('C', "ZORBIN/MOLTRAKE.EXE", "MOLTRAKE", "pwd >> \"$(dirname \"$0\")/where.txt\"\n");
    // "D:" selects the drive and "cd" sets the directory there; the way back to C: needs the same
    // pair. The last line also checks that a name in mixed case without an extension finds
    // MOLTRAKE.EXE.
    machine.writeBatch('C', "ZORBIN/ZORB-IN.BAT",
                       {"@echo off", "D:", "cd D:\\DOOM", "DOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP", "C:", "cd C:\\ZORBIN",
                        "MOLTrake"});
    dos::changeDirectory("C:\\ZORBIN");
    ScriptedConsole console = runLine("ZORB-IN.BAT");
    std::vector<std::string> log = machine.programLog();
    ASSERT_EQ(log.size(), 2u) << console.output;
    // The response file's DOS path reaches the game as its host path.
    EXPECT_EQ(log[0], "DOOM [@" + machine.machine().hostPath('C', "ZORBIN/ZORBIN.RSP") + "]");
    EXPECT_EQ(log[1], "MOLTRAKE");
    EXPECT_EQ(machine.readFile('C', "ZORBIN/where.txt"), machine.machine().hostPath('C', "ZORBIN") + "\n");
    // Drives count from A as 0, so 2 is C:, where the batch went back to.
    EXPECT_EQ(dos::currentDrive(), 2);
    EXPECT_EQ(console.output, "");
    // The terminal is handed over and taken back once for each of the two programs; the built-in
    // commands do not release it.
    EXPECT_EQ(console.releases, 2);
    EXPECT_EQ(console.reclaims, 2);
}

TEST(CommandBatch, CallReturnsWhileABareBatchNameReplacesTheBatch) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/FIRST.BAT", {"@echo off", "call SECOND", "echo after call", "THIRD", "echo never"});
    // SECOND does not switch echo off itself, yet no prompt is expected from it: a called batch
    // starts with the echo state of its caller.
    machine.writeBatch('C', "WORK/SECOND.BAT", {"echo in second"});
    machine.writeBatch('C', "WORK/THIRD.BAT", {"@echo off", "echo in third"});
    ScriptedConsole console = runLine("FIRST");
    EXPECT_EQ(console.output, "in second\nafter call\nin third\n");
}

TEST(CommandBatch, ChainingFromACalledBatchReturnsToTheCaller) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/OUTER.BAT", {"@echo off", "CALL MIDDLE.BAT", "echo outer again"});
    // The bare name replaces MIDDLE only. The place kept by OUTER's call survives, so the end of
    // INNER leads straight back to OUTER and MIDDLE's second line is never reached.
    machine.writeBatch('C', "WORK/MIDDLE.BAT", {"@INNER", "@echo not reached"});
    machine.writeBatch('C', "WORK/INNER.BAT", {"@echo inner"});
    EXPECT_EQ(runLine("OUTER").output, "inner\nouter again\n");
}

TEST(CommandBatch, CallRunsProgramsAndBuiltinsToo) {
    CommandMachine machine;
    // The program is in BIN while the batch runs in WORK, so the call has to find it through the
    // PATH.
    machine.addProgram('C', "BIN/TOOL.COM", "TOOL");
    machine.writeBatch('C', "WORK/C.BAT", {"@echo off", "call TOOL x", "call echo said"});
    EXPECT_EQ(runLine("C").output, "said\n");
    EXPECT_EQ(machine.programLog(), std::vector<std::string>{"TOOL [x]"});
}

TEST(CommandBatch, ExitEndsTheInterpreterInsideABatch) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/QUIT.BAT", {"@echo off", "echo before", "exit", "echo after"});
    // This line waits at the terminal while QUIT comes from the buffer. It must still be unread at
    // the end, which shows that "exit" stopped the interpreter and not just the batch.
    ScriptedConsole console("echo typed later\r");
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys);
    machine.pushKeys("QUIT\r");
    interpreter.run();
    EXPECT_TRUE(interpreter.exitRequested());
    EXPECT_EQ(console.output, "C:\\WORK>QUIT\nbefore\n");
    EXPECT_EQ(console.unread(), "echo typed later\r");
}

TEST(CommandBatch, ABatchDeletedWhileRunningEndsWithAMessage) {
    CommandMachine machine;
    // The batch removes its own file, so fetching the third line fails: the message appears in
    // place of "stale".
    machine.writeBatch('C', "WORK/SELF.BAT", {"@echo off", "del SELF.BAT", "echo stale"});
    EXPECT_EQ(runLine("SELF").output, "Batch file missing\n");
}

TEST(CommandBatch, CtrlZEndsTheFileAndBareLineFeedsEndLines) {
    CommandMachine machine;
    // The literal is split after \x1a because a hex escape takes in every hex digit that follows,
    // and the "e" and "c" of "echo" are such digits. "echo two" has no line end before the Ctrl+Z
    // and must run all the same.
    machine.writeFile('C', "WORK/Z.BAT", "@echo off\necho one\r\necho two\x1a" "echo three\r\n");
    EXPECT_EQ(runLine("Z").output, "one\ntwo\n");
}

TEST(CommandBatch, OverlongLinesAreCutAndTheNextLineStillRuns) {
    CommandMachine machine;
    std::string longLine = "echo " + std::string(5000, 'x');
    machine.writeFile('C', "WORK/LONG.BAT", "@echo off\r\n" + longLine + "\r\necho next\r\n");
    std::string shown = runLine("LONG").output;
    // The limit covers the whole line including "echo ", so five fewer x's are shown. The cut-off
    // rest must not turn up as a command of its own.
    EXPECT_EQ(shown, std::string(maxBatchLine - 5, 'x') + "\nnext\n");
}

// One case: the keys at the terminal, whether the batch and its caller go on after the pause, and
// the output up to OUTER's own last line.
struct PauseAnswer {
    const char* keys;
    bool restRuns;
    const char* shown;
};

TEST(CommandBatch, CtrlCAtPauseAsksBeforeEndingTheBatch) {
    // The "x" in the second case is neither Y nor N, so the question keeps waiting and shows
    // nothing for it. The accepted answer is shown in upper case even when typed as "y". The third
    // case is the plain pause, where "k" is not echoed.
    const PauseAnswer answers[] = {
        {"\x03y", false, "Press any key to continue . . .^C\nTerminate batch job (Y/N)?Y\n"},
        {"\x03xN", true, "Press any key to continue . . .^C\nTerminate batch job (Y/N)?N\nrest\n"},
        {"k", true, "Press any key to continue . . .\nrest\n"},
    };
    for (const PauseAnswer& answer : answers) {
        CommandMachine machine;
        machine.writeBatch('C', "WORK/P.BAT", {"@echo off", "pause", "echo rest"});
        machine.writeBatch('C', "WORK/OUTER.BAT", {"@echo off", "call P", "echo outer"});
        ScriptedConsole console(answer.keys);
        KeySource keys(console);
        CommandInterpreter interpreter(console, keys);
        interpreter.runCommandLine("OUTER");
        SCOPED_TRACE(answer.keys);
        // "Y" ends the calling batch as well; the interpreter goes on.
        EXPECT_EQ(console.output, std::string(answer.shown) + (answer.restRuns ? "outer\n" : ""));
        EXPECT_FALSE(interpreter.exitRequested());
        EXPECT_FALSE(interpreter.inBatch());
    }
}

TEST(CommandBatch, CtrlCWhileAProgramRunsAsksAfterIt) {
    CommandMachine machine;
    machine.addProgram('C', "BIN/LONG.EXE", "LONG");
    machine.writeBatch('C', "WORK/B.BAT", {"@echo off", "LONG", "echo rest"});
    ScriptedConsole console("y");
    // Here the Ctrl+C arrives while LONG runs and not as a key, so the console's only key, "y", is
    // left to answer the question. The program itself still appears in the log.
    console.interruptDuringPrograms = true;
    KeySource keys(console);
    CommandInterpreter interpreter(console, keys);
    interpreter.runCommandLine("B");
    EXPECT_EQ(console.output, "\nTerminate batch job (Y/N)?Y\n");
    EXPECT_EQ(machine.programLog(), std::vector<std::string>{"LONG"});

    // At the prompt, outside a batch, a Ctrl+C during a program asks nothing.
    ScriptedConsole quiet("");
    quiet.interruptDuringPrograms = true;
    KeySource quietKeys(quiet);
    CommandInterpreter prompt(quiet, quietKeys);
    prompt.runCommandLine("LONG");
    EXPECT_EQ(quiet.output, "");
}

TEST(CommandBatch, NestedCommandIsInteractiveAndExitReturnsToTheBatch) {
    CommandMachine machine;
    machine.writeBatch('C', "WORK/SHELL.BAT",
                       {"@echo off", "cls", "echo Type Exit to return", "command", "echo back in batch"});
    ScriptedConsole console("echo inside\rEXIT\r");
    KeySource keys(console);
    // One-shot at the top; the nested interpreter still waits for the terminal.
    CommandInterpreter interpreter(console, keys, InterpreterOptions{true});
    // In one-shot mode the top interpreter reads a new line only from the buffer, so SHELL has to
    // be queued there. When the batch is over the buffer is empty and run() returns.
    machine.pushKeys("SHELL\r");
    interpreter.run();
    EXPECT_EQ(console.output,
              "C:\\WORK>SHELL\n<CLS>Type Exit to return\n"
              "C:\\WORK>echo inside\ninside\n\nC:\\WORK>EXIT\n"
              "back in batch\n");
    // EXIT was given to the nested interpreter and ended that one alone; the outer one went on
    // with the batch.
    EXPECT_FALSE(interpreter.exitRequested());
    EXPECT_EQ(console.unread(), "");
}

TEST(CommandBatch, CommandWithSlashCRunsOneLine) {
    CommandMachine machine;
    // The second argument is what waits at the terminal. With /c the command is taken from the
    // line itself, so none of it may be read.
    ScriptedConsole console = runLine("command /c echo just this", "echo not read\r");
    EXPECT_EQ(console.output, "just this\n");
    EXPECT_EQ(console.unread(), "echo not read\r");
}

}  // namespace
}  // namespace command

namespace command {
namespace {

// The loading-method switch as the front end leaves it: the switch batch,
// its name typed into the buffer, the reload stub typing "ZORBIN.EXE".
class CommandSwitchBatch : public ::testing::Test {
protected:
    // FRONTEND and DRIVER are different names in the program log, so a test can tell which of the
    // two files was called ZORBIN.EXE when that command ran.
    void SetUp() override {
        machine.makeDirectory('C', "ZORBIN");
        machine.addProgram('C', "ZORBIN/ZORBIN.EXE", "FRONTEND");
        machine.addProgram('C', "ZORBIN/ZEM.DRV", "DRIVER");
        // When run, this program types ZORBIN.EXE and Enter into the keyboard buffer, so the
        // prompt after the batch starts whatever file has that name by then.
        machine.addProgram('C', "ZORBIN/MOLTRAKE.EXE", "MOLTRAKE",
                           "'" + std::string(COMMAND_PUSH_KEYS) + "' 'ZORBIN.EXE\\r'\n");
        // The order of the renames matters: ZORBIN.EXE has to give up its name before ZEM.DRV can
        // take it.
        machine.writeBatch('C', "ZORBIN/ZORB-IN.BAT",
                           {"@echo off", "ren ZORBIN.EXE ZORBIN.BIN", "ren ZEM.DRV ZORBIN.EXE",
                            "echo If no file errors are displayed above, then ZORBIN's",
                            "echo loading method has be successfully changed.",
                            "echo If an error IS displayed, then press [Control-C] NOW and re-install ZORBIN!", "pause",
                            "MOLTrake"});
        dos::changeDirectory("C:\\ZORBIN");
        // The line feed after the carriage return must be taken together with the line; left in
        // the buffer, it would answer the batch's "pause" before the terminal's key could.
        machine.pushKeys("ZORB-IN.BAT\r\n");
    }
    // Runs the interpreter in one-shot mode with `typed` at the terminal.
    ScriptedConsole run(const std::string& typed) {
        ScriptedConsole console(typed);
        KeySource keys(console);
        // One-shot mode lets run() return once the typed commands are used up.
        CommandInterpreter interpreter(console, keys, InterpreterOptions{true});
        interpreter.run();
        return console;
    }
    CommandMachine machine;
};

const char* const switchMessages =
    "If no file errors are displayed above, then ZORBIN's\n"
    "loading method has be successfully changed.\n"
    "If an error IS displayed, then press [Control-C] NOW and re-install ZORBIN!\n"
    "Press any key to continue . . .\n";

TEST_F(CommandSwitchBatch, RenamesTheProgramsAndStartsTheDriverUnderTheMainName) {
    // The blank is the key that ends the pause.
    ScriptedConsole console = run(" ");
    EXPECT_EQ(console.output, std::string("C:\\ZORBIN>ZORB-IN.BAT\n") + switchMessages + "\nC:\\ZORBIN>ZORBIN.EXE\n");
    // MOLTRAKE is started by the batch, and the ZORBIN.EXE it typed then runs the renamed driver.
    EXPECT_EQ(machine.programLog(), (std::vector<std::string>{"MOLTRAKE", "DRIVER"}));
    EXPECT_FALSE(machine.exists('C', "ZORBIN/ZEM.DRV"));
    EXPECT_TRUE(contains(machine.readFile('C', "ZORBIN/ZORBIN.BIN"), "FRONTEND"));
}

TEST_F(CommandSwitchBatch, AnOldTargetStopsBothRenamesWithDosMessages) {
    // One leftover file causes both messages: the first rename finds its target taken, so
    // ZORBIN.EXE keeps its name and in turn blocks the second.
    machine.writeFile('C', "ZORBIN/ZORBIN.BIN", "left over");
    ScriptedConsole console = run(" ");
    EXPECT_EQ(console.output, std::string("C:\\ZORBIN>ZORB-IN.BAT\n") +
                                  "Duplicate file name or file not found\n"
                                  "Duplicate file name or file not found\n" +
                                  switchMessages + "\nC:\\ZORBIN>ZORBIN.EXE\n");
    // Nothing was overwritten: the front end comes back as it was.
    EXPECT_EQ(machine.readFile('C', "ZORBIN/ZORBIN.BIN"), "left over");
    EXPECT_EQ(machine.programLog(), (std::vector<std::string>{"MOLTRAKE", "FRONTEND"}));
}

TEST_F(CommandSwitchBatch, CtrlCAtThePauseStopsBeforeTheReloadStub) {
    ScriptedConsole console = run("\x03y");
    EXPECT_TRUE(contains(console.output, "Press any key to continue . . .^C\nTerminate batch job (Y/N)?Y\n"));
    // The driver or front end would start only from the keys that MOLTRAKE types, so with MOLTRAKE
    // never reached the log stays empty.
    EXPECT_TRUE(machine.programLog().empty());
}

}  // namespace
}  // namespace command
