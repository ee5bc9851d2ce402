// The launch and the PWAD commands report through the installed notices,
// with no screen: a recorder hears every notice and answers the questions.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/front_end_model.h"
#include "core/tests/notice_recorder.h"
#include "core/tests/scratch_drive.h"
#include "dialogs/trashcan.h"
#include "launch/response_file.h"

namespace {

// Checks the notices that launch code raises without a screen. A NoticeRecorder, created before
// the call under test, keeps each notice with its kind and text and gives its `answer` to
// questions; the last test does without one.
TEST(NoticesTest, AResponseFileThatCannotBeWrittenIsOneWarning) {
    ScratchDrive drive;
    resetFrontEnd();
    runState().programDir = "C:";
    // A directory under the response file's name makes opening that file for writing fail.
    std::filesystem::create_directory(drive.host("ZORBIN.RSP"));
    NoticeRecorder recorder;
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 0), 0);
    ASSERT_EQ(recorder.noted.size(), 1u);
    EXPECT_EQ(recorder.noted[0].kind, Notices::Kind::warning);
    EXPECT_EQ(recorder.noted[0].text, responseFileError);
    EXPECT_FALSE(recorder.noted[0].question);
}

TEST(NoticesTest, TheTrashcanAsksBeforeItMakesItsDirectory) {
    ScratchDrive drive;
    drive.writeFile("ONE.WAD", "PWAD");
    // The refusal runs first because it leaves both the file and the missing directory as they
    // were, so the second round meets the same question.
    for (const bool answer : {false, true}) {
        NoticeRecorder recorder;
        recorder.answer = answer;
        TrashCan trash("C:\\TRASH");
        EXPECT_EQ(trash.moveToTrash("C:", "ONE.WAD"), answer);
        ASSERT_GE(recorder.noted.size(), 1u);
        EXPECT_TRUE(recorder.noted[0].question);
        EXPECT_EQ(recorder.noted[0].kind, Notices::Kind::error);
        EXPECT_EQ(recorder.noted[0].text, "Could not find Zorbins trashcan directory.  Create it?");
        EXPECT_EQ(std::filesystem::exists(drive.host("TRASH")), answer);
        EXPECT_EQ(drive.exists("ONE.WAD"), !answer);
    }
}

// Nothing installed: nothing shown, and every question is answered no.
TEST(NoticesTest, WithoutNoticesQuestionsAreAnsweredNo) {
    Notices* before = installNotices(nullptr);
    EXPECT_FALSE(notices().ask(Notices::Kind::error, "Create it?"));
    notices().warn("unseen");
    // Puts the earlier notices back, as the installed ones outlive this test.
    installNotices(before);
}

}  // namespace
