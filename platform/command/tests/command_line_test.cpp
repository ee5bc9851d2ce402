// Splitting command lines, and the name helpers of the file commands.
#include <gtest/gtest.h>

#include "platform/command/command_line.h"
#include "platform/command/file_names.h"

namespace command {
namespace {

// One row of the splitting table: a line and the four results parseCommandLine must give for it.
// The word keeps the letter case as typed, and the tail keeps its leading separator, so "echo
// hello" gives " hello".
struct LineCase {
    const char* line;
    bool silent;
    // True when nothing is left after blanks and "@". An empty word alone is not enough: "/x" has
    // no word, yet its tail makes the line non-empty.
    bool empty;
    const char* word;
    const char* tail;
};

// The third row shows the order of steps: blanks, the "@" and more blanks are skipped, leaving
// "ECHO" and " Off".
const LineCase lineCases[] = {
    {"echo hello", false, false, "echo", " hello"},
    {"@echo off", true, false, "echo", " off"},
    {"  @  ECHO Off", true, false, "ECHO", " Off"},
    {"echo.", false, false, "echo", "."},
    {"ECHO.text", false, false, "ECHO", ".text"},
    {"cd..", false, false, "cd", ".."},
    {"cd\\DOOM", false, false, "cd", "\\DOOM"},
    {"chdir..", false, false, "chdir", ".."},
    {"dir/w", false, false, "dir", "/w"},
    {"C:", false, false, "C:", ""},
    {"c: ", false, false, "c:", " "},
    {"C:\\DOOM\\DOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP", false, false, "C:\\DOOM\\DOOM.EXE", " @C:\\ZORBIN\\ZORBIN.RSP"},
    {" DMAPEDIT.EXE C:\\WADS\\ARENA.WAD ", false, false, "DMAPEDIT.EXE", " C:\\WADS\\ARENA.WAD "},
    {"CALL EDIT.BAT x", false, false, "CALL", " EDIT.BAT x"},
    {"MOLTrake", false, false, "MOLTrake", ""},
    {"COMMAND.COM", false, false, "COMMAND.COM", ""},  // a program name, not "command" glued to ".COM"
    {"echoes", false, false, "echoes", ""},            // a longer word is not the built-in
    {"cdrom x", false, false, "cdrom", " x"},
    {"ren a,b", false, false, "ren", " a,b"},
    {"PROG;rm -rf x", false, false, "PROG", ";rm -rf x"},
    {"PROG=1", false, false, "PROG", "=1"},
    {"$(touch x)", false, false, "$(touch", " x)"},
    {"`id`|cat", false, false, "`id`|cat", ""},
    {"a&b", false, false, "a&b", ""},
    {", ; =dir", false, false, "dir", ""},
    {"/x", false, false, "", "/x"},
    {"", false, true, "", ""},
    {"   \t ", false, true, "", ""},
    {"@", true, true, "", ""},
};

TEST(CommandLine, SplitsAsDos) {
    for (const LineCase& c : lineCases) {
        CommandLine parsed = parseCommandLine(c.line);
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        EXPECT_EQ(parsed.silent, c.silent);
        EXPECT_EQ(parsed.empty, c.empty);
        EXPECT_EQ(parsed.word, c.word);
        EXPECT_EQ(parsed.tail, c.tail);
    }
}

TEST(CommandLine, NulByteIsNoSeparator) {
    // The length is given because the text holds a NUL: without it the string would end after "A".
    // The five bytes are A, NUL, B, space and C.
    std::string line("A\0B C", 5);
    CommandLine parsed = parseCommandLine(line);
    EXPECT_EQ(parsed.word, std::string("A\0B", 3));
    EXPECT_EQ(parsed.tail, " C");
}

// The same string is passed as source and as remainder, so the argument must be taken out before
// the remainder is stored. Blanks after the argument go too: "  ONE   TWO THREE" leaves "TWO
// THREE".
TEST(CommandLine, FirstArgumentMayOverwriteItsOwnText) {
    std::string rest = "  ONE   TWO THREE";
    EXPECT_EQ(firstArgument(rest, rest), "ONE");
    EXPECT_EQ(rest, "TWO THREE");
    EXPECT_EQ(firstArgument(rest, rest), "TWO");
    EXPECT_EQ(firstArgument(rest, rest), "THREE");
    EXPECT_EQ(rest, "");
    EXPECT_EQ(firstArgument(rest, rest), "");
}

struct RenameCase {
    const char* name;
    const char* pattern;
    const char* renamed;
};

TEST(CommandFileNames, RenamePatterns) {
    const RenameCase cases[] = {
        {"ZORBIN.EXE", "ZORBIN.BIN", "ZORBIN.BIN"},
        {"ZORBIN.EXE", "*.BIN", "ZORBIN.BIN"},
        {"A.TXT", "*.*", "A.TXT"},
        {"REPORT.TXT", "??X*.OLD", "REXORT.OLD"},
        {"REPORT.TXT", "NEW?????.*", "NEWORT.TXT"},
        {"MAP01.WAD", "*.", "MAP01"},
        {"README", "*.BAK", "README.BAK"},
    };
    for (const RenameCase& c : cases) {
        EXPECT_EQ(applyRenamePattern(c.name, c.pattern), c.renamed) << c.name << " with " << c.pattern;
    }
}

TEST(CommandFileNames, PartsAndWholeDirectoryPatterns) {
    // The directory part keeps its final backslash or colon, so joining it to the name part gives
    // the path back.
    EXPECT_EQ(directoryPart("C:\\WADS\\*.WAD"), "C:\\WADS\\");
    EXPECT_EQ(namePart("C:\\WADS\\*.WAD"), "*.WAD");
    EXPECT_EQ(directoryPart("C:X.BAT"), "C:");
    EXPECT_EQ(directoryPart("X.BAT"), "");
    EXPECT_EQ(withSeparator("C:\\DOS"), "C:\\DOS\\");
    // A bare drive gets no backslash: "C:" means the current directory of C, while "C:\" would
    // mean its root.
    EXPECT_EQ(withSeparator("C:"), "C:");
    EXPECT_TRUE(matchesEveryFile("*.*"));
    EXPECT_TRUE(matchesEveryFile("????????.???"));
    EXPECT_FALSE(matchesEveryFile("*.WAD"));
}

}  // namespace
}  // namespace command
