// The "Editor Settings" dialog: layout, the "-d" switch, which fields are
// made capitals on OK, the refused ";" in the parameters, and AutoSearch.
#include <gtest/gtest.h>

#include <cstring>

#include "app/tests/settings_dialog_fixture.h"
#include "app/ui/editor_config_dialog.h"

namespace {

using namespace tui;
using settings_dialog_testing::SettingsDialogFixture;

// The dialog is 62 x 22 in the middle of the screen: its cell (0,0) is the
// screen's (9,1).
constexpr int dx = 9, dy = 1;

struct EditorConfigDialogTest : SettingsDialogFixture {
    TEditorConfigDlg* dialog = nullptr;
    void SetUp() override {
        SettingsDialogFixture::SetUp();
        EditorRecord& e = settings().editor;
        std::strcpy(e.EditorDir, "C:\\DMAPEDIT");
        std::strcpy(e.EditorExe, "DMAPEDIT.EXE");
        std::strcpy(e.AdditionalParams, "-v");
        e.PassFileName = 1;
        e.PassdSwitch = 0;
    }
    void open() {
        screen.start([this] { result = runEditorConfigDialog(&root, &progress, &window, &pwadListStandIn); });
        screen.runUntilIdle();
        dialog = dynamic_cast<TEditorConfigDlg*>(root.current);
        ASSERT_NE(dialog, nullptr);
    }
    void toPassdSwitch() { keys({kbTab, kbTab, kbTab, kbTab, kbTab}); }
    void toParams() { keys({kbTab, kbTab, kbTab}); }
};

TEST_F(EditorConfigDialogTest, CaptionsFieldsAndHints) {
    open();
    const struct {
        const char* text;
        int x, y;
    } cases[] = {
        {"Editor Directory:", 2, 2},
        {"C:\\DMAPEDIT", 3, 3},
        {"Enter the name of your map editor (including the extension", 2, 5},
        {"(.EXE or .BAT)).  If you use a batch file to run your", 2, 6},
        {"editor that loads/unloads your vesa driver, enter the name", 2, 7},
        {"of the batch file including the .BAT extension:", 2, 8},
        {"DMAPEDIT.EXE", 3, 9},
        {"AutoSearch...", 18, 9},
        {"Enter the parameters that will be passed to DMapEdit", 2, 11},
        {"(or heaven forbid, another map editor)each time it is run.", 2, 12},
        {"(see your DMapEdit docs for available parameters):", 2, 13},
        {"-v", 3, 14},
        {"Pass Pwad filename to editor", 7, 16},
        {"Pass -d switch to DMapEdit", 7, 17},
    };
    for (const auto& c : cases) EXPECT_EQ(screen.find(c.text), (TPoint{dx + c.x, dy + c.y})) << c.text;
    EXPECT_EQ(screen.find("Editor Settings").y, dy);
    EXPECT_EQ(screen.find("OK").y, dy + 19);
    EXPECT_EQ(dialog->dataSize(), sizeof(EditorRecord));
    EXPECT_EQ(screen.focusedView(), dialog->editorDir);
    EXPECT_EQ(dialog->editorDir->getHelpCtx(), 2137);
    EXPECT_EQ(dialog->editorExe->getHelpCtx(), 2138);
    EXPECT_EQ(dialog->params->getHelpCtx(), 2139);
    EXPECT_EQ(dialog->passFileNameBox->getHelpCtx(), hcNoContext);
    EXPECT_EQ(dialog->passdSwitchBox->getHelpCtx(), hcNoContext);
}

TEST_F(EditorConfigDialogTest, MarkingTheDSwitchPassesTheDirectoryAndClearingItEmptiesTheParameters) {
    open();
    toPassdSwitch();
    keys({kbSpace});
    EXPECT_EQ(dialog->params->data, "-dC:\\DMAPEDIT");  // "-v" is replaced
    keys({kbSpace});
    EXPECT_EQ(dialog->params->data, "");
}

TEST_F(EditorConfigDialogTest, TheDSwitchTakesTheDirectoryAsTyped) {
    open();
    type("d:\\tools\\dme");
    toPassdSwitch();
    keys({kbSpace});
    EXPECT_EQ(dialog->params->data, "-dD:\\TOOLS\\DME");
    keys({kbEnter});
    ASSERT_TRUE(screen.finished());
    EXPECT_STREQ(settings().editor.AdditionalParams, "-dD:\\TOOLS\\DME");
    EXPECT_EQ(settings().editor.PassdSwitch, 1);
}

TEST_F(EditorConfigDialogTest, OkMakesCapitalsOfDirectoryAndProgramButNotOfTheParameters) {
    std::strcpy(settings().editor.EditorDir, "c:\\dmapedit");  // a hand-edited ZORBIN.INI
    std::strcpy(settings().editor.EditorExe, "dme.bat");
    open();
    toParams();
    type("-x foo -Bar");
    keys({kbEnter});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(settings().editor.EditorDir, "C:\\DMAPEDIT");
    EXPECT_STREQ(settings().editor.EditorExe, "DME.BAT");
    EXPECT_STREQ(settings().editor.AdditionalParams, "-x foo -Bar");
    ASSERT_EQ(window.heard.size(), 1u);
    EXPECT_EQ(window.heard[0], &pwadListStandIn);
}

TEST_F(EditorConfigDialogTest, CancelLeavesTheRecordAndStillTellsTheWindow) {
    EditorRecord before = settings().editor;
    open();
    type("x:\\other");
    toPassdSwitch();
    keys({kbSpace, kbEsc});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmCancel);
    EXPECT_EQ(std::memcmp(&before, &settings().editor, sizeof before), 0);
    EXPECT_EQ(window.heard.size(), 1u);
}

TEST_F(EditorConfigDialogTest, ASemicolonInTheParametersIsRefusedWithAMessage) {
    open();
    toParams();
    type("-a;b");
    EXPECT_EQ(dialog->params->data, "-a;b");  // typing is let through
    keys({kbEnter});
    EXPECT_FALSE(screen.finished());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TParamsValidator::errorText());
    EXPECT_EQ(messageKinds[0], mfError);
    EXPECT_EQ(screen.focusedView(), dialog->params);
    EXPECT_STREQ(settings().editor.AdditionalParams, "-v");
    keys({kbEnd, kbBack, kbBack, kbEnter});  // "-a" is fine
    ASSERT_TRUE(screen.finished());
    EXPECT_STREQ(settings().editor.AdditionalParams, "-a");
}

TEST_F(EditorConfigDialogTest, TheParametersValidator) {
    TParamsValidator v;
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"", true}, {"-dC:\\DMAPEDIT -x", true}, {";", false}, {"-a ;comment", false}};
    for (const auto& c : cases) EXPECT_EQ(v.isValid(c.text), c.valid) << c.text;
}

TEST_F(EditorConfigDialogTest, AutoSearchFillsTheEditorDirectory) {
    put('C', "GAMES/DOOM2/DMAPEDIT.EXE");
    open();
    click(dx + 20, dy + 9);
    ASSERT_GE(screen.find("Drive(s) to search:").x, 0);
    keys({kbEnter});
    EXPECT_EQ(dialog->editorDir->data, "C:\\GAMES\\DOOM2");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(progress.showed("C:\\GAMES\\DOOM2", 2));
    keys({kbEnter});
    ASSERT_TRUE(screen.finished());
    EXPECT_STREQ(settings().editor.EditorDir, "C:\\GAMES\\DOOM2");
}

TEST_F(EditorConfigDialogTest, AnEditorOnNoListedDriveIsReported) {
    open();
    click(dx + 20, dy + 9);
    keys({kbEnter});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "File [DMAPEDIT.EXE] not found on requested drive(s).");
    EXPECT_EQ(dialog->editorDir->data, "C:\\DMAPEDIT");
}

TEST_F(EditorConfigDialogTest, WithNowhereToRunItGivesZeroAndNothingChanges) {
    EditorRecord before = settings().editor;
    EXPECT_EQ(runEditorConfigDialog(nullptr, &progress, &window, &pwadListStandIn), 0);  // no desktop here
    EXPECT_EQ(std::memcmp(&before, &settings().editor, sizeof before), 0);
    EXPECT_TRUE(window.heard.empty());
}

}  // namespace
