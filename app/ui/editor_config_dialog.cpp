/*
 * Carries the settings' EditorRecord into a modal dialog and back, with two helpers that rewrite
 * fields while it is open. A search fills in the directory, and the -d check box builds the
 * parameters from that directory. Both read all controls into a temporary record, change one field
 * and load it again, so other unsaved edits stay. Controls must be inserted in the order of the
 * record's fields, and settings() changes only after the dialog has ended without cmCancel.
 */
#include "app/ui/editor_config_dialog.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/ui/main_window.h"
#include "app/ui/widgets.h"
#include "core/settings.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/program.h"
#include "platform/tui/static_text.h"

using namespace tui;

namespace {

// Directory and program name lead the record; the parameters keep their case.
constexpr size_t upperCasedBytes = offsetof(EditorRecord, AdditionalParams);
// Directory and program name together, both with their NUL. The build stops if the layout changes,
// since upperCaseRecord would otherwise touch the parameters or miss part of a name.
static_assert(upperCasedBytes == 107);

TInputLine* fileNameInput(const TRect& bounds, int recordBytes, uint16_t help) {
    auto* input = new TInputLine(bounds, recordBytes - 1, new TPicValidator("*!", fileNameChars, picLettersAndDigits));
    input->helpCtx = help;
    return input;
}

// The line breaks are set by hand to fit the views: four lines here for rows 5 to 8, three in
// paramsText for rows 11 to 13. A longer text needs a taller view and the controls below it moved.
const char* const exeText =
    "Enter the name of your map editor (including the extension\n"
    "(.EXE or .BAT)).  If you use a batch file to run your\n"
    "editor that loads/unloads your vesa driver, enter the name\n"
    "of the batch file including the .BAT extension:";

const char* const paramsText =
    "Enter the parameters that will be passed to DMapEdit\n"
    "(or heaven forbid, another map editor)each time it is run.\n"
    "(see your DMapEdit docs for available parameters):";

}  // namespace

// Null and empty text pass, so the parameters may be left blank.
bool TParamsValidator::isValid(const char* text) { return text == nullptr || std::strchr(text, ';') == nullptr; }

void TParamsValidator::error() { messageBox(errorText(), mfError | mfOKButton); }

const char* TParamsValidator::errorText() {
    return "This field may not contain: ;\n"
           "A ; begins a comment in ZORBIN.INI";
}

TEditorConfigDlg::TEditorConfigDlg(CatalogueView* progress)
    : TDialogWithSearchButton(TRect(0, 0, 62, 22), "Editor Settings", progress) {
    options |= ofCentered;

    insert(new TStaticText(TRect(2, 2, 19, 3), "Editor Directory:"));
    editorDir = fileNameInput(TRect(2, 3, 60, 4), sizeof(EditorRecord::EditorDir), hcEditorDir);
    insert(editorDir);
    insert(new TStaticText(TRect(2, 5, 60, 9), exeText));
    editorExe = fileNameInput(TRect(2, 9, 16, 10), sizeof(EditorRecord::EditorExe), hcEditorExe);
    insert(editorExe);
    searchButton = new TPushButton(TRect(17, 9, 34, 11), "AutoSearch...", cmAutoSearch1, bfNormal);
    insert(searchButton);
    insert(new TStaticText(TRect(2, 11, 60, 14), paramsText));
    // Has its own validator instead of the file name picture, because parameters need blanks,
    // switches and small letters.
    params = new TInputLine(TRect(2, 14, 60, 15), sizeof(EditorRecord::AdditionalParams) - 1, new TParamsValidator);
    params->helpCtx = hcAdditionalParams;
    insert(params);
    passFileNameBox = new TCheckItBox(TRect(2, 16, 36, 17), new TSItem("Pass Pwad filename to editor", nullptr));
    insert(passFileNameBox);
    passdSwitchBox = new TCheckItBox(TRect(2, 17, 36, 18), new TSItem("Pass -d switch to DMapEdit", nullptr));
    insert(passdSwitchBox);
    insert(new TPushButton(TRect(16, 19, 30, 21), "~O~K", cmOK, bfDefault));
    insert(new TPushButton(TRect(32, 19, 46, 21), "~C~ancel", cmCancel, bfNormal));

    EditorRecord copy = settings().editor;
    setData(&copy);
    editorDir->select();
}

void TEditorConfigDlg::handleEvent(TEvent& event) {
    // Saved before the base class runs, as handling may rewrite the event. The pointer tells which
    // control sent the broadcast.
    void* sender = (event.what & evMessage) != 0 ? event.message.infoPtr : nullptr;
    TDialogWithSearchButton::handleEvent(event);
    if (event.what != evBroadcast || event.message.command != cmControlChanged) return;
    if (sender == searchButton) {
        autoSearch();
    } else if (sender == passdSwitchBox) {
        passdSwitchChanged();
    }
    clearEvent(event);
}

// Searches for the name now in the field, not the one in the settings. When the search fails, the
// controls keep their contents.
void TEditorConfigDlg::autoSearch() {
    EditorRecord record;
    getData(&record);
    if (!searchForFile(record.EditorExe)) return;
    std::memcpy(record.EditorDir, foundDirectory, sizeof record.EditorDir);
    record.EditorDir[sizeof record.EditorDir - 1] = '\0';
    setData(&record);
}

void TEditorConfigDlg::passdSwitchChanged() {
    EditorRecord record;
    getData(&record);
    // Bit 0 is the box's single item, already in its new state when the broadcast arrives. With
    // C:\DME in the directory field, the parameters become -dC:\DME; a result too long for the
    // field is cut.
    if ((record.PassdSwitch & 1) != 0) {
        std::snprintf(record.AdditionalParams, sizeof record.AdditionalParams, "-d%s", record.EditorDir);
    } else {
        record.AdditionalParams[0] = '\0';
    }
    setData(&record);
}

uint16_t runEditorConfigDialog(TGroup* owner, CatalogueView* progress, TView* notify, void* pwadList) {
    if (owner == nullptr) owner = TProgram::deskTop;
    auto* dialog = owner != nullptr ? new (std::nothrow) TEditorConfigDlg(progress) : nullptr;
    // Failure gives 0 here, where the ZORBIN Settings dialog gives cmCancel, and sends no
    // broadcast. A caller that tests for cmCancel alone would take it for an accepted dialog.
    if (dialog == nullptr) return 0;
    uint16_t result = owner->execView(dialog);
    if (result != cmCancel) {
        // The data must be read while the dialog still exists, and before the broadcast, so that
        // the receiver finds the new settings.
        dialog->getData(&settings().editor);
        upperCaseRecord(&settings().editor, upperCasedBytes);
    }
    TObject::destroy(dialog);
    sendSettingsChanged(notify, pwadList);
    return result;
}

uint16_t runEditorConfigDialog(TGroup* owner, MainWindow* window) {
    return runEditorConfigDialog(owner, window, window, window != nullptr ? static_cast<void*>(window->pwadList) : nullptr);
}
