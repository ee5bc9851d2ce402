// TDriveListDlg: the small "File Search" dialog that asks which drives to
// search, as a run of drive letters such as "CDF". It edits the caller's
// drive-list text (the SearchDrives setting): the text is read when the
// dialog is built and written back only when the user presses OK.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tui/dialog.h"
#include "platform/tui/group.h"
#include "platform/tui/input_line.h"

// The dialog moves at most this many letters of the drive list (its data
// record is driveListDataSize bytes: the letters and a NUL).
inline constexpr int driveListDataSize = 20;
inline constexpr int driveListMaxLetters = driveListDataSize - 1;

// Help context of the drive list's input line.
inline constexpr uint16_t hcDriveList = 2026;

class TDriveListDlg : public tui::TDialog {
public:
    // `driveList` is the caller's text of `driveListSize` bytes (not owned;
    // it must outlive the dialog). Its first driveListMaxLetters letters
    // fill the input line.
    TDriveListDlg(char* driveList, size_t driveListSize);

    // On OK, while the letters are acceptable, copies them (in capitals)
    // into the caller's text, cut to its size, before the dialog ends.
    void handleEvent(tui::TEvent& event) override;

    tui::TInputLine* inputLine;
    char* driveList;
    size_t driveListSize;
};

// Runs TDriveListDlg modally in `owner` (the desktop when it is nullptr) on
// the caller's drive-list text, and returns the command that ended it:
// cmOK when the text now holds the typed letters, cmCancel when it is
// unchanged, 0 when the dialog could not be made. The caller rescans the
// drives unless the result is cmCancel (or 0).
uint16_t runDriveListDialog(tui::TGroup* owner, char* driveList, size_t driveListSize);
