// Trash Pwad on the main window: the focused PWAD goes into TRASH below the
// program's directory, the lists stay as they were, and the messages of an
// empty list, a stale row and a Cancel at the trashcan question.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/message_box_notices.h"
#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "dialogs/trashcan.h"

namespace {

using tui::TRect;
using uitest::ListedPwad;
using uitest::UiFixture;

// Tests compare both texts whole, double blanks included, so a change of wording in the program
// has to be made here too.
const char* const notListed = "Can't find requested pwad file to trash.  Refresh pwad list.";
const char* const question = "Could not find Zorbins trashcan directory.  Create it?";

// This makes only a row for the list. Tests write the PWAD itself separately, so a row can exist
// without its file.
ListedPwad listed(const std::string& name) {
    ListedPwad p;
    p.directory = "C:\\WADS";
    p.name = name;
    p.maps = {{"E1M1", 100}};
    return p;
}

// The fixture answers each message box with reply and records it in boxes. A test may change reply
// at any time before the box appears.
struct TrashCommandTest : UiFixture {
    MainWindow* window = nullptr;
    uint16_t reply = tui::cmOK;

    void SetUp() override {
        UiFixture::SetUp();
        // Only the program's directory is made, not TRASH below it, so a first trash meets the
        // question about the trashcan.
        runState().programDir = "C:\\ZORBIN";
        ASSERT_TRUE(dos::testing::TempMachine::makeDirs(drive.host("ZORBIN")));
        installNotices(&messageBoxNotices());
        // The handler holds this and reads reply when a box appears, not when it is installed.
        tui::setMessageBoxHandler([this](const std::string& text, uint16_t options) {
            boxes.push_back({text, options});
            return reply;
        });
    }
    void TearDown() override {
        UiFixture::TearDown();
        // window is still null when a test stops before open(), so it is checked first.
        if (window) tui::TObject::destroy(window);
    }
    // Rows have to be written with writeList before this call. The fixture keeps the window and
    // destroys it in TearDown.
    MainWindow& open() {
        window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
        startModal(window);
        return *window;
    }
    std::vector<std::string> trashFiles() {
        std::vector<std::string> names;
        std::error_code ignored;
        // With the error code a missing TRASH gives an empty list instead of an exception, so
        // tests can ask before the trashcan exists.
        for (const auto& entry : std::filesystem::directory_iterator(drive.host("ZORBIN/TRASH"), ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) out.push_back(b.text);
        return out;
    }
};

TEST_F(TrashCommandTest, EmptyListIsRefusedWithNothingElse) {
    open();
    boxes.clear();  // the empty catalogue's own notice
    trashSelectedPwad(frontEnd());
    ASSERT_EQ(texts(), std::vector<std::string>{notListed});
    EXPECT_EQ(boxes[0].options, tui::mfError | tui::mfOKButton);
    // The refusal comes before the trashcan is looked for, so no question appears and no directory
    // is made.
    EXPECT_FALSE(drive.exists("ZORBIN/TRASH"));
}

TEST_F(TrashCommandTest, FocusedPwadGoesToTheTrashAndStaysListedUntilARescan) {
    writeList({listed("ALPHA"), listed("BRAVO")});
    drive.writeFile("WADS/ALPHA.WAD", "PWAD alpha");
    drive.writeFile("WADS/BRAVO.WAD", "PWAD bravo");
    open();
    keys({tui::kbDown});  // BRAVO
    ASSERT_STREQ(window->selectedPwad()->name, "BRAVO");

    trashSelectedPwad(frontEnd());
    // The first trash ever makes the trashcan, after asking.
    ASSERT_EQ(texts(), std::vector<std::string>{question});
    EXPECT_EQ(boxes[0].options, tui::mfError | tui::mfOKCancel);
    EXPECT_FALSE(drive.exists("WADS/BRAVO.WAD"));
    EXPECT_TRUE(drive.exists("WADS/ALPHA.WAD"));
    const std::vector<std::string> made = trashFiles();
    ASSERT_EQ(made.size(), 1u);
    const std::string trash = drive.readFile("ZORBIN/TRASH/" + made[0]);
    // The directory starts behind the 11-character mark: seven characters and a zero byte.
    EXPECT_EQ(trash.substr(11, 8), std::string("C:\\WADS") + '\0');
    // The name field starts at 11 + 256 = 267 and is 12 bytes long, so the nine characters of
    // BRAVO.WAD are followed by three zeros.
    EXPECT_EQ(trash.substr(267, 12), std::string("BRAVO.WAD") + std::string(3, '\0'));
    EXPECT_EQ(trash.substr(trashHeaderSize), "PWAD bravo");

    // Still listed and focused; a second trash finds no file.
    EXPECT_EQ(window->pwadList->rowCount(), 2);
    // The row outlives its file, so the same command now reaches the missing file and must say so
    // without making a second trash file.
    ASSERT_STREQ(window->selectedPwad()->name, "BRAVO");
    boxes.clear();
    trashSelectedPwad(frontEnd());
    EXPECT_EQ(texts(), std::vector<std::string>{"Could not find file [C:\\WADS\\BRAVO.WAD].  Refresh your pwad list."});
    EXPECT_EQ(trashFiles().size(), 1u);
}

TEST_F(TrashCommandTest, CancelAtTheTrashcanQuestionChangesNothing) {
    writeList({listed("ALPHA")});
    drive.writeFile("WADS/ALPHA.WAD", "PWAD alpha");
    open();
    // The same box that OK would pass now ends the command before anything is touched.
    reply = tui::cmCancel;
    trashSelectedPwad(frontEnd());
    EXPECT_EQ(texts(), std::vector<std::string>{question});
    EXPECT_EQ(drive.readFile("WADS/ALPHA.WAD"), "PWAD alpha");
    EXPECT_FALSE(drive.exists("ZORBIN/TRASH"));
}

TEST_F(TrashCommandTest, ReadOnlyPwadIsRefused) {
    writeList({listed("ALPHA")});
    drive.writeFile("WADS/ALPHA.WAD", "PWAD alpha");
    // The trashcan is made beforehand, so its question does not appear and the refusal is the only
    // box.
    ASSERT_TRUE(dos::testing::TempMachine::makeDirs(drive.host("ZORBIN/TRASH")));
    ::chmod(drive.host("WADS/ALPHA.WAD").c_str(), 0444);
    open();
    trashSelectedPwad(frontEnd());
    EXPECT_EQ(texts(), std::vector<std::string>{"Could not open requested pwad file.  Refresh your pwad list."});
    EXPECT_EQ(drive.readFile("WADS/ALPHA.WAD"), "PWAD alpha");
    EXPECT_TRUE(trashFiles().empty());
}

}  // namespace
