/*
 * Builds the opponent form and runs it modally. Text and choices travel between the views and the
 * record in one block, through setData before the dialog runs and getData after it. A data view
 * that is added, moved or resized therefore shifts the fields behind it.
 */
#include "dialogs/ui/opponent_dialog.h"

#include <new>

#include "app/ui/widgets.h"
#include "dialogs/ui/refused_chars_validator.h"

using namespace tui;

namespace {

TInputLine* insertField(TDialog* d, const TRect& r, int recordBytes, const char* refused) {
    // The record size counts the terminator, so the input line takes one character less.
    auto* line = new TInputLine(r, recordBytes - 1, new TRefusedCharsValidator(refused));
    d->insert(line);
    return line;
}

}  // namespace

TDialog* newOpponentDialog(const char* title) {
    auto* d = new (std::nothrow) TDialog(TRect(0, 0, 54, 15), title);
    if (d == nullptr) return nullptr;
    d->options |= ofCentered;
    // The data views in this order give OpponentRecord's field order.
    d->insert(new TStaticText(TRect(2, 2, 9, 3), "Name.:"));
    TInputLine* name = insertField(d, TRect(9, 2, 41, 3), opponentNameSize, nameRefusedChars);
    d->insert(new TStaticText(TRect(2, 3, 9, 4), "Phone:"));
    insertField(d, TRect(9, 3, 25, 4), opponentPhoneSize, phoneRefusedChars);
    auto* ratings = new TRadioButton(
        TRect(2, 6, 10, 11),
        new TSItem("1)", new TSItem("2)", new TSItem("3)", new TSItem("4)", new TSItem("5)", nullptr))))));
    d->insert(ratings);
    d->insert(new TLabel(TRect(2, 5, 18, 6), "Opponent Rating", ratings));
    // Row i sits at y = 6 + i, level with radio button i: the fifth text (i = 4) is on row 10
    // beside "5)".
    for (int i = 0; i < ratingCount; ++i)
        insertField(d, TRect(10, 6 + i, 52, 7 + i), ratingSize, ratingTextRefusedChars);
    d->insert(new TPushButton(TRect(13, 12, 27, 14), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(29, 12, 43, 14), "~C~ancel", cmCancel, bfNormal));
    name->select();
    return d;
}

uint16_t runOpponentDialog(TGroup* owner, const char* title, OpponentRecord& record) {
    if (owner == nullptr) owner = TProgram::deskTop;
    if (owner == nullptr) return cmCancel;
    TDialog* dialog = newOpponentDialog(title);
    if (dialog == nullptr) return cmCancel;
    dialog->setData(&record);
    const uint16_t result = owner->execView(dialog);
    // After any other end command the caller's record keeps its old values.
    if (result == cmOK) dialog->getData(&record);
    TObject::destroy(dialog);
    return result;
}
