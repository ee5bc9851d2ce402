/*
 * Shows two message boxes about game runs: the error lines of a failed run, and a note on chat
 * macros for the current game. Each function returns false without opening a box when there is
 * nothing to tell.
 */
#include "launch/port_notices.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/dos/machine.h"
#include "platform/gameport/engine_command.h"
#include "platform/gameport/run_report.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/program.h"
#include "platform/tui/static_text.h"

const char* const runFailureHeading = "The game ended with an error:";

namespace {

// Wide enough for an engine's error line; as tall as the lines need.
tui::TRect failureBoxBounds(const std::string& text) {
    // Without a desktop the box is laid out for 80 by 23.
    const tui::TGroup* desk = tui::TProgram::deskTop;
    const int screenWidth = desk != nullptr ? desk->size.x : 80;
    const int screenHeight = desk != nullptr ? desk->size.y : 23;
    const int width = std::min(76, screenWidth);
    const int lines = static_cast<int>(tui::TStaticText::wrap(text, width - 6).size());
    // Three wrapped lines would give 8 rows and are raised to 9; ten give 15. The screen height is
    // the upper limit, whatever the text needs.
    const int height = std::min(std::max(lines + 5, 9), screenHeight);
    tui::TRect bounds(0, 0, width, height);
    // Centres the box: on 80 by 23, a 76 by 9 box moves 2 columns right and 7 rows down.
    bounds.move((screenWidth - width) / 2, (screenHeight - height) / 2);
    return bounds;
}

}  // namespace

bool showLastRunFailure() {
    const std::vector<std::string> lines = gameport::takeRunFailure();
    if (lines.empty()) return false;
    std::string text = runFailureHeading;
    for (const std::string& line : lines) text += "\n" + line;
    tui::messageBoxRect(failureBoxBounds(text), text.c_str(), tui::mfError | tui::mfOKButton);
    return true;
}

bool showChatMacroNote() {
    const gameport::Game game = settings().choices.DoomMode == modeDoom2 ? gameport::Game::doom2 : gameport::Game::doom;
    const std::string note = gameport::chatMacroNote(dos::machineConfig(), game);
    if (note.empty()) return false;
    tui::messageBox(note.c_str(), tui::mfInformation | tui::mfOKButton);
    return true;
}
