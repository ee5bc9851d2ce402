// What the game's launchers and port tell the player through the front
// end: the failure of the last run, shown when the front end starts again,
// and a note when the machine's port keeps no chat macros.
#pragma once

// The last run's failure (the lines the launcher kept: its refusal, or the
// engine's last error lines and how it ended) in an error box headed "The
// game ended with an error:"; the report is used up. Nothing when the last
// run went well. Returns true when a box was shown.
bool showLastRunFailure();

// After the chat macros were saved: an information box when the machine's
// port for the current game (DoomMode) reads none. Returns true when shown.
bool showChatMacroNote();
