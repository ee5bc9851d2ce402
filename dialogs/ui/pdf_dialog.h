// The Pwad Description File command and its dialog TPDFDialog: edit or
// create the .PDF description beside the PWAD selected in the main window.
#pragma once

#include <cstdint>

#include "dialogs/pdf_io.h"
#include "platform/tui/tui.h"

struct FrontEndModel;
class TCheckItBox;
class TPushButton;

// The description dialog (65 x 21, centred): eight input lines, nine check
// boxes, Save and Cancel. Its data record is a PwadDescription; the data
// views in insertion order give exactly that record's field order. Marking
// "Demo file supplied" shows a suggestion about demo files each time.
class TPDFDialog : public tui::TDialog {
public:
    // Builds the dialog with `title`, loads it from `record` and makes the
    // original-author input current. The record is kept by pointer only.
    TPDFDialog(const char* title, PwadDescription* record);

    void handleEvent(tui::TEvent& event) override;

private:
    tui::TInputLine* originalAuthorInput_ = nullptr;
    tui::TInputLine* authorInput_ = nullptr;
    tui::TInputLine* ageInput_ = nullptr;
    tui::TInputLine* contactViaInput_ = nullptr;
    tui::TInputLine* contactAtInput_ = nullptr;
    tui::TInputLine* descriptionInput_ = nullptr;
    tui::TInputLine* targetGameInput_ = nullptr;
    tui::TInputLine* mapEditorInput_ = nullptr;
    TCheckItBox* multiPlayerBox_ = nullptr;
    TCheckItBox* musicBox_ = nullptr;
    TCheckItBox* soundsBox_ = nullptr;
    TCheckItBox* graphixBox_ = nullptr;
    TCheckItBox* keysBox_ = nullptr;
    TCheckItBox* skill12Box_ = nullptr;
    TCheckItBox* skill3Box_ = nullptr;
    TCheckItBox* skill45Box_ = nullptr;
    TCheckItBox* demoBox_ = nullptr;
    TPushButton* saveButton_ = nullptr;
    TPushButton* cancelButton_ = nullptr;
    PwadDescription* record_ = nullptr;
};

// Pwad Description File (command 207): opens the description of the
// model's selected PWAD, "Edit Pwad Description File" when its
// .PDF exists, otherwise "Create Pwad Description File" starting from the
// template ZORBIN.PDF in the current directory. A save writes the .PDF, and
// for a new description the template too; Cancel leaves every file as it
// was. A PWAD that is not focused, not catalogued or not on disk gets an
// error box and nothing is created. A description or template that cannot
// be written gets a warning box. Failures are shown, never thrown.
void runPwadDescriptionCommand(const FrontEndModel& model);
// The same, with the dialog run in `owner` (the desktop when nullptr; with
// neither, nothing is shown and nothing written).
void runPwadDescriptionCommand(tui::TGroup* owner, const FrontEndModel& model);
