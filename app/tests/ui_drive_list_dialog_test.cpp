// The "File Search" drive list dialog: layout, what may be typed, and when
// the caller's drive list changes.
#include <gtest/gtest.h>

#include <cstring>

#include "app/tests/settings_dialog_fixture.h"
#include "app/ui/drive_list_dialog.h"

namespace {

using namespace tui;
using settings_dialog_testing::SettingsDialogFixture;

struct DriveListDialogTest : SettingsDialogFixture {
    char drives[26] = "C";
    void open() {
        screen.start([this] { result = runDriveListDialog(&root, drives, sizeof drives); });
        screen.runUntilIdle();
    }
};

TEST_F(DriveListDialogTest, CentredWithItsCaptionInputAndButtons) {
    open();
    // 40 x 8 in the middle of the 80 x 25 screen: columns 20..59, rows 8..15.
    EXPECT_EQ(screen.find("File Search").y, 8);
    EXPECT_EQ(screen.find("Drive(s) to search:"), (TPoint{22, 10}));
    EXPECT_EQ(cells(23, 11, 3), "C  ");  // the input line's text from column 23
    EXPECT_EQ(screen.find("OK").y, 13);
    EXPECT_EQ(screen.find("Cancel").y, 13);
    ASSERT_NE(screen.focusedView(), nullptr);
    EXPECT_EQ(screen.focusedView()->getHelpCtx(), hcDriveList);
    EXPECT_EQ(focusedText(), "C");
}

TEST_F(DriveListDialogTest, LettersBecomeCapitalsAndOkStoresThem) {
    open();
    type("cd1;f");  // the digit and the ";" cannot be typed
    EXPECT_EQ(focusedText(), "CDF");
    keys({kbEnter});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(drives, "CDF");
}

TEST_F(DriveListDialogTest, CancelLeavesTheListAsItWas) {
    open();
    type("xyz");
    keys({kbEsc});
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(result, cmCancel);
    EXPECT_STREQ(drives, "C");
}

TEST_F(DriveListDialogTest, OnlyNineteenLettersOfALongListAreShownAndStored) {
    std::strcpy(drives, "CDEFGHIJKLMNOPQRSTUVWXYZ");
    open();
    EXPECT_EQ(focusedText(), "CDEFGHIJKLMNOPQRSTU");
    keys({kbEnter});
    EXPECT_STREQ(drives, "CDEFGHIJKLMNOPQRSTU");
}

TEST_F(DriveListDialogTest, AHandEditedListWithOtherCharactersIsRefusedOnOk) {
    std::strcpy(drives, "C1");
    open();
    keys({kbEnter});
    EXPECT_FALSE(screen.finished());  // the error box was answered; the dialog stays
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messageKinds[0], mfError);
    EXPECT_STREQ(drives, "C1");
    keys({kbEsc});
    EXPECT_EQ(result, cmCancel);
    EXPECT_STREQ(drives, "C1");
}

TEST_F(DriveListDialogTest, ASmallCallerBufferIsNeverOverrun) {
    char small[3] = "C";
    screen.start([&] { result = runDriveListDialog(&root, small, sizeof small); });
    screen.runUntilIdle();
    type("cdef");
    keys({kbEnter});
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(small, "CD");
}

TEST_F(DriveListDialogTest, WithoutAnOwnerNothingRuns) {
    EXPECT_EQ(runDriveListDialog(nullptr, drives, sizeof drives), 0);  // no desktop in this test
    EXPECT_STREQ(drives, "C");
}

}  // namespace
