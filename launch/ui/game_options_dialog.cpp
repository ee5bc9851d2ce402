/*
 * Shows the additional game settings and the demo choice as modal dialogs and stores accepted
 * values in the global settings. Both follow one path: copy the settings into a packed record, let
 * execWithRecord exchange it with the dialog, and copy it back unless the result is 0 or cmCancel.
 * The record layout and the order in which views are inserted must therefore change together.
 * Accepting the game settings also writes the chat macros.
 */
#include "launch/ui/game_options_dialog.h"

#include <cstring>

#include "app/ui/widgets.h"
#include "core/settings.h"
#include "launch/chat_macros.h"
#include "launch/port_notices.h"
#include "launch/ui/dialog_run.h"
#include "platform/tui/tui.h"

using namespace tui;
using launchui::copyText;
using launchui::execWithRecord;
using launchui::insertInput;
using launchui::newCenteredDialog;

namespace {

#pragma pack(push, 1)
// The data record of "Additional Game Settings", in the order of its views.
struct GameOptionsRecord {
    // One digit and the terminating zero. The text fields here all count their terminator.
    char LoadSavedGame[2];
    char DeathmatchTimer[4];
    char DemoBufferSize[5];
    char Turbo[4];
    // The word of the check box, with its single item in bit 0.
    uint16_t DevParam;
    char Macro[macroCount][macroSize];
};
// The data record of "Run Game Demo".
struct DemoRecord {
    char DemoName[9];
    // The index of the chosen radio button: 0 plays the demo, 1 records it.
    uint16_t DemoMode;
};
#pragma pack(pop)

// The fields before the macros take 2 + 4 + 5 + 4 + 2 = 17 bytes, which leaves 410 for the macro
// table. Without packing, DevParam would move from offset 15 to 16 and no longer line up with the
// dialog's data.
static_assert(sizeof(GameOptionsRecord) == 427);
static_assert(sizeof(DemoRecord) == 11);

// Makes a new validator on every call because the input line that receives it owns it; two lines
// must not share one.
TValidator* digitValidator() { return new TPicValidator("*#", fileNameChars, picLettersAndDigits); }

const char* const multiPlayerNote =
    "NOTE: In multi-player mode, the\n"
    "first 3 settings below must have\n"
    "the same value for each player.";

// Input lines and the check box are inserted in the order of GameOptionsRecord, whatever their
// place on the screen. The sizes 2, 4, 5 and 4 repeat the record's field sizes, since each line
// moves that many bytes.
TDialog* gameOptionsDialog() {
    TDialog* d = newCenteredDialog(71, 17, "Additional Game Settings");
    if (d == nullptr) return nullptr;
    d->insert(new TStaticText(TRect(2, 2, 34, 5), multiPlayerNote));
    d->insert(new TStaticText(TRect(2, 6, 29, 7), "Load Saved Game (Slot 0-5):"));
    auto* savedGame = insertInput(d, TRect(30, 6, 33, 7), 2, digitValidator(), hcLoadSavedGame);
    d->insert(new TStaticText(TRect(2, 7, 29, 8), "Deathmatch Timer (1-999)..:"));
    insertInput(d, TRect(30, 7, 35, 8), 4, digitValidator(), hcDeathmatchTimer);
    d->insert(new TStaticText(TRect(2, 8, 29, 9), "Demo Buffer Size (Kbytes).:"));
    insertInput(d, TRect(30, 8, 36, 9), 5, digitValidator(), hcDemoBufferSize);
    d->insert(new TStaticText(TRect(2, 10, 29, 11), "Player Turbo Speed (1-250):"));
    insertInput(d, TRect(30, 10, 35, 11), 4, digitValidator(), hcTurbo);
    auto* devMode = new TCheckItBox(TRect(2, 12, 23, 13), new TSItem("Developers Mode", nullptr));
    devMode->helpCtx = hcDevParam;
    d->insert(devMode);
    d->insert(new TStaticText(TRect(39, 2, 52, 3), "Chat Macros:"));
    // One line per macro, on consecutive rows from row 3, each with a validator of its own.
    for (int i = 0; i < macroCount; ++i)
        insertInput(d, TRect(39, 3 + i, 69, 4 + i), macroSize, new TMacroValidator, hcChatMacro);
    d->insert(new TPushButton(TRect(20, 14, 34, 16), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(36, 14, 50, 16), "~C~ancel", cmCancel, bfNormal));
    savedGame->select();
    return d;
}

// The name goes in before the radio buttons, as in DemoRecord. Its size of 9 bytes lets the user
// type 8 characters.
TDialog* demoDialog() {
    TDialog* d = newCenteredDialog(43, 10, "Run Game Demo");
    if (d == nullptr) return nullptr;
    d->insert(new TStaticText(TRect(11, 2, 22, 3), "Demo Name:"));
    auto* name = insertInput(d, TRect(22, 2, 32, 3), sizeof(DemoRecord::DemoName),
                       new TPicValidator("*!", fileNameChars, picLettersAndDigits), hcDemoName);
    auto* mode = new TRadioButton(TRect(13, 4, 30, 6), new TSItem("Play Demo", new TSItem("Record Demo", nullptr)));
    mode->helpCtx = hcDemoMode;
    d->insert(mode);
    d->insert(new TPushButton(TRect(7, 7, 21, 9), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(23, 7, 37, 9), "~C~ancel", cmCancel, bfNormal));
    name->select();
    return d;
}

}  // namespace

// Null and empty texts pass, so a macro may be left blank. "Wait; here" is refused because of the
// semicolon.
bool TMacroValidator::isValid(const char* text) { return text == nullptr || std::strchr(text, ';') == nullptr; }

// This form of messageBox takes the text first and the flags second, unlike the formatted form
// used for texts with parameters.
void TMacroValidator::error() { messageBox(errorText(), mfError | mfOKButton); }

const char* TMacroValidator::errorText() {
    return "This field may not contain: ;\n"
           "A ; begins a comment in ZORBIN.INI";
}

uint16_t runMoreGameOptionsDialog(TGroup* owner) {
    Settings& s = settings();
    GameOptionsRecord r{};
    copyText(r.LoadSavedGame, s.LoadSavedGame);
    copyText(r.DeathmatchTimer, s.DeathmatchTimer);
    copyText(r.DemoBufferSize, s.DemoBufferSize);
    copyText(r.Turbo, s.Turbo);
    r.DevParam = s.DevParam;
    for (int i = 0; i < macroCount; ++i) copyText(r.Macro[i], s.Macro[i]);
    uint16_t result = execWithRecord(owner, gameOptionsDialog(), r);
    // Nothing has been copied back yet, so a cancelled or failed dialog leaves both the settings
    // and the macro file as they were.
    if (result == 0 || result == cmCancel) return result;
    copyText(s.LoadSavedGame, r.LoadSavedGame);
    copyText(s.DeathmatchTimer, r.DeathmatchTimer);
    copyText(s.DemoBufferSize, r.DemoBufferSize);
    copyText(s.Turbo, r.Turbo);
    // Keeps just the bit of the single check box item, so the stored value is 0 or 1.
    s.DevParam = r.DevParam & 1;
    for (int i = 0; i < macroCount; ++i) copyText(s.Macro[i], r.Macro[i]);
    // writeChatMacros reports its own failures; the settings stay as accepted.
    if (writeChatMacros() == 1) showChatMacroNote();
    return result;
}

uint16_t runDemoDialog(TGroup* owner) {
    Settings& s = settings();
    DemoRecord r{};
    copyText(r.DemoName, s.DemoName);
    // The setting is signed and the record's word is not; the casts here and below carry the same
    // 16 bits across.
    r.DemoMode = static_cast<uint16_t>(s.DemoMode);
    uint16_t result = execWithRecord(owner, demoDialog(), r);
    if (result == 0 || result == cmCancel) return result;
    copyText(s.DemoName, r.DemoName);
    // An emptied name falls back to the default, so an accepted dialog does not leave the demo
    // without a name.
    if (s.DemoName[0] == '\0') copyText(s.DemoName, defaultDemoName);
    s.DemoMode = static_cast<int16_t>(r.DemoMode);
    return result;
}
