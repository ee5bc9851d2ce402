/*
 * Edits the port, the two IWAD paths and the extra options kept in the machine configuration. Text
 * moves field by field through setField and fieldText, not as one record. The search buttons
 * collect candidates, let the user pick one in a second modal dialog and put its path into the
 * field. OK has to pass fieldsValid before the dialog may end, and only then does
 * runEngineConfigDialog write the keys. The key for the options depends on the port, so it is
 * worked out once for loading and again for saving.
 */
#include "app/ui/engine_config_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <vector>

#include "app/ui/widgets.h"
#include "platform/dos/machine.h"
#include "platform/gameport/iwad_identify.h"
#include "platform/gameport/port_profile.h"
#include "platform/gameport/setup_search.h"
#include "platform/tui/list_viewer.h"
#include "platform/tui/msgbox.h"
#include "platform/tui/program.h"
#include "platform/tui/scroll_bar.h"
#include "platform/tui/static_text.h"

using namespace tui;

namespace {

// Shared by all three search buttons; handleEvent tells them apart by the sender's pointer, not by
// this number.
inline constexpr uint16_t cmAutoSearch3 = 1003;

// A list of found things to choose one from.
class TFoundList : public TListViewer {
public:
    // The list keeps its own rows. By the time setRange runs, the parameter has been moved from,
    // so the count must come from rows_.
    TFoundList(const TRect& bounds, TScrollBar* bar, std::vector<std::string> rows)
        : TListViewer(bounds, 1, nullptr, bar), rows_(std::move(rows)) {
        setRange(static_cast<int>(rows_.size()));
    }
    // An index outside the list gives an empty text, and a long row is cut to the width asked for.
    std::string getText(int item, int maxChars) override {
        if (item < 0 || item >= static_cast<int>(rows_.size())) return {};
        return rows_[static_cast<size_t>(item)].substr(0, static_cast<size_t>(maxChars));
    }

private:
    std::vector<std::string> rows_;
};

// A dialog that ends with cmOK when a row is chosen (Enter or a double
// click in the list, or OK).
class TChooseDlg : public TDialog {
public:
    TChooseDlg(const char* title, const std::vector<std::string>& rows) : TDialog(TRect(0, 0, 76, 14), title) {
        options |= ofCentered;
        // Made before the list, which takes the pointer to keep the bar in step with its focused
        // row.
        auto* bar = new TScrollBar(TRect(73, 2, 74, 10));
        insert(bar);
        list = new TFoundList(TRect(2, 2, 73, 10), bar, rows);
        insert(list);
        insert(new TPushButton(TRect(22, 11, 36, 13), "~O~K", cmOK, bfDefault));
        insert(new TPushButton(TRect(38, 11, 52, 13), "~C~ancel", cmCancel, bfNormal));
        list->select();
    }
    void handleEvent(TEvent& event) override {
        TDialog::handleEvent(event);
        // Choosing a row ends the dialog with the same result as the OK button, so chooseFrom
        // needs to handle just one kind of acceptance.
        if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            endModal(cmOK);
            clearEvent(event);
        }
    }
    TFoundList* list;
};

// The row chosen from `rows`, or -1 when the choice was cancelled.
int chooseFrom(const char* title, const std::vector<std::string>& rows) {
    auto* dialog = new (std::nothrow) TChooseDlg(title, rows);
    // One branch covers both failures, as deleting a null pointer does nothing. To the caller this
    // looks like a cancelled choice.
    if (dialog == nullptr || TProgram::deskTop == nullptr) {
        delete dialog;
        return -1;
    }
    uint16_t result = TProgram::deskTop->execView(dialog);
    // Read before the dialog is destroyed. Rows are shown in the caller's order, so the focused
    // index is also an index into its vector.
    int chosen = result == cmCancel ? -1 : dialog->list->focused;
    TObject::destroy(dialog);
    return chosen;
}

// No validator is set, unlike the DOS file name fields of the other dialogs: these lines hold host
// paths, where case matters.
TInputLine* textInput(const TRect& bounds, uint16_t help) {
    auto* input = new TInputLine(bounds, engineFieldSize - 1);
    input->helpCtx = help;
    return input;
}

// string::copy adds no NUL, so the zeroed buffer provides it. Text longer than engineFieldSize - 1
// is cut.
void setField(TInputLine* field, const std::string& text) {
    char buffer[engineFieldSize] = {};
    text.copy(buffer, engineFieldSize - 1);
    field->setData(buffer);
    field->drawView();
}

// The key that holds the options for `engine`: its own engine.args.PORT
// line when the machine has one, else engine.args.
std::string optionsKey(const dos::MachineConfig& config, const std::string& engine) {
    // Required by profileForEngine but not shown: without a profile the general key is used.
    std::string error;
    const gameport::PortProfile* profile = gameport::profileForEngine(engine, config.value("engine.profile"), error);
    if (profile != nullptr) {
        // The names are tried in the order given, and the first that has a line in the
        // configuration wins. A port without such a line shares engine.args, and no new port key
        // is invented for it.
        for (const std::string& name : gameport::portKeyNames(engine, *profile)) {
            if (config.keys.count("engine.args." + name) != 0) return "engine.args." + name;
        }
    }
    return "engine.args";
}

// Gives "/a, /b" for two directories and an empty text for none.
std::string joinedDirectories(const std::vector<std::string>& directories) {
    std::string text;
    for (const std::string& directory : directories) text += (text.empty() ? "" : ", ") + directory;
    return text;
}

}  // namespace

// The buffer has the size that textInput gives its fields, so pass only lines made there; a longer
// line would not fit.
std::string fieldText(TInputLine* field) {
    char buffer[engineFieldSize] = {};
    field->getData(buffer);
    return buffer;
}

TEngineConfigDlg::TEngineConfigDlg() : TDialog(TRect(0, 0, 76, 16), "Engine Settings") {
    options |= ofCentered;
    insert(new TStaticText(TRect(2, 2, 23, 3), "Port................:"));
    port = textInput(TRect(24, 2, 58, 3), hcEnginePort);
    insert(port);
    portSearch = new TPushButton(TRect(59, 2, 74, 4), "AutoSearch...", cmAutoSearch3, bfNormal);
    insert(portSearch);
    insert(new TStaticText(TRect(2, 5, 23, 6), "DOOM IWAD...........:"));
    doomIwad = textInput(TRect(24, 5, 58, 6), hcEngineDoomIwad);
    insert(doomIwad);
    doomSearch = new TPushButton(TRect(59, 5, 74, 7), "AutoSearch...", cmAutoSearch3, bfNormal);
    insert(doomSearch);
    insert(new TStaticText(TRect(2, 8, 23, 9), "DOOM II IWAD........:"));
    doom2Iwad = textInput(TRect(24, 8, 58, 9), hcEngineDoom2Iwad);
    insert(doom2Iwad);
    doom2Search = new TPushButton(TRect(59, 8, 74, 10), "AutoSearch...", cmAutoSearch3, bfNormal);
    insert(doom2Search);
    insert(new TStaticText(TRect(2, 11, 23, 12), "Extra options.......:"));
    extraOptions = textInput(TRect(24, 11, 74, 12), hcEngineOptions);
    insert(extraOptions);
    insert(new TPushButton(TRect(23, 13, 37, 15), "~O~K", cmOK, bfDefault));
    insert(new TPushButton(TRect(39, 13, 53, 15), "~C~ancel", cmCancel, bfNormal));

    const dos::MachineConfig& config = dos::machineConfig();
    // The stored engine also decides which options line is loaded. Changing the port in the dialog
    // later does not reload the options field.
    const std::string engine = config.value("engine");
    setField(port, engine);
    setField(doomIwad, config.value("iwad.doom"));
    setField(doom2Iwad, config.value("iwad.doom2"));
    setField(extraOptions, config.value(optionsKey(config, engine)));
    port->select();
}

void TEngineConfigDlg::handleEvent(TEvent& event) {
    void* sender = (event.what & evMessage) != 0 ? event.message.infoPtr : nullptr;
    // Checked before TDialog sees the command, because the base class would end the dialog.
    // Clearing the event keeps it open; Cancel is not checked, so bad fields never trap the user.
    if (event.what == evCommand && event.message.command == cmOK && !fieldsValid()) {
        clearEvent(event);
        return;
    }
    TDialog::handleEvent(event);
    if (event.what != evBroadcast || event.message.command != cmControlChanged) return;
    if (sender == portSearch) {
        choosePort();
    } else if (sender == doomSearch) {
        chooseIwad(false);
    } else if (sender == doom2Search) {
        chooseIwad(true);
    } else {
        // Broadcasts from other controls are left uncleared for further handling.
        return;
    }
    clearEvent(event);
}

// The found paths serve both as the rows shown and as the field's new text. Nothing found or a
// cancelled choice leaves the field as it was.
void TEngineConfigDlg::choosePort() {
    const std::vector<std::string> directories = gameport::portSearchDirectories();
    const std::vector<std::string> found = gameport::findKnownPorts(directories);
    if (found.empty()) {
        messageBox(mfWarning | mfOKButton, "No known port (%s) was found in %s.", gameport::chatMacroPortNames().c_str(),
                   joinedDirectories(directories).c_str());
        return;
    }
    int chosen = chooseFrom("Ports Found", found);
    if (chosen >= 0) setField(port, found[static_cast<size_t>(chosen)]);
}

void TEngineConfigDlg::chooseIwad(bool doom2) {
    const gameport::Game game = doom2 ? gameport::Game::doom2 : gameport::Game::doom;
    const std::vector<std::string> directories = gameport::iwadSearchDirectories();
    std::vector<gameport::FoundIwad> found;
    // Filtered before the rows are built, so that row n of the list stays entry n of found.
    for (const gameport::FoundIwad& iwad : gameport::findIwads(directories)) {
        if (iwad.identity.game == game) found.push_back(iwad);
    }
    if (found.empty()) {
        messageBox(mfWarning | mfOKButton, "No IWAD of %s was found in %s.", doom2 ? "DOOM II" : "DOOM",
                   joinedDirectories(directories).c_str());
        return;
    }
    std::vector<std::string> rows;
    for (const gameport::FoundIwad& iwad : found) {
        // Holds the path and the identity's name for display. If snprintf has to cut the row, the
        // field is unaffected, as it gets the path from found.
        char row[engineFieldSize + 48];
        std::snprintf(row, sizeof row, "%s  (%s)", iwad.path.c_str(), iwad.identity.name);
        rows.push_back(row);
    }
    int chosen = chooseFrom(doom2 ? "DOOM II IWADs Found" : "DOOM IWADs Found", rows);
    if (chosen >= 0) setField(doom2 ? doom2Iwad : doomIwad, found[static_cast<size_t>(chosen)].path);
}

// Reports the first problem only, moves to the field concerned and returns false, so the user
// corrects one field at a time.
bool TEngineConfigDlg::fieldsValid() {
    const std::string engine = fieldText(port);
    struct stat info {};
    // The order matters: info is filled only when stat succeeds. The regular-file test is needed
    // because a directory can pass access with X_OK too.
    if (engine.empty() || ::stat(engine.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(engine.c_str(), X_OK) != 0) {
        messageBox(mfWarning | mfOKButton, "The port [%s] cannot be started: it is not an executable file.",
                   engine.c_str());
        port->select();
        return false;
    }
    const struct {
        TInputLine* field;
        gameport::Game game;
        const char* label;
    } iwads[] = {{doomIwad, gameport::Game::doom, "DOOM"}, {doom2Iwad, gameport::Game::doom2, "DOOM II"}};
    for (const auto& iwad : iwads) {
        const std::string path = fieldText(iwad.field);
        if (path.empty()) continue;  // no game of that kind on this machine
        gameport::IwadIdentity identity;
        const gameport::IwadCheck check = gameport::identifyIwad(path, identity);
        // Worded for both ways to fail. A DOOM II IWAD in the DOOM field is readable, so the
        // message names what it is; a file that fails the check gets the text for that result.
        std::string why = check == gameport::IwadCheck::ok ? std::string("it is ") + identity.name
                                                           : gameport::iwadCheckText(check);
        if (check == gameport::IwadCheck::ok && identity.game == iwad.game) continue;
        messageBox(mfWarning | mfOKButton, "[%s] is not an IWAD of %s: %s.", path.c_str(), iwad.label,
                   why.c_str());
        iwad.field->select();
        return false;
    }
    return true;
}

uint16_t runEngineConfigDialog(TGroup* owner) {
    if (owner == nullptr) owner = TProgram::deskTop;
    auto* dialog = owner != nullptr ? new (std::nothrow) TEngineConfigDlg() : nullptr;
    if (dialog == nullptr) return cmCancel;
    uint16_t result = owner->execView(dialog);
    if (result != cmCancel) {
        const std::string engine = fieldText(dialog->port);
        // The options go under the key of the port just entered, not the one loaded. If port B
        // replaces port A, they land in B's own engine.args line when there is one, else in
        // engine.args.
        const std::vector<std::pair<std::string, std::string>> changes = {
            {"engine", engine},
            {"iwad.doom", fieldText(dialog->doomIwad)},
            {"iwad.doom2", fieldText(dialog->doom2Iwad)},
            {optionsKey(dos::machineConfig(), engine), fieldText(dialog->extraOptions)},
        };
        std::string error;
        // A failed write is reported here and does not alter the result, so the caller still gets
        // the command that ended the dialog.
        if (dos::writeMachineConfigKeys(changes, error) != 0) {
            messageBox(mfWarning | mfOKButton, "The engine settings were not saved: %s.", error.c_str());
        }
    }
    TObject::destroy(dialog);
    return result;
}
