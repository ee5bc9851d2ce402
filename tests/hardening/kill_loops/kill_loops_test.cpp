// The real front end killed (SIGKILL) at many points of the operations that
// write files: the settings save at Alt-X, the phone book's save when it
// closes, a rescan writing PWAD.LST, Alt-G building ZORBIN.WAD with its
// batch and response file, a first start writing both files for the first
// time, and Del moving a PWAD into the trashcan.
//
// Each operation is first run whole under strace (watching only its own
// files) to learn its calls; then, for a spread of those calls, a fresh
// machine runs it again and is killed as it enters that call. After every
// kill: ZORBIN.INI and PWAD.LST are the old file or the new file byte for
// byte; every PWAD is in place unchanged or whole in the trashcan; a launch
// batch never names a ZORBIN.WAD that is not whole; and the front end
// starts again (to its main window, or to a first start when ZORBIN.INI
// never reached the disk) and leaves cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_list_format.h"
#include "dialogs/trashcan.h"
#include "platform/dos/dos.h"
#include "tests/fixtures/deutex_check.h"
#include "wadmaker/wad_maker.h"
#include "tests/hardening/kill_loops/kill_harness.h"

namespace {

namespace fs = std::filesystem;
using killtest::FrontEnd;
using killtest::KillMachine;
using killtest::KillPoint;
using killtest::Snapshot;
using killtest::TraceOptions;
using wadfix::freedoom1Path;

// PWADs added for the rescan: their lines fill more than one write block.
constexpr int manyPwads = 600;

// Kill points taken of one operation at most: its first and last call and
// an even spread between.
constexpr size_t pointsPerOperation = 40;

// The status line of the main window with the PWAD list focused: the front
// end is ready for keys.
const char* const readyText = "Select a PWAD to view the map(s) it contains";
// What a start without ZORBIN.INI shows first.
const char* const setupGreeting = "Press any key to load Zorbin in setup mode...";

const char* const iniPath = "ZORBIN/ZORBIN.INI";
const char* const listPath = "ZORBIN/PWAD.LST";
const char* const batchPath = "ZORBIN/ZORB-IN.BAT";
const char* const responsePath = "ZORBIN/ZORBIN.RSP";
const char* const combinedPath = "ZORBIN/ZORBIN.WAD";
const char* const onePath = "WADS/ONE.WAD";
const char* const twoPath = "WADS/TWO.WAD";

// A replacement of IWAD map 01 by TWO's E1M2 and of 02 by ONE's E1M3 (the
// PWAD list is sorted: ONE is row 0, TWO row 1).
const char* const startingIni =
    "[GameSettings]\r\nWarpTo = 0\r\n\r\n[Zorbin]\r\nUseZEM = False\r\n\r\n"
    "[MapReplacements]\r\nMap01 = 1 1\r\nMap02 = 0 0\r\n";

// The files of the last game run, as they stay after the game came back:
// a batch and a response file that name a whole ZORBIN.WAD.
const char* const lastRunBatch =
    "C:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN\\ZORBIN.RSP\r\nC:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n";
const char* const lastRunResponse = "-file C:\\ZORBIN\\ZORBIN.WAD\r\n-skill 4\r\n-episode 1\r\n";

std::string todaysFirstTrashName() {
    int year = 0, month = 0, day = 0, weekday = 0;
    dos::getDate(year, month, day, weekday);
    char name[trashNameSize];
    formatTrashFileName(name, year, month, day, 0);
    return name;
}

// Drive C of every machine: the front end and the reload stub in C:\ZORBIN
// with ZORBIN.INI and a PWAD.LST of the two PWADs in C:\WADS (made of
// freedoom maps), and a stand-in game in C:\DOOM. Returns its host path,
// or "" with `problem` set.
std::string makeTemplate(std::string& problem) {
    char pattern[] = "/tmp/zorbin-kill-template-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        problem = "no temporary directory";
        return "";
    }
    const std::string root = made;
    const std::string bin = killtest::zorbinBinDir();
    std::error_code error;
    fs::create_directories(root + "/ZORBIN", error);
    for (const char* program : {"ZORBIN.EXE", "MOLTRAKE.EXE"}) {
        fs::copy_file(bin + "/" + program, root + "/ZORBIN/" + program, error);
        if (error) {
            problem = bin + "/" + program + ": " + error.message();
            return root;
        }
    }
    killtest::writeWhole(root + "/DOOM/DOOM.EXE", "stand-in");
    fs::create_directories(root + "/WADS", error);
    const std::vector<wadmaker::MapCopy> oneMaps = {{"E1M3", "E1M3"}};
    const std::vector<wadmaker::MapCopy> twoMaps = {{"E1M1", "E1M1"}, {"E1M2", "E1M2"}};
    if (!wadmaker::copyMaps(freedoom1Path, oneMaps, root + "/" + onePath, problem) ||
        !wadmaker::copyMaps(freedoom1Path, twoMaps, root + "/" + twoPath, problem))
        return root;

    std::string list;
    appendDirectoryLine(list, "C:\\WADS");
    struct Listed {
        const char* name;
        std::vector<std::string> maps;
    };
    const std::vector<Listed> listed = {{"ONE", {"E1M3"}}, {"TWO", {"E1M1", "E1M2"}}};
    for (const Listed& pwad : listed) {
        const auto size = static_cast<uint32_t>(fs::file_size(root + "/WADS/" + pwad.name + ".WAD", error));
        appendPwadLine(list, pwad.name, size, parseDosDate("05-Jan-95"), parseDosTime("3:04pm"));
        for (const std::string& map : pwad.maps) appendMapLine(list, map.c_str(), 100);
    }
    killtest::writeWhole(root + "/" + listPath, list);
    killtest::writeWhole(root + "/" + iniPath, startingIni);
    return root;
}

// One operation of the front end and how it is driven.
struct Operation {
    std::string name;
    // Files below drive C whose calls are counted.
    std::vector<std::string> watched;
    // Extra files for this operation's machine.
    std::function<void(const KillMachine&)> prepare;
    // Sends the keys and waits for each step; returns early when the
    // program has ended. True when the whole operation was seen to finish.
    std::function<bool(FrontEnd&, const KillMachine&)> drive;
    // The program leaves by itself at the end (Alt-X, Alt-G); otherwise the
    // test kills it once the operation is done.
    bool leavesByItself = false;
    // Whether the start after a kill runs the operation again and must then
    // leave the files of a clean run (else it leaves with Alt-X).
    bool repeatAfterKill = false;
    // What the front end shows when it is ready for the operation's keys.
    const char* ready = readyText;
};

// Failures name the operation, not its bytes.
void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

// Waits for the screen to change from `before`.
bool waitForChange(FrontEnd& front, const std::string& before) {
    return front.waitUntil([&] { return front.screen() != before; });
}

bool driveSettingsExit(FrontEnd& front, const KillMachine&) {
    // Two replacements (Re~P~lace), then Nightmare by mouse, then Alt-X.
    for (int i = 0; i < 2; ++i) {
        const std::string before = front.screen();
        front.keys("M-p");
        if (!waitForChange(front, before)) return false;
    }
    front.pane().bytes("\x1b[<0;57;8M");
    front.pane().bytes("\x1b[<0;57;8m");
    if (!front.waitForText("(\xe2\x80\xa2) Nightmare")) return false;
    front.keys("M-x");
    return front.waitForEnd() && front.exitStatus() == 0;
}

bool drivePhoneBookClose(FrontEnd& front, const KillMachine& machine) {
    std::string before;
    killtest::readWhole(machine.onC(iniPath), before);
    front.keys("F4");
    if (!front.waitForText("PhoneBook")) return false;
    front.keys("Escape");
    // The close writes the phone book's keys into ZORBIN.INI.
    return front.waitUntil([&] {
        std::string now;
        return killtest::readWhole(machine.onC(iniPath), now) && now != before &&
               front.screen().find("PhoneBook") == std::string::npos;
    });
}

bool driveRescan(FrontEnd& front, const KillMachine&) {
    front.keys("F5");
    if (!front.waitForText("File Search")) return false;
    front.keys("Enter");
    // The reloaded list shows ONE's map with its real size.
    return front.waitForText("169.8k") && front.waitForText(readyText);
}

bool driveGameRun(FrontEnd& front, const KillMachine&) {
    front.keys("M-g");
    return front.waitForEnd() && front.exitStatus() == 0;
}

bool driveTrash(FrontEnd& front, const KillMachine& machine) {
    front.keys("DC");
    if (!front.waitForText("Create it?")) return false;
    front.keys("Enter");
    // The PWAD goes last, after its trash file is whole.
    return front.waitUntil([&] { return !fs::exists(machine.onC(onePath)); });
}

bool screenShows(FrontEnd& front, const char* text) { return front.screen().find(text) != std::string::npos; }

// A first start, from the greeting through the first-run steps and the
// rescan they end with, to Alt-X, which writes ZORBIN.INI for the first time.
bool driveSetupStart(FrontEnd& front, const KillMachine&) {
    if (!front.waitForText(setupGreeting)) return false;
    front.keys("Enter");
    // Without a PWAD.LST the catalogue says so before the first-run steps.
    if (!front.waitUntil([&] { return screenShows(front, "No PWAD files were found") || screenShows(front, "About Zorbin"); }))
        return false;
    if (screenShows(front, "No PWAD files were found")) {
        front.keys("Enter");
        if (!front.waitForText("About Zorbin")) return false;
    }
    for (const char* next : {"WADREGID.TXT", "ZORBIN Settings", "Editor Settings", "File Search"}) {
        front.keys("Enter");
        if (!front.waitForText(next)) return false;
    }
    front.keys("Enter");
    if (!front.waitForText("169.8k") || !front.waitForText(readyText)) return false;
    front.keys("M-x");
    return front.waitForEnd() && front.exitStatus() == 0;
}

void prepareFirstStart(const KillMachine& machine) {
    std::error_code ignored;
    fs::remove(machine.onC(iniPath), ignored);
    fs::remove(machine.onC(listPath), ignored);
}

void prepareLastRun(const KillMachine& machine) {
    std::string error;
    const std::vector<wadmaker::MapCopy> lastRunMaps = {{"E1M5", "E1M1"}};
    wadmaker::copyMaps(freedoom1Path, lastRunMaps, machine.onC(combinedPath), error);
    killtest::writeWhole(machine.onC(batchPath), lastRunBatch);
    killtest::writeWhole(machine.onC(responsePath), lastRunResponse);
}

// Enough small PWADs for a PWAD.LST written in several blocks, with the
// file times of the template so that every machine lists them alike.
void prepareManyPwads(const KillMachine& machine) {
    std::error_code error;
    const auto fileTime = fs::last_write_time(machine.onC(onePath), error);
    const std::string bytes = wadmaker::WadBuilder().map("E1M1", 1).map("E1M2", 1).bytes();
    for (int i = 0; i < manyPwads; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "WADS/MANY/P%03d.WAD", i);
        killtest::writeWhole(machine.onC(name), bytes);
        fs::last_write_time(machine.onC(name), fileTime, error);
    }
}

std::vector<Operation> operations() {
    const std::vector<std::string> settingsFiles = {iniPath, "ZORBIN/ZORBIN.$$$"};
    return {
        {"SettingsSavedAtExit", settingsFiles, nullptr, driveSettingsExit, true},
        {"PhoneBookSavedAtClose", settingsFiles, nullptr, drivePhoneBookClose, false},
        {"RescanWritesPwadList", {listPath, "ZORBIN/PWAD.TMP"}, prepareManyPwads, driveRescan, false},
        {"GameRunBuildsCombinedWad",
         {combinedPath, batchPath, responsePath, iniPath, "ZORBIN/ZORBIN.$$$", onePath, twoPath},
         prepareLastRun,
         driveGameRun,
         true,
         true},
        {"FirstStartWritesSettingsAndList",
         {iniPath, "ZORBIN/ZORBIN.$$$", listPath, "ZORBIN/PWAD.TMP"},
         prepareFirstStart,
         driveSetupStart,
         true,
         false,
         setupGreeting},
        {"TrashMovesPwad",
         {onePath, "ZORBIN/TRASH/" + todaysFirstTrashName(), std::string("ZORBIN/TRASH/") + trashWorkName},
         nullptr,
         driveTrash,
         false},
    };
}

// Drive C without the programs: what the checks compare.
Snapshot snapshotOf(const KillMachine& machine) {
    Snapshot files = killtest::snapshotTree(machine.onC(""));
    for (auto it = files.begin(); it != files.end();) {
        it = fs::path(it->first).extension() == ".EXE" ? files.erase(it) : std::next(it);
    }
    return files;
}

const std::string* find(const Snapshot& files, const std::string& path) {
    const auto it = files.find(path);
    return it == files.end() ? nullptr : &it->second;
}

bool sameState(const std::string* a, const std::string* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return *a == *b;
}

std::string stateName(const std::string* content) {
    return content == nullptr ? "missing" : std::to_string(content->size()) + " bytes";
}

class KillLoopTest : public ::testing::TestWithParam<Operation> {
protected:
    static void SetUpTestSuite() {
        templateRoot = makeTemplate(templateProblem);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!templateRoot.empty()) fs::remove_all(templateRoot, ignored);
        templateRoot.clear();
    }

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        if (!killtest::haveStrace()) GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace refused)";
        if (!fs::exists(freedoom1Path)) GTEST_SKIP() << "freedoom is not installed";
        ASSERT_TRUE(!templateRoot.empty() && templateProblem.empty()) << templateProblem;
    }

    // A fresh machine from the template, with the operation's extra files.
    void makeMachine(KillMachine& machine, const Operation& operation) {
        ASSERT_TRUE(machine.ok());
        ASSERT_TRUE(machine.fillFrom(templateRoot));
        if (operation.prepare) operation.prepare(machine);
    }

    TraceOptions traceFor(const KillMachine& machine, const Operation& operation) {
        TraceOptions options;
        for (const std::string& path : operation.watched) options.watched.push_back(machine.onC(path));
        return options;
    }

    // The whole file is the old one or the new one.
    void expectOldOrNew(const std::string& path, const Snapshot& before, const Snapshot& after, const Snapshot& now) {
        const std::string* current = find(now, path);
        EXPECT_TRUE(sameState(current, find(before, path)) || sameState(current, find(after, path)))
            << path << " is " << stateName(current) << ", neither the old (" << stateName(find(before, path))
            << ") nor the new file (" << stateName(find(after, path)) << ")";
    }

    // Every PWAD is in its place unchanged, or whole in a trash file; and
    // every trash file is whole.
    void expectPwadsKept(const Snapshot& before, const Snapshot& now) {
        std::vector<std::string> trashed;  // the PWADs whole trash files hold
        for (const auto& [path, content] : now) {
            if (path.rfind("ZORBIN/TRASH/", 0) != 0 || fs::path(path).extension() != ".DTF") continue;
            bool whole = false;
            for (const char* pwad : {onePath, twoPath}) {
                const std::string& bytes = before.at(pwad);
                const std::string name = fs::path(pwad).filename().string();
                if (content.size() == bytes.size() + trashHeaderSize && content.compare(0, 11, "ZORBINTRASH") == 0 &&
                    content.compare(267, 12, name + std::string(12 - name.size(), '\0')) == 0 &&
                    content.compare(trashHeaderSize, std::string::npos, bytes) == 0) {
                    trashed.push_back(pwad);
                    whole = true;
                }
            }
            EXPECT_TRUE(whole) << path << " is a cut trash file of " << content.size() << " bytes";
        }
        for (const char* pwad : {onePath, twoPath}) {
            const std::string* inPlace = find(now, pwad);
            if (inPlace != nullptr) {
                EXPECT_TRUE(*inPlace == before.at(pwad)) << pwad << " was changed in place";
            } else {
                EXPECT_NE(std::count(trashed.begin(), trashed.end(), pwad), 0)
                    << pwad << " is gone and no whole trash file holds it";
            }
        }
    }

    // A launch batch left on the disk names ZORBIN.WAD: that file must be
    // the whole one the batch was written with.
    void expectBatchNamesWholeWad(const Snapshot& before, const Snapshot& after, const Snapshot& now) {
        const std::string* batch = find(now, batchPath);
        if (batch == nullptr) return;
        const std::string* wad = find(now, combinedPath);
        if (sameState(batch, find(before, batchPath)) && !sameState(batch, find(after, batchPath))) {
            EXPECT_TRUE(sameState(wad, find(before, combinedPath)))
                << "the last run's batch is left beside a ZORBIN.WAD of " << stateName(wad) << " that is not whole";
        } else {
            EXPECT_TRUE(sameState(wad, find(after, combinedPath)))
                << "a new batch is left beside a ZORBIN.WAD of " << stateName(wad) << " that is not whole";
        }
    }

    // The front end starts again to its main window, with no warning, and
    // leaves with 0: by Alt-X, or by the operation done again, which must
    // then leave the files a clean run leaves.
    void expectCleanRestart(const KillMachine& machine, const Operation& operation, const Snapshot& after) {
        TraceOptions plain;
        plain.traced = false;
        FrontEnd again(machine, plain);
        // Without ZORBIN.INI the start is a first start again, and its
        // first-run steps end with a rescan.
        ASSERT_TRUE(again.waitUntil([&] { return screenShows(again, readyText) || screenShows(again, setupGreeting); }))
            << again.screen();
        if (screenShows(again, setupGreeting)) {
            EXPECT_TRUE(driveSetupStart(again, machine)) << again.screen();
            return;
        }
        EXPECT_EQ(again.screen().find("corrupted"), std::string::npos) << again.screen();
        if (operation.repeatAfterKill) {
            ASSERT_TRUE(operation.drive(again, machine)) << again.screen();
            const Snapshot now = snapshotOf(machine);
            for (const char* path : {combinedPath, batchPath, responsePath, iniPath})
                EXPECT_TRUE(sameState(find(now, path), find(after, path))) << path << " differs from a clean run's";
            return;
        }
        again.keys("M-x");
        ASSERT_TRUE(again.waitForEnd()) << again.screen();
        EXPECT_EQ(again.exitStatus(), 0) << again.screen();
    }

    static std::string templateRoot;
    static std::string templateProblem;
};

std::string KillLoopTest::templateRoot;
std::string KillLoopTest::templateProblem;

TEST_P(KillLoopTest, KilledAtEachPointLeavesFilesWholeAndStartsAgain) {
    const Operation& operation = GetParam();
    // The dry runs' logs, removed also when an assertion ends the test.
    struct LogDirectory {
        std::string path;
        ~LogDirectory() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } logDirectory{templateRoot + "-" + operation.name};
    const std::string& logs = logDirectory.path;
    fs::create_directories(logs);

    // Dry run 1: the start-up alone, to know the calls before the operation.
    std::map<std::string, int> startup;
    {
        KillMachine machine;
        makeMachine(machine, operation);
        TraceOptions options = traceFor(machine, operation);
        options.logPath = logs + "/startup.log";
        {
            FrontEnd front(machine, options);
            ASSERT_TRUE(front.waitForText(operation.ready)) << front.screen();
            ASSERT_TRUE(front.killNow());
        }
        startup = killtest::countCalls(options.logPath);
    }

    // Dry run 2: the whole operation, for its calls and the new files.
    Snapshot before, after;
    std::vector<KillPoint> points;
    {
        KillMachine machine;
        makeMachine(machine, operation);
        before = snapshotOf(machine);
        TraceOptions options = traceFor(machine, operation);
        options.logPath = logs + "/whole.log";
        {
            FrontEnd front(machine, options);
            ASSERT_TRUE(front.waitForText(operation.ready)) << front.screen();
            ASSERT_TRUE(operation.drive(front, machine)) << front.screen();
            if (!operation.leavesByItself) {
                ASSERT_TRUE(front.killNow());
            }
        }
        after = snapshotOf(machine);
        const std::vector<KillPoint> own = killtest::operationCalls(killtest::callsInOrder(options.logPath), startup);
        ASSERT_FALSE(own.empty()) << "the operation made no call on its files";
        points = killtest::spread(own, pointsPerOperation);
        std::printf("[ %s ] %zu calls on its files, killed at %zu of them\n", operation.name.c_str(), own.size(),
                    points.size());
    }
    for (const KillPoint& point : points) {
        SCOPED_TRACE("killed entering " + point.describe());
        KillMachine machine;
        makeMachine(machine, operation);
        TraceOptions options = traceFor(machine, operation);
        options.kill = &point;
        {
            FrontEnd front(machine, options);
            ASSERT_TRUE(front.waitForText(operation.ready)) << front.screen();
            operation.drive(front, machine);
            if (!front.waitForEnd(5)) {
                front.killNow();
                ADD_FAILURE() << "the kill point was not reached";
            }
            EXPECT_EQ(front.exitStatus(), 128 + SIGKILL);
        }
        const Snapshot now = snapshotOf(machine);
        expectOldOrNew(iniPath, before, after, now);
        expectOldOrNew(listPath, before, after, now);
        expectPwadsKept(before, now);
        expectBatchNamesWholeWad(before, after, now);
        expectCleanRestart(machine, operation, after);
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, KillLoopTest, ::testing::ValuesIn(operations()),
                         [](const ::testing::TestParamInfo<Operation>& info) { return info.param.name; });

}  // namespace
