#include "app/ui/cheat_codes.h"

#include <cstdio>

#include "app/ui/widgets.h"
#include "core/settings.h"

using namespace tui;

namespace {

// Rows 0..12 of DOOM; rows 8 and 9 are replaced for DOOM II below. The
// first six share one code that differs only in its last letter.
constexpr std::array<CheatCode, cheatCodeRows> doomCodes = {{
    {"IDBEHOLDS", "Strength"},
    {"IDBEHOLDV", "Invulnerability"},
    {"IDBEHOLDI", "Invisibility"},
    {"IDBEHOLDA", "AutoMap"},
    {"IDBEHOLDR", "Radiation Suit"},
    {"IDBEHOLDL", "Light Amplifier"},
    {"IDDQD", "God Mode"},
    {"IDKFA", "Full ammo, keys, health and armor"},
    {"IDCLEV", "Warp to episode # map # (ie 1 2)"},
    {"IDSPISPOPD", "Toggle clipping (walk thru walls)"},
    {"IDDT", "Toggle map exposure"},
    {"IDMYPOS", "Display bearing/coordinates"},
    {"IDCHOPPERS", "Chainsaw"},
}};

constexpr CheatCode doom2Warp = {"IDCLEV", "Warp to map ## (ie 02)"};
constexpr CheatCode doom2Clipping = {"IDCLIP", "Toggle clipping (walk thru walls)"};

// The line of the dialog each row stands on: the power-ups on lines 2..7,
// an empty line 8, the rest on lines 9..15.
int rowLine(int row) { return row < 6 ? row + 2 : row + 3; }

}  // namespace

std::array<CheatCode, cheatCodeRows> cheatCodesFor(int16_t doomMode) {
    std::array<CheatCode, cheatCodeRows> codes = doomCodes;
    if (doomMode == modeDoom2) {
        codes[8] = doom2Warp;
        codes[9] = doom2Clipping;
    }
    return codes;
}

std::string cheatCodeRowText(const CheatCode& code) {
    char text[80];
    std::snprintf(text, sizeof text, "%-14s%s", code.code, code.effect);
    return text;
}

TDialog* makeCheatCodeDialog(int16_t doomMode) {
    const char* game = doomMode == modeDoom2 ? "DOOM II" : "DOOM";
    char title[32];
    std::snprintf(title, sizeof title, "%s Cheat Codes", game);
    auto* dialog = new TDialog(TRect(0, 0, 51, 20), title);
    dialog->options |= ofCentered;
    const auto codes = cheatCodesFor(doomMode);
    for (int row = 0; row < cheatCodeRows; ++row) {
        const int line = rowLine(row);
        const std::string text = cheatCodeRowText(codes[static_cast<size_t>(row)]) + "\n";
        dialog->insert(new TStaticText(TRect(2, line, 50, line + 1), text.c_str()));
    }
    dialog->insert(new TPushButton(TRect(19, 17, 33, 19), "~O~K", cmOK, bfDefault));
    dialog->selectNext(false);
    return dialog;
}

void showCheatCodes() {
    TDialog* dialog = makeCheatCodeDialog(settings().choices.DoomMode);
    TProgram::application->executeDialog(dialog);
}
