// The phone book: the opponents of modem games, kept in ZORBIN.INI, and the
// PhoneBook command (F4) that edits them and picks the current opponent.
//
// The dialog lists the opponents' names in byte order (upper case before
// lower case); focusing a name makes that opponent the current one, and the
// two lines below the list show his rating text and phone number. New,
// Edit and Delete change the entry table of 128 slots, which is the truth:
// the list is rebuilt from it after every change, a deletion frees a slot
// for the next addition, and the save writes the opponents in slot order.
#pragma once

#include <cstdint>

#include "dialogs/phone_book_store.h"
#include "platform/tui/tui.h"

class MainWindow;
class TGenListBox;
class TPushButton;
class TStringDisplay;

// Command numbers of the phone book's buttons. Nobody handles them: the
// dialog acts on the buttons' cmControlChanged broadcasts.
inline constexpr uint16_t cmNewOpponent = 1001;
inline constexpr uint16_t cmEditOpponent = 1002;
inline constexpr uint16_t cmDeleteOpponent = 1003;

class PhoneBook : public tui::TDialog {
public:
    // Builds the dialog (47 x 14, centred, "PhoneBook") on the current
    // opponent `current` (kept by pointer; it must outlive the dialog),
    // loads the phone book from ZORBIN.INI in the current directory and
    // focuses the current opponent's name, or the first name when he is not
    // listed (who then becomes the current opponent).
    explicit PhoneBook(OpponentRecord* current);
    // Saves the phone book, unless saveEntries has done so already.
    ~PhoneBook() override;

    void handleEvent(tui::TEvent& event) override;

    // Reads the slots and the rating texts from ZORBIN.INI and rebuilds the
    // list.
    void loadEntries();
    // Writes the rating texts and the opponents to ZORBIN.INI. True when
    // the file took everything and is on disk.
    bool saveEntries();

    // Adds an opponent (name and phone number cut of surrounding blanks).
    // Refused with a warning box: an empty name or phone number, a name
    // already listed (letter case ignored), a full phone book, a character
    // the file cannot hold. True when it was added and the list rebuilt.
    bool addOpponent(const OpponentEntry& entry);
    // Replaces the opponent named `focusedName` by `entry`: the same
    // warnings; renaming to a name that differs only in letter case is
    // allowed. Fails silently when `focusedName` is null or not listed.
    bool updateOpponent(const char* focusedName, const OpponentEntry& entry);
    // Empties the slot named `name`, if any, and rebuilds the list.
    void deleteOpponent(const char* name);
    // The first used slot whose name equals `name` without regard to case,
    // or -1.
    int findOpponent(const char* name) const;
    // The list anew from the used slots (sorted by bytes), the focus kept on
    // its row (the last row when the list got shorter); focusIndex becomes
    // the current opponent's row when he is listed.
    void rebuildList();
    // The focused row's name, or nullptr when the list is empty.
    const char* focusedName() const;

    int16_t usedCount = 0;
    OpponentEntry entries[phoneBookSlots] = {};
    TGenListBox* list = nullptr;
    TStringDisplay* ratingDisplay = nullptr;
    TStringDisplay* phoneDisplay = nullptr;
    TPushButton* newButton = nullptr;
    TPushButton* editButton = nullptr;
    TPushButton* deleteButton = nullptr;
    TPushButton* closeButton = nullptr;
    OpponentRecord* current;
    int16_t focusIndex = 0;

private:
    void onListFocused();
    void onEdit();
    void onNew();
    void onDelete();
    void showCurrent();
    void showEntry(const OpponentEntry* entry);
    bool checkEntry(const OpponentEntry& entry);
    void focusName(const char* name);

    bool saved = false;
};

// PhoneBook (command 201): runs the phone book dialog in `owner` (the
// desktop when nullptr; with neither, nothing is shown) on the current
// opponent of the settings, saves the phone book when the dialog ends (a
// warning box when it cannot be written), copies the current opponent and
// the rating texts back into the settings, and has `window` show the
// current opponent.
void runPhoneBookCommand(tui::TGroup* owner, MainWindow& window);
