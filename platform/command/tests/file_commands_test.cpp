// ren, del, dir, type, cd and drive changes on a throw-away machine.
#include <gtest/gtest.h>

#include "platform/command/tests/command_test_support.h"

namespace command {
namespace {

using testing::CommandMachine;
using testing::ScriptedConsole;
using testing::contains;
using testing::runLine;

// The target is checked before anything is renamed, since a plain host rename would replace the
// old copy.
TEST(CommandRename, RefusesAnExistingTargetAndKeepsBothFiles) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/ZORBIN.EXE", "program");
    machine.writeFile('C', "WORK/ZORBIN.BIN", "old copy");
    EXPECT_EQ(runLine("ren ZORBIN.EXE ZORBIN.BIN").output, "Duplicate file name or file not found\n");
    EXPECT_EQ(machine.readFile('C', "WORK/ZORBIN.EXE"), "program");
    EXPECT_EQ(machine.readFile('C', "WORK/ZORBIN.BIN"), "old copy");
    // The same name in other letters is the same file: refused too.
    EXPECT_EQ(runLine("ren ZORBIN.EXE zorbin.exe").output, "Duplicate file name or file not found\n");
}

// The new name carries no directory, so the file must stay in C:\ZORBIN although C:\WORK is
// current. The source is typed in small letters and still finds ZEM.DRV.
TEST(CommandRename, RenamesInTheSourcesDirectory) {
    CommandMachine machine;
    machine.makeDirectory('C', "ZORBIN");
    machine.writeFile('C', "ZORBIN/ZEM.DRV", "driver");
    EXPECT_EQ(runLine("rename C:\\ZORBIN\\zem.drv ZORBIN.EXE").output, "");
    EXPECT_EQ(machine.readFile('C', "ZORBIN/ZORBIN.EXE"), "driver");
    EXPECT_FALSE(machine.exists('C', "ZORBIN/ZEM.DRV"));
}

TEST(CommandRename, MessagesForBadUse) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/A.TXT", "a");
    struct RenCase {
        const char* line;
        const char* shown;
    };
    // A target with a drive or directory is refused as a parameter, before any file is looked at.
    // Q: is invalid because the test machine has only C and D.
    const RenCase cases[] = {
        {"ren", "Required parameter missing\n"},
        {"ren A.TXT", "Required parameter missing\n"},
        {"ren A.TXT B.TXT C.TXT", "Too many parameters - C.TXT\n"},
        {"ren A.TXT C:\\B.TXT", "Invalid parameter - C:\\B.TXT\n"},
        {"ren MISSING.TXT B.TXT", "Duplicate file name or file not found\n"},
        {"ren Q:\\A.TXT B.TXT", "Invalid drive\n"},
    };
    for (const RenCase& c : cases) EXPECT_EQ(runLine(c.line).output, c.shown) << c.line;
    // The rows share one file, so it must survive all the refused lines unchanged.
    EXPECT_EQ(machine.readFile('C', "WORK/A.TXT"), "a");
}

TEST(CommandRename, WildcardsRenameEveryMatchButNoneOverAnExistingFile) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/ONE.TXT", "1");
    machine.writeFile('C', "WORK/TWO.TXT", "2");
    machine.writeFile('C', "WORK/TWO.BAK", "old");
    machine.writeFile('C', "WORK/KEEP.DAT", "k");
    EXPECT_EQ(runLine("ren *.TXT *.BAK").output, "Duplicate file name or file not found\n");
    EXPECT_EQ(machine.readFile('C', "WORK/ONE.BAK"), "1");
    EXPECT_EQ(machine.readFile('C', "WORK/TWO.TXT"), "2");
    EXPECT_EQ(machine.readFile('C', "WORK/TWO.BAK"), "old");
    EXPECT_TRUE(machine.exists('C', "WORK/KEEP.DAT"));
}

TEST(CommandDelete, WildcardsDeleteOnlyMatchingOrdinaryFiles) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/A.TMP", "");
    machine.writeFile('C', "WORK/B.TMP", "");
    machine.writeFile('C', "WORK/C.WAD", "");
    // This host name starts with a dot and the next entry is a directory. Both end in .tmp in some
    // letter case, but neither may be taken by the pattern.
    machine.writeFile('C', "WORK/.hidden.tmp", "");
    machine.makeDirectory('C', "WORK/DIR.TMP");
    EXPECT_EQ(runLine("del *.TMP").output, "");
    EXPECT_FALSE(machine.exists('C', "WORK/A.TMP"));
    EXPECT_FALSE(machine.exists('C', "WORK/B.TMP"));
    EXPECT_TRUE(machine.exists('C', "WORK/C.WAD"));
    EXPECT_TRUE(machine.exists('C', "WORK/.hidden.tmp"));
    EXPECT_TRUE(machine.exists('C', "WORK/DIR.TMP"));
    // A.TMP and B.TMP would match this pattern, so the message also confirms that they are gone.
    EXPECT_EQ(runLine("erase ?.TMP").output, "File not found\n");
}

TEST(CommandDelete, EveryFileAsksFirst) {
    struct AskCase {
        const char* line;
        const char* typed;
        bool deleted;
    };
    // The answer "xY" shows that a key other than Y or N is passed over and that the letter case
    // does not matter. With no typed input the console answers -1, which must count as a refusal.
    const AskCase cases[] = {
        {"del *.*", "n", false},
        {"del *.*", "xY", true},
        {"del C:\\WORK", "y", true},  // a directory stands for its files
        {"del .", "", false},          // no answer at all: nothing goes
    };
    for (const AskCase& c : cases) {
        // Each row gets a new machine, because an earlier row may have deleted the files.
        CommandMachine machine;
        machine.writeFile('C', "WORK/A.TXT", "");
        machine.writeFile('C', "WORK/B.WAD", "");
        ScriptedConsole console = runLine(c.line, c.typed);
        SCOPED_TRACE(c.line + std::string(" answered ") + c.typed);
        EXPECT_TRUE(contains(console.output, "All files in directory will be deleted!\nAre you sure (Y/N)?"));
        EXPECT_EQ(machine.exists('C', "WORK/A.TXT"), !c.deleted);
        EXPECT_EQ(machine.exists('C', "WORK/B.WAD"), !c.deleted);
        // Even "del C:\WORK" removes only the files in the directory, not the directory itself.
        EXPECT_TRUE(machine.exists('C', "WORK"));
    }
}

TEST(CommandDelete, ReadOnlyFilesStayAndAreNamed) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/LOCKED.TXT", "");
    ::chmod(machine.machine().hostPath('C', "WORK/LOCKED.TXT").c_str(), 0444);
    // The host lets an owner remove a read-only file from a writable directory, so the refusal has
    // to come from our side and not from the host's own delete.
    EXPECT_EQ(runLine("del LOCKED.TXT").output, "Access denied - LOCKED.TXT\n");
    EXPECT_TRUE(machine.exists('C', "WORK/LOCKED.TXT"));
    EXPECT_EQ(runLine("del").output, "Required parameter missing\n");
    EXPECT_EQ(runLine("del Q:\\X").output, "Invalid drive\n");
}

// Every drive keeps a directory of its own. "cd D:\WADS\NEW" therefore changes D's directory
// silently while the prompt stays at C:\WORK, and "cd D:" only shows where D stands.
TEST(CommandDirectory, ChangesAndErrors) {
    CommandMachine machine;
    machine.makeDirectory('D', "WADS/NEW");
    struct CdCase {
        const char* line;
        const char* shown;
        const char* prompt;  // the prompt after the line
    };
    const CdCase cases[] = {
        {"cd", "C:\\WORK\n", "C:\\WORK>"},
        {"CD ..", "", "C:\\>"},
        {"cd\\work", "", "C:\\WORK>"},
        {"chdir NOWHERE", "Invalid directory\n", "C:\\WORK>"},
        {"cd D:\\WADS\\NEW", "", "C:\\WORK>"},  // another drive's directory; the drive stays
        {"cd D:", "D:\\\n", "C:\\WORK>"},
        {"d:", "", "D:\\>"},
        {"Q:", "Invalid drive\n", "C:\\WORK>"},
        {"cd Q:\\X", "Invalid drive\n", "C:\\WORK>"},
        {"cd Q:", "Invalid drive\n", "C:\\WORK>"},
    };
    for (const CdCase& c : cases) {
        // The current drive and directories outlive an interpreter, so they are put back before
        // each row; otherwise "d:" would leave the next row on D. Drives count from A as 0, which
        // makes C number 2.
        dos::setCurrentDrive(2);
        dos::changeDirectory("C:\\WORK");
        dos::changeDirectory("D:\\");
        // The interpreter is built here and not through runLine, because the prompt must be read
        // from it after the line has run.
        ScriptedConsole console("");
        KeySource keys(console);
        CommandInterpreter interpreter(console, keys);
        interpreter.runCommandLine(c.line);
        EXPECT_EQ(console.output, c.shown) << c.line;
        EXPECT_EQ(interpreter.prompt(), c.prompt) << c.line;
    }
}

TEST(CommandListing, DirShowsEntriesAndTotals) {
    CommandMachine machine;
    // The sizes are chosen for the totals: 1,234 and 3 bytes make 1,237 in two files, with SUB
    // left out of the count. The larger one also needs a thousands separator.
    machine.writeFile('C', "WORK/DOOM.WAD", std::string(1234, 'x'));
    machine.writeFile('C', "WORK/README", "abc");
    machine.makeDirectory('C', "WORK/SUB");
    std::string shown = runLine("dir").output;
    EXPECT_TRUE(contains(shown, " Volume in drive C has no label\n Directory of C:\\WORK\n\n")) << shown;
    EXPECT_TRUE(contains(shown, "\nDOOM     WAD         1,234 ")) << shown;
    // Sizes are right-aligned: six letters, 19 blanks and one digit end in column 26, the same
    // column where 1,234 ends in the DOOM.WAD row.
    EXPECT_TRUE(contains(shown, "\nREADME" + std::string(19, ' ') + "3 ")) << shown;
    EXPECT_TRUE(contains(shown, "\nSUB          <DIR>      ")) << shown;
    EXPECT_TRUE(contains(shown, "        2 file(s)          1,237 bytes\n")) << shown;
    EXPECT_TRUE(contains(shown, " bytes free\n")) << shown;

    // The switch comes before the pattern and must not be taken for a file name.
    std::string filtered = runLine("dir /w *.WAD").output;
    EXPECT_TRUE(contains(filtered, "DOOM     WAD")) << filtered;
    EXPECT_FALSE(contains(filtered, "README")) << filtered;
    EXPECT_TRUE(contains(runLine("dir SUB").output, " Directory of C:\\WORK\\SUB\n"));
    EXPECT_TRUE(contains(runLine("dir *.XYZ").output, "File not found\n"));
    EXPECT_EQ(runLine("dir Q:").output, "Invalid drive\n");
}

TEST(CommandListing, TypeShowsTextUpToCtrlZ) {
    CommandMachine machine;
    // The byte 1A is Ctrl+Z, the DOS end-of-text mark: neither it nor anything after it is shown.
    // The CR LF pairs pass through unchanged.
    machine.writeFile('C', "WORK/NOTE.TXT", "line one\r\nline two\r\n\x1ahidden");
    EXPECT_EQ(runLine("type NOTE.TXT").output, "line one\r\nline two\r\n");
    EXPECT_EQ(runLine("type MISSING.TXT").output, "File not found - MISSING.TXT\n");
}

TEST(CommandDirectory, MakeAndRemoveDirectories) {
    CommandMachine machine;
    machine.writeFile('C', "WORK/FULL/FILE.TXT", "");
    struct DirectoryCase {
        const char* line;
        const char* shown;
    };
    // The order of the rows matters, as they share one machine: the second "NEW" fails because the
    // first made it, and "rmdir NEW" fails because "rd NEW" has removed it. C:\WORK is not empty
    // either, but being the current directory decides its message.
    const DirectoryCase cases[] = {
        {"md NEW", ""},
        {"mkdir NEW", "Unable to create directory\n"},
        {"md Q:\\X", "Unable to create directory\n"},
        {"md", "Required parameter missing\n"},
        {"rd NEW", ""},
        {"rmdir NEW", "Invalid path, not directory,\nor directory not empty\n"},
        {"rd FULL", "Invalid path, not directory,\nor directory not empty\n"},
        {"rd C:\\WORK", "Attempt to remove current directory - C:\\WORK\n"},
    };
    for (const DirectoryCase& c : cases) EXPECT_EQ(runLine(c.line).output, c.shown) << c.line;
    EXPECT_FALSE(machine.exists('C', "WORK/NEW"));
    EXPECT_TRUE(machine.exists('C', "WORK/FULL/FILE.TXT"));
}

}  // namespace
}  // namespace command
