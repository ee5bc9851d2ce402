// The Pwad Description File command on the in-memory screen: the dialog's
// layout, help contexts and defaults, the template growing from each new
// description and never from an edited one, Cancel, the demo suggestion,
// the refused ";", the age field, and the PWADs it cannot describe.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "dialogs/ui/pdf_dialog.h"
#include "dialogs/ui/text_field_validator.h"

namespace {

using namespace tui;
using uitest::UiFixture;

// The dialog's top left corner when centred on the 80 x 25 screen.
constexpr int x0 = (80 - 65) / 2;
// Integer division rounds down: x0 is 15 / 2 = 7 and y0 is 4 / 2 = 2, so a position (x, y) inside
// the dialog is screen cell (7 + x, 2 + y).
constexpr int y0 = (25 - 21) / 2;

const char* const pwadNotFound =
    "Can't find requested pwad file to associate a description file.  Refresh pwad list.";
const char* const demoSuggestion =
    "Suggestion:  Demo should show that skill level 4 can be won without exposing secrets.\n"
    "Demo File Names:  pwadname.LMP";

// Usual order in a test: openWindow, then files written to the drive, startCommand, keys or
// clicks, and last the checks on the written files once dialogOpen is false. Message boxes are
// recorded in `boxes`, which a test clears when it wants to count from zero.
struct PdfDialogTest : UiFixture {
    // Owned by the fixture and null until a window is made. A test that destroys it early must set
    // it back to null, or TearDown destroys it a second time.
    MainWindow* window = nullptr;

    // The base class winds down first, while the window still exists; the null check serves tests
    // that never open a window.
    void TearDown() override {
        UiFixture::TearDown();
        if (window != nullptr) TObject::destroy(window);
    }
    // Parent directories are made first so that a name such as WADS/ARENA.WAD works on an empty
    // drive. The default content is four bytes, not the 1000 that openWindow lists.
    void put(const std::string& name, const std::string& bytes = "PWAD") {
        std::filesystem::create_directories(std::filesystem::path(drive.host(name)).parent_path());
        drive.writeFile(name, bytes);
    }
    // The main window over C:\WADS\ARENA.WAD and C:\WADS\BASE.WAD, both on
    // disk; ARENA is focused.
    MainWindow& openWindow() {
        uitest::ListedPwad arena{"C:\\WADS", "ARENA", 1000, {{"E1M1", 100}}};
        uitest::ListedPwad base{"C:\\WADS", "BASE", 1000, {{"E1M2", 100}}};
        writeList({arena, base});
        put("WADS/ARENA.WAD");
        put("WADS/BASE.WAD");
        // Built after the list and the files are in place, because the window takes its PWADs from
        // PWAD.LST. Clearing `boxes` afterwards keeps anything shown during construction out of a
        // test's counts.
        window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
        boxes.clear();
        return *window;
    }
    // Rows count from 0 in list order: 0 is ARENA, 1 is BASE.
    void focusPwad(int row) { window->pwadList->focusItem(row); }
    // Starts the command; the dialog is then waiting for keys.
    void startCommand() {
        // The command runs a modal dialog and returns only when that ends, so it is started
        // through the screen and driven until it waits for input. The test then goes on while the
        // dialog is open.
        screen.start([this] { runPwadDescriptionCommand(&root, frontEnd()); });
        screen.runUntilIdle();
    }
    void type(const char* text) {
        screen.pushText(text);
        screen.runUntilIdle();
    }
    // Judged by whether the started command has returned, so it means something only after
    // startCommand.
    bool dialogOpen() { return !screen.finished(); }
    uint16_t focusedHelp() { return screen.focusedView()->getHelpCtx(); }
    // The mark cell of a check box whose rectangle starts at (x, y).
    bool marked(int x, int y) { return screen.charAt(x0 + x + 2, y0 + y) == 254; }
};

TEST_F(PdfDialogTest, TheDialogsDataIsTheDescriptionRecordFieldForField) {
    // Both records start zeroed, so the memcmp below can compare them whole, including the bytes
    // after each text's end.
    PwadDescription in{};
    std::strcpy(in.originalAuthor, "one");
    std::strcpy(in.author, "two");
    std::strcpy(in.age, "33");
    std::strcpy(in.contactVia, "four");
    std::strcpy(in.contactAt, "five");
    std::strcpy(in.description, "six");
    std::strcpy(in.targetGame, "seven");
    std::strcpy(in.mapEditorUsed, "eight");
    // Every other flag in the order of the check boxes is set, so two neighbouring flags exchanged
    // by the dialog would show up as a difference.
    in.multiPlayer = in.containsSounds = in.keysRequired = in.skill3 = in.includesDemo = 1;
    auto* dialog = new TPDFDialog("Edit Pwad Description File", &in);
    // getData fills as many bytes as dataSize reports, so the two sizes must agree for `out` to
    // hold the data.
    EXPECT_EQ(dialog->dataSize(), sizeof(PwadDescription));
    PwadDescription out{};
    dialog->getData(&out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    TObject::destroy(dialog);
}

TEST_F(PdfDialogTest, AFirstDescriptionShowsTheBuiltInDefaultsAndSavesThemBothWays) {
    openWindow();
    startCommand();
    EXPECT_EQ(screen.find("Create Pwad Description File").y, y0);
    const struct {
        int x, y;
        const char* text;
    } captions[] = {
        {3, 2, "[AuthorInfo]"},
        {2, 3, "Original Author:"},
        {2, 4, "Author.........:"},
        {2, 5, "Age:"},
        {2, 6, "Contact Author Via:"},
        {37, 6, "At:"},
        {3, 8, "[FileInfo]"},
        {2, 9, "Description:"},
        {2, 10, "Target Game:"},
        {24, 10, "Editor Used:"},
        {19, 3, "Who made the original"},
        {19, 4, "Who added the finishing touches"},
        {7, 5, "66"},
        {22, 6, "email"},
        {41, 6, "author@example.com"},
        {15, 9, "A Night In Hell"},
        {15, 10, "DOOM II"},
        {37, 10, "DMapEdit v4 BETA 13"},
        {7, 12, "MultiPlayer Implementation"},
        {7, 13, "Contains Music"},
        {7, 14, "Contains Sounds"},
        {7, 15, "Contains Graphix"},
        {7, 16, "Contains Keys"},
        {38, 12, "Skill Level Implementation"},
        {42, 13, "Skill Level 1,2"},
        {42, 14, "Skill Level 3"},
        {42, 15, "Skill Level 4,5"},
        {42, 16, "Demo file supplied"},
    };
    // Reads exactly as many cells as the text is long; what follows it on the row is not checked.
    for (const auto& c : captions)
        EXPECT_EQ(cells(x0 + c.x, y0 + c.y, static_cast<int>(std::strlen(c.text))), c.text) << c.text;
    EXPECT_NE(screen.rowText(y0 + 18).find("Save"), std::string::npos);
    EXPECT_NE(screen.rowText(y0 + 18).find("Cancel"), std::string::npos);
    EXPECT_TRUE(marked(2, 12));
    for (int y = 13; y <= 16; ++y) EXPECT_FALSE(marked(2, y)) << y;
    EXPECT_FALSE(marked(37, 13));
    EXPECT_FALSE(marked(37, 14));
    EXPECT_TRUE(marked(37, 15));
    EXPECT_FALSE(marked(37, 16));

    // Enter in a text field acts as Save, so the defaults go out untouched. With no description
    // and no template beforehand, both files are created with identical bytes.
    keys({kbEnter});
    ASSERT_FALSE(dialogOpen());
    EXPECT_TRUE(boxes.empty());
    const std::string written = drive.readFile("WADS/ARENA.PDF");
    EXPECT_NE(written.find("[AuthorInfo]\r\nOriginalAuthor = Who made the original\r\n"), std::string::npos);
    EXPECT_NE(written.find("ContactAuthorAt = author@example.com\r\n"), std::string::npos);
    EXPECT_NE(written.find("MultiPlayer = Yes\r\nContainsMusic = No\r\n"), std::string::npos);
    EXPECT_NE(written.find("SkillLevel4and5 = Yes\r\nIncludesDemo = No\r\n"), std::string::npos);
    EXPECT_EQ(drive.readFile("ZORBIN.PDF"), written);
}

TEST_F(PdfDialogTest, TabVisitsTheFieldsInRecordOrderWithTheirHelpContexts) {
    openWindow();
    startCommand();
    // Nineteen stops: eight texts, nine check boxes and two buttons. The numbers follow the
    // visiting order except 2168, which comes before 2166 and 2167; the closing 2150 shows that
    // Tab wraps round to the first field.
    const uint16_t order[] = {2150, 2151, 2152, 2153, 2154, 2155, 2156, 2157, 2158, 2159, 2160,
                              2161, 2162, 2163, 2164, 2165, 2168, 2166, 2167, 2150};
    for (uint16_t help : order) {
        EXPECT_EQ(focusedHelp(), help);
        keys({kbTab});
    }
    keys({kbEsc});
    EXPECT_FALSE(dialogOpen());
}

TEST_F(PdfDialogTest, ANewDescriptionUpdatesTheTemplateForTheNextOne) {
    openWindow();
    startCommand();
    keys({kbTab});
    type("Xavier");  // the focused input's text is replaced
    keys({kbEnter});
    ASSERT_FALSE(dialogOpen());
    EXPECT_NE(drive.readFile("WADS/ARENA.PDF").find("Author = Xavier\r\n"), std::string::npos);
    EXPECT_NE(drive.readFile("ZORBIN.PDF").find("Author = Xavier\r\n"), std::string::npos);

    // BASE has no description yet, so the dialog opens as Create again and can only have got
    // Xavier from the template saved a moment ago.
    focusPwad(1);
    startCommand();
    EXPECT_EQ(screen.find("Create Pwad Description File").y, y0);
    // The two trailing blanks show that nothing of the longer default author text is left behind
    // the new name.
    EXPECT_EQ(cells(x0 + 19, y0 + 4, 8), "Xavier  ");
    keys({kbEnter});
    EXPECT_NE(drive.readFile("WADS/BASE.PDF").find("Author = Xavier\r\n"), std::string::npos);
}

TEST_F(PdfDialogTest, EditingAnExistingDescriptionNeverTouchesTheTemplate) {
    openWindow();
    const std::string templateText = "[AuthorInfo]\r\nAuthor = Template Person\r\n";
    drive.writeFile("ZORBIN.PDF", templateText);
    // The authors in template and description differ, so the screen tells which file was read. The
    // lower-case "yes" must count as marked and is written back as "Yes".
    drive.writeFile("WADS/ARENA.PDF", "[AuthorInfo]\r\nAuthor = Arena Person\r\n[FileInfo]\r\nContainsMusic = yes\r\n");
    startCommand();
    EXPECT_EQ(screen.find("Edit Pwad Description File").y, y0);
    EXPECT_EQ(cells(x0 + 19, y0 + 4, 12), "Arena Person");
    EXPECT_TRUE(marked(2, 13));
    keys({kbTab});
    type("Someone Else");
    keys({kbEnter});
    ASSERT_FALSE(dialogOpen());
    // Compared as a whole, so even a rewrite of the template with the same author but more keys
    // would fail here.
    EXPECT_EQ(drive.readFile("ZORBIN.PDF"), templateText);
    const std::string written = drive.readFile("WADS/ARENA.PDF");
    EXPECT_NE(written.find("Author = Someone Else\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("ContainsMusic = Yes\r\n"), std::string::npos) << written;
}

TEST_F(PdfDialogTest, CancelLeavesEveryFileAsItWas) {
    openWindow();
    startCommand();
    keys({kbTab});
    type("Nobody");
    keys({kbEsc});
    ASSERT_FALSE(dialogOpen());
    EXPECT_FALSE(drive.exists("WADS/ARENA.PDF"));
    EXPECT_FALSE(drive.exists("ZORBIN.PDF"));

    // Second half: the same Cancel over an existing description, which must keep its exact bytes
    // rather than merely stay absent.
    drive.writeFile("WADS/ARENA.PDF", "[AuthorInfo]\r\nAuthor = Kept\r\n");
    startCommand();
    keys({kbTab});
    type("Nobody");
    keys({kbEsc});
    EXPECT_EQ(drive.readFile("WADS/ARENA.PDF"), "[AuthorInfo]\r\nAuthor = Kept\r\n");
    EXPECT_FALSE(drive.exists("ZORBIN.PDF"));
}

TEST_F(PdfDialogTest, AMultiPlayerValueNeitherYesNorNoShowsTheDefault) {
    openWindow();
    // The unreadable value falls back to that field's default, yes, while the valid "no" overrides
    // a default that is also yes. The fallback therefore works per field and not for the whole
    // file.
    drive.writeFile("WADS/ARENA.PDF", "[FileInfo]\r\nMultiPlayer = sometimes\r\nSkillLevel4and5 = no\r\n");
    startCommand();
    EXPECT_TRUE(marked(2, 12));
    EXPECT_FALSE(marked(37, 15));
    keys({kbEnter});
    const std::string written = drive.readFile("WADS/ARENA.PDF");
    EXPECT_NE(written.find("MultiPlayer = Yes\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("SkillLevel4and5 = No\r\n"), std::string::npos) << written;
}

TEST_F(PdfDialogTest, MarkingTheDemoBoxShowsTheSuggestionEveryTime) {
    openWindow();
    startCommand();
    // One cell right of the box's left edge, which is still inside its rectangle; a click there
    // both toggles the box and focuses it.
    click(x0 + 38, y0 + 16);
    EXPECT_TRUE(marked(37, 16));
    EXPECT_EQ(boxesWith(demoSuggestion), 1);
    EXPECT_EQ(boxes.back().options, mfInformation | mfOKButton);
    click(x0 + 38, y0 + 16);  // clearing shows nothing
    EXPECT_FALSE(marked(37, 16));
    EXPECT_EQ(boxes.size(), 1u);
    // Space toggles the focused box, from clear to marked, so the suggestion appears a second
    // time.
    keys({kbSpace});  // the box is focused now
    EXPECT_EQ(boxesWith(demoSuggestion), 2);
    click(x0 + 3, y0 + 13);  // another box: nothing
    EXPECT_EQ(boxes.size(), 2u);
    keys({kbAltS});
    ASSERT_FALSE(dialogOpen());
    const std::string written = drive.readFile("WADS/ARENA.PDF");
    EXPECT_NE(written.find("ContainsMusic = Yes\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("IncludesDemo = Yes\r\n"), std::string::npos) << written;
}

TEST_F(PdfDialogTest, ASemicolonInATextIsRefusedAndNothingIsWritten) {
    openWindow();
    startCommand();
    // Walks the eight texts in Tab order. Typing replaces the text of a newly focused field, so
    // each round starts from "a;b" alone.
    for (int field = 0; field < 8; ++field) {
        if (field == 2) {  // the age takes digits only
            keys({kbTab});
            continue;
        }
        type("a;b");
        boxes.clear();
        keys({kbEnter});
        ASSERT_TRUE(dialogOpen()) << field;
        ASSERT_EQ(boxes.size(), 1u) << field;
        EXPECT_EQ(boxes[0].text, TTextFieldValidator::errorText());
        EXPECT_EQ(boxes[0].options, mfError | mfOKButton);
        // The refused save leaves the focus on the field, so three backspaces empty it and Tab can
        // move on. After the loop all the texts but the age are blank, and the final Enter shows
        // that blank texts are accepted.
        type("\b\b\b");
        keys({kbTab});
    }
    boxes.clear();
    keys({kbEnter});
    ASSERT_FALSE(dialogOpen());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(drive.exists("WADS/ARENA.PDF"));
}

TEST_F(PdfDialogTest, TheAgeTakesAtMostTwoDigits) {
    openWindow();
    startCommand();
    keys({kbTab, kbTab});
    EXPECT_EQ(focusedHelp(), 2152);
    // The letters and the dash are dropped, 7 and 9 replace the default age, and the 3 no longer
    // fits: the field holds 79.
    type("x7-a93");
    keys({kbEnter});
    ASSERT_FALSE(dialogOpen());
    EXPECT_NE(drive.readFile("WADS/ARENA.PDF").find("Age = 79\r\n"), std::string::npos);
}

TEST_F(PdfDialogTest, APwadThatCannotBeFoundGetsTheErrorAndNothingIsCreated) {
    // No PWAD at all.
    window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
    boxes.clear();
    // Called directly instead of through startCommand: no dialog opens that would wait for keys,
    // and the error box is only recorded.
    runPwadDescriptionCommand(&root, frontEnd());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, pwadNotFound);
    EXPECT_EQ(boxes[0].options, mfError | mfOKButton);
    // openWindow overwrites the pointer, so the first window has to be destroyed here; null keeps
    // TearDown right if the test stops in between.
    TObject::destroy(window);
    window = nullptr;

    // Catalogued, but the file is gone.
    openWindow();
    // Removed only after the window has loaded the list, so the PWAD is still listed and focused
    // when the command looks for its file.
    std::filesystem::remove(drive.host("WADS/ARENA.WAD"));
    runPwadDescriptionCommand(&root, frontEnd());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, pwadNotFound);
    EXPECT_FALSE(drive.exists("WADS/ARENA.PDF"));
    EXPECT_FALSE(drive.exists("ZORBIN.PDF"));
}

TEST_F(PdfDialogTest, ADescriptionThatCannotBeWrittenIsReportedAndLeftAlone) {
    // A read-only file, and one that is no text (the store will not change it).
    const std::string contents[] = {"[AuthorInfo]\r\nAuthor = Locked\r\n",
                                    std::string("[AuthorInfo]\r\nAuthor = Zero\0\r\n", 30)};
    // The second content passes its length, 30, because a plain literal would end at the zero
    // byte: 14 for the section line, 13 for "Author = Zero", 1 for the zero and 2 for the line
    // end.
    openWindow();
    for (const std::string& content : contents) {
        drive.writeFile("WADS/ARENA.PDF", content);
        // Tells the two cases apart by content: only the text without a zero byte is made
        // read-only.
        const bool readOnly = content.find('\0') == std::string::npos;
        if (readOnly) {
            ASSERT_EQ(chmod(drive.host("WADS/ARENA.PDF").c_str(), 0444), 0);
        }
        boxes.clear();
        startCommand();
        EXPECT_EQ(screen.find("Edit Pwad Description File").y, y0);
        keys({kbTab});
        type("Changed");
        keys({kbEnter});
        ASSERT_FALSE(dialogOpen());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Unable to write description file:\nC:\\WADS\\ARENA.PDF");
        EXPECT_EQ(boxes[0].options, mfWarning | mfOKButton);
        EXPECT_EQ(drive.readFile("WADS/ARENA.PDF"), content);
        // The template stays uncreated too: a description that failed to save must not become the
        // default for the next one.
        EXPECT_FALSE(drive.exists("ZORBIN.PDF"));
        if (readOnly) {
            // Write permission comes back so that the next round can put its own content into the
            // same file.
            ASSERT_EQ(chmod(drive.host("WADS/ARENA.PDF").c_str(), 0644), 0);
        }
    }
}

}  // namespace
