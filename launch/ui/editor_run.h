// The map editor run (Edit / Map) and the DOS shell run (Run / DOS Shell).
//
// Both leave the main program the way a game does: under the batch method
// they write ZORB-IN.BAT and end it with the common return lines; under the
// driver method they fill requestProgram and requestArgs instead.
//
// The editor's batch (batch method):
//     @echo off
//     <drive of EditorDir>:
//     cd <EditorDir>
//     <CALL or nothing> <EditorExe> <parameter text> <AdditionalParams>
//     pause                 (only with PauseScreen)
//     ...return lines
// The shell's batch: "@echo off", "cls", "echo Type Exit to return to
// ZORBIN...", "command", then the return lines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/group.h"

struct FrontEndModel;
class BatchFileIO;

enum EditorRunHelpContext : uint16_t {
    hcEditorParams = 2140,
    hcDisableEdRunDlg = 2141,
};

// First step of Edit / Map. Takes the model's selected PWAD; with
// PassFileName set and no selected PWAD (or no catalogue record for it)
// returns cmCancel at once, showing nothing. The file parameter is the
// PWAD's full name with PassFileName, else empty. With DisableEdRunDlg set
// the file parameter becomes the parameter text and cmOK is returned;
// otherwise the "Run Map Editor" dialog lets the user change it and, unless
// cancelled, stores the text and DisableEdRunDlg. Returns cmOK, cmCancel,
// or 0 when the dialog could not be made (the text of the last run stays).
uint16_t runEditorDialog(tui::TGroup* owner, const FrontEndModel& model);

// The editor line of the batch: "%s %s %s %s" with "CALL" when the program
// name ends with ".BAT" (any case) or nothing, the program, the parameter
// text and the additional parameters.
std::string editorCommandLine(const char* editorExe, const char* params, const char* additionalParams);

// True when `name` ends with ".BAT" in any letter case (shorter names never).
bool isBatchFileName(const char* name);

// Prepares the editor run from the settings and the parameter text of the
// last runEditorDialog. A missing editor program shows "Can't find map
// editor: \n%s" and types Alt+E, E (the editor settings); a request the
// loader driver could not hold whole, or a batch line that does not fit,
// is refused with a warning box. Returns 1 when the batch is written or
// the request filled, 0 when the run is abandoned (already reported).
int16_t writeEditorBatch();

// Prepares the DOS shell run: 1 when ready, 0 when abandoned (reported).
// No pause line is ever written for the shell.
int16_t writeShellBatch();

// What the command dispatch calls: writeEditorBatch / writeShellBatch.
int16_t prepareEditorRun();
int16_t prepareShellRun();
