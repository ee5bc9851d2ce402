// The editor and shell batches as the machine's command interpreter runs
// them: the editor is started in its directory with the PWAD's file (as a
// host path) and its parameters, the shell hint shows and EXIT continues
// the batch, and the real reload stub brings the main program back (a
// stand-in ZORBIN.EXE notes that it was started).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launch/tests/batch_machine_fixture.h"
#include "launch/ui/editor_run.h"

namespace {

struct EditorRunMachineTest : launchtest::BatchMachineFixture {
    void SetUp() override {
        BatchMachineFixture::SetUp();
        script("ZORBIN/ZORBIN.EXE", "echo started > '" + drive.host("BACK.TXT") + "'");
    }
};

TEST_F(EditorRunMachineTest, EditorGetsThePwadInItsDirectoryAndTheFrontEndComesBack) {
    EditorRecord& e = settings().editor;
    std::strcpy(e.EditorDir, "C:\\DMAPEDIT");
    std::strcpy(e.EditorExe, "DMAPEDIT.EXE");
    std::strcpy(e.AdditionalParams, "-v");
    std::strcpy(settings().editorRun.params, "C:\\WADS\\ARENA.WAD");
    drive.writeFile("WADS/ARENA.WAD", "PWAD");
    script("DMAPEDIT/DMAPEDIT.EXE",
           "printf '[%s]\\n' \"$@\" > '" + drive.host("ARGS.TXT") + "'; pwd >> '" + drive.host("ARGS.TXT") + "'");
    ASSERT_EQ(writeEditorBatch(), 1);
    const std::string screen = runBatch("");
    const std::string wad = std::filesystem::canonical(drive.host("WADS/ARENA.WAD")).string();
    const std::string dir = std::filesystem::canonical(drive.host("DMAPEDIT")).string();
    EXPECT_EQ(drive.readFile("ARGS.TXT"), "[" + wad + "]\n[-v]\n" + dir + "\n") << screen;
    EXPECT_EQ(drive.readFile("BACK.TXT"), "started\n") << screen;
    EXPECT_NE(screen.find("Reloading ZORBIN..."), std::string::npos) << screen;
}

TEST_F(EditorRunMachineTest, BatchFileEditorReturnsToTheBatch) {
    EditorRecord& e = settings().editor;
    std::strcpy(e.EditorDir, "C:\\EDITOR");
    std::strcpy(e.EditorExe, "EDIT.BAT");
    std::strcpy(settings().editorRun.params, "MAP.WAD");
    drive.writeFile("EDITOR/EDIT.BAT", "@echo off\r\necho editing the map\r\n");
    ASSERT_EQ(writeEditorBatch(), 1);
    const std::string screen = runBatch("");
    EXPECT_NE(screen.find("editing the map"), std::string::npos) << screen;
    // Without CALL the interpreter would end with the editor's batch.
    EXPECT_EQ(drive.readFile("BACK.TXT"), "started\n") << screen;
}

TEST_F(EditorRunMachineTest, ShellShowsTheHintAndExitReturnsToTheFrontEnd) {
    ASSERT_EQ(writeShellBatch(), 1);
    const std::string screen = runBatch("exit\n");
    EXPECT_NE(screen.find("Type Exit to return to ZORBIN..."), std::string::npos) << screen;
    EXPECT_EQ(drive.readFile("BACK.TXT"), "started\n") << screen;
}

}  // namespace
