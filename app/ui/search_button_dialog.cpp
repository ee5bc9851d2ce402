#include "app/ui/search_button_dialog.h"

#include "app/ui/drive_list_dialog.h"
#include "app/ui/widgets.h"
#include "catalogue/catalogue_view.h"
#include "catalogue/file_search.h"
#include "core/settings.h"
#include "platform/text/text.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/program.h"
#include "platform/tui/screen.h"

using namespace tui;

namespace {

// Puts each progress line on the screen at once: the walk runs outside the
// event loop, which would otherwise paint the screen only after it.
class ShownAtOnce : public CatalogueView {
public:
    explicit ShownAtOnce(CatalogueView* aView) : view(aView) {}
    void setPwadDetail(const char* text, int16_t line) override {
        view->setPwadDetail(text, line);
        TScreen::flush();
    }
    void showInformation(const char* text) override { view->showInformation(text); }

private:
    CatalogueView* view;
};

}  // namespace

TDialogWithSearchButton::TDialogWithSearchButton(const TRect& bounds, const char* aTitle, CatalogueView* progress)
    : TDialog(bounds, aTitle), progressView(progress) {}

bool TDialogWithSearchButton::searchForFile(const char* fileName) {
    if (fileName == nullptr) fileName = "";
    ShownAtOnce shown(progressView);
    TAutoSearch search(fileName, progressView != nullptr ? &shown : nullptr, settings().RootDir);
    foundDirectory[0] = '\0';

    // The drive dialog runs where this dialog runs (the desktop).
    TGroup* where = owner != nullptr ? owner : TProgram::deskTop;
    uint16_t answer = runDriveListDialog(where, settings().SearchDrives, sizeof settings().SearchDrives);
    if (answer == cmCancel || answer == 0) return false;

    // The pattern is not used by the search; it looks for the name itself.
    search.search(settings().SearchDrives, "*.exe");
    // The walk is over: its last drive and directory would look like a
    // search still running. The window shows the PWAD details again when
    // the dialog closes.
    if (progressView != nullptr) {
        progressView->setPwadDetail("", CatalogueView::dirLine);
        progressView->setPwadDetail("", CatalogueView::infoLine);
    }
    if (search.foundDir[0] == '\0') {
        messageBox(mfWarning | mfOKButton, "File [%s] not found on requested drive(s).", fileName);
        return false;
    }
    // A DOS path (at most dos::maxPath) always fits; the cut is a guard.
    text::copyField(foundDirectory, sizeof foundDirectory, search.foundDir);
    return true;
}

void upperCaseRecord(void* record, size_t count) {
    auto* bytes = static_cast<char*>(record);
    for (size_t i = 0; i < count; ++i) bytes[i] = text::upper(bytes[i]);
}

void sendSettingsChanged(TView* notify, void* info) {
    if (notify != nullptr) message(notify, evBroadcast, cmControlChanged, info);
}
