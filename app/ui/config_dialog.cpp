/*
 * Carries the settings' GameProgramsRecord into a modal dialog and back. The constructor loads the
 * controls, edits and AutoSearch results then live only in those controls, and the run function
 * copies them into settings() after the dialog ends with anything but cmCancel. Controls exchange
 * their data in the order they were inserted, so that order has to follow the fields of the
 * record. The closing broadcast comes last, when the settings already hold the new values.
 */
#include "app/ui/config_dialog.h"

#include <cstring>
#include <new>

#include "app/ui/main_window.h"
#include "app/ui/widgets.h"
#include "core/settings.h"
#include "platform/tui/program.h"
#include "platform/tui/static_text.h"

using namespace tui;

namespace {

// The four text fields (two directories, two program names) lead the record.
constexpr size_t textFieldBytes = offsetof(GameProgramsRecord, PauseScreen);
// Each game takes 107 of these bytes. A change of layout that moves PauseScreen stops the build
// here, before upperCaseRecord could run over the wrong bytes.
static_assert(textFieldBytes == 214);

// recordBytes is the size of the record's field with its NUL, so the line accepts one character
// less.
TInputLine* fileNameInput(const TRect& bounds, int recordBytes, uint16_t help) {
    auto* input = new TInputLine(bounds, recordBytes - 1, new TPicValidator("*!", fileNameChars, picLettersAndDigits));
    input->helpCtx = help;
    return input;
}

}  // namespace

TZorbinConfigDlg::TZorbinConfigDlg(CatalogueView* progress)
    : TDialogWithSearchButton(TRect(0, 0, 60, 16), "ZORBIN Settings", progress) {
    options |= ofCentered;
    constexpr int dirBytes = sizeof(GameProgram::Dir);
    constexpr int exeBytes = sizeof(GameProgram::Exe);

    insert(new TStaticText(TRect(2, 2, 23, 3), "DOOM Directory......:"));
    doom1Dir = fileNameInput(TRect(24, 2, 58, 3), dirBytes, hcDoom1Dir);
    insert(doom1Dir);
    insert(new TStaticText(TRect(2, 3, 23, 4), "DOOM Executable.....:"));
    doom1Exe = fileNameInput(TRect(24, 3, 38, 4), exeBytes, hcDoom1Exe);
    insert(doom1Exe);
    searchButton1 = new TPushButton(TRect(39, 3, 56, 5), "AutoSearch...", cmAutoSearch1, bfNormal);
    insert(searchButton1);

    insert(new TStaticText(TRect(2, 5, 23, 6), "DOOM II Directory...:"));
    doom2Dir = fileNameInput(TRect(24, 5, 58, 6), dirBytes, hcDoom2Dir);
    insert(doom2Dir);
    insert(new TStaticText(TRect(2, 6, 23, 7), "DOOM II Executable..:"));
    doom2Exe = fileNameInput(TRect(24, 6, 38, 7), exeBytes, hcDoom2Exe);
    insert(doom2Exe);
    searchButton2 = new TPushButton(TRect(39, 6, 56, 8), "AutoSearch...", cmAutoSearch2, bfNormal);
    insert(searchButton2);

    pauseBox = new TCheckItBox(TRect(2, 9, 40, 10), new TSItem("Pause before returning to ZORBIN", nullptr));
    pauseBox->helpCtx = hcPauseScreen;
    insert(pauseBox);
    useSelectedPwadBox =
        new TCheckItBox(TRect(2, 11, 56, 12), new TSItem("Use selected pwad when no map replacements exist", nullptr));
    useSelectedPwadBox->helpCtx = hcUseSelectedPwad;
    insert(useSelectedPwadBox);

    insert(new TPushButton(TRect(15, 13, 29, 15), "~O~K", cmOK, bfDefault));
    insert(new TPushButton(TRect(31, 13, 45, 15), "~C~ancel", cmCancel, bfNormal));

    GameProgramsRecord copy = settings().programs;
    setData(&copy);
    doom1Dir->select();
}

void TZorbinConfigDlg::handleEvent(TEvent& event) {
    // Taken before the base class runs, because handling an event can rewrite it. Only message
    // events carry infoPtr; key and mouse events use the same storage for other data.
    void* sender = (event.what & evMessage) != 0 ? event.message.infoPtr : nullptr;
    TDialogWithSearchButton::handleEvent(event);
    if (event.what != evBroadcast || event.message.command != cmControlChanged) return;
    if (sender == searchButton1) {
        autoSearch(modeDoom);
    } else if (sender == searchButton2) {
        autoSearch(modeDoom2);
    }
    // Reached for every cmControlChanged broadcast still standing here, so one from another
    // control, such as a check box, ends here too.
    clearEvent(event);
}

// Works on the whole record so that unsaved edits in the other fields survive the reload. The game
// mode serves directly as the index into record.game.
void TZorbinConfigDlg::autoSearch(int game) {
    GameProgramsRecord record;
    getData(&record);
    if (!searchForFile(record.game[game].Exe)) return;
    // Copies the full width of Dir whatever the length of the text, so foundDirectory must be at
    // least that large. The next line ends a text that fills the field.
    std::memcpy(record.game[game].Dir, foundDirectory, sizeof record.game[game].Dir);
    record.game[game].Dir[sizeof record.game[game].Dir - 1] = '\0';
    setData(&record);
}

uint16_t runZorbinConfigDialog(TGroup* owner, CatalogueView* progress, TView* notify, void* pwadList) {
    if (owner == nullptr) owner = TProgram::deskTop;
    auto* dialog = owner != nullptr ? new (std::nothrow) TZorbinConfigDlg(progress) : nullptr;
    if (dialog == nullptr) return cmCancel;
    uint16_t result = owner->execView(dialog);
    if (result != cmCancel) {
        dialog->getData(&settings().programs);
        upperCaseRecord(&settings().programs, textFieldBytes);
    }
    TObject::destroy(dialog);
    sendSettingsChanged(notify, pwadList);
    return result;
}

// The window acts both as progress view and as receiver; without a window, all three pointers are
// null.
uint16_t runZorbinConfigDialog(TGroup* owner, MainWindow* window) {
    return runZorbinConfigDialog(owner, window, window, window != nullptr ? static_cast<void*>(window->pwadList) : nullptr);
}
