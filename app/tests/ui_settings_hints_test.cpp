// The status line under the settings dialogs: the hint of each field
// follows the focus as Tab walks the dialog, and controls without a help
// context leave the line empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/application.h"
#include "app/ui/config_dialog.h"
#include "app/ui/drive_list_dialog.h"
#include "app/ui/editor_config_dialog.h"
#include "core/settings.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/text/text.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/tui.h"

namespace {

using namespace tui;

// Only the program's status line around an empty desktop.
class HintApp : public TApplication {
public:
    // TProgInit is a virtual base, so this most derived class has to initialise it. Taking the
    // status line from TVovoDedevApp brings in the real hints, while menu bar and desktop are the
    // stock ones.
    HintApp() : TProgInit(&TVovoDedevApp::initStatusLine, &TProgram::initMenuBar, &TApplication::initDeskTop) {}
};

// The status line is padded with blanks; without them a line that has no hint compares equal to
// "".
std::string trimmed(const std::string& s) { return std::string(text::trim(s, " ")); }

// Members are destroyed in reverse order, so the application goes before the screen and the
// machine it runs on.
struct SettingsHintsTest : ::testing::Test {
    dos::testing::TempMachine machine{"C"};
    HeadlessScreen screen{80, 25};
    HintApp app;

    void SetUp() override { resetToDefaults(settings()); }
    // The dialog is still open when a test ends, so the screen is stopped before the shared
    // settings are reset for the next test.
    void TearDown() override {
        screen.stop();
        resetToDefaults(settings());
    }
    // Each hint in turn, one Tab between them.
    void expectHints(const std::vector<std::string>& hints) {
        // The first hint belongs to the field focused on opening, so no Tab precedes it. The
        // screen has to be idle before its text is read.
        for (size_t i = 0; i < hints.size(); ++i) {
            if (i > 0) screen.pushKey(kbTab);
            screen.runUntilIdle();
            EXPECT_EQ(trimmed(screen.statusLineText()), hints[i]) << "after " << i << " Tab(s)";
        }
    }
};

TEST_F(SettingsHintsTest, ZorbinSettings) {
    screen.start([] { runZorbinConfigDialog(TProgram::deskTop, nullptr, nullptr, nullptr); });
    expectHints({
        "Enter the directory where your DOOM 1 files are",
        "Enter the name of your DOOM program (DOOM.EXE)",
        "",  // AutoSearch...
        "Enter the directory where your DOOM 2 files are",
        "Enter the name of your DOOM2 program (DOOM2.EXE)",
        "",
        "Allows you to view any possible errors by pausing the screen",
        "Uses the selected pwad in the list for editing or playing",
    });
}

TEST_F(SettingsHintsTest, EditorSettings) {
    screen.start([] { runEditorConfigDialog(TProgram::deskTop, nullptr, nullptr, nullptr); });
    // The order is the Tab order, and an empty entry is a stop without a hint, so adding or moving
    // a control shifts the entries after it.
    expectHints({
        "Enter the directory that contains your map editor",
        "Enter the name of your map editor, or the bat file that loads it",
        "",
        "Enter any parameters that will be passed to your editor",
        "",
        "",
    });
}

TEST_F(SettingsHintsTest, DriveList) {
    screen.start([] { runDriveListDialog(TProgram::deskTop, settings().SearchDrives, sizeof settings().SearchDrives); });
    // A single hint means no Tab is sent: only the field focused on opening is checked.
    expectHints({"Example: CDF   would search drives C:,D:, and F:"});
}

}  // namespace
