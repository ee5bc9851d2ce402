// Message boxes: titles, layout and the command each button gives.
#include <gtest/gtest.h>

#include "platform/tui/keys.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/tests/controls_support.h"

namespace tui {
namespace {

using testing::ControlsFixture;

struct MessageBoxTest : ControlsFixture {
    uint16_t result = 0;
    void show(const char* text, uint16_t options) {
        screen.start([this, text, options] { result = messageBox(text, options); });
        screen.runUntilIdle();
    }
    int rowOf(const char* text) { return screen.find(text).y; }
};

TEST_F(MessageBoxTest, TitlesByKind) {
    EXPECT_STREQ(messageBoxTitle(mfError), "Error");
    EXPECT_STREQ(messageBoxTitle(mfWarning), "Warning");
    EXPECT_STREQ(messageBoxTitle(mfInformation), "Information");
    EXPECT_STREQ(messageBoxTitle(mfConfirmation | mfYesNoCancel), "Confirm");
}

TEST_F(MessageBoxTest, ClassicLayoutCentredTextAndButtons) {
    show("Disk full.", mfError | mfOKCancel);
    // A 40 x 9 box in the middle of the 80 x 25 screen: columns 20..59, rows 8..16.
    EXPECT_EQ(screen.find("Error"), (TPoint{37, 8}));
    EXPECT_EQ(screen.charAt(20, 8), 0xC9);  // double frame while active
    EXPECT_EQ(screen.charAt(59, 16), 0xBC);
    // Text centred in columns 23..56.
    EXPECT_EQ(screen.find("Disk full."), (TPoint{35, 10}));
    // Two buttons of ten columns, two apart, centred; faces in row 14, their
    // shadows in row 15, above the bottom frame line.
    TPoint ok = screen.find("OK");
    TPoint cancel = screen.find("Cancel");
    EXPECT_EQ(ok.y, 14);
    EXPECT_EQ(cancel.y, 14);
    EXPECT_EQ(screen.attrAt(29, 14) & 0xF0, 0x20);  // first button face from column 29
    EXPECT_EQ(screen.attrAt(41, 14) & 0xF0, 0x20);  // second from column 41
    EXPECT_EQ(screen.attrAt(40, 14) & 0xF0, 0x70);
    EXPECT_EQ(screen.charAt(30, 15), 0xDF);
    keys({kbEnter});
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(result, cmOK);
}

TEST_F(MessageBoxTest, ButtonsGiveTheirCommands) {
    const struct {
        uint16_t options;
        uint16_t key;
        uint16_t result;
    } cases[] = {
        {mfConfirmation | mfYesNoCancel, kbAltY, cmYes},
        {mfConfirmation | mfYesNoCancel, kbAltN, cmNo},
        {mfConfirmation | mfYesNoCancel, kbEsc, cmCancel},
        {mfConfirmation | mfYesButton | mfNoButton, kbEnter, cmYes},
        {mfWarning | mfOKButton, kbAltK, cmOK},
        {mfInformation | mfOKButton, kbEsc, cmCancel},
    };
    for (const auto& c : cases) {
        show("Sure?", c.options);
        keys({c.key});
        EXPECT_TRUE(screen.finished());
        EXPECT_EQ(result, c.result) << std::hex << c.options << " key " << c.key;
        screen.stop();
    }
}

TEST_F(MessageBoxTest, EveryLineIsCentredAndLongTextsWrap) {
    show("This field may contain only these characters: \\:.-$~_{}&#%@!\nincluding any letters\n including any digits",
         mfError | mfOKButton);
    TPoint letters = screen.find("including any letters");
    EXPECT_EQ(letters.x, 20 + 3 + (34 - 21) / 2);
    EXPECT_GE(rowOf("\\:.-$~_{}&#%@!"), 0);
    EXPECT_GT(letters.y, rowOf("This field"));
    EXPECT_GT(rowOf("including any digits"), letters.y);
    EXPECT_LT(rowOf("including any digits"), rowOf("OK"));
    keys({kbEnter});
    EXPECT_EQ(result, cmOK);
}

TEST_F(MessageBoxTest, FormattedFormAndNoApplication) {
    MessageBoxHandler previous = setMessageBoxHandler(nullptr);
    TScreen::setRoot(nullptr);
    EXPECT_EQ(messageBox(mfError | mfOKButton, "File [%s] not found.", "X.WAD"), cmCancel);
    TScreen::setRoot(&root);
    std::string seen;
    setMessageBoxHandler([&](const std::string& text, uint16_t) {
        seen = text;
        return cmYes;
    });
    EXPECT_EQ(messageBox(mfWarning | mfOKButton, "File [%s] not found.", "X.WAD"), cmYes);
    EXPECT_EQ(seen, "File [X.WAD] not found.");
    // The plain form shows the text as it stands: no formatting.
    EXPECT_EQ(messageBox("100%s sure", mfWarning | mfOKButton), cmYes);
    EXPECT_EQ(seen, "100%s sure");
    setMessageBoxHandler(previous);
}

}  // namespace
}  // namespace tui
