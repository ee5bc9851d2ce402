// The cheat code list and the about box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ui/about_box.h"
#include "app/ui/cheat_codes.h"
#include "core/settings.h"
#include "platform/tui/tests/controls_support.h"

using namespace tui;

namespace {

struct CodeCase {
    int row;
    size_t length;
    const char* effect;
};

// The documented code lengths and the descriptions of every row.
const CodeCase doomRows[cheatCodeRows] = {
    {0, 9, "Strength"}, {1, 9, "Invulnerability"}, {2, 9, "Invisibility"}, {3, 9, "AutoMap"},
    {4, 9, "Radiation Suit"}, {5, 9, "Light Amplifier"}, {6, 5, "God Mode"},
    {7, 5, "Full ammo, keys, health and armor"}, {8, 6, "Warp to episode # map # (ie 1 2)"},
    {9, 10, "Toggle clipping (walk thru walls)"}, {10, 4, "Toggle map exposure"},
    {11, 7, "Display bearing/coordinates"}, {12, 10, "Chainsaw"},
};

TEST(CheatCodes, LengthsAndEffectsOfBothGames) {
    const auto doom = cheatCodesFor(modeDoom);
    const auto doom2 = cheatCodesFor(modeDoom2);
    for (const CodeCase& c : doomRows) {
        const auto& d1 = doom[static_cast<size_t>(c.row)];
        EXPECT_EQ(std::strlen(d1.code), c.length) << "row " << c.row;
        EXPECT_STREQ(d1.effect, c.effect) << "row " << c.row;
        if (c.row == 8 || c.row == 9) continue;
        EXPECT_STREQ(doom2[static_cast<size_t>(c.row)].code, d1.code) << "row " << c.row;
        EXPECT_STREQ(doom2[static_cast<size_t>(c.row)].effect, d1.effect) << "row " << c.row;
    }
    EXPECT_STREQ(doom2[8].code, doom[8].code);  // the same warp code, another description
    EXPECT_STREQ(doom2[8].effect, "Warp to map ## (ie 02)");
    EXPECT_EQ(std::strlen(doom2[9].code), 6u);
    EXPECT_STREQ(doom2[9].effect, "Toggle clipping (walk thru walls)");
    EXPECT_STRNE(doom2[9].code, doom[9].code);
    // The six power-ups share one code but for its last letter.
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(std::string(doom[static_cast<size_t>(row)].code, 8), std::string(doom[0].code, 8));
        EXPECT_NE(doom[static_cast<size_t>(row)].code[8], doom[0].code[8]);
    }
    // Any DoomMode but 1 is DOOM.
    EXPECT_STREQ(cheatCodesFor(7)[9].code, doom[9].code);
}

TEST(CheatCodes, RowTextPadsTheCodeToFourteenColumns) {
    EXPECT_EQ(cheatCodeRowText({"IDDQD", "God Mode"}), "IDDQD         God Mode");
    EXPECT_EQ(cheatCodeRowText({"IDCHOPPERS", "Chainsaw"}), "IDCHOPPERS    Chainsaw");
}

struct InfoDialogTest : tui::testing::ControlsFixture {
    TDialog* dialog = nullptr;  // a modal run leaves its dialog to the caller
    void TearDown() override {
        screen.stop();
        if (dialog != nullptr) TObject::destroy(dialog);
        ControlsFixture::TearDown();
    }
    void run(TDialog* aDialog) {
        dialog = aDialog;
        startModal(dialog);
    }
    // Column of the dialog's left edge: both dialogs are centred.
    int left(int width) const { return (80 - width) / 2; }
};

TEST_F(InfoDialogTest, CheatCodeDialogLayoutForDoomII) {
    const auto codes = cheatCodesFor(modeDoom2);
    run(makeCheatCodeDialog(modeDoom2));
    const TPoint title = screen.find("DOOM II Cheat Codes");
    ASSERT_GE(title.y, 0);
    const int top = title.y;
    const int x = left(51) + 2;
    // Power-ups on lines 2..7, line 8 empty, the rest on lines 9..15.
    for (int row = 0; row < cheatCodeRows; ++row) {
        const int line = row < 6 ? row + 2 : row + 3;
        EXPECT_EQ(cells(x, top + line, 48).substr(0, cheatCodeRowText(codes[static_cast<size_t>(row)]).size()),
                  cheatCodeRowText(codes[static_cast<size_t>(row)]))
            << "row " << row;
    }
    EXPECT_EQ(cells(x, top + 8, 48), std::string(48, ' '));
    EXPECT_NE(screen.rowText(top + 11).find("Warp to map ## (ie 02)"), std::string::npos);
    EXPECT_NE(screen.rowText(top + 17).find("OK"), std::string::npos);
    keys({kbEnter});
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.modalResult(), cmOK);
}

TEST_F(InfoDialogTest, CheatCodeDialogForDoom) {
    run(makeCheatCodeDialog(modeDoom));
    EXPECT_GE(screen.find("DOOM Cheat Codes").y, 0);
    EXPECT_LT(screen.find("DOOM II").y, 0);
    EXPECT_GE(screen.find("Warp to episode # map # (ie 1 2)").y, 0);
}

TEST_F(InfoDialogTest, AboutBoxShowsThirteenCentredLines) {
    run(makeAboutBox());
    const TPoint title = screen.find("About Zorbin");
    ASSERT_GE(title.y, 0);
    const int top = title.y;
    const int x = left(50) + 2;  // the text spans 46 columns
    const auto& lines = aboutLines();
    for (int i = 0; i < aboutLineCount; ++i) {
        const std::string line = lines[static_cast<size_t>(i)];
        EXPECT_LE(line.size(), 46u) << i;
        const std::string shown = cells(x, top + 2 + i, 46);
        const size_t at = (46 - line.size()) / 2;
        EXPECT_EQ(shown.substr(at, line.size()), line) << "line " << i + 1;
        EXPECT_EQ(shown.find_first_not_of(' '), line.empty() ? std::string::npos : at) << "line " << i + 1;
    }
    EXPECT_NE(lines[0], std::string(""));  // the product name and version
    EXPECT_NE(std::string(lines[12]).find("DMapEdit"), std::string::npos);
    keys({kbEsc});
    EXPECT_TRUE(screen.finished());
}

}  // namespace
