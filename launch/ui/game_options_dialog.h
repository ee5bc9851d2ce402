// "Additional Game Settings" (Edit / More Game Options) and "Run Game Demo"
// (Run / Demo).
//
// The first edits the saved-game slot, the deathmatch timer, the demo
// buffer size, the turbo speed, developers mode and the ten chat macros;
// accepting it also writes the chat macros into the game's DEFAULT.CFG.
// The second asks for a demo name and whether to play or record it.
//
// Both run modally in `owner` (the desktop when nullptr) and return the
// command that ended the dialog: cmCancel (11) when cancelled, 0 when the
// dialog could not be made (nothing shown, no setting changed). Their data
// reaches settings() only when they were not cancelled.
#pragma once

#include <cstdint>

#include "platform/tui/group.h"
#include "platform/tui/validator.h"

enum GameOptionsHelpContext : uint16_t {
    hcDemoName = 2030,
    hcDemoMode = 2031,  // 2031..2032
    hcLoadSavedGame = 2033,
    hcTurbo = 2034,
    hcDeathmatchTimer = 2035,
    hcDemoBufferSize = 2036,
    hcDevParam = 2037,
    hcChatMacro = 2038,
};

// The demo name stored when the demo dialog is accepted with an empty name.
inline constexpr const char* defaultDemoName = "DEMO2";

// Chat macros are kept in ZORBIN.INI, where a ";" starts a comment and
// would cut the value: a macro may hold any character but ";". The edit is
// let through while typing and refused when the field is validated
// (leaving it, or OK), with an error box.
class TMacroValidator : public tui::TValidator {
public:
    bool isValid(const char* text) override;
    void error() override;
    // The text error() shows.
    static const char* errorText();
};

// "Additional Game Settings". Accepted: the dialog's data goes into the
// settings, then writeChatMacros runs (its result is not looked at: it
// reports its own failures).
uint16_t runMoreGameOptionsDialog(tui::TGroup* owner);

// "Run Game Demo". Accepted: DemoName (upper case) and DemoMode go into the
// settings; an empty name becomes "DEMO2". The dispatch then starts a demo
// run unless the result is cmCancel.
uint16_t runDemoDialog(tui::TGroup* owner);
