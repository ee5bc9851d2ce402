/*
 * Turns the editor settings and the selected PWAD into a launch batch or a driver request, and
 * does the same for a plain DOS shell. An editor run has two steps linked through the settings:
 * runEditorDialog leaves the parameter text in editorRun, and writeEditorBatch reads it from
 * there. The second step should therefore follow a cmOK from the first, or it would use the text
 * of an earlier run. The shell has no dialog and needs just its writing step.
 */
#include "launch/ui/editor_run.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/widgets.h"
#include "catalogue/pwad_catalogue.h"
#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "core/settings.h"
#include "fileio/batch_file_io.h"
#include "launch/launch_batch.h"
#include "launch/ui/dialog_run.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/tui.h"

using namespace tui;

namespace {

// Alt+E and the Edit menu's "~E~ditor Settings..." item, typed after a
// missing editor so the user lands where the editor is set.
constexpr uint8_t scanAltE = 0x12;
constexpr char editorSettingsHotkey = 'E';

const char* const editorNote =
    "The parameter(s) below are formated to be passed\n"
    "to DMapEdit.  If you are using another editor, you\n"
    "may have to alter the parameter list.  If you do not\n"
    "have DMapEdit, contact the author as described in the\n"
    "DMAPEDIT.GET file in your ZORBIN directory.";

const char* const pwadNameTooLongFormat =
    "The file name of the selected pwad is too long to be passed to the map editor:\n%s";

// The parameter line goes in before the check box because the dialog's data is exchanged in
// insertion order, which must match EditorRunRecord. Static texts and buttons carry no data.
// Selecting the parameter line last puts the cursor there when the dialog opens.
TDialog* editorRunDialog() {
    TDialog* d = launchui::newCenteredDialog(58, 16, "Run Map Editor");
    if (d == nullptr) return nullptr;
    d->insert(new TStaticText(TRect(2, 2, 57, 7), editorNote));
    d->insert(new TStaticText(TRect(2, 8, 22, 9), "Editor Parameter(s):"));
    auto* params = launchui::insertInput(d, TRect(2, 9, 56, 10), sizeof(EditorRunRecord::params), nullptr, hcEditorParams);
    auto* box = new TCheckItBox(TRect(2, 11, 56, 12), new TSItem("Don't show this dialog again (DMapEdit users)", nullptr));
    box->helpCtx = hcDisableEdRunDlg;
    d->insert(box);
    d->insert(new TPushButton(TRect(14, 13, 28, 15), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(30, 13, 44, 15), "~C~ancel", cmCancel, bfNormal));
    params->select();
    return d;
}

// "%c:" with the directory's first character, its drive letter. An empty
// directory has no drive to change to, and a zero byte must not reach the
// batch.
void addDriveLine(BatchFileIO& batch, const char* directory) {
    if (directory[0] != '\0') batch.addLine("%c:", directory[0]);
}

}  // namespace

// Compares the last four characters after folding a-z to capitals: "Go.bat" gives ".BAT" and
// matches, while "A.B" is too short to hold the ending.
bool isBatchFileName(const char* name) {
    const size_t length = std::strlen(name);
    if (length < 4) return false;
    const char* tail = name + length - 4;
    const char* bat = ".BAT";
    for (int i = 0; i < 4; ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != bat[i]) return false;
    }
    return true;
}

// DOS does not return from a batch started without CALL, so the lines that lead back to the front
// end would never run. For a program the slot stays empty but its space remains: "DMAPEDIT.EXE"
// with "A.WAD" and no additional parameters gives " DMAPEDIT.EXE A.WAD ".
std::string editorCommandLine(const char* editorExe, const char* params, const char* additionalParams) {
    std::string line = isBatchFileName(editorExe) ? "CALL" : "";
    line += ' ';
    line += editorExe;
    line += ' ';
    line += params;
    line += ' ';
    line += additionalParams;
    return line;
}

uint16_t runEditorDialog(TGroup* owner, const FrontEndModel& model) {
    Settings& s = settings();
    const bool passFileName = (s.editor.PassFileName & 1) != 0;
    std::string fileParameter;
    if (passFileName) {
        PwadEntry* pwad = model.selectedPwad();
        if (pwad == nullptr) return cmCancel;
        fileParameter = pwadFullPath(*pwad);
        // A cut name would start the editor on a file that does not exist.
        if (fileParameter.size() >= sizeof s.editorRun.params) {
            messageBox(mfWarning | mfOKButton, pwadNameTooLongFormat, fileParameter.c_str());
            return cmCancel;
        }
    }
    // The text of the last run is replaced here too, so an empty file parameter clears it.
    if (s.editorRun.DisableEdRunDlg == 1) {
        launchui::copyText(s.editorRun.params, fileParameter.c_str());
        return cmOK;
    }
    // Starts from zero, so the dialog opens with the box unticked and offers the current file
    // parameter, not what was typed last time.
    EditorRunRecord record{};
    launchui::copyText(record.params, fileParameter.c_str());
    uint16_t result = launchui::execWithRecord(owner, editorRunDialog(), record);
    // The record is stored whole, so a ticked box takes effect from the next run on. A cancelled
    // or failed dialog leaves the settings alone.
    if (result != 0 && result != cmCancel) s.editorRun = record;
    return result;
}

// The early returns for a missing editor and for the driver method come before the first line is
// added to the batch.
int16_t writeEditorBatch() {
    const Settings& s = settings();
    const EditorRecord& e = s.editor;
    BatchFileIO batch(launchBatchName, 0, launchBatchCapacity);
    const std::string editorPath = std::string(e.EditorDir) + "\\" + e.EditorExe;
    if (!fileExists(editorPath.c_str())) {
        messageBox(mfError | mfOKButton, "Can't find map editor: \n%s", editorPath.c_str());
        // An Alt combination has no character, so the first keystroke carries just a scan code and
        // the second just its letter. The order matters: the menu must be open before the letter
        // can pick an item.
        keyboard::pushKeystroke(0, scanAltE);
        keyboard::pushKeystroke(static_cast<uint8_t>(editorSettingsHotkey), 0);
        return 0;
    }
    if (driverMethodActive()) {
        // CALL has no place here, since the request names the program directly and no batch runs
        // it.
        const std::string args = std::string(s.editorRun.params) + " " + e.AdditionalParams;
        return fillProcessRequest(editorPath.c_str(), args.c_str());
    }
    // In DOS, cd with a drive in its path does not change the current drive, so the drive line is
    // needed as well.
    addDriveLine(batch, e.EditorDir);
    batch.addLine("cd %s", e.EditorDir);
    // The finished line goes through "%s" so that a percent sign in a name or parameter is not
    // taken for a format.
    batch.addLine("%s", editorCommandLine(e.EditorExe, s.editorRun.params, e.AdditionalParams).c_str());
    // The pause must come before finishLaunchBatch adds the return lines, or the editor's last
    // output would be gone before it could be read.
    if ((s.programs.PauseScreen & 1) != 0) batch.addLine("pause");
    return finishLaunchBatch(batch);
}

int16_t writeShellBatch() {
    BatchFileIO batch(launchBatchName, 0, launchBatchCapacity);
    // The driver request starts the interpreter without arguments; the screen clearing and the
    // hint about Exit belong to the batch method.
    if (driverMethodActive()) return fillProcessRequest("COMMAND.COM", "");
    batch.addLine("cls");
    batch.addLine("echo Type Exit to return to ZORBIN...");
    batch.addLine("command");
    return finishLaunchBatch(batch);
}

int16_t prepareEditorRun() { return writeEditorBatch(); }

int16_t prepareShellRun() { return writeShellBatch(); }
