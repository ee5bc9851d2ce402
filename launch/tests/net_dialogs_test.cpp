// The modem and network dialogs on the in-memory screen: their layout, data
// records and hints, the default drivers stored for empty names, the demo
// name handed to the next demo run, and cancelling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/tests/settings_dialog_fixture.h"
#include "launch/ui/net_dialogs.h"

namespace {

using namespace tui;
using settings_dialog_testing::SettingsDialogFixture;

// Drives each dialog with simulated keys and checks the screen, the hints and the settings it
// leaves behind. open() starts the dialog function on the screen's thread and waits until it
// rests; the test then reads cells or sends keys; close() sends the key that ends the dialog and
// stops the screen. The dialog's return value lands in `result` on that other thread, so it is
// read only after close().
struct NetDialogsTest : SettingsDialogFixture {
    TDialog* dialog = nullptr;

    // Runs `run` on the screen's thread and waits until the dialog rests.
    void open(uint16_t (*run)(TGroup*)) {
        screen.start([this, run] { result = run(&root); });
        screen.runUntilIdle();
        // While a dialog runs it is the root's current view; a null here means none came up. The
        // ASSERT leaves only open(), not the test that called it.
        dialog = dynamic_cast<TDialog*>(root.current);
        ASSERT_NE(dialog, nullptr);
    }
    // The key must end the dialog, as Enter and Esc do here, since `run` has to return before the
    // screen stops.
    void close(uint16_t key) {
        keys({key});
        screen.stop();
    }
    // Text of a dialog cell, the dialog centred on the 80 x 25 screen.
    std::string at(int width, int height, int x, int y, int count) {
        // Integer division rounds the margins down: a 49 x 13 dialog starts at column 15, row 6,
        // so its cell 2, 3 is screen cell 17, 9.
        return cells((80 - width) / 2 + x, (25 - height) / 2 + y, count);
    }
    // The hint number of the focused view tells the tests which control has the focus.
    uint16_t help() { return screen.focusedView()->getHelpCtx(); }
};

TEST_F(NetDialogsTest, ModemSettingsLayoutAndHints) {
    open(runModemSettingsDialog);
    EXPECT_EQ(dialog->dataSize(), 42u);
    const struct {
        const char* text;
        int x, y;
    } cases[] = {
        {"Com 1", 2, 3},         {"Com 4", 2, 6},       {"Default", 17, 3}, {"   9600", 17, 4},
        {"  57600", 17, 7},      {"8250", 34, 7},       {"DOOM Driver:", 5, 9}, {"DOOM II Driver:", 2, 10},
        {"Addr:", 32, 9},        {"Irq :", 32, 10},     {"Com Port", 2, 2}, {"Baud Rate", 17, 2},
    };
    for (const auto& c : cases) {
        // Twenty cells are read from the given column and the text may start anywhere in them, so
        // the check fixes the row exactly but the column only roughly.
        const std::string shown = at(49, 13, c.x, c.y, 20);
        EXPECT_NE(shown.find(c.text), std::string::npos) << c.text << " in \"" << shown << "\"";
    }
    EXPECT_EQ(screen.find("Configure Modem Play").y, (25 - 13) / 2);
    // Focus order: com port, baud rate, OK, Cancel, 8250, the two drivers,
    // the address and the interrupt line.
    const uint16_t expected[] = {2120, 2124, hcNoContext, hcNoContext, 2133, 2129, 2130, 2131, 2132};
    // The hint is compared before each Tab, so the first entry is the control focused on opening.
    // The two buttons have no hint of their own and show hcNoContext.
    for (uint16_t h : expected) {
        EXPECT_EQ(help(), h);
        keys({kbTab});
    }
    close(kbEsc);
}

TEST_F(NetDialogsTest, ModemSettingsStoredOnOkWithDefaultDriversForEmptyNames) {
    Settings& s = settings();
    // Names other than the default go in first, so SERSETUP.EXE below can only come from the
    // emptied fields.
    std::strcpy(s.SerDriver[0], "MYSER.EXE");
    std::strcpy(s.SerDriver[1], "MYSER2.EXE");
    open(runModemSettingsDialog);
    // Two Downs pick the third port and one Down the second baud rate. Three Tabs then pass OK and
    // Cancel to reach 8250, which Space ticks; Ctrl-Y empties each driver name, and the last Tab
    // lands on the address.
    keys({kbDown, kbDown, kbTab, kbDown, kbTab, kbTab, kbTab, kbSpace, kbTab, kbCtrlY, kbTab, kbCtrlY, kbTab});
    type("3f8");
    keys({kbTab});
    type("4");
    // Enter confirms from within the last field, so the dialog needs no Tab back to OK. The
    // address typed as 3f8 is stored in upper case.
    close(kbEnter);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.Baud, 1);
    EXPECT_EQ(s.Uart8250, 1);
    EXPECT_STREQ(s.SerDriver[0], "SERSETUP.EXE");
    EXPECT_STREQ(s.SerDriver[1], "SERSETUP.EXE");
    EXPECT_STREQ(s.PortAddr, "3F8");
    EXPECT_STREQ(s.IRQ, "4");
}

TEST_F(NetDialogsTest, CancelChangesNoSetting) {
    uint16_t (*const dialogs[])(TGroup*) = {runModemSettingsDialog, runNetworkSettingsDialog, runModemGameDialog,
                                            runNetworkGameDialog};
    for (auto run : dialogs) {
        resetToDefaults(settings());
        // Emptied drivers would be filled with default names on OK, so a dialog that did this on
        // Cancel too would be caught.
        std::strcpy(settings().SerDriver[0], "");
        std::strcpy(settings().NetDriver[0], "");
        const Settings before = settings();
        open(run);
        keys({kbDown, kbDown, kbCtrlY, kbTab, kbCtrlY, kbTab, kbCtrlY});
        type("1");
        close(kbEsc);
        EXPECT_EQ(result, cmCancel);
        // Compares the whole record, so a change to any setting counts, not just to those the
        // dialog shows.
        EXPECT_EQ(std::memcmp(&before, &settings(), sizeof before), 0);
    }
}

TEST_F(NetDialogsTest, NetworkSettingsLayoutAndDefaultDrivers) {
    Settings& s = settings();
    // The port is emptied first, so the field holds only what the test types.
    std::strcpy(s.Port, "");
    open(runNetworkSettingsDialog);
    EXPECT_EQ(dialog->dataSize(), 33u);
    EXPECT_NE(at(40, 9, 9, 2, 12).find("Port (hex):"), std::string::npos);
    EXPECT_NE(at(40, 9, 8, 3, 13).find("DOOM Driver:"), std::string::npos);
    EXPECT_NE(at(40, 9, 5, 4, 16).find("DOOM II Driver:"), std::string::npos);
    EXPECT_EQ(help(), 2142);
    type("1g2");  // G is no hexadecimal digit: refused when the field is left
    keys({kbTab});
    // The focus has not moved: the refused text holds it in the field until it is corrected, here
    // by emptying the field and typing 12.
    EXPECT_EQ(help(), 2142);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("This field may contain only these characters: ABCDEFX\n", 0), 0u) << messages[0];
    keys({kbCtrlY});
    type("12");
    keys({kbTab});
    EXPECT_EQ(help(), 2143);
    keys({kbCtrlY, kbTab});
    EXPECT_EQ(help(), 2144);
    keys({kbCtrlY});
    type("net2.exe");
    close(kbEnter);
    EXPECT_EQ(result, cmOK);
    EXPECT_STREQ(s.Port, "12");
    EXPECT_STREQ(s.NetDriver[0], "IPXSETUP.EXE");
    EXPECT_STREQ(s.NetDriver[1], "NET2.EXE");
}

TEST_F(NetDialogsTest, ModemGameStoresModeAndOffersTheRecordedDemo) {
    const struct {
        int16_t demoMode;
        const char* typed;
        const char* demoNameAfter;
    } cases[] = {
        {0, "duel1", "DUEL1"},  // play mode: the next demo run offers the recorded demo
        {1, "duel1", "OLD"},    // record mode: the game's demo name stays
        {0, "", "OLD"},         // nothing recorded
    };
    for (const auto& c : cases) {
        // Each round starts from the defaults, or the demo name stored by the first case would
        // still be there in the third.
        resetToDefaults(settings());
        Settings& s = settings();
        s.DemoMode = c.demoMode;
        std::strcpy(s.DemoName, "OLD");
        open(runModemGameDialog);
        EXPECT_EQ(dialog->dataSize(), 11u);
        EXPECT_EQ(help(), 2134);
        keys({kbDown, kbTab});
        EXPECT_EQ(help(), 2030);
        keys({kbCtrlY});
        type(c.typed);
        close(kbEnter);
        EXPECT_EQ(result, cmOK);
        EXPECT_EQ(s.Mode, 1);
        // The recorded name is kept in upper case whatever the demo mode; only the name for the
        // next demo run depends on the mode.
        EXPECT_STREQ(s.SerDemoName, std::string(c.typed).empty() ? "" : "DUEL1");
        EXPECT_STREQ(s.DemoName, c.demoNameAfter) << c.typed << " mode " << c.demoMode;
    }
}

TEST_F(NetDialogsTest, NetworkGameLayoutAndPlayers) {
    Settings& s = settings();
    std::strcpy(s.DemoName, "OLD");
    open(runNetworkGameDialog);
    EXPECT_NE(at(40, 11, 12, 2, 16).find("2 Players"), std::string::npos);
    EXPECT_NE(at(40, 11, 12, 4, 16).find("4 Players"), std::string::npos);
    EXPECT_NE(at(40, 11, 9, 6, 13).find("Record Demo:"), std::string::npos);
    EXPECT_EQ(screen.find("Run Network Game").y, (25 - 11) / 2);
    EXPECT_EQ(help(), 2145);
    keys({kbDown, kbDown});
    EXPECT_EQ(help(), 2147);
    keys({kbTab});
    type("dm");
    close(kbEnter);
    // The setting is the row chosen, counted from 0, not the number of players: two Downs reach
    // row 2, which reads "4 Players".
    EXPECT_EQ(s.Players, 2);
    EXPECT_STREQ(s.NetDemoName, "DM");
    EXPECT_STREQ(s.DemoName, "DM");
}

TEST_F(NetDialogsTest, NoPlaceToRunGivesZeroAndChangesNothing) {
    TDeskTop* desk = TProgram::deskTop;
    // With neither a group nor a desktop the dialog has nowhere to run. The checks up to the
    // restore are EXPECTs, so a failure still puts the desktop back for later tests.
    TProgram::deskTop = nullptr;
    const Settings before = settings();
    EXPECT_EQ(runModemSettingsDialog(nullptr), 0);
    EXPECT_EQ(runNetworkGameDialog(nullptr), 0);
    TProgram::deskTop = desk;
    EXPECT_EQ(std::memcmp(&before, &settings(), sizeof before), 0);
}

}  // namespace
