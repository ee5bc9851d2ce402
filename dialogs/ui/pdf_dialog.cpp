/*
 * Edits the description file that lies beside a PWAD and has its name. The command finds the PWAD,
 * derives the .PDF path, fills a local record from that file or from the template, and runs the
 * dialog on it. Only when the dialog ends with something other than cmCancel is the record read
 * back and stored. The dialog itself holds no file logic; it exchanges the record with its views
 * in insertion order.
 */
#include "dialogs/ui/pdf_dialog.h"

#include <cstring>
#include <string>

#include "app/ui/widgets.h"
#include "catalogue/pwad_catalogue.h"
#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "dialogs/ui/text_field_validator.h"
#include "launch/ui/dialog_run.h"

using namespace tui;
using launchui::insertInput;

namespace {

// There is no directory in this name, so the template is looked up in the current directory.
const char* const templateFileName = "ZORBIN.PDF";
const char* const editTitle = "Edit Pwad Description File";
const char* const createTitle = "Create Pwad Description File";
const char* const pwadNotFoundMessage =
    "Can't find requested pwad file to associate a description file.  Refresh pwad list.";
const char* const pathTooLongFormat = "The description file's name is too long:\n%s";
const char* const notSavedFormat = "Unable to write description file:\n%s";
const char* const demoSuggestion =
    "Suggestion:  Demo should show that skill level 4 can be won without exposing secrets.\n"
    "Demo File Names:  pwadname.LMP";

// Each box is a cluster of a single item, so that it can have its own help context and its own
// place in the record.
TCheckItBox* insertCheck(TDialog* d, const TRect& r, const char* text, uint16_t help) {
    auto* box = new TCheckItBox(r, new TSItem(text, nullptr));
    box->helpCtx = help;
    d->insert(box);
    return box;
}

TPushButton* insertButton(TDialog* d, const TRect& r, const char* title, uint16_t command, uint16_t flags,
                          uint16_t help) {
    auto* button = new TPushButton(r, title, command, flags);
    button->helpCtx = help;
    d->insert(button);
    return button;
}

// A text field of the description: ";" would start a comment in the file.
TInputLine* insertText(TDialog* d, const TRect& r, int recordBytes, uint16_t help) {
    return insertInput(d, r, recordBytes, new TTextFieldValidator, help);
}

}  // namespace

// The record may be null: the sizeof expressions below never evaluate the pointer, and loading is
// skipped.
TPDFDialog::TPDFDialog(const char* title, PwadDescription* record)
    : TDialog(TRect(0, 0, 65, 21), title), record_(record) {
    options |= ofCentered;
    insert(new TStaticText(TRect(2, 3, 18, 4), "Original Author:"));
    insert(new TStaticText(TRect(2, 4, 18, 5), "Author.........:"));
    insert(new TStaticText(TRect(2, 5, 6, 6), "Age:"));
    insert(new TStaticText(TRect(2, 6, 21, 7), "Contact Author Via:"));
    insert(new TStaticText(TRect(37, 6, 40, 7), "At:"));
    insert(new TStaticText(TRect(2, 9, 14, 10), "Description:"));
    insert(new TStaticText(TRect(2, 10, 14, 11), "Target Game:"));
    insert(new TStaticText(TRect(24, 10, 36, 11), "Editor Used:"));

    originalAuthorInput_ = insertText(this, TRect(18, 3, 60, 4), sizeof record->originalAuthor, 2150);
    insert(new TLabel(TRect(2, 2, 15, 3), "[AuthorInfo]", originalAuthorInput_));
    authorInput_ = insertText(this, TRect(18, 4, 60, 5), sizeof record->author, 2151);
    // In the picture, * repeats and # stands for a digit, so the age takes digits only.
    ageInput_ = insertInput(this, TRect(6, 5, 10, 6), sizeof record->age,
                            new TPicValidator("*#", fileNameChars, picLettersAndDigits), 2152);
    contactViaInput_ = insertText(this, TRect(21, 6, 35, 7), sizeof record->contactVia, 2153);
    contactAtInput_ = insertText(this, TRect(40, 6, 63, 7), sizeof record->contactAt, 2154);
    descriptionInput_ = insertText(this, TRect(14, 9, 56, 10), sizeof record->description, 2155);
    insert(new TLabel(TRect(2, 8, 13, 9), "[FileInfo]", descriptionInput_));
    targetGameInput_ = insertText(this, TRect(14, 10, 23, 11), sizeof record->targetGame, 2156);
    mapEditorInput_ = insertText(this, TRect(36, 10, 63, 11), sizeof record->mapEditorUsed, 2157);

    // From here insertion goes down the left column and then down the right one. The record
    // follows this order and not the screen rows, so moving a box on screen is harmless while
    // moving its line is not.
    multiPlayerBox_ = insertCheck(this, TRect(2, 12, 34, 13), "MultiPlayer Implementation", 2158);
    musicBox_ = insertCheck(this, TRect(2, 13, 24, 14), "Contains Music", 2159);
    soundsBox_ = insertCheck(this, TRect(2, 14, 24, 15), "Contains Sounds", 2160);
    graphixBox_ = insertCheck(this, TRect(2, 15, 24, 16), "Contains Graphix", 2161);
    keysBox_ = insertCheck(this, TRect(2, 16, 24, 17), "Contains Keys", 2162);
    skill12Box_ = insertCheck(this, TRect(37, 13, 58, 14), "Skill Level 1,2", 2163);
    insert(new TLabel(TRect(37, 12, 64, 13), "Skill Level Implementation", skill12Box_));
    skill3Box_ = insertCheck(this, TRect(37, 14, 58, 15), "Skill Level 3", 2164);
    skill45Box_ = insertCheck(this, TRect(37, 15, 58, 16), "Skill Level 4,5", 2165);
    demoBox_ = insertCheck(this, TRect(37, 16, 61, 17), "Demo file supplied", 2168);

    saveButton_ = insertButton(this, TRect(18, 18, 32, 20), "~S~ave", cmOK, bfDefault, 2166);
    cancelButton_ = insertButton(this, TRect(34, 18, 48, 20), "~C~ancel", cmCancel, bfNormal, 2167);

    // Loading has to wait until the last data view is inserted, since setData hands out the record
    // view by view.
    if (record_ != nullptr) setData(record_);
    originalAuthorInput_->select();
}

void TPDFDialog::handleEvent(TEvent& event) {
    // The framework may clear the event while handling it: note what it was.
    const uint16_t what = event.what;
    // These two fields mean something only for message events; they are used below only once the
    // event is known to be a broadcast.
    const uint16_t command = event.message.command;
    void* const info = event.message.infoPtr;
    TDialog::handleEvent(event);
    // The info pointer tells which control changed. Item 0 is the box's only item, and testing its
    // mark keeps the suggestion from appearing when the box is cleared.
    if (what == evBroadcast && command == cmControlChanged && info == demoBox_ && demoBox_->mark(0))
        messageBox(demoSuggestion, mfInformation | mfOKButton);
}

namespace {

// Writes `record` into `file` and saves it now, so that a failure can be
// shown: a file the store refuses to change (one that is no text) or
// cannot write. True when the description is on disk.
bool storeDescription(PDFIO& file, const PwadDescription& record, const char* path) {
    // The two calls report differently: zero from writeDescription is a refusal, a negative result
    // from save is a failure. After a refusal save is not tried.
    if (file.writeDescription(record) != 0 && file.save() >= 0) return true;
    messageBox(mfWarning | mfOKButton, notSavedFormat, path);
    return false;
}

}  // namespace

void runPwadDescriptionCommand(const FrontEndModel& model) { runPwadDescriptionCommand(nullptr, model); }

void runPwadDescriptionCommand(TGroup* owner, const FrontEndModel& model) {
    PDFIO templateFile(templateFileName);
    PwadEntry* pwad = model.selectedPwad();
    // The null test must come first, because pwadFullPath is given the dereferenced entry.
    if (pwad == nullptr || !fileExists(pwadFullPath(*pwad).c_str())) {
        messageBox(pwadNotFoundMessage, mfError | mfOKButton);
        return;
    }
    // For example, HELLGATE in C:\WADS gives C:\WADS\HELLGATE.PDF.
    const std::string path = std::string(pwadDirectory(*pwad)) + "\\" + pwad->name + ".PDF";
    // The file store cuts longer names: it would read and write another file.
    if (path.size() >= static_cast<size_t>(IniIO::fileNameSize)) {
        messageBox(mfWarning | mfOKButton, pathTooLongFormat, path.c_str());
        return;
    }
    PDFIO descriptionFile(path.c_str());
    // Settled once, before anything is written: saving creates the file, and the last step still
    // needs to know that it was new.
    const bool creating = !fileExists(path.c_str());
    // Starts zeroed, so a field that reading does not fill is empty in the dialog.
    PwadDescription record{};
    if (creating)
        templateFile.readDescription(record);
    else
        descriptionFile.readDescription(record);

    if (owner == nullptr) owner = TProgram::deskTop;
    if (owner == nullptr) return;
    // The dialog keeps a pointer to this local record, which stays alive until after the dialog is
    // destroyed below.
    auto* dialog = new TPDFDialog(creating ? createTitle : editTitle, &record);
    const uint16_t result = owner->execView(dialog);
    // Everything except cmCancel counts as a save here. The views hold the edited values, so they
    // must be read before the dialog is destroyed.
    if (result != cmCancel) dialog->getData(&record);
    TObject::destroy(dialog);
    if (result == cmCancel) return;

    // The description goes first; if it cannot be stored, the template is left alone.
    if (!storeDescription(descriptionFile, record, path.c_str())) return;
    // The values just entered become the starting values of the next new description. Editing an
    // existing one does not touch the template, and a failure here leaves the saved description in
    // place.
    if (creating) storeDescription(templateFile, record, templateFileName);
}
