// "Additional Game Settings" and "Run Game Demo" on the in-memory screen:
// layout and hints, what OK stores (and that it rewrites the game's chat
// macros), the refused characters, and cancelling.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "launch/chat_macros.h"
#include "launch/ui/game_options_dialog.h"

namespace {

using namespace tui;
using uitest::UiFixture;

// Both dialogs run modally on the in-memory screen: open starts one and leaves it waiting, type
// and keys work its fields, and close ends it so that `result` and the settings can be checked.
// Cell checks and reads through `dialog` belong between open and close.
struct GameOptionsDialogTest : UiFixture {
    uint16_t result = 0xFFFF;
    TDialog* dialog = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        std::strcpy(settings().programs.game[0].Dir, "C:\\DOOM");
        std::filesystem::create_directories(drive.host("DOOM"));
        // One line that has nothing to do with macros and one old macro, so that a rewrite shows
        // both what it keeps and what it replaces.
        drive.writeFile("DOOM/DEFAULT.CFG", "key_right 77\nchatmacro0 \"old\"\n");
    }
    // Takes the function that runs the dialog, so both dialogs share the same steps. Once the
    // screen is idle the modal dialog is the current view of root. A failed ASSERT leaves this
    // function but not the calling test.
    void open(uint16_t (*run)(TGroup*)) {
        screen.start([this, run] { result = run(&root); });
        screen.runUntilIdle();
        dialog = dynamic_cast<TDialog*>(root.current);
        ASSERT_NE(dialog, nullptr);
    }
    void type(const char* text) {
        screen.pushText(text);
        screen.runUntilIdle();
    }
    // The key has to be one that ends the dialog. Where OK is expected to be refused, a test sends
    // kbEnter through keys instead and goes on typing.
    void close(uint16_t key) {
        keys({key});
        screen.stop();
    }
    uint16_t help() { return screen.focusedView()->getHelpCtx(); }
    // Cells of the dialog, centred on the 80 x 25 screen.
    std::string at(int width, int height, int x, int y, int count) {
        // Integer division rounds the corner down: a 71 x 17 dialog starts at column 4, row 4, so
        // its cell (2, 6) is screen cell (6, 10).
        return cells((80 - width) / 2 + x, (25 - height) / 2 + y, count);
    }
};

TEST_F(GameOptionsDialogTest, LayoutAndHints) {
    // Index 3 is expected in row 6, which fits one macro to a row starting in row 3, below the
    // label.
    std::strcpy(settings().Macro[3], "third");
    open(runMoreGameOptionsDialog);
    EXPECT_EQ(dialog->dataSize(), 427u);
    EXPECT_EQ(screen.find("Additional Game Settings").y, 4);
    const struct {
        const char* text;
        int x, y;
    } cases[] = {
        {"NOTE: In multi-player mode, the", 2, 2},   {"first 3 settings below must have", 2, 3},
        {"the same value for each player.", 2, 4},   {"Load Saved Game (Slot 0-5):", 2, 6},
        {"Deathmatch Timer (1-999)..:", 2, 7},       {"Demo Buffer Size (Kbytes).:", 2, 8},
        {"Player Turbo Speed (1-250):", 2, 10},      {"Chat Macros:", 39, 2},
        {"third", 40, 6},                            {"Developers Mode", 7, 12},
    };
    for (const auto& c : cases) EXPECT_EQ(at(71, 17, c.x, c.y, static_cast<int>(std::strlen(c.text))), c.text) << c.text;
    // The hints in Tab order, which is not numeric order: the turbo field, 2034, comes after the
    // timer and the demo buffer. The ten macro fields share 2038, two stops have no hint, and the
    // last entry shows that Tab wraps round to the first field.
    const uint16_t order[] = {2033, 2035, 2036, 2034, 2037, 2038, 2038, 2038, 2038, 2038,
                              2038, 2038, 2038, 2038, 2038, hcNoContext, hcNoContext, 2033};
    for (uint16_t h : order) {
        EXPECT_EQ(help(), h);
        keys({kbTab});
    }
    close(kbEsc);
}

TEST_F(GameOptionsDialogTest, OkStoresEverythingAndRewritesTheMacros) {
    Settings& s = settings();
    open(runMoreGameOptionsDialog);
    type("3");
    keys({kbTab});
    type("20");
    keys({kbTab});
    type("64");
    keys({kbTab});
    type("999");  // the labels' ranges are not enforced
    keys({kbTab, kbSpace, kbTab});
    type("Hi; there");  // refused when the dialog is closed
    keys({kbEnter});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, TMacroValidator::errorText());
    EXPECT_EQ(std::string(s.LoadSavedGame), "");  // nothing taken while the dialog stays open
    // The refused field has the focus again, so no Tab is needed; Ctrl+Y empties it before the new
    // text.
    keys({kbCtrlY});
    type("Hi there");
    close(kbEnter);
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(s.LoadSavedGame, "3");
    EXPECT_STREQ(s.DeathmatchTimer, "20");
    EXPECT_STREQ(s.DemoBufferSize, "64");
    EXPECT_STREQ(s.Turbo, "999");
    EXPECT_EQ(s.DevParam, 1);
    EXPECT_STREQ(s.Macro[0], "Hi there");
    const std::string cfg = drive.readFile("DOOM/DEFAULT.CFG");
    // The expected text is built from the file without its old macro line: that line must be gone,
    // not followed by a second chatmacro0.
    EXPECT_EQ(cfg, rewriteChatMacros("key_right 77\n", s.Macro));
    EXPECT_NE(cfg.find("chatmacro0 \"Hi there\"\r\n"), std::string::npos);
    // The file as it was before the rewrite is kept under this name, with its own line ends.
    EXPECT_EQ(drive.readFile("DOOM/DEFAULT.OLD"), "key_right 77\nchatmacro0 \"old\"\n");
}

// The macros come from the settings and not from DEFAULT.CFG, so the "old" macro in the file is
// replaced even though nothing was typed.
TEST_F(GameOptionsDialogTest, OkWithoutChangesStillRewritesTheMacros) {
    open(runMoreGameOptionsDialog);
    close(kbEnter);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(drive.readFile("DOOM/DEFAULT.CFG"), rewriteChatMacros("key_right 77\n", settings().Macro));
    EXPECT_TRUE(boxes.empty());
}

// A failure to rewrite the macros is reported in a box, but it neither undoes the stored settings
// nor changes the cmOK result.
TEST_F(GameOptionsDialogTest, SettingsTakenEvenWhenTheConfigurationIsMissing) {
    std::filesystem::remove(drive.host("DOOM/DEFAULT.CFG"));
    open(runMoreGameOptionsDialog);
    type("5");
    close(kbEnter);
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(settings().LoadSavedGame, "5");
    ASSERT_EQ(boxes.size(), 1u);
    // rfind from position 0 tests that the message begins with this text; what follows it is left
    // open.
    EXPECT_EQ(boxes[0].text.rfind("Error opening DEFAULT.CFG in the DOOM directory.", 0), 0u);
}

TEST_F(GameOptionsDialogTest, LettersInANumberFieldAreRefused) {
    open(runMoreGameOptionsDialog);
    keys({kbTab});
    type("2x0");  // the picture takes digits only: the letter is refused as it is typed
    auto* timer = dynamic_cast<TInputLine*>(screen.focusedView());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->data, "20");
    close(kbEnter);
    EXPECT_STREQ(settings().DeathmatchTimer, "20");
}

TEST_F(GameOptionsDialogTest, CancelChangesNothing) {
    // A copy of the whole settings, compared byte by byte at the end, catches a change in fields
    // that this test does not name.
    const Settings before = settings();
    for (auto run : {runMoreGameOptionsDialog, runDemoDialog}) {
        open(run);
        type("7");
        keys({kbTab, kbDown});
        close(kbEsc);
        EXPECT_EQ(result, cmCancel);
    }
    EXPECT_EQ(std::memcmp(&before, &settings(), sizeof before), 0);
    EXPECT_EQ(drive.readFile("DOOM/DEFAULT.CFG"), "key_right 77\nchatmacro0 \"old\"\n");
    EXPECT_FALSE(drive.exists("DOOM/DEFAULT.OLD"));
}

TEST_F(GameOptionsDialogTest, DemoDialogLayoutAndHints) {
    open(runDemoDialog);
    EXPECT_EQ(dialog->dataSize(), 11u);
    EXPECT_EQ(screen.find("Run Game Demo").y, (25 - 10) / 2);
    EXPECT_EQ(at(43, 10, 11, 2, 10), "Demo Name:");
    // Searched for within 17 cells, since the button's mark stands before the label.
    EXPECT_NE(at(43, 10, 13, 4, 17).find("Play Demo"), std::string::npos);
    EXPECT_NE(at(43, 10, 13, 5, 17).find("Record Demo"), std::string::npos);
    EXPECT_EQ(help(), 2030);
    keys({kbTab});
    EXPECT_EQ(help(), 2031);
    keys({kbDown});
    // The two radio buttons have separate hints, so the hint follows the arrow key inside the
    // group and not just Tab.
    EXPECT_EQ(help(), 2032);
    close(kbEsc);
}

// Names are stored in upper case, with digits and the hyphen kept: "a1-b" becomes "A1-B". An
// emptied field gives "DEMO2" in place of an empty name.
TEST_F(GameOptionsDialogTest, DemoDialogStoresUpperCaseNameModeAndDefaultName) {
    const struct {
        const char* typed;  // nullptr: the field is emptied
        bool record;
        const char* name;
    } cases[] = {
        {"mydemo", true, "MYDEMO"},
        {nullptr, false, "DEMO2"},
        {"a1-b", false, "A1-B"},
    };
    for (const auto& c : cases) {
        std::strcpy(settings().DemoName, "PREV");
        // Starts in the opposite mode, so that the expected one can come only from the arrow key:
        // Down moves to Record, Up to Play. "PREV" does the same for the name.
        settings().DemoMode = c.record ? 0 : 1;
        open(runDemoDialog);
        keys({kbCtrlY});
        if (c.typed != nullptr) type(c.typed);
        keys({kbTab, c.record ? kbDown : kbUp});
        close(kbEnter);
        EXPECT_EQ(result, cmOK);
        EXPECT_STREQ(settings().DemoName, c.name);
        EXPECT_EQ(settings().DemoMode, c.record ? 1 : 0);
    }
}

}  // namespace
