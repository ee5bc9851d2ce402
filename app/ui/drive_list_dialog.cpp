/*
 * Lets the user edit a caller's text buffer through a fixed 20-byte dialog record. The constructor
 * copies the text in, and handleEvent copies it back on an accepted OK, so the buffer is already
 * up to date when runDriveListDialog returns. Both directions respect the caller's size.
 */
#include "app/ui/drive_list_dialog.h"

#include <cstring>
#include <new>

#include "app/ui/widgets.h"
#include "platform/text/text.h"
#include "platform/tui/program.h"
#include "platform/tui/static_text.h"
#include "platform/tui/validator.h"

using namespace tui;

TDriveListDlg::TDriveListDlg(char* aDriveList, size_t aDriveListSize)
    : TDialog(TRect(0, 0, 40, 8), "File Search"),
      driveList(aDriveList),
      driveListSize(aDriveListSize) {
    options |= ofCentered;
    insert(new TPushButton(TRect(5, 5, 19, 7), "~O~K", cmOK, bfDefault));
    insert(new TPushButton(TRect(21, 5, 35, 7), "~C~ancel", cmCancel, bfNormal));
    // Letters only, made capitals as they are typed.
    inputLine = new TInputLine(TRect(2, 3, 38, 4), driveListMaxLetters, new TPXPictureValidator("*&", false));
    inputLine->helpCtx = hcDriveList;
    insert(inputLine);
    insert(new TStaticText(TRect(2, 2, 38, 3), "Drive(s) to search:"));

    // The zeroed record supplies the NUL, since memcpy takes the letters alone. strnlen stops at
    // the buffer's end even when the caller's text has no NUL.
    char record[driveListDataSize] = {};
    if (driveList != nullptr && driveListSize > 0) {
        size_t n = strnlen(driveList, driveListSize);
        if (n > static_cast<size_t>(driveListMaxLetters)) n = driveListMaxLetters;
        std::memcpy(record, driveList, n);
    }
    setData(record);
    inputLine->select();
}

void TDriveListDlg::handleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmOK) {
        // A hand-edited list with other characters is refused here, once,
        // and the dialog stays open; nothing is stored.
        if (!inputLine->valid(cmOK)) {
            clearEvent(event);
            return;
        }
        // Stored before TDialog sees cmOK, because the base class ends the dialog on that command.
        if (driveList != nullptr && driveListSize > 0) {
            char record[driveListDataSize] = {};
            inputLine->getData(record);
            size_t i = 0;
            // One byte is kept for the NUL: with a driveListSize of 4, typing CDEF stores "CDE".
            for (; i + 1 < driveListSize && record[i] != '\0'; ++i)
                driveList[i] = text::upper(record[i]);
            driveList[i] = '\0';
        }
    }
    TDialog::handleEvent(event);
}

uint16_t runDriveListDialog(TGroup* owner, char* driveList, size_t driveListSize) {
    if (owner == nullptr) owner = TProgram::deskTop;
    if (owner == nullptr) return 0;
    auto* dialog = new (std::nothrow) TDriveListDlg(driveList, driveListSize);
    if (dialog == nullptr) return 0;
    uint16_t result = owner->execView(dialog);
    TObject::destroy(dialog);
    return result;
}
