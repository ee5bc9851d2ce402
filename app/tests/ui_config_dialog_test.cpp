// The "ZORBIN Settings" dialog: layout, hints, the upper-casing on OK, the
// broadcast after it closes, and AutoSearch filling in the directories.
#include <gtest/gtest.h>

#include <cstring>

#include "app/tests/settings_dialog_fixture.h"
#include "app/ui/config_dialog.h"

namespace {

using namespace tui;
using settings_dialog_testing::SettingsDialogFixture;

// The dialog is 60 x 16 in the middle of the screen: its cell (0,0) is the
// screen's (10,4).
constexpr int dx = 10, dy = 4;

struct ConfigDialogTest : SettingsDialogFixture {
    TZorbinConfigDlg* dialog = nullptr;
    void open() {
        screen.start([this] { result = runZorbinConfigDialog(&root, &progress, &window, &pwadListStandIn); });
        screen.runUntilIdle();
        dialog = dynamic_cast<TZorbinConfigDlg*>(root.current);
        ASSERT_NE(dialog, nullptr);
    }
    void clickAutoSearch(int game) { click(dx + 42, dy + (game == 0 ? 3 : 6)); }
    bool driveDialogShown() { return screen.find("Drive(s) to search:").x >= 0; }
    std::string field(TInputLine* input) { return input->data; }
    GameProgramsRecord& programs() { return settings().programs; }
};

TEST_F(ConfigDialogTest, CaptionsAndFieldsWhereTheyBelong) {
    std::strcpy(programs().game[0].Dir, "C:\\GAMES\\DOOM");
    open();
    const struct {
        const char* text;
        int x, y;
    } cases[] = {
        {"ZORBIN Settings", -1, 0},
        {"DOOM Directory......:", 2, 2},
        {"DOOM Executable.....:", 2, 3},
        {"DOOM II Directory...:", 2, 5},
        {"DOOM II Executable..:", 2, 6},
        {"Pause before returning to ZORBIN", 7, 9},
        {"Use selected pwad when no map replacements exist", 7, 11},
        {"C:\\GAMES\\DOOM", 25, 2},  // input lines show their text from their second cell
        {"DOOM.EXE", 25, 3},
        {"DOOM2.EXE", 25, 6},
    };
    for (const auto& c : cases) {
        TPoint at = screen.find(c.text);
        if (c.x >= 0) {
            EXPECT_EQ(at.x, dx + c.x) << c.text;
        }
        EXPECT_EQ(at.y, dy + c.y) << c.text;
    }
    EXPECT_EQ(screen.find("AutoSearch...").y, dy + 3);
    EXPECT_EQ(screen.find("OK").y, dy + 13);
    EXPECT_EQ(dialog->dataSize(), sizeof(GameProgramsRecord));
    EXPECT_EQ(screen.focusedView(), dialog->doom1Dir);
}

TEST_F(ConfigDialogTest, EveryFieldHasItsHelpContext) {
    open();
    const struct {
        TView* view;
        uint16_t help;
    } cases[] = {
        {dialog->doom1Dir, 2110},  {dialog->doom1Exe, 2111}, {dialog->doom2Dir, 2112},
        {dialog->doom2Exe, 2113},  {dialog->pauseBox, 2114}, {dialog->useSelectedPwadBox, 2115},
    };
    for (const auto& c : cases) EXPECT_EQ(c.view->getHelpCtx(), c.help);
    // Tab walks the fields in the order they were inserted.
    keys({kbTab});
    EXPECT_EQ(screen.focusedView(), dialog->doom1Exe);
}

TEST_F(ConfigDialogTest, OkStoresTheFieldsInCapitalsAndTellsTheWindow) {
    std::strcpy(programs().game[1].Dir, "c:\\doom2");  // a hand-edited ZORBIN.INI
    open();
    type("d:\\games\\doom");
    EXPECT_EQ(field(dialog->doom1Dir), "D:\\GAMES\\DOOM");  // capitals while typing
    keys({kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbSpace});  // to the pause box, and mark it
    EXPECT_EQ(dialog->pauseBox->value, 1);
    EXPECT_TRUE(window.heard.empty());
    keys({kbEnter});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(programs().game[0].Dir, "D:\\GAMES\\DOOM");
    EXPECT_STREQ(programs().game[1].Dir, "C:\\DOOM2");
    EXPECT_EQ(programs().PauseScreen, 1);
    ASSERT_EQ(window.heard.size(), 1u);
    EXPECT_EQ(window.heard[0], &pwadListStandIn);
}

TEST_F(ConfigDialogTest, CancelLeavesTheSettingsButStillTellsTheWindow) {
    std::strcpy(programs().game[1].Dir, "c:\\doom2");
    GameProgramsRecord before = programs();
    open();
    type("x:\\other");
    keys({kbEsc});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmCancel);
    EXPECT_EQ(std::memcmp(&before, &programs(), sizeof before), 0);
    EXPECT_EQ(window.heard.size(), 1u);
}

TEST_F(ConfigDialogTest, AForbiddenCharacterIsRefusedWithTheAllowedOnes) {
    open();
    type("C:\\DOOM+2");
    keys({kbEnter});
    EXPECT_FALSE(screen.finished());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "This field may contain only these characters: \\:.-$~_{}&#%@!\nincluding any letters\n including any digits");
    EXPECT_EQ(screen.focusedView(), dialog->doom1Dir);
    keys({kbEsc});
    EXPECT_STREQ(programs().game[0].Dir, "C:\\DOOM");
}

TEST_F(ConfigDialogTest, AutoSearchFindsTheProgramInADrivesRoot) {
    put('C', "DOOM.EXE");
    open();
    clickAutoSearch(0);
    ASSERT_TRUE(driveDialogShown());
    EXPECT_EQ(focusedText(), "C");
    keys({kbEnter});
    EXPECT_FALSE(driveDialogShown());
    EXPECT_EQ(field(dialog->doom1Dir), "C:");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(progress.showed("Scanning Drive:  C", 1));
    // When the walk is over, neither line still reads as if it went on.
    ASSERT_GE(progress.details.size(), 2u);
    const auto& last = progress.details.back();
    const auto& beforeLast = progress.details[progress.details.size() - 2];
    EXPECT_EQ(beforeLast.text + "|" + last.text, "|");
    EXPECT_EQ(beforeLast.line + last.line, 3);
    keys({kbEnter});  // OK
    ASSERT_TRUE(screen.finished());
    EXPECT_STREQ(programs().game[0].Dir, "C:");
}

// A detail line on the screen that notes how many frames had been shown
// each time the search set it.
class DetailLineOnScreen : public TView, public CatalogueView {
public:
    explicit DetailLineOnScreen(HeadlessScreen& aScreen) : TView(TRect(0, 24, 80, 25)), screen(aScreen) {}
    void draw() override {
        TDrawBuffer b;
        b.moveChar(0, ' ', 0x07, size.x);
        b.moveStr(0, text.c_str(), 0x07);
        writeLine(0, 0, size.x, 1, b);
    }
    void setPwadDetail(const char* aText, int16_t) override {
        framesBefore.push_back(screen.frames());
        text = aText;
        drawView();
    }
    void showInformation(const char*) override {}
    HeadlessScreen& screen;
    std::string text;
    std::vector<int> framesBefore;
};

TEST_F(ConfigDialogTest, EachProgressLineReachesTheScreenWhileTheWalkRuns) {
    put('C', "A/B/C/DOOM.EXE");
    auto* line = new DetailLineOnScreen(screen);
    root.insert(line);
    screen.start([this, line] { result = runZorbinConfigDialog(&root, line, &window, &pwadListStandIn); });
    screen.runUntilIdle();
    clickAutoSearch(0);
    keys({kbEnter});
    EXPECT_EQ(cells(0, 24, 20), std::string(20, ' '));  // emptied at the end
    // The drive, four directories, then the two lines emptied (the second
    // changes nothing on this one-line stand-in, so it shows no new frame).
    ASSERT_EQ(line->framesBefore.size(), 7u);
    for (size_t i = 1; i + 1 < line->framesBefore.size(); ++i)
        EXPECT_GT(line->framesBefore[i], line->framesBefore[i - 1]) << "line " << i << " was not shown";
}

TEST_F(ConfigDialogTest, TheSecondButtonSearchesForDoomTwoOnTheTypedDrives) {
    put('C', "GAMES/DOOM.EXE");
    put('D', "GAMES/DOOM2/DOOM2.EXE");
    open();
    clickAutoSearch(1);
    ASSERT_TRUE(driveDialogShown());
    type("cd");
    keys({kbEnter});
    EXPECT_EQ(field(dialog->doom2Dir), "D:\\GAMES\\DOOM2");
    EXPECT_EQ(field(dialog->doom1Dir), "C:\\DOOM");  // the other game's field stays
    EXPECT_STREQ(settings().SearchDrives, "CD");
    EXPECT_TRUE(progress.showed("Scanning Drive:  D", 1));
    EXPECT_TRUE(progress.showed("D:\\GAMES", 2));
}

TEST_F(ConfigDialogTest, AProgramOnNoListedDriveIsReportedAndTheFieldStays) {
    put('D', "DOOM.EXE");
    open();
    clickAutoSearch(0);
    keys({kbEnter});  // drive C only
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "File [DOOM.EXE] not found on requested drive(s).");
    EXPECT_EQ(messageKinds[0], mfWarning);
    EXPECT_EQ(field(dialog->doom1Dir), "C:\\DOOM");
}

TEST_F(ConfigDialogTest, DrivesAAndBAreNeverSearched) {
    put('A', "DOOM.EXE");
    put('B', "DOOM.EXE");
    open();
    clickAutoSearch(0);
    type("ab");
    keys({kbEnter});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "File [DOOM.EXE] not found on requested drive(s).");
    EXPECT_EQ(field(dialog->doom1Dir), "C:\\DOOM");
}

TEST_F(ConfigDialogTest, ACancelledDriveDialogAbandonsTheSearchQuietly) {
    put('C', "DOOM.EXE");
    open();
    clickAutoSearch(0);
    type("d");
    keys({kbEsc});
    EXPECT_FALSE(driveDialogShown());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(progress.details.empty());
    EXPECT_EQ(field(dialog->doom1Dir), "C:\\DOOM");
    EXPECT_STREQ(settings().SearchDrives, "C");
}

TEST_F(ConfigDialogTest, CancelAfterASearchKeepsTheDirectoriesButTheNewDriveList) {
    put('D', "DOOM.EXE");
    open();
    clickAutoSearch(0);
    type("cd");
    keys({kbEnter});
    EXPECT_EQ(field(dialog->doom1Dir), "D:");
    keys({kbEsc});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmCancel);
    EXPECT_STREQ(programs().game[0].Dir, "C:\\DOOM");
    EXPECT_STREQ(settings().SearchDrives, "CD");
}

TEST_F(ConfigDialogTest, TheSearchUsesTheTypedProgramName) {
    put('C', "ID/ULTDOOM.EXE");
    open();
    keys({kbTab});
    type("ultdoom.exe");
    clickAutoSearch(0);
    keys({kbEnter});
    EXPECT_EQ(field(dialog->doom1Dir), "C:\\ID");
    EXPECT_EQ(field(dialog->doom1Exe), "ULTDOOM.EXE");
}

TEST_F(ConfigDialogTest, WithNowhereToRunItIsCancelledAndNothingChanges) {
    GameProgramsRecord before = settings().programs;
    EXPECT_EQ(runZorbinConfigDialog(nullptr, &progress, &window, &pwadListStandIn), cmCancel);  // no desktop here
    EXPECT_EQ(std::memcmp(&before, &settings().programs, sizeof before), 0);
    EXPECT_TRUE(window.heard.empty());
}

}  // namespace
