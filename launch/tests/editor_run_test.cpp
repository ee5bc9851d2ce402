// The map editor and DOS shell runs: ZORB-IN.BAT byte for byte, the request
// under the driver method, the missing editor with its keystrokes, long
// settings that cannot be passed whole, and the "Run Map Editor" dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/main_window.h"
#include "launch/launch_batch.h"
#include "launch/ui/editor_run.h"

namespace {

using namespace tui;
using uitest::UiFixture;

// The three lines that bring ZORBIN back after an external program: change to drive C:, change to
// the program directory, start MOLTrake. The drive line comes before cd because cd alone leaves
// the current drive as it is. The directory has to match the programDir given in SetUp.
const char* const tail = "C:\r\ncd C:\\ZORBIN\r\nMOLTrake\r\n";

// The tests set settings().editor, settings().editorRun and runState(), then look for the outcome
// in the return value, in ZORB-IN.BAT on the test drive, in the request strings of runState() and
// in the message boxes collected in `boxes`. Tests that need a selected PWAD also open the main
// window.
struct EditorRunTest : UiFixture {
    MainWindow* window = nullptr;
    // Neither cmOK nor cmCancel, so a dialog that has not returned fails the comparison.
    uint16_t result = 0xFFFF;

    void SetUp() override {
        UiFixture::SetUp();
        // The run state outlives a single test, so it is cleared before programDir is set and once
        // more in TearDown; otherwise startedByDriver from one test would send the next one down
        // the driver path.
        resetRunState();
        runState().programDir = "C:\\ZORBIN";
        put("ZORBIN/MOLTRAKE.EXE");
        put("DMAPEDIT/DMAPEDIT.EXE");
        EditorRecord& e = settings().editor;
        std::strcpy(e.EditorDir, "C:\\DMAPEDIT");
        std::strcpy(e.EditorExe, "DMAPEDIT.EXE");
        // An empty text still leaves its separating space: the editor line then ends in a blank
        // before the line break.
        e.AdditionalParams[0] = '\0';
        e.PassFileName = 1;
    }
    void TearDown() override {
        UiFixture::TearDown();
        // openWindow creates the window with new and the fixture keeps the pointer, so it is
        // destroyed here; it is null in tests that open no window.
        if (window != nullptr) TObject::destroy(window);
        resetRunState();
    }
    void put(const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(drive.host(name)).parent_path());
        drive.writeFile(name, "MZ");
    }
    // The main window over a catalogue holding C:\WADS\ARENA.WAD (or none).
    MainWindow& openWindow(bool withPwad = true) {
        if (withPwad) {
            uitest::ListedPwad p;
            p.directory = "C:\\WADS";
            p.name = "ARENA";
            p.maps = {{"E1M1", 100}};
            writeList({p});
        }
        // The list has to be written before this point, since the window is given its file name on
        // construction. Without a list the window adds a notice to `boxes`, which a test must
        // clear before counting its own.
        window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
        return *window;
    }
    std::string batch() { return drive.readFile("ZORB-IN.BAT"); }
    void driverMethod() {
        settings().UseZEM = 1;
        runState().startedByDriver = 1;
    }
    void type(const char* text) {
        screen.pushText(text);
        screen.runUntilIdle();
    }
};

// The line is a prefix, the program, a space, the parameters, a space and the additional
// parameters. The prefix is "CALL " for a batch file and one space otherwise: "EDIT.BAT", "X.WAD"
// and "-d" give "CALL EDIT.BAT X.WAD -d". Without CALL, DOS would not come back to ZORB-IN.BAT and
// the lines that reload ZORBIN would not run. Both separators stay when the texts are empty, hence
// the two trailing spaces after "BAT".
TEST(EditorCommandLine, Forms) {
    const struct {
        const char *exe, *params, *extra, *line;
    } cases[] = {
        {"DMAPEDIT.EXE", "C:\\WADS\\ARENA.WAD", "", " DMAPEDIT.EXE C:\\WADS\\ARENA.WAD "},
        {"EDIT.BAT", "X.WAD", "-d", "CALL EDIT.BAT X.WAD -d"},
        {"edit.bat", "", "", "CALL edit.bat  "},
        {"EDIT.BATX", "", "-v", " EDIT.BATX  -v"},
        {"BAT", "", "", " BAT  "},
        {".BAT", "", "", "CALL .BAT  "},
    };
    for (const auto& c : cases) EXPECT_EQ(editorCommandLine(c.exe, c.params, c.extra), c.line) << c.exe;
}

// A batch name ends in ".BAT" in upper or lower case. The dot counts, so "EDITBAT" and "BAT" fail,
// while ".bat" with nothing before it passes.
TEST(EditorCommandLine, BatchFileNames) {
    const struct {
        const char* name;
        bool batch;
    } cases[] = {{"EDIT.BAT", true}, {"e.Bat", true}, {".bat", true}, {"BAT", false}, {"", false},
                 {"EDIT.EXE", false}, {"EDIT.BA", false}, {"EDITBAT", false}};
    for (const auto& c : cases) EXPECT_EQ(isBatchFileName(c.name), c.batch) << c.name;
}

TEST_F(EditorRunTest, EditorBatchOfTheExample) {
    std::strcpy(settings().editorRun.params, "C:\\WADS\\ARENA.WAD");
    openWindow();
    EXPECT_EQ(prepareEditorRun(), 1);
    EXPECT_EQ(batch(), std::string("@echo off\r\nC:\r\ncd C:\\DMAPEDIT\r\n DMAPEDIT.EXE C:\\WADS\\ARENA.WAD \r\n") + tail);
    EXPECT_TRUE(boxes.empty());
}

// The pause line belongs between the editor and the return lines, so that the editor's last output
// can be read before ZORBIN starts again.
TEST_F(EditorRunTest, BatchEditorIsCalledAndPauseFollowsItsLine) {
    put("DMAPEDIT/EDIT.BAT");
    std::strcpy(settings().editor.EditorExe, "EDIT.BAT");
    std::strcpy(settings().editor.AdditionalParams, "-dC:\\DMAPEDIT");
    std::strcpy(settings().editorRun.params, "A.WAD");
    settings().programs.PauseScreen = 1;
    EXPECT_EQ(writeEditorBatch(), 1);
    EXPECT_EQ(batch(),
              std::string("@echo off\r\nC:\r\ncd C:\\DMAPEDIT\r\nCALL EDIT.BAT A.WAD -dC:\\DMAPEDIT\r\npause\r\n") + tail);
}

TEST_F(EditorRunTest, MissingEditorSaysSoAndOpensTheEditorSettings) {
    std::strcpy(settings().editor.EditorExe, "GONE.EXE");
    EXPECT_EQ(writeEditorBatch(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't find map editor: \nC:\\DMAPEDIT\\GONE.EXE");
    // The low byte holds the kind of box; the mask drops the button flags above it.
    EXPECT_EQ(boxes[0].options & 0xFF, mfError);
    // Alt+E (character 0, scan code 12h in the high byte), then a plain "E" with scan code 0.
    EXPECT_EQ(waitingKeys(), (std::vector<uint16_t>{0x1200, 'E'}));
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

// The stub is looked for after the batch has been written, so a result of 0 does not mean that
// ZORB-IN.BAT is absent. Callers have to go by the result.
TEST_F(EditorRunTest, MissingReloadStubIsReportedAfterTheBatch) {
    std::filesystem::remove(drive.host("ZORBIN/MOLTRAKE.EXE"));
    EXPECT_EQ(writeShellBatch(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, missingReloadStubMessage);
    EXPECT_TRUE(drive.exists("ZORB-IN.BAT"));
}

TEST_F(EditorRunTest, EditorUnderTheDriverMethodFillsTheRequestAndWritesNoBatch) {
    driverMethod();
    std::strcpy(settings().editorRun.params, "C:\\WADS\\ARENA.WAD");
    std::strcpy(settings().editor.AdditionalParams, "-dC:\\DMAPEDIT");
    EXPECT_EQ(writeEditorBatch(), 1);
    EXPECT_EQ(runState().requestProgram, "C:\\DMAPEDIT\\DMAPEDIT.EXE");
    // The two texts are joined by one space, without the prefix that a batch line carries.
    EXPECT_EQ(runState().requestArgs, "C:\\WADS\\ARENA.WAD -dC:\\DMAPEDIT");
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

TEST_F(EditorRunTest, ArgumentsTooLongForTheDriverAreRefused) {
    driverMethod();
    // 93 + 1 + 127 = 221 characters of arguments, against the driver's 128. A refusal leaves both
    // request strings as they were, here empty from the reset. memset writes no terminator, so it
    // is added by hand.
    std::memset(settings().editorRun.params, 'P', 93);
    settings().editorRun.params[93] = '\0';
    std::memset(settings().editor.AdditionalParams, 'A', 127);
    settings().editor.AdditionalParams[127] = '\0';
    EXPECT_EQ(writeEditorBatch(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("are too long for the loader driver"), std::string::npos);
    EXPECT_EQ(runState().requestProgram, "");
    EXPECT_EQ(runState().requestArgs, "");
}

TEST_F(EditorRunTest, LongestSettingsFitTheBatchWhole) {
    // The longest editor directory that DOS can still name the editor in,
    // 93 characters of parameter text and 127 of additional parameters:
    // every line is written whole.
    std::string dir = "C:";
    std::string host;
    // Builds the same directory twice, in DOS spelling for the setting and with slashes for the
    // host. Seven steps of 9 characters after "C:" make 65, and "\DMAPEDIT.EXE" brings the path to
    // 78, within the 79 that DOS takes.
    for (int i = 0; i < 7; ++i) {
        dir += "\\DDDDDDDD";
        host += "DDDDDDDD/";
    }
    std::strcpy(settings().editor.EditorDir, dir.c_str());
    put(host + "DMAPEDIT.EXE");
    std::memset(settings().editorRun.params, 'P', 93);
    settings().editorRun.params[93] = '\0';
    std::memset(settings().editor.AdditionalParams, 'A', 127);
    settings().editor.AdditionalParams[127] = '\0';
    ASSERT_EQ(writeEditorBatch(), 1) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(batch(), "@echo off\r\nC:\r\ncd " + dir + "\r\n DMAPEDIT.EXE " + std::string(93, 'P') + " " +
                           std::string(127, 'A') + "\r\n" + tail);
}

TEST_F(EditorRunTest, DirectoryAtTheSettingsLimitIsAMissingEditor) {
    // 93 characters: more than a DOS path holds, so the editor cannot be
    // found there; nothing overflows on the way.
    const std::string dir = "C:\\" + std::string(90, 'D');
    std::strcpy(settings().editor.EditorDir, dir.c_str());
    EXPECT_EQ(writeEditorBatch(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't find map editor: \n" + dir + "\\DMAPEDIT.EXE");
    EXPECT_FALSE(drive.exists("ZORB-IN.BAT"));
}

// PauseScreen is set to show that it has no effect here: the shell itself waits until the user
// types Exit. The return lines are still needed, as the user may have changed drive or directory
// meanwhile.
TEST_F(EditorRunTest, ShellBatchHasNoPauseLine) {
    settings().programs.PauseScreen = 1;
    EXPECT_EQ(prepareShellRun(), 1);
    EXPECT_EQ(batch(), std::string("@echo off\r\ncls\r\necho Type Exit to return to ZORBIN...\r\ncommand\r\n") + tail);
}

TEST_F(EditorRunTest, ShellUnderTheDriverMethod) {
    driverMethod();
    // An existing batch with known contents shows that the driver method neither rewrites nor
    // deletes the file.
    drive.writeFile("ZORB-IN.BAT", "earlier");
    EXPECT_EQ(writeShellBatch(), 1);
    EXPECT_EQ(runState().requestProgram, "COMMAND.COM");
    EXPECT_EQ(runState().requestArgs, "");
    EXPECT_EQ(batch(), "earlier");
}

TEST_F(EditorRunTest, NoSelectedPwadWithPassFileNameDoesNothing) {
    std::strcpy(settings().editorRun.params, "left");
    openWindow(false);
    boxes.clear();  // the window's notice of an empty catalogue
    // Called directly and not through screen.start, because it returns before a dialog opens. The
    // earlier parameter text must survive.
    EXPECT_EQ(runEditorDialog(&root, frontEnd()), cmCancel);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(settings().editorRun.params, "left");
}

// Skipping the dialog does not skip the work: the parameter text is still made afresh from the
// selected PWAD, or emptied when PassFileName is 0, so the path from the first run must not linger
// into the second.
TEST_F(EditorRunTest, DialogSkippedWhenDisabled) {
    settings().editorRun.DisableEdRunDlg = 1;
    openWindow();
    EXPECT_EQ(runEditorDialog(&root, frontEnd()), cmOK);
    EXPECT_STREQ(settings().editorRun.params, "C:\\WADS\\ARENA.WAD");
    settings().editor.PassFileName = 0;
    EXPECT_EQ(runEditorDialog(&root, frontEnd()), cmOK);
    EXPECT_STREQ(settings().editorRun.params, "");
}

TEST_F(EditorRunTest, DialogShowsTheFileParameterAndStoresTheChoices) {
    openWindow();
    // The dialog is modal and returns when it is closed, so it runs under screen.start while the
    // test sends keys. `result` is read after screen.stop.
    screen.start([this] { result = runEditorDialog(&root, frontEnd()); });
    screen.runUntilIdle();
    const int x0 = (80 - 58) / 2, y0 = (25 - 16) / 2;
    EXPECT_EQ(screen.find("Run Map Editor").y, y0);
    EXPECT_EQ(cells(x0 + 2, y0 + 2, 48), "The parameter(s) below are formated to be passed");
    EXPECT_EQ(cells(x0 + 2, y0 + 6, 43), "DMAPEDIT.GET file in your ZORBIN directory.");
    EXPECT_EQ(cells(x0 + 2, y0 + 8, 20), "Editor Parameter(s):");
    EXPECT_EQ(cells(x0 + 3, y0 + 9, 17), "C:\\WADS\\ARENA.WAD");
    EXPECT_EQ(screen.focusedView()->getHelpCtx(), hcEditorParams);
    // End moves the cursor behind the path and drops the selection; otherwise the typed text would
    // replace the path.
    keys({kbEnd});
    type(" -v");
    keys({kbTab});
    EXPECT_EQ(screen.focusedView()->getHelpCtx(), hcDisableEdRunDlg);
    keys({kbSpace, kbEnter});
    screen.stop();
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(settings().editorRun.params, "C:\\WADS\\ARENA.WAD -v");
    EXPECT_EQ(settings().editorRun.DisableEdRunDlg, 1);
}

// The dialog opens with the path of the selected PWAD, not with "last". Neither that path nor the
// ticked box may reach the settings unless OK is chosen.
TEST_F(EditorRunTest, CancelledDialogKeepsTheLastRun) {
    std::strcpy(settings().editorRun.params, "last");
    openWindow();
    screen.start([this] { result = runEditorDialog(&root, frontEnd()); });
    screen.runUntilIdle();
    keys({kbTab, kbSpace, kbEsc});
    screen.stop();
    EXPECT_EQ(result, cmCancel);
    EXPECT_STREQ(settings().editorRun.params, "last");
    EXPECT_EQ(settings().editorRun.DisableEdRunDlg, 0);
}

}  // namespace
