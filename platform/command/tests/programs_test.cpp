// Programs by name: the search order, extensions, names DOS cannot start,
// and command lines with host-shell syntax reaching programs literally.
#include <gtest/gtest.h>

#include "platform/command/program_search.h"
#include "platform/command/tests/command_test_support.h"

namespace command {
namespace {

using testing::CommandMachine;
using testing::ScriptedConsole;
using testing::runLine;

// All extensions are tried in one directory before the next directory is looked at. TOOL therefore
// finds TOOL.EXE in C:\WORK and never reaches TOOL.COM in C:\BIN. The programs are only searched
// for here, not started.
TEST(CommandPrograms, SearchOrderIsExtensionsPerDirectoryThenPath) {
    CommandMachine machine;
    machine.addProgram('C', "WORK/TOOL.BAT", "unused");
    machine.addProgram('C', "WORK/TOOL.EXE", "unused");
    machine.addProgram('C', "BIN/TOOL.COM", "unused");
    machine.addProgram('D', "TOOLS/TOOL.COM", "unused");
    machine.addProgram('D', "TOOLS/ONLY.EXE", "unused");
    machine.addProgram('C', "BIN/INBIN.BAT", "unused");
    // The host file has a small-letter extension, yet the path found is expected in capitals.
    machine.addProgram('C', "WORK/MIXED.com", "unused");

    struct SearchCase {
        const char* word;
        const char* found;  // "" for none
        bool isBatch;
    };
    const SearchCase cases[] = {
        {"TOOL", "C:\\WORK\\TOOL.EXE", false},  // the current directory first, .EXE before .BAT
        {"tool", "C:\\WORK\\TOOL.EXE", false},
        {"TOOL.BAT", "C:\\WORK\\TOOL.BAT", true},
        {"TOOL.COM", "C:\\BIN\\TOOL.COM", false},  // the first PATH directory wins
        {"ONLY", "D:\\TOOLS\\ONLY.EXE", false},
        {"INBIN", "C:\\BIN\\INBIN.BAT", true},
        {"mixed", "C:\\WORK\\MIXED.COM", false},
        {"D:\\TOOLS\\TOOL", "D:\\TOOLS\\TOOL.COM", false},
        {"..\\BIN\\TOOL.COM", "C:\\BIN\\TOOL.COM", false},
        {"C:\\ONLY", "", false},     // a directory given: no PATH search
        {"TOOL.TXT", "", false},     // not an extension DOS starts
        {"TOOL.", "", false},
        {"T*L", "", false},
        {"TOOL?", "", false},
        {"NOWHERE", "", false},
        {"BIN", "", false},          // a directory is no program
    };
    for (const SearchCase& c : cases) {
        FoundProgram found;
        bool ok = findProgram(c.word, found);
        SCOPED_TRACE(c.word);
        // An empty expected path stands for a failed search, and the other fields are compared
        // only after a hit.
        EXPECT_EQ(ok, c.found[0] != '\0');
        if (ok) {
            EXPECT_EQ(found.dosPath, c.found);
            EXPECT_EQ(found.isBatch, c.isBatch);
        }
    }
}

TEST(CommandPrograms, UnknownNamesAreBadCommands) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/NOTES.TXT", "text");
    // Five causes share one message: a missing name, an extension that cannot be started, a name
    // whose only file has such an extension, a missing drive and an empty word.
    for (const char* line : {"NOWHERE", "NOTES.TXT", "NOTES", "Q:\\X.EXE", "/x"}) {
        EXPECT_EQ(runLine(line).output, "Bad command or file name\n") << line;
    }
}

// The search accepts the file by its extension, so the failure comes only at the start. The
// message names the full path and differs from the one for an unknown command.
TEST(CommandPrograms, AFileThatCannotStartIsReported) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/REAL.EXE", "MZ\x90\x00");  // a DOS binary, no host program
    ScriptedConsole console = runLine("REAL");
    EXPECT_EQ(console.output, "Cannot execute C:\\WORK\\REAL.EXE\n");
}

TEST(CommandPrograms, ArgumentsWithShellSyntaxArriveLiterally) {
    CommandMachine machine;
    machine.addProgram('C', "BIN/STAND.COM", "STAND");
    // Arguments are split at blanks alone, so "$(touch made1)" arrives as two pieces. Quotes,
    // %PATH% and the redirection sign stay as typed.
    ScriptedConsole console = runLine("STAND a;b $(touch made1) `touch made2` & z | w > out; x=1 %PATH% \"q\"");
    EXPECT_EQ(console.output, "");
    EXPECT_EQ(machine.programLog(),
              std::vector<std::string>{
                  "STAND [a;b] [$(touch] [made1)] [`touch] [made2`] [&] [z] [|] [w] [>] [out;] [x=1] [%PATH%] [\"q\"]"});
    // The names ending in a bracket or backquote would appear if only part of the syntax were
    // acted on, for example by running touch with the split argument.
    for (const char* made : {"WORK/made1", "WORK/made2", "WORK/out", "WORK/made1)", "WORK/made2`"}) {
        EXPECT_FALSE(machine.exists('C', made)) << made;
    }
}

TEST(CommandPrograms, CommandWordsWithShellSyntaxAreRefusedOrEndAtADelimiter) {
    struct WordCase {
        const char* line;
        const char* shown;
        const char* logged;  // "" when nothing ran
    };
    // "|" and "&" do not end a word, so "STAND|touch" is looked up as one name and not found. ";"
    // does end it, and it stays at the front of the first argument.
    const WordCase cases[] = {
        {"$(touch made)", "Bad command or file name\n", ""},
        {"`touch made`", "Bad command or file name\n", ""},
        {"STAND|touch made", "Bad command or file name\n", ""},
        {"STAND&touch made", "Bad command or file name\n", ""},
        {"STAND;touch made", "", "STAND [;touch] [made]"},  // ";" ends the word, as in DOS
    };
    for (const WordCase& c : cases) {
        // A new machine per row starts with an empty log, so an entry can come only from this
        // line.
        CommandMachine fresh;
        fresh.addProgram('C', "BIN/STAND.COM", "STAND");
        ScriptedConsole console = runLine(c.line);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.output, c.shown);
        std::vector<std::string> log = fresh.programLog();
        EXPECT_EQ(log.size(), c.logged[0] ? 1u : 0u);
        // The size check above does not stop the test, so the first entry is read only if there is
        // one.
        if (!log.empty()) {
            EXPECT_EQ(log[0], c.logged);
        }
        EXPECT_FALSE(fresh.exists('C', "WORK/made"));
    }
}

TEST(CommandPrograms, RunInTheCurrentDirectoryWithTheTerminalHandedOver) {
    CommandMachine machine;
    machine.makeDirectory('D', "GAME");
    // The extra shell line records the directory the child really runs in, as a host path.
    machine.addProgram('C', "BIN/WHERE.COM", "WHERE", "pwd >> '" + machine.machine().root() + "/pwd.txt'\n");
    // Changing D's directory does not switch drives, so drive 3, which is D, is selected as well.
    // The child must then start in the host directory behind D:\GAME.
    dos::changeDirectory("D:\\GAME");
    dos::setCurrentDrive(3);
    ScriptedConsole console = runLine("WHERE");
    EXPECT_EQ(machine.programLog(), std::vector<std::string>{"WHERE"});
    EXPECT_EQ(dos::testing::TempMachine::readFile(machine.machine().root() + "/pwd.txt"),
              machine.machine().hostPath('D', "GAME") + "\n");
    // The terminal is released and reclaimed exactly once for one program; a missing reclaim would
    // leave the console without it.
    EXPECT_EQ(console.releases, 1);
    EXPECT_EQ(console.reclaims, 1);
}

}  // namespace
}  // namespace command
