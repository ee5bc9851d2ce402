// The front end's writers against files and directories that refuse to be
// written: read-only files (the write bit cleared, which the DOS layer
// honours for root too), directories remounted read-only (which stop root
// as well), the whole drive remounted read-only, and a directory the user
// may not change (run as nobody, since CI runs as root). Each refusal shows
// its message, reports failure and leaves every old file as it was.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/list_views.h"
#include "app/ui/message_box_notices.h"
#include "dialogs/trashcan.h"
#include "fileio/ini_io.h"
#include "launch/chat_macros.h"
#include "launch/combined_wad.h"
#include "launch/launch_batch.h"
#include "launch/response_file.h"
#include "tests/hardening/disk_faults/disk_machine.h"

namespace {

using diskfault::DiskMachine;
using diskfault::oneMapPwad;
using diskfault::pwadOfSize;
using diskfault::ReadOnlyDirectory;

// The tail shared by both expected PWAD.LST messages. It is composed from the DOS layer's own text
// for access denied, so a reworded errorMessage changes the expectation with it.
const std::string accessDeniedText = std::string("BasicFileIO: ") + dos::errorMessage(dos::errAccessDenied);

// Declared ahead because the two types need each other: the callbacks of ReadOnlyCase take a
// ReadOnlyTest&, and ReadOnlyTest has ReadOnlyCase as its parameter type.
struct ReadOnlyTest;

// What is made read-only: a file of C: (its write bit cleared), a
// directory of C: (remounted read-only), or all of C:.
enum class Refusal { file, directory, wholeDrive };

// One row of the table that cases() builds and the test body runs. The fields follow the order of
// use: prepare while C: is still writable, refuse the target, write, compare the message, check.
// The rows are brace-initialised by position, so moving a field means changing all of them.
struct ReadOnlyCase {
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<void(ReadOnlyTest&)> prepare;
    Refusal refusal;
    // Relative to C: with forward slashes, since host() turns it into a host path. Empty for
    // wholeDrive, which does not read it.
    std::string target;  // the file or directory of C: for `refusal`
    // Returns true when the writer claims success, which fails the test. The writers report in
    // different ways, so each row reduces its own result to a bool, with tests such as == 1, > 0
    // or == 2.
    std::function<bool(ReadOnlyTest&)> write;
    std::string message;            // the one box shown; empty: none
    std::vector<std::string> kept;  // files of C: that stay byte for byte
    // May be null. It runs while the target is still read-only, before the kept files are
    // compared.
    std::function<void(ReadOnlyTest&)> check;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

// TEST_P needs a Test, which comes through DiskMachine, and WithParamInterface for GetParam(). The
// helpers are public struct members because the lambdas in cases() call them from outside the
// class.
struct ReadOnlyTest : DiskMachine, ::testing::WithParamInterface<ReadOnlyCase> {
    void putConfig() { put("DOOM/DEFAULT.CFG", "key_up\t\t72\r\nchatmacro0\t\t\"old\"\r\n"); }
    void putTrashablePwad() {
        put("WADS/ARENA.WAD", pwadOfSize(5000));
        makeDir("TRASH");
    }
};

// Shared by three rows that differ only in what refuses the move: the trash directory, the PWAD's
// directory or the PWAD itself.
bool moveArenaToTrash(ReadOnlyTest&) { return TrashCan("C:\\TRASH").moveToTrash("C:\\WADS", "ARENA.WAD"); }

// Builds the table by value. The lambdas outlive this function, so they copy settingsFile instead
// of referring to the local.
std::vector<ReadOnlyCase> cases() {
    const std::string settingsFile = "[GameSettings]\r\nSkill = 2\r\n\r\n";
    std::vector<ReadOnlyCase> all;

    all.push_back({"SettingsFileAtExit",
                   [settingsFile](ReadOnlyTest& t) {
                       t.put("ZORBIN.INI", settingsFile);
                       // A catalogue, so that no rescan is offered at start-up.
                       t.putPwad("WADS/ONE.WAD", oneMapPwad(100), 'D');
                       ASSERT_GE(rescanCatalogue(modeDoom, "D", "\\", nullptr), 1);
                       freeCatalogue();
                   },
                   Refusal::file, "ZORBIN.INI",
                   [](ReadOnlyTest& t) { return t.exitApplication(); },
                   settingsNotSavedMessage,
                   {"ZORBIN.INI"},
                   nullptr});

    all.push_back({"SettingsStoreSave",
                   [settingsFile](ReadOnlyTest& t) { t.put("ZORBIN.INI", settingsFile); },
                   Refusal::file, "ZORBIN.INI",
                   [](ReadOnlyTest&) {
                       IniIO ini("ZORBIN.INI");
                       ini.writeString("GameSettings", "Skill", "4");
                       // Zero and negative results both count as refused, but the error code is
                       // compared only for a negative one. A result of -1 must come with
                       // errAccessDenied and returns false; a result of 1 returns true, which the
                       // test body rejects.
                       const int32_t written = ini.save();
                       if (written < 0) {
                           EXPECT_EQ(ini.errorCode, dos::errAccessDenied);
                       }
                       return written > 0;
                   },
                   "",
                   {"ZORBIN.INI"},
                   nullptr});

    all.push_back({"PwadListRescan",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ONE.WAD", oneMapPwad(100), 'D');
                       t.catalogueAndWindow("D");
                       // Added after the catalogue was made, so the old list has one row and a
                       // rescan that went through would report 2. The check for one row shows that
                       // the window still holds the old list.
                       t.putPwad("WADS/TWO.WAD", oneMapPwad(100), 'D');
                   },
                   Refusal::file, "PWAD.LST",
                   [](ReadOnlyTest& t) { return t.window->rescanDrives("D") == 2; },
                   "PWAD.LST could not be written.\n" + accessDeniedText,
                   {"PWAD.LST"},
                   [](ReadOnlyTest& t) { EXPECT_EQ(t.window->pwadList->rowCount(), 1); }});

    // The game's own file, write-protected by its user: left alone.
    all.push_back({"GameConfiguration",
                   [](ReadOnlyTest& t) { t.putConfig(); },
                   Refusal::file, "DOOM/DEFAULT.CFG",
                   [](ReadOnlyTest&) { return writeChatMacros() == 1; },
                   "Error opening DEFAULT.CFG in the DOOM directory.  ZORBIN's chat macros will not be used.",
                   {"DOOM/DEFAULT.CFG"},
                   [](ReadOnlyTest& t) {
                       EXPECT_FALSE(t.exists("DOOM/DEFAULT.NEW"));
                       EXPECT_FALSE(t.exists("DOOM/DEFAULT.OLD"));
                   }});

    all.push_back({"GameDirectory",
                   [](ReadOnlyTest& t) {
                       t.putConfig();
                       // Its content differs from that of DEFAULT.CFG, so a backup step that
                       // replaced it would show up in the byte comparison.
                       t.put("DOOM/DEFAULT.OLD", "older");
                   },
                   Refusal::directory, "DOOM",
                   [](ReadOnlyTest&) { return writeChatMacros() == 1; },
                   // DEFAULT.CFG cannot be opened for writing there either.
                   "Error opening DEFAULT.CFG in the DOOM directory.  ZORBIN's chat macros will not be used.",
                   {"DOOM/DEFAULT.CFG", "DOOM/DEFAULT.OLD"},
                   [](ReadOnlyTest& t) { EXPECT_FALSE(t.exists("DOOM/DEFAULT.NEW")); }});

    all.push_back({"TrashcanDirectory",
                   [](ReadOnlyTest& t) { t.putTrashablePwad(); },
                   Refusal::directory, "TRASH",
                   moveArenaToTrash,
                   "Error creating trashcan file.  Make sure you are not running Zorbin from a CD.",
                   {"WADS/ARENA.WAD"},
                   [](ReadOnlyTest& t) { EXPECT_TRUE(t.trashFiles().empty()); }});

    // The destination is writable here and the source directory is not. The remount makes opening
    // ARENA.WAD for writing fail too, hence the same message as for the write-protected file in
    // the next row.
    all.push_back({"PwadDirectory",
                   [](ReadOnlyTest& t) { t.putTrashablePwad(); },
                   Refusal::directory, "WADS",
                   moveArenaToTrash,
                   "Could not open requested pwad file.  Refresh your pwad list.",
                   {"WADS/ARENA.WAD"},
                   [](ReadOnlyTest& t) { EXPECT_TRUE(t.trashFiles().empty()); }});

    all.push_back({"PwadFile",
                   [](ReadOnlyTest& t) { t.putTrashablePwad(); },
                   Refusal::file, "WADS/ARENA.WAD",
                   moveArenaToTrash,
                   "Could not open requested pwad file.  Refresh your pwad list.",
                   {"WADS/ARENA.WAD"},
                   [](ReadOnlyTest& t) { EXPECT_TRUE(t.trashFiles().empty()); }});

    all.push_back({"DescriptionFile",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'C');
                       // The description exists beforehand with another author, so the row covers
                       // rewriting an old file and has bytes to compare afterwards.
                       t.put("WADS/ARENA.PDF", "[AuthorInfo]\r\nAuthor = Old\r\n");
                       t.catalogueAndWindow("C");
                   },
                   Refusal::directory, "WADS",
                   [](ReadOnlyTest& t) { return t.editDescription("Changed"); },
                   "Unable to write description file:\nC:\\WADS\\ARENA.PDF",
                   {"WADS/ARENA.PDF"},
                   nullptr});

    // The files of a run left write-protected by their user.
    all.push_back({"CombinedWadFile",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
                       t.catalogueAndWindow("D");
                       // Replaces a map before the build, so that there is something to combine.
                       // The old ZORBIN.WAD below is plain text: it is only compared byte for
                       // byte.
                       t.window->replaceMap(0, 0, 0);
                       t.put("ZORBIN.WAD", "PWAD old run");
                   },
                   Refusal::file, "ZORBIN.WAD",
                   [](ReadOnlyTest& t) { return buildCombinedWad(*t.window) == 1; },
                   "Can't create file ZORBIN.WAD.  Check that you have enough drive space.",
                   {"ZORBIN.WAD"},
                   nullptr});

    all.push_back({"ResponseFile",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
                       t.catalogueAndWindow("D");
                       t.put("ZORBIN.RSP", "-skill 1\r\n");
                   },
                   Refusal::file, "ZORBIN.RSP",
                   [](ReadOnlyTest&) { return writeGameResponse(frontEnd(), 0, 0) == 1; },
                   responseFileError,
                   {"ZORBIN.RSP"},
                   nullptr});

    all.push_back({"LaunchBatchFile",
                   [](ReadOnlyTest& t) {
                       t.put("DOOM/DOOM.EXE", "MZ");
                       t.put("MOLTRAKE.EXE", "MZ");
                       t.put("ZORB-IN.BAT", "@echo off\r\n");
                   },
                   Refusal::file, "ZORB-IN.BAT",
                   [](ReadOnlyTest&) { return writeLaunchBatch("DOOM.EXE") == 1; },
                   batchFileErrorMessage,
                   {"ZORB-IN.BAT"},
                   nullptr});

    // The program's directory on a drive that takes no writes at all: the
    // files of a run cannot even be created.
    all.push_back({"CombinedWadOnAReadOnlyDrive",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
                       t.catalogueAndWindow("D");
                       t.window->replaceMap(0, 0, 0);
                       // Unlike in CombinedWadFile, the write bit of this file stays set, so the
                       // refusal comes from the mount alone.
                       t.put("ZORBIN.WAD", "PWAD old run");
                   },
                   Refusal::wholeDrive, "",
                   [](ReadOnlyTest& t) { return buildCombinedWad(*t.window) == 1; },
                   "Can't create file ZORBIN.WAD.  Check that you have enough drive space.",
                   {"ZORBIN.WAD"},
                   nullptr});

    all.push_back({"PwadListOnAReadOnlyDrive",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ONE.WAD", oneMapPwad(100), 'D');
                       t.catalogueAndWindow("D");
                       t.putPwad("WADS/TWO.WAD", oneMapPwad(100), 'D');
                   },
                   Refusal::wholeDrive, "",
                   [](ReadOnlyTest& t) { return t.window->rescanDrives("D") == 2; },
                   "PWAD.LST could not be written.\n" + accessDeniedText,
                   {"PWAD.LST"},
                   [](ReadOnlyTest& t) { EXPECT_EQ(t.window->pwadList->rowCount(), 1); }});

    all.push_back({"SettingsStoreOnAReadOnlyDrive",
                   [settingsFile](ReadOnlyTest& t) { t.put("ZORBIN.INI", settingsFile); },
                   Refusal::wholeDrive, "",
                   [](ReadOnlyTest&) {
                       IniIO ini("ZORBIN.INI");
                       ini.writeString("GameSettings", "Skill", "4");
                       return ini.save() > 0;
                   },
                   "",
                   {"ZORBIN.INI"},
                   nullptr});

    // No ZORBIN.RSP exists at the start, so this row is about creating the file rather than
    // replacing it. The kept file is the list left by catalogueAndWindow().
    all.push_back({"ResponseFileOnAReadOnlyDrive",
                   [](ReadOnlyTest& t) {
                       t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
                       t.catalogueAndWindow("D");
                   },
                   Refusal::wholeDrive, "",
                   [](ReadOnlyTest&) { return writeGameResponse(frontEnd(), 0, 0) == 1; },
                   responseFileError,
                   {"PWAD.LST"},
                   [](ReadOnlyTest& t) { EXPECT_FALSE(t.exists("ZORBIN.RSP")); }});

    // Nothing is listed as kept, yet the comparison of C:'s file names in the test body still
    // covers this row.
    all.push_back({"LaunchBatchOnAReadOnlyDrive",
                   [](ReadOnlyTest& t) {
                       t.put("DOOM/DOOM.EXE", "MZ");
                       t.put("MOLTRAKE.EXE", "MZ");
                   },
                   Refusal::wholeDrive, "",
                   [](ReadOnlyTest&) { return writeLaunchBatch("DOOM.EXE") == 1; },
                   batchFileErrorMessage,
                   {},
                   [](ReadOnlyTest& t) { EXPECT_FALSE(t.exists("ZORB-IN.BAT")); }});

    return all;
}

// Takes the byte and name snapshots after prepare and before the refusal, so they describe the
// state the writer found. The message and the row's check come while the refusal holds; the
// snapshots are compared once it is lifted.
TEST_P(ReadOnlyTest, IsRefusedWithItsMessageAndKeepsTheOldFiles) {
    const ReadOnlyCase& c = GetParam();
    c.prepare(*this);
    // An ASSERT inside prepare leaves only that lambda, so a failed preparation has to be noticed
    // here.
    if (HasFatalFailure()) return;
    std::map<std::string, std::string> old;
    for (const std::string& name : c.kept) old[name] = read(name);
    // Names only, but of all files on C:, so it catches a leftover temporary file that no row
    // mentions.
    const std::vector<std::string> before = filesOnC();

    // Declared outside the switch because the object must live through the write and the check; it
    // is released by the reset below.
    std::unique_ptr<ReadOnlyDirectory> readOnlyDirectory;
    switch (c.refusal) {
    // Root would pass the host's own permission check in spite of mode 0444. The refusal rests on
    // the DOS layer looking at the write bit.
    case Refusal::file: ASSERT_EQ(::chmod(host(c.target).c_str(), 0444), 0) << c.target; break;
    case Refusal::directory:
        readOnlyDirectory = std::make_unique<ReadOnlyDirectory>(host(c.target));
        if (!readOnlyDirectory->active()) GTEST_SKIP() << ReadOnlyDirectory::skipReason;
        break;
    case Refusal::wholeDrive: ASSERT_TRUE(disk->setReadOnly(true)); break;
    }

    // Boxes shown during prepare do not count towards the expected message.
    boxes.clear();
    EXPECT_FALSE(c.write(*this)) << "a refused write reported success";
    if (c.message.empty()) {
        // The streamed text is evaluated only when the expectation fails, that is when there is at
        // least one box, so index 0 exists.
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    } else {
        // Compares the whole list, so a second box fails the test even if the first one is right.
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
    }
    if (c.check) c.check(*this);

    // Does nothing for the other two refusals, where the pointer is empty.
    readOnlyDirectory.reset();
    if (c.refusal == Refusal::wholeDrive) {
        EXPECT_TRUE(disk->setReadOnly(false));
    }
    for (const auto& [name, bytes] : old) EXPECT_EQ(read(name), bytes) << name << " changed";
    EXPECT_EQ(filesOnC(), before) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Writers, ReadOnlyTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// Directories the user may not change, as CI (root) cannot have them
// otherwise: the body runs as nobody in a child process.
struct UnprivilegedTest : DiskMachine {
    // Points to storage owned by the C library: not to be freed, and a later getpwnam may
    // overwrite it. The lookup in runAsNobody asks for the same name.
    const passwd* nobody = nullptr;
    const group* nogroup = nullptr;
    void SetUp() override {
        DiskMachine::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // tested again before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        nobody = ::getpwnam("nobody");
        nogroup = ::getgrnam("nogroup");
        if (nobody == nullptr || nogroup == nullptr) GTEST_SKIP() << "no user nobody or group nogroup";
    }
};

// Result of a body run as nobody: whether it could become nobody, what it
// returned, and the texts of the boxes it showed.
struct NobodysRun {
    // The defaults also stand for a run that did not take place, for instance when the pipe or the
    // fork failed. Callers must therefore assert becameNobody before they read result.
    bool becameNobody = false;
    bool result = false;
    std::vector<std::string> boxes;
};

// Forks, gives up root in the child, runs the body there and sends the outcome back through a
// pipe. The message is two digits, then each box text ended by a NUL: a refused body with one box
// "A" sends "10A\0". Changes to files are seen by the parent, but variables set and expectations
// failed inside the body stay in the child, so the body should report through its bool.
NobodysRun runAsNobody(const std::function<bool()>& body) {
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (nobody == nullptr || nogroup == nullptr) return {};
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nogroup->gr_gid;
    NobodysRun run;
    int channel[2];
    if (::pipe(channel) != 0) return run;
    // If fork fails, the parent's path still works: with the write end closed the read ends at
    // once, the message is empty and the default result is returned.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        installNotices(&messageBoxNotices());
        // Collects the texts in the child's memory and answers OK at once, so that no box waits
        // for a key.
        tui::setMessageBoxHandler([&report](const std::string& text, uint16_t) {
            report += text;
            report += '\0';
            return tui::cmOK;
        });
        // The order matters: setgroups and setgid need root, so setuid must come last. The chain
        // stops at the first failure, and then the body is not run, as it would still have root's
        // rights.
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
        const bool result = dropped && body();
        const std::string message = std::string(dropped ? "1" : "0") + (result ? "1" : "0") + report;
        // The parent is reading meanwhile, so a report larger than the pipe's buffer does not
        // block for good. The _exit below keeps the child from returning into GoogleTest and from
        // running the parent's exit handlers a second time.
        ssize_t ignored = ::write(channel[1], message.data(), message.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    // Reads until end of file, which comes only because the parent has closed its own copy of the
    // write end. Reading before waitpid lets a child with a long report finish.
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    // Guarded because waitpid with -1, the value of a failed fork, would wait for any child.
    if (child > 0) ::waitpid(child, &status, 0);
    if (message.size() < 2) return run;
    run.becameNobody = message[0] == '1';
    run.result = message[1] == '1';
    // Splits the texts after the two digits. For "10A\0B\0" the first NUL is at 3, giving "A" and
    // at = 4; the next is at 5, giving "B" and at = 6, the size, which ends the loop.
    size_t at = 2;
    while (at < message.size()) {
        const size_t end = message.find('\0', at);
        run.boxes.push_back(message.substr(at, end - at));
        at = end + 1;
    }
    return run;
}

// nobody reaches the machine and may write the files named, but not the
// directories they are in (root's, mode 0755).
void handToNobody(UnprivilegedTest& t, const std::vector<std::string>& names) {
    // Others need the search permission on the machine's root directory, or no path below it could
    // be opened as nobody.
    ASSERT_EQ(::chmod(t.machine->root().c_str(), 0755), 0);
    for (const std::string& name : names) {
        // A name may also be a directory, as TRASH is in the test below: owning it lets nobody
        // create and remove files in it.
        ASSERT_EQ(::chown(t.host(name).c_str(), t.nobody->pw_uid, t.nogroup->gr_gid), 0) << name;
    }
}

// Deleting a file needs write permission on its directory, not on the file. The PWAD can thus be
// opened and its trash file created, and only the removal from WADS fails. That is a later step
// than in the PwadDirectory row, hence the other message.
TEST_F(UnprivilegedTest, APwadThatCannotBeDeletedStaysAndItsTrashFileGoes) {
    const std::string pwad = pwadOfSize(5000);
    put("WADS/ARENA.WAD", pwad);
    makeDir("TRASH");
    handToNobody(*this, {"WADS/ARENA.WAD", "TRASH"});

    const NobodysRun run = runAsNobody([] { return TrashCan("C:\\TRASH").moveToTrash("C:\\WADS", "ARENA.WAD"); });
    // Without this a failed change of user would also give result == false and look like a
    // refusal.
    ASSERT_TRUE(run.becameNobody);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.boxes, std::vector<std::string>{"Pwad could not be deleted.  File NOT moved!"});
    EXPECT_EQ(read("WADS/ARENA.WAD"), pwad);
    EXPECT_TRUE(trashFiles().empty());
}

// DEFAULT.CFG itself can be opened for writing here, unlike in the GameDirectory row, so
// writeChatMacros gets as far as creating a new file in DOOM, which the directory refuses.
TEST_F(UnprivilegedTest, AGameDirectoryWithoutRoomForTheNewConfigurationKeepsTheOldOne) {
    const std::string config = "key_up\t\t72\r\nchatmacro0\t\t\"old\"\r\n";
    put("DOOM/DEFAULT.CFG", config);
    handToNobody(*this, {"DOOM/DEFAULT.CFG"});

    const NobodysRun run = runAsNobody([] { return writeChatMacros() == 1; });
    ASSERT_TRUE(run.becameNobody);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.boxes,
              std::vector<std::string>{"Error creating configuration file.  ZORBIN's chat macros cannot be used in game."});
    EXPECT_EQ(read("DOOM/DEFAULT.CFG"), config);
    // The exact listing shows that neither a new configuration nor a backup stayed behind.
    EXPECT_EQ(filesOnC(), std::vector<std::string>{"DOOM/DEFAULT.CFG"});
}

}  // namespace
