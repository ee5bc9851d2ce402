// The PhoneBook command on the in-memory screen: the dialog's layout and
// help contexts, the empty Close (NOBODY), Esc, the current opponent chosen
// in the list, the byte order of names, New / Edit / Delete with their
// warnings (the 129th opponent, bob against Bob), a freed slot reused at
// its place in the file, Cancel in the opponent dialog, and the characters
// a name, a phone number and a rating text refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "app/ui/string_display.h"
#include "dialogs/phone_book.h"
#include "dialogs/ui/opponent_dialog.h"
#include "platform/text/text.h"

namespace {

using namespace tui;
using uitest::UiFixture;

// The corners of the dialogs when centred on the 80 x 25 screen.
constexpr int x0 = (80 - 47) / 2;
// Integer division drops the half: x0 is 16, and y0 and oy are both 5. The title rows coincide, so
// tests tell the dialogs apart by searching for the title text.
constexpr int y0 = (25 - 14) / 2;
constexpr int ox = (80 - 54) / 2;
constexpr int oy = (25 - 15) / 2;

const char* const nameAndPhoneNeeded = "An opponent must have a name and a phone number to be added to the list.";
const char* const duplicateName = "This item is already in the list and cannot be duplicated.";

// A test prepares ZORBIN.INI and the settings, starts the command, then alternates key presses
// with looks at the screen. The chosen opponent and the saved section are checked after the dialog
// has closed.
struct PhoneBookDialogTest : UiFixture {
    MainWindow* window = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        writeList({uitest::ListedPwad{"C:\\WADS", "ARENA", 1000, {{"E1M1", 100}}}});
        window = new MainWindow(TRect(0, 0, 80, 23), "PWAD.LST");
        // Forget message boxes raised while the window was being set up, so that the counts in the
        // tests cover the command alone.
        boxes.clear();
    }
    void TearDown() override {
        // The window is destroyed last: a test that stops at a failed ASSERT can leave the command
        // open, and the command still refers to the window.
        UiFixture::TearDown();
        if (window != nullptr) TObject::destroy(window);
    }
    // ZORBIN.INI with these PhoneBookList lines ("Name = value").
    void writeBook(std::initializer_list<const char*> lines) {
        std::string text = "[PhoneBookList]\r\n";
        for (const char* line : lines) text += std::string(line) + "\r\n";
        writeIni(text);
    }
    void startCommand() {
        // The command lasts as long as its dialog. runUntilIdle returns once it waits for input,
        // so the test regains control with the dialog still on the screen.
        screen.start([this] { runPhoneBookCommand(&root, *window); });
        screen.runUntilIdle();
    }
    void type(const char* text) {
        screen.pushText(text);
        screen.runUntilIdle();
    }
    bool open() { return !screen.finished(); }
    // The list's row `row` as shown (its first `width` cells after the
    // one-cell margin).
    std::string row(int r, int width = 12) { return cells(x0 + 3, y0 + 3 + r, width); }
    std::string ratingLine() { return cells(x0 + 2, y0 + 9, 42); }
    std::string phoneLine() { return cells(x0 + 2, y0 + 10, 16); }
    uint16_t focusedHelp() { return screen.focusedView()->getHelpCtx(); }
    // New: name, phone number, OK.
    void addOpponent(const char* name, const char* phone) {
        // The rating is not touched, so the new opponent gets the first one, stored as ~r0.
        // Nothing here waits for or closes a message box or a dialog that stays open after Enter.
        keys({kbAltN});
        type(name);
        keys({kbTab});
        type(phone);
        keys({kbEnter});
    }
    // Returns everything from the heading to the end of the file, so exact comparisons need this
    // section to be the last one. An empty result means that the heading itself is absent, as the
    // tests expect for an empty book.
    std::string listSection() {
        const std::string text = drive.readFile("ZORBIN.INI");
        const size_t at = text.find("[PhoneBookList]");
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    static std::string trimmed(const std::string& s) { return std::string(text::trimEnd(s, " ")); }
};

TEST_F(PhoneBookDialogTest, LayoutCaptionsAndHelpContexts) {
    // An entry is stored as name, phone number and, after ~r, the rating counted from 0: ~r4
    // selects the fifth text, "TERMINATOR!".
    writeBook({"Zed = 555-0001~r4"});
    startCommand();
    EXPECT_EQ(screen.find("PhoneBook").y, y0);
    EXPECT_EQ(cells(x0 + 3, y0 + 2, 9), "Opponents");
    EXPECT_EQ(row(0, 3), "Zed");
    EXPECT_EQ(trimmed(ratingLine()), "TERMINATOR!");
    EXPECT_EQ(trimmed(phoneLine()), "555-0001");
    const struct {
        int y;
        const char* text;
    } buttons[] = {{3, "New"}, {5, "Edit"}, {7, "Delete"}, {11, "Close"}};
    for (const auto& b : buttons) {
        const std::string line = cells(x0 + 34, y0 + b.y, 11);
        EXPECT_NE(line.find(b.text), std::string::npos) << b.text << ": " << line;
    }
    // The list and the four buttons make five Tab stops. The one without a help context answers 0,
    // and the sixth value shows that the focus has wrapped round to the first stop.
    const uint16_t order[] = {2100, 2101, 2102, 2103, 0, 2100};
    for (uint16_t help : order) {
        EXPECT_EQ(focusedHelp(), help);
        keys({kbTab});
    }
    keys({kbEsc});
    EXPECT_FALSE(open());
}

TEST_F(PhoneBookDialogTest, CloseOnAnEmptyBookMakesNobodyTheCurrentOpponent) {
    // All three fields start with values other than the expected ones, so NOBODY, its phone number
    // and rating 0 can only have been set by Close.
    std::strcpy(settings().CurOppName, "Somebody");
    std::strcpy(settings().CurOppPhone, "555-9999");
    settings().CurOppRating = 3;
    startCommand();
    keys({kbAltC});
    ASSERT_FALSE(open());
    EXPECT_STREQ(settings().CurOppName, "NOBODY");
    EXPECT_STREQ(settings().CurOppPhone, "555-5555");
    EXPECT_EQ(settings().CurOppRating, 0);
    EXPECT_STREQ(window->opponentName->text(), "NOBODY");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(listSection(), "");
}

// Esc and Close differ when the book is empty. With opponents listed, Esc also makes the focused
// one current, as the next tests show.
TEST_F(PhoneBookDialogTest, EscOnAnEmptyBookKeepsTheCurrentOpponent) {
    std::strcpy(settings().CurOppName, "Somebody");
    startCommand();
    keys({kbEsc});
    ASSERT_FALSE(open());
    EXPECT_STREQ(settings().CurOppName, "Somebody");
}

// Capitals come before small letters in byte order, so "Zed" precedes "adam". Searching for a name
// ignores case, but sorting does not.
TEST_F(PhoneBookDialogTest, NamesAreListedInByteOrder) {
    writeBook({"adam = 1~r0", "Zed = 2~r0", "bob = 3~r0", "Al = 4~r0"});
    startCommand();
    EXPECT_EQ(row(0, 4), "Al  ");
    EXPECT_EQ(row(1, 4), "Zed ");
    EXPECT_EQ(row(2, 4), "adam");
    EXPECT_EQ(row(3, 4), "bob ");
    keys({kbEsc});
}

// First means first in the sorted list, not in the file: adam is stored first, yet Zed is chosen.
// Esc is enough to make the choice stick.
TEST_F(PhoneBookDialogTest, AnUnlistedCurrentOpponentGivesWayToTheFirstName) {
    writeBook({"adam = 555-0002~r1", "Zed = 555-0001~r4"});
    startCommand();
    EXPECT_EQ(trimmed(phoneLine()), "555-0001");
    keys({kbEsc});
    EXPECT_STREQ(settings().CurOppName, "Zed");
    EXPECT_STREQ(settings().CurOppPhone, "555-0001");
    EXPECT_EQ(settings().CurOppRating, 4);
    EXPECT_STREQ(window->opponentName->text(), "Zed");
}

TEST_F(PhoneBookDialogTest, TheCurrentOpponentIsFocusedAndMovingTheFocusChoosesAnother) {
    // The list shows Zed, adam, mia. Starting on adam, one Down reaches mia, and the phone and
    // rating lines must follow the focus at once.
    writeBook({"adam = 555-0002~r1", "Zed = 555-0001~r4", "mia = 555-0003~r2"});
    std::strcpy(settings().CurOppName, "ADAM");  // letter case does not matter
    startCommand();
    EXPECT_EQ(trimmed(phoneLine()), "555-0002");
    EXPECT_EQ(trimmed(ratingLine()), "I'd better not bet my paycheque.");
    keys({kbDown});
    EXPECT_EQ(trimmed(phoneLine()), "555-0003");
    EXPECT_EQ(trimmed(ratingLine()), "It's gonna be a rough night.");
    keys({kbAltC});
    EXPECT_STREQ(settings().CurOppName, "mia");
    EXPECT_EQ(settings().CurOppRating, 2);
}

// Valid ratings are 0 to 4. The 7 is replaced by 0 in the book itself, not just on the screen: the
// current opponent and the saved entry both carry 0, even though the dialog was left with Esc.
TEST_F(PhoneBookDialogTest, AStoredRatingOutOfRangeShowsTheFirstRating) {
    writeBook({"Al = 555-0000~r7"});
    startCommand();
    EXPECT_EQ(trimmed(phoneLine()), "555-0000");
    EXPECT_EQ(trimmed(ratingLine()), "This guy needs weapons that don't exist.");
    keys({kbEsc});
    EXPECT_EQ(settings().CurOppRating, 0);
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nAl = 555-0000~r0\r\n");
}

TEST_F(PhoneBookDialogTest, NewAddsAndMakesTheOpponentCurrent) {
    startCommand();
    keys({kbAltN});
    EXPECT_EQ(screen.find("New Opponent").y, oy);
    const struct {
        int x, y;
        const char* text;
    } captions[] = {{2, 2, "Name.:"}, {2, 3, "Phone:"}, {3, 5, "Opponent Rating"}, {11, 6, "This guy needs"},
                    {11, 10, "TERMINATOR!"}};
    for (const auto& c : captions)
        EXPECT_EQ(cells(ox + c.x, oy + c.y, static_cast<int>(std::strlen(c.text))), c.text) << c.text;
    // The ratings are numbered from 1 on the screen but from 0 in the record and the file, so the
    // choice of 3) below ends up as ~r2.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(cells(ox + 2, oy + 6 + i, 8).find(std::to_string(i + 1) + ")"), std::string::npos) << i;
    type("Ann Lee");
    keys({kbTab});
    type("555-0100");
    keys({kbTab, kbDown, kbDown});  // rating 3
    keys({kbEnter});
    // find gives row -1 for a text that is not on the screen, so this waits for nothing: it
    // requires that Enter has closed the dialog.
    ASSERT_EQ(screen.find("New Opponent").y, -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(row(0, 7), "Ann Lee");
    EXPECT_EQ(trimmed(phoneLine()), "555-0100");
    EXPECT_EQ(trimmed(ratingLine()), "It's gonna be a rough night.");
    keys({kbAltC});
    ASSERT_FALSE(open());
    EXPECT_STREQ(settings().CurOppName, "Ann Lee");
    EXPECT_STREQ(settings().CurOppPhone, "555-0100");
    EXPECT_EQ(settings().CurOppRating, 2);
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nAnn Lee = 555-0100~r2\r\n");
}

// No Esc is needed between the attempts: a missing name or phone number is reported after the
// opponent dialog has closed. Forbidden characters, by contrast, keep it open.
TEST_F(PhoneBookDialogTest, AnOpponentWithoutNameOrPhoneIsRefused) {
    startCommand();
    addOpponent("Ann", "");
    addOpponent("", "555-0100");
    addOpponent("   ", "555-0100");  // blanks are no name
    EXPECT_EQ(boxesWith(nameAndPhoneNeeded), 3);
    EXPECT_EQ(boxes[0].options, mfWarning | mfOKButton);
    keys({kbAltC});
    EXPECT_STREQ(settings().CurOppName, "NOBODY");
}

TEST_F(PhoneBookDialogTest, The129thOpponentIsRefused) {
    std::string text = "[PhoneBookList]\r\n";
    // Names P100 to P227 fill all 128 places, so the new name is refused for lack of room and not
    // as a duplicate.
    for (int i = 0; i < 128; ++i)
        text += "P" + std::to_string(100 + i) + " = 555-" + std::to_string(1000 + i) + "~r0\r\n";
    writeIni(text);
    startCommand();
    addOpponent("Newcomer", "555-0000");
    EXPECT_EQ(boxesWith("Cannot exceed maximum number of 128 items."), 1);
    keys({kbAltC});
    EXPECT_STRNE(settings().CurOppName, "Newcomer");
    EXPECT_EQ(drive.readFile("ZORBIN.INI").find("Newcomer"), std::string::npos);
}

// Names are compared without regard to case, but an edited opponent is not compared with his own
// entry. Otherwise changing just the case of a name would be refused as a duplicate.
TEST_F(PhoneBookDialogTest, BobIsADuplicateOfBobButBobMayBecomeBOB) {
    writeBook({"Bob = 555-0001~r1"});
    startCommand();
    addOpponent("bob", "555-0002");
    EXPECT_EQ(boxesWith(duplicateName), 1);
    EXPECT_EQ(row(1, 3), "   ");

    keys({kbAltE});
    EXPECT_EQ(screen.find("Edit Opponent").y, oy);
    EXPECT_EQ(cells(ox + 10, oy + 2, 3), "Bob");
    EXPECT_EQ(cells(ox + 10, oy + 3, 8), "555-0001");
    // Typing replaces the old name, because the text in the input is selected when the dialog
    // opens.
    type("BOB");
    keys({kbEnter});
    // Still the one box from the refused "bob"; the edit added none.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(row(0, 3), "BOB");
    keys({kbAltC});
    EXPECT_STREQ(settings().CurOppName, "BOB");
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nBOB = 555-0001~r1\r\n");
}

// Renaming Bob to Zz moves him from the second row to the third, behind Cy. If the focus stayed on
// the second row, the next edit would rename Cy. The file keeps slot order, not sorted order, so
// the renamed entry remains between Al and Cy.
TEST_F(PhoneBookDialogTest, TheFocusFollowsARenamedOpponentSoTheNextEditIsHis) {
    writeBook({"Al = 555-0001~r0", "Bob = 555-0002~r1", "Cy = 555-0003~r2"});
    std::strcpy(settings().CurOppName, "Bob");
    startCommand();
    keys({kbAltE});
    type("Zz");
    keys({kbEnter});
    EXPECT_EQ(row(2, 2), "Zz");
    EXPECT_EQ(trimmed(phoneLine()), "555-0002");
    keys({kbAltE});
    type("Ed");
    keys({kbEnter});
    keys({kbAltC});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nAl = 555-0001~r0\r\nEd = 555-0002~r1\r\nCy = 555-0003~r2\r\n");
    EXPECT_STREQ(settings().CurOppName, "Ed");
}

// The typed "cy" matches "Cy" in another slot, so the edit is dropped as a whole and both entries
// are saved unchanged.
TEST_F(PhoneBookDialogTest, EditRefusesTheNameOfAnotherOpponent) {
    writeBook({"Bob = 555-0001~r1", "Cy = 555-0002~r2"});
    startCommand();  // Bob is focused and current
    keys({kbAltE});
    type("cy");
    keys({kbEnter});
    EXPECT_EQ(boxesWith(duplicateName), 1);
    keys({kbAltC});
    EXPECT_STREQ(settings().CurOppName, "Bob");
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nBob = 555-0001~r1\r\nCy = 555-0002~r2\r\n");
}

// Deleting Bo leaves a hole in the middle slot, which Di fills. The file therefore reads Al, Di,
// Cy; adding at the end would have given Al, Cy, Di.
TEST_F(PhoneBookDialogTest, ADeletedOpponentsSlotIsTakenByTheNextOne) {
    writeBook({"Al = 555-0001~r0", "Bo = 555-0002~r1", "Cy = 555-0003~r2"});
    startCommand();
    keys({kbDown});  // Bo
    keys({kbAltD});
    EXPECT_EQ(row(0, 2), "Al");
    EXPECT_EQ(row(1, 2), "Cy");
    EXPECT_EQ(trimmed(phoneLine()), "555-0003");  // the row now focused
    addOpponent("Di", "555-0004");
    keys({kbAltC});
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nAl = 555-0001~r0\r\nDi = 555-0004~r0\r\nCy = 555-0003~r2\r\n");
    EXPECT_STREQ(settings().CurOppName, "Di");
}

// The current opponent lives in the settings, not in the book, so deleting his entry and pressing
// Esc leaves him current. The second run starts from the saved empty book, where Close replaces
// him with NOBODY.
TEST_F(PhoneBookDialogTest, DeletingTheLastOpponentKeepsTheCurrentUntilClose) {
    writeBook({"Al = 555-0001~r3"});
    startCommand();
    keys({kbAltD});
    EXPECT_EQ(row(0, 7), "<empty>");
    EXPECT_EQ(trimmed(phoneLine()), "");
    keys({kbEsc});
    EXPECT_STREQ(settings().CurOppName, "Al");
    EXPECT_EQ(listSection(), "");

    startCommand();
    keys({kbAltC});
    EXPECT_STREQ(settings().CurOppName, "NOBODY");
}

// The opponent dialog edits the rating texts along with the entry, so Cancel must drop both, from
// New as well as from Edit. The seven Tabs end on the fifth text, which is index 4 in the settings
// but OpponentRating5 in the file.
TEST_F(PhoneBookDialogTest, CancelInTheOpponentDialogLeavesTheRatingTexts) {
    writeBook({"Al = 555-0001~r4"});
    startCommand();
    keys({kbAltN});
    for (int i = 0; i < 7; ++i) keys({kbTab});  // name, phone, rating, texts 1 to 4
    type("Pushover");
    keys({kbEsc});
    EXPECT_EQ(trimmed(ratingLine()), "TERMINATOR!");
    keys({kbAltE});
    for (int i = 0; i < 7; ++i) keys({kbTab});
    type("Pushover");
    keys({kbEsc});
    keys({kbAltC});
    EXPECT_STREQ(settings().OpponentRating[4], "TERMINATOR!");
    EXPECT_NE(drive.readFile("ZORBIN.INI").find("OpponentRating5 = TERMINATOR!\r\n"), std::string::npos);
}

// An entry stores just the number of its rating, and the texts are shared through the settings.
// Changing the fifth text thus changes what is shown for each opponent rated 4, without touching
// his entry.
TEST_F(PhoneBookDialogTest, RatingTextsEditedWithOKTakeEffectForEveryone) {
    writeBook({"Al = 555-0001~r4"});
    startCommand();
    keys({kbAltE});
    for (int i = 0; i < 7; ++i) keys({kbTab});
    type("Pushover");
    keys({kbEnter});
    EXPECT_EQ(trimmed(ratingLine()), "Pushover");
    keys({kbAltC});
    EXPECT_STREQ(settings().OpponentRating[4], "Pushover");
    EXPECT_NE(drive.readFile("ZORBIN.INI").find("OpponentRating5 = Pushover\r\n"), std::string::npos);
}

// The refused characters have a meaning in a stored line: = ends the name, ; starts a comment, [
// opens a section heading and ~ leads in the rating. A phone number "555~r1" would be saved as
// "555~r1~r0" and could not be read back as typed. Rating texts are stored without a ~r part, so ;
// is the one refused there.
TEST_F(PhoneBookDialogTest, FieldsRefuseWhatWouldCutTheirEntry) {
    const struct {
        int tabs;  // from the name input to the field
        const char* text;
        const char* message;
    } cases[] = {
        {0, "Bo=b", "This field may not contain these characters: =;["},
        {0, "Bo;b", "This field may not contain these characters: =;["},
        {0, "[Bob]", "This field may not contain these characters: =;["},
        {1, "555;1", "This field may not contain these characters: ;~"},
        {1, "555~r1", "This field may not contain these characters: ;~"},
        {3, "Weak; really", "This field may not contain these characters: ;"},
    };
    startCommand();
    for (const auto& c : cases) {
        boxes.clear();
        keys({kbAltN});
        for (int i = 0; i < c.tabs; ++i) keys({kbTab});
        type(c.text);
        keys({kbEnter});
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, c.message) << c.text;
        EXPECT_EQ(boxes[0].options, mfError | mfOKButton);
        EXPECT_EQ(screen.find("New Opponent").y, oy) << c.text;  // still open
        // The refusal leaves the dialog open with the bad text in it, so it has to be cancelled
        // before the next case can press New.
        keys({kbEsc});
    }
    keys({kbAltC});
    EXPECT_EQ(listSection(), "");
}

// The blanks are removed at both ends only; the one inside "Ann Lee" is kept in an earlier test.
TEST_F(PhoneBookDialogTest, BlanksAroundNameAndPhoneAreNotKept) {
    startCommand();
    addOpponent("  Ann  ", " 555-0100 ");
    keys({kbAltC});
    EXPECT_STREQ(settings().CurOppName, "Ann");
    EXPECT_STREQ(settings().CurOppPhone, "555-0100");
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nAnn = 555-0100~r0\r\n");
}

// A failed save is reported but does not hold the dialog open, and the file keeps the entry that
// was deleted on the screen.
TEST_F(PhoneBookDialogTest, APhoneBookThatCannotBeSavedIsWarnedAbout) {
    writeBook({"Al = 555-0001~r0"});
    std::filesystem::permissions(drive.host("ZORBIN.INI"), std::filesystem::perms::owner_read);
    startCommand();
    keys({kbAltD});
    keys({kbEsc});
    ASSERT_FALSE(open());
    // Access is restored before the checks on the boxes, which may leave the test early, so that
    // teardown does not meet a read-only file.
    std::filesystem::permissions(drive.host("ZORBIN.INI"), std::filesystem::perms::owner_all);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to write the phone book into ZORBIN.INI");
    EXPECT_EQ(boxes[0].options, mfWarning | mfOKButton);
    EXPECT_EQ(listSection(), "[PhoneBookList]\r\nAl = 555-0001~r0\r\n");
}

// The book checks entries itself, because a caller may hand it one that never went through the
// inputs of the opponent dialog. A refused entry takes no slot, so usedCount stays 0.
TEST_F(PhoneBookDialogTest, EntriesFromElsewhereMeetTheSameRules) {
    OpponentRecord record{};
    auto* book = new PhoneBook(&record);
    OpponentEntry bad{};
    std::strcpy(bad.name, "Bo=b");
    std::strcpy(bad.phone, "555");
    EXPECT_FALSE(book->addOpponent(bad));
    std::strcpy(bad.name, "Bob");
    std::strcpy(bad.phone, "555~1");
    EXPECT_FALSE(book->addOpponent(bad));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "This field may not contain these characters: =;[");
    EXPECT_EQ(boxes[1].text, "This field may not contain these characters: ;~");
    EXPECT_EQ(book->usedCount, 0);

    std::strcpy(bad.phone, "555-1");
    ASSERT_TRUE(book->addOpponent(bad));
    // The search ignores case but needs the whole name: "BOB" finds slot 0, while the mere
    // beginning "Bo" gives -1.
    EXPECT_EQ(book->findOpponent("BOB"), 0);
    EXPECT_EQ(book->findOpponent("Bo"), -1);
    boxes.clear();
    // An update without a target, or for a name that is not listed, simply returns false. No
    // message is shown, unlike the refusal of a bad character or a duplicate.
    EXPECT_FALSE(book->updateOpponent(nullptr, bad));  // nothing focused
    std::strcpy(bad.name, "Di");
    EXPECT_FALSE(book->updateOpponent("Cy", bad));  // not listed
    EXPECT_TRUE(boxes.empty());
    TObject::destroy(book);
}

// setData and getData move plain bytes through the controls in the order they were inserted, with
// no field names involved. The record's fields must match that order and those sizes exactly; a
// control added, moved or resized without the record shifts everything behind it.
TEST(OpponentDialog, ItsDataIsTheOpponentRecordFieldForField) {
    OpponentRecord in{};
    std::strcpy(in.opponent.name, "Ann");
    std::strcpy(in.opponent.phone, "555-0100");
    in.opponent.rating = 3;
    // Each rating text gets a different value, so two controls in swapped places could not go
    // unnoticed.
    for (int i = 0; i < ratingCount; ++i) std::strcpy(in.ratingTexts[i], std::to_string(i).c_str());
    TDialog* dialog = newOpponentDialog("Edit Opponent");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dataSize(), sizeof(OpponentRecord));
    dialog->setData(&in);
    OpponentRecord out;
    // Bytes that getData leaves out keep 0x5A and differ from the zeroed input record.
    std::memset(&out, 0x5A, sizeof out);
    dialog->getData(&out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    TObject::destroy(dialog);
}

}  // namespace
