// The opponent dialog of the phone book ("New Opponent", "Edit Opponent"):
// name, phone number, the rating as radio buttons "1)" to "5)" and the five
// rating texts beside them. Its data record is an OpponentRecord.
#pragma once

#include <cstdint>

#include "dialogs/phone_book_store.h"
#include "platform/tui/tui.h"

// The dialog (54 x 15, centred) titled `title`, name input current; nullptr
// when it cannot be made. The name refuses "=", ";" and "["; the phone
// number ";" and "~"; the rating texts ";".
tui::TDialog* newOpponentDialog(const char* title);

// Runs the dialog modally in `owner` (the desktop when nullptr) loaded from
// `record`, and on cmOK reads it back into `record`. Returns the end
// command, or cmCancel when the dialog cannot be made or run.
uint16_t runOpponentDialog(tui::TGroup* owner, const char* title, OpponentRecord& record);
