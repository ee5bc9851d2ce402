// TDialogWithSearchButton: the base of the settings dialogs with
// "AutoSearch..." buttons. searchForFile asks for the drives (the "File
// Search" dialog on the SearchDrives setting), walks them for a file of the
// given name and keeps the directory where it was found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tui/dialog.h"

class CatalogueView;

// Commands of the AutoSearch buttons. Nobody handles them as commands: the
// dialogs act on the buttons' cmControlChanged broadcasts.
inline constexpr uint16_t cmAutoSearch1 = 1001;
inline constexpr uint16_t cmAutoSearch2 = 1002;

// Directory fields of the settings records: 94 bytes, up to 93 characters.
inline constexpr int foundDirectorySize = 94;

class TDialogWithSearchButton : public tui::TDialog {
public:
    // `progress` (not owned; may be nullptr) shows the drive and directory
    // being walked on its two detail lines while a search runs; each line
    // reaches the screen as it is set.
    TDialogWithSearchButton(const tui::TRect& bounds, const char* aTitle, CatalogueView* progress);

    // Asks for the drives to search with TDriveListDlg on SearchDrives (the
    // letters confirmed with OK become the new SearchDrives), then walks
    // those drives from RootDir, skipping A and B, for the first directory
    // that holds a file named `fileName` (letter case ignored). Returns true
    // with foundDirectory holding that directory ("C:" for a drive's root),
    // or false: quietly when the drive dialog was cancelled, after the
    // warning "File [name] not found on requested drive(s)." when the walk
    // found nothing. foundDirectory is empty after a false result. After a
    // walk both detail lines of the progress view are emptied.
    bool searchForFile(const char* fileName);

    char foundDirectory[foundDirectorySize] = {};
    CatalogueView* progressView;
};

// Turns every lower-case letter in the first `count` bytes of a settings
// record (its leading text fields) into a capital; other bytes stay.
void upperCaseRecord(void* record, size_t count);

// What a settings dialog tells when it has closed: `notify` (may be
// nullptr) hears cmControlChanged with `info` as its information pointer.
void sendSettingsChanged(tui::TView* notify, void* info);
