/*
 * Runs the four modal dialogs for multiplayer settings and games, passing the values of each
 * through a packed record. A run function fills the record from settings(), a builder makes the
 * dialog, and execWithRecord shows it and brings the edited values back in the same record. They
 * are stored only when the result is neither 0 nor cmCancel; then come the follow-up steps,
 * default driver names for the settings dialogs and the offered demo for the run dialogs. The
 * order in which a builder inserts its data views must match the order of the record's fields.
 */
#include "launch/ui/net_dialogs.h"

#include <cstring>

#include "app/ui/widgets.h"
#include "core/settings.h"
#include "launch/ui/dialog_run.h"
#include "platform/tui/tui.h"

using namespace tui;
using launchui::copyText;
using launchui::execWithRecord;
using launchui::insertInput;
using launchui::newCenteredDialog;

namespace {

#pragma pack(push, 1)
// The data records, in the order of the dialogs' data views.
struct ModemConfigRecord {
    // The three clusters come first, one 16-bit word each. Buttons, labels and static texts carry
    // no data, so the 8250 box can be inserted after OK and Cancel and still fill the third word.
    uint16_t ComPort;
    uint16_t Baud;
    uint16_t Uart8250;
    char SerDriver[2][driverNameSize];
    char PortAddr[7];
    char IRQ[3];
};
struct NetworkConfigRecord {
    char Port[7];
    char NetDriver[2][driverNameSize];
};
// The run dialogs: the radio choice (Mode or Players) and the demo to record.
struct RunRecord {
    // The index of the chosen radio button, counted from 0, not the number its text shows.
    uint16_t choice;
    char DemoName[9];
};
#pragma pack(pop)

// Guards the packed layout: three words, two driver names, 7 and 3 bytes give 6 + 26 + 7 + 3 = 42,
// so driverNameSize is 13, an 8.3 name of 12 characters and its end zero.
static_assert(sizeof(ModemConfigRecord) == 42);
static_assert(sizeof(NetworkConfigRecord) == 33);
static_assert(sizeof(RunRecord) == 11);

// Makes a new validator on each call, so that no two input lines share one.
TValidator* driverNameValidator() { return new TPicValidator("*!", fileNameChars, picLettersAndDigits); }

// Returns the inserted cluster so that the caller can tie a label to it or select it. `help` is
// the context of the first item; the later items count up from it.
template <class Cluster>
Cluster* cluster(TDialog* d, const TRect& r, TSItem* items, uint16_t help) {
    auto* c = new Cluster(r, items);
    c->helpCtx = help;
    d->insert(c);
    return c;
}

TDialog* modemSettingsDialog() {
    TDialog* d = newCenteredDialog(49, 13, "Configure Modem Play");
    if (d == nullptr) return nullptr;
    // The items are built only after the null check, so a failed dialog leaves no chain to free
    // here. They count from 0: a stored ComPort of 1 means Com 2.
    auto* comPort = cluster<TRadioButton>(
        d, TRect(2, 3, 13, 7),
        new TSItem("Com 1", new TSItem("Com 2", new TSItem("Com 3", new TSItem("Com 4", nullptr)))), hcComPort);
    d->insert(new TLabel(TRect(2, 2, 13, 3), "Com Port", comPort));
    auto* baud = cluster<TRadioButton>(
        d, TRect(17, 3, 31, 8),
        new TSItem("Default",
                   new TSItem("   9600", new TSItem("  14400", new TSItem("  38400", new TSItem("  57600", nullptr))))),
        hcBaudRate);
    d->insert(new TLabel(TRect(17, 2, 31, 3), "Baud Rate", baud));
    d->insert(new TPushButton(TRect(33, 3, 47, 5), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(33, 5, 47, 7), "~C~ancel", cmCancel, bfNormal));
    cluster<TCheckItBox>(d, TRect(34, 7, 46, 8), new TSItem("8250", nullptr), hcUart8250);
    d->insert(new TStaticText(TRect(5, 9, 17, 10), "DOOM Driver:"));
    // An input line is two columns wider than its text: 12 characters need the 14 columns from 17
    // to 31.
    insertInput(d, TRect(17, 9, 31, 10), driverNameSize, driverNameValidator(), hcDoomSerDriver);
    d->insert(new TStaticText(TRect(2, 10, 17, 11), "DOOM II Driver:"));
    insertInput(d, TRect(17, 10, 31, 11), driverNameSize, driverNameValidator(), hcDoom2SerDriver);
    d->insert(new TStaticText(TRect(32, 9, 37, 10), "Addr:"));
    // The size is taken from the record's field, so both change together; 7 bytes hold 6
    // characters and the end zero.
    insertInput(d, TRect(37, 9, 45, 10), sizeof(ModemConfigRecord::PortAddr), new THexValidator, hcPortAddr);
    d->insert(new TStaticText(TRect(32, 10, 37, 11), "Irq :"));
    insertInput(d, TRect(37, 10, 41, 11), sizeof(ModemConfigRecord::IRQ),
          new TPicValidator("*#", fileNameChars, picLettersAndDigits), hcIrq);
    // Comes after the last insert, so that the dialog opens on its first field.
    comPort->select();
    return d;
}

TDialog* networkSettingsDialog() {
    TDialog* d = newCenteredDialog(40, 9, "Configure Network Play");
    if (d == nullptr) return nullptr;
    // The three input lines are the only data views and go in by the record's order; the texts and
    // buttons after them do not shift it.
    auto* port = insertInput(d, TRect(21, 2, 29, 3), sizeof(NetworkConfigRecord::Port), new THexValidator, hcNetPort);
    insertInput(d, TRect(21, 3, 35, 4), driverNameSize, driverNameValidator(), hcDoomNetDriver);
    insertInput(d, TRect(21, 4, 35, 5), driverNameSize, driverNameValidator(), hcDoom2NetDriver);
    d->insert(new TStaticText(TRect(9, 2, 21, 3), "Port (hex):"));
    d->insert(new TStaticText(TRect(8, 3, 21, 4), "DOOM Driver:"));
    d->insert(new TStaticText(TRect(5, 4, 21, 5), "DOOM II Driver:"));
    d->insert(new TPushButton(TRect(5, 6, 19, 8), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(21, 6, 35, 8), "~C~ancel", cmCancel, bfNormal));
    port->select();
    return d;
}

// The two run dialogs differ only in their title and radio buttons.
TDialog* runDialog(const char* title, const TRect& choiceBounds, TSItem* choices, uint16_t choiceHelp) {
    // The caller has already built `choices` when this runs, so the chain is this function's to
    // pass on to the radio buttons or to free.
    TDialog* d = newCenteredDialog(40, 11, title);
    if (d == nullptr) {
        // The chain would otherwise be left to nobody.
        while (choices != nullptr) {
            // Read before the delete, because the link goes with the item.
            TSItem* next = choices->next;
            delete choices;
            choices = next;
        }
        return nullptr;
    }
    auto* buttons = cluster<TRadioButton>(d, choiceBounds, choices, choiceHelp);
    d->insert(new TStaticText(TRect(9, 6, 22, 7), "Record Demo:"));
    insertInput(d, TRect(22, 6, 32, 7), sizeof(RunRecord::DemoName), driverNameValidator(), hcRecordDemoName);
    d->insert(new TPushButton(TRect(5, 8, 19, 10), "~O~K", cmOK, bfDefault));
    d->insert(new TPushButton(TRect(21, 8, 35, 10), "~C~ancel", cmCancel, bfNormal));
    buttons->select();
    return d;
}

// True when the demo name holds a character other than a blank.
bool namesADemo(const char* name) {
    // An empty name and one of blanks alone give false; " A" gives true at its second character.
    for (; *name != '\0'; ++name)
        if (*name != ' ') return true;
    return false;
}

// After a run dialog: the demo to be recorded becomes the one the next demo
// run offers, unless the demo dialog is set to record.
void offerRecordedDemo(const char* demoName) {
    Settings& s = settings();
    // DemoMode 0 is play: a recorded "MATCH1" then replaces DemoName. In any other mode DemoName
    // stays.
    if (namesADemo(demoName) && s.DemoMode == 0) copyText(s.DemoName, demoName);
}

template <size_t N>
void defaultWhenEmpty(char (&name)[N], const char* fallback) {
    // Tests the first character only, so a name of blanks counts as filled.
    if (name[0] == '\0') copyText(name, fallback);
}

}  // namespace

uint16_t runModemSettingsDialog(TGroup* owner) {
    Settings& s = settings();
    ModemConfigRecord r{};
    r.ComPort = static_cast<uint16_t>(s.ComPort);
    r.Baud = static_cast<uint16_t>(s.Baud);
    r.Uart8250 = static_cast<uint16_t>(s.Uart8250);
    for (int g = 0; g < 2; ++g) copyText(r.SerDriver[g], s.SerDriver[g]);
    copyText(r.PortAddr, s.PortAddr);
    copyText(r.IRQ, s.IRQ);
    uint16_t result = execWithRecord(owner, modemSettingsDialog(), r);
    if (result == 0 || result == cmCancel) return result;
    s.ComPort = static_cast<int16_t>(r.ComPort);
    s.Baud = static_cast<int16_t>(r.Baud);
    // The single check box uses bit 0, so the setting is stored as 0 or 1.
    s.Uart8250 = static_cast<int16_t>(r.Uart8250 & 1);
    for (int g = 0; g < 2; ++g) {
        copyText(s.SerDriver[g], r.SerDriver[g]);
        // Filled in after the copy, so a field the user emptied shows the default name the next
        // time the dialog opens.
        defaultWhenEmpty(s.SerDriver[g], defaultSerialDriver);
    }
    copyText(s.PortAddr, r.PortAddr);
    copyText(s.IRQ, r.IRQ);
    return result;
}

uint16_t runNetworkSettingsDialog(TGroup* owner) {
    Settings& s = settings();
    NetworkConfigRecord r{};
    copyText(r.Port, s.Port);
    for (int g = 0; g < 2; ++g) copyText(r.NetDriver[g], s.NetDriver[g]);
    uint16_t result = execWithRecord(owner, networkSettingsDialog(), r);
    if (result == 0 || result == cmCancel) return result;
    copyText(s.Port, r.Port);
    for (int g = 0; g < 2; ++g) {
        copyText(s.NetDriver[g], r.NetDriver[g]);
        defaultWhenEmpty(s.NetDriver[g], defaultNetworkDriver);
    }
    return result;
}

uint16_t runModemGameDialog(TGroup* owner) {
    Settings& s = settings();
    RunRecord r{static_cast<uint16_t>(s.Mode), {}};
    copyText(r.DemoName, s.SerDemoName);
    uint16_t result = execWithRecord(owner,
                               runDialog("Run Modem Game", TRect(8, 2, 32, 5),
                                         new TSItem("Dial", new TSItem("Answer", new TSItem("Already Connected", nullptr))),
                                         hcModemMode),
                               r);
    if (result == 0 || result == cmCancel) return result;
    s.Mode = static_cast<int16_t>(r.choice);
    copyText(s.SerDemoName, r.DemoName);
    // Reads the name stored by the line above, so it must follow it.
    offerRecordedDemo(s.SerDemoName);
    return result;
}

// Players holds the button's index, not a head count: 0 stands for two players and 2 for four.
uint16_t runNetworkGameDialog(TGroup* owner) {
    Settings& s = settings();
    RunRecord r{static_cast<uint16_t>(s.Players), {}};
    copyText(r.DemoName, s.NetDemoName);
    uint16_t result = execWithRecord(
        owner,
        runDialog("Run Network Game", TRect(12, 2, 28, 5),
                  new TSItem("2 Players", new TSItem("3 Players", new TSItem("4 Players", nullptr))), hcPlayers),
        r);
    if (result == 0 || result == cmCancel) return result;
    s.Players = static_cast<int16_t>(r.choice);
    copyText(s.NetDemoName, r.DemoName);
    offerRecordedDemo(s.NetDemoName);
    return result;
}
