/*
 * Runs the phone book dialog over a fixed array of opponent slots, where an empty name marks a
 * free slot. The list box holds copies of the names, so a change goes to the slots first and
 * rebuildList then makes the rows anew; slots and rows are matched by name, not by index. Focusing
 * a row copies its entry into the caller's OpponentRecord. runPhoneBookCommand fills that record
 * from the settings, runs the dialog, saves the book and copies the record back.
 */
#include "dialogs/phone_book.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "app/ui/string_display.h"
#include "app/ui/widgets.h"
#include "core/settings.h"
#include "dialogs/ui/opponent_dialog.h"
#include "fileio/file_lock.h"
#include "dialogs/ui/refused_chars_validator.h"
#include "fileio/ini_io.h"
#include "platform/text/text.h"

using namespace tui;

namespace {

const char* const nameAndPhoneNeeded = "An opponent must have a name and a phone number to be added to the list.";
const char* const duplicateName = "This item is already in the list and cannot be duplicated.";
const char* const bookFullFormat = "Cannot exceed maximum number of %d items.";
const char* const notSavedFormat = "Unable to write the phone book into %s";

// Cuts blanks and tabs from both ends of a field: the file would lose them
// (the store skips those before a value and cuts those after a key), so
// the entry in memory is the one that loads back.
void trimField(char* field, size_t size) { text::copyField(field, size, text::trim(text::fieldText(field, size))); }

// Works on a copy, so the caller's entry keeps its blanks.
OpponentEntry tidied(const OpponentEntry& entry) {
    OpponentEntry out = entry;
    trimField(out.name, sizeof out.name);
    trimField(out.phone, sizeof out.phone);
    return out;
}

void warn(const char* text) { messageBox(text, mfWarning | mfOKButton); }

// A rating outside the table gives an empty text instead of an access past its end.
const char* ratingTextOf(const OpponentRecord& record, int16_t rating) {
    return rating >= 0 && rating < ratingCount ? record.ratingTexts[rating] : "";
}

}  // namespace

PhoneBook::PhoneBook(OpponentRecord* aCurrent) : TDialog(TRect(0, 0, 47, 14), "PhoneBook"), current(aCurrent) {
    options |= ofCentered;
    auto* scrollBar = new TScrollBar(TRect(33, 3, 34, 8));
    insert(scrollBar);
    list = new TGenListBox(TRect(2, 3, 33, 8), scrollBar);
    list->helpCtx = 2100;
    insert(list);
    insert(new TLabel(TRect(2, 2, 33, 3), "Opponents", list));
    ratingDisplay = new TStringDisplay(TRect(2, 9, 44, 10), nullptr);
    insert(ratingDisplay);
    phoneDisplay = new TStringDisplay(TRect(2, 10, 18, 11), nullptr);
    insert(phoneDisplay);
    newButton = new TPushButton(TRect(34, 3, 45, 5), "~N~ew", cmNewOpponent, bfNormal);
    newButton->helpCtx = 2101;
    insert(newButton);
    editButton = new TPushButton(TRect(34, 5, 45, 7), "~E~dit", cmEditOpponent, bfNormal);
    editButton->helpCtx = 2102;
    insert(editButton);
    deleteButton = new TPushButton(TRect(34, 7, 45, 9), "~D~elete", cmDeleteOpponent, bfNormal);
    deleteButton->helpCtx = 2103;
    insert(deleteButton);
    closeButton = new TPushButton(TRect(34, 11, 45, 13), "~C~lose", cmOK, bfDefault);
    insert(closeButton);

    // Has to precede loadEntries: the rebuild in there moves focusIndex to the current opponent's
    // row if the book has one, and otherwise the first row stays chosen.
    focusIndex = 0;
    loadEntries();
    list->select();
    // Focusing a row tells the dialog, which makes that opponent current.
    if (list->rowCount() > 0) list->focusItem(focusIndex);
}

PhoneBook::~PhoneBook() {
    // Covers a dialog destroyed without an explicit save; the result is lost here, so a caller who
    // wants to report a failure calls saveEntries first.
    if (!saved) saveEntries();
}

void PhoneBook::loadEntries() {
    IniIO ini(settingsFileName);
    // Also fills the rating texts in the caller's record, not just the entries.
    loadPhoneBook(ini, entries, current->ratingTexts);
    rebuildList();
}

bool PhoneBook::saveEntries() {
    // Set before the attempt, so the destructor does not repeat a save that failed.
    saved = true;
    IniIO ini(settingsFileName);
    // Takes turns with the saves of other front ends.
    ini.lockFileName = frontEndLockName;
    ini.lockSlot = settingsLockSlot;
    return savePhoneBook(ini, entries, current->ratingTexts);
}

// Returns the slot, or -1 for a null or unknown name. Free slots are skipped, so an empty name
// finds nothing.
int PhoneBook::findOpponent(const char* name) const {
    if (name == nullptr) return -1;
    for (int i = 0; i < phoneBookSlots; ++i)
        if (entries[i].name[0] != '\0' && sameName(entries[i].name, name)) return i;
    return -1;
}

const char* PhoneBook::focusedName() const { return list->rowText(list->focused); }

void PhoneBook::rebuildList() {
    // Read before newList replaces the rows, to keep the focus near its old place.
    const int oldFocus = list->focused;
    auto* names = new (std::nothrow) TStringCollection(phoneBookSlots, 0, false);
    usedCount = 0;
    const char* currentCopy = nullptr;
    for (const OpponentEntry& entry : entries) {
        if (entry.name[0] == '\0') continue;
        // Counts occupied slots even when the name collection could not be allocated or refuses a
        // name.
        ++usedCount;
        if (names == nullptr) continue;
        char* copy = newStr(entry.name);
        // A refused copy is still owned here and has to be freed; an accepted one belongs to the
        // collection.
        if (names->insert(copy) < 0) {
            delete[] copy;
            continue;
        }
        // Noted before focusItem below can make another opponent current. The row is looked up
        // later, since further inserts may still shift it.
        if (sameName(copy, current->opponent.name)) currentCopy = copy;
    }
    if (names == nullptr || names->getCount() == 0) {
        delete names;
        list->newList(nullptr);
    } else {
        list->newList(names);
        // Deleting the last row leaves the old index one too high: with focus 4 and four names
        // left, row 3 is taken.
        list->focusItem(oldFocus < names->getCount() ? oldFocus : names->getCount() - 1);
        if (currentCopy != nullptr) focusIndex = static_cast<int16_t>(names->indexOf(currentCopy));
    }
    list->select();
}

// Expects an entry already tidied, so that a name of blanks counts as empty. It shows the message
// itself; callers just stop on false.
bool PhoneBook::checkEntry(const OpponentEntry& entry) {
    if (entry.name[0] == '\0' || entry.phone[0] == '\0') {
        warn(nameAndPhoneNeeded);
        return false;
    }
    // The dialog's fields refuse these already; an entry from elsewhere
    // gets the same message.
    for (const auto& [text, refused] : {std::pair{entry.name, nameRefusedChars}, {entry.phone, phoneRefusedChars}}) {
        if (!hasNoneOf(text, refused)) {
            messageBox(refusedCharsMessage(refused).c_str(), mfError | mfOKButton);
            return false;
        }
    }
    return true;
}

// The checks come before the first change, so a refused entry leaves slots and list as they were.
bool PhoneBook::addOpponent(const OpponentEntry& given) {
    const OpponentEntry entry = tidied(given);
    if (!checkEntry(entry)) return false;
    if (findOpponent(entry.name) >= 0) {
        warn(duplicateName);
        return false;
    }
    // Takes the first free slot, which may be one emptied by a delete.
    int slot = 0;
    while (slot < phoneBookSlots && entries[slot].name[0] != '\0') ++slot;
    if (slot == phoneBookSlots) {
        messageBox(mfWarning | mfOKButton, bookFullFormat, phoneBookSlots);
        return false;
    }
    entries[slot] = entry;
    rebuildList();
    return true;
}

bool PhoneBook::updateOpponent(const char* focused, const OpponentEntry& given) {
    const OpponentEntry entry = tidied(given);
    if (!checkEntry(entry)) return false;
    if (focused == nullptr) return false;
    // The focused name's text belongs to the list, which the rebuild frees.
    const std::string oldName(focused);
    // Keeping the name while changing phone or rating is no duplicate; only a new name is checked
    // against the other entries.
    if (!sameName(entry.name, oldName.c_str()) && findOpponent(entry.name) >= 0) {
        warn(duplicateName);
        return false;
    }
    // Found by the old name, so a renamed opponent stays in its slot.
    const int slot = findOpponent(oldName.c_str());
    if (slot < 0) return false;
    entries[slot] = entry;
    rebuildList();
    return true;
}

void PhoneBook::deleteOpponent(const char* name) {
    const int slot = findOpponent(name);
    if (slot < 0) return;
    // Frees the slot without moving the others.
    entries[slot] = OpponentEntry{};
    rebuildList();
}

void PhoneBook::showEntry(const OpponentEntry* entry) {
    phoneDisplay->setText(entry == nullptr ? nullptr : entry->phone);
    ratingDisplay->setText(entry == nullptr ? nullptr : ratingTextOf(*current, entry->rating));
}

// Shows the caller's record, not a slot, so it also works for an opponent who is not in the book.
void PhoneBook::showCurrent() {
    phoneDisplay->setText(current->opponent.phone);
    ratingDisplay->setText(ratingTextOf(*current, current->opponent.rating));
}

void PhoneBook::focusName(const char* name) {
    for (int row = 0; row < list->rowCount(); ++row) {
        if (sameName(list->rowText(row), name)) {
            list->focusItem(row);
            return;
        }
    }
}

void PhoneBook::handleEvent(TEvent& event) {
    // Closing an empty book leaves placeholder values as the current opponent. This comes before
    // TDialog handles the command, because cmOK ends the dialog there.
    if (event.what == evCommand && event.message.command == cmOK && usedCount == 0) {
        text::copyField(current->opponent.name, sizeof current->opponent.name, "NOBODY");
        text::copyField(current->opponent.phone, sizeof current->opponent.phone, "555-5555");
        current->opponent.rating = 0;
    }
    // The framework may clear the event while handling it: note what it was.
    const uint16_t what = event.what;
    const uint16_t command = event.message.command;
    void* const info = event.message.infoPtr;
    TDialog::handleEvent(event);
    if (what != evBroadcast || command != cmControlChanged) return;
    // The broadcast carries the control that changed, which tells the list and the buttons apart.
    if (info == list) {
        onListFocused();
    } else if (info == editButton) {
        onEdit();
    } else if (info == newButton) {
        onNew();
    } else if (info == deleteButton) {
        onDelete();
    }
    clearEvent(event);
}

void PhoneBook::onListFocused() {
    if (list->rowCount() == 0) return;
    // Goes by name because the row number says nothing about the slot.
    const int slot = findOpponent(focusedName());
    if (slot < 0) return;
    current->opponent = entries[slot];
    showEntry(&entries[slot]);
    list->drawView();
}

void PhoneBook::onEdit() {
    if (list->rowCount() == 0) return;
    // Edits a copy, so that Cancel leaves the current opponent and the rating texts alone.
    OpponentRecord working = *current;
    if (runOpponentDialog(owner, "Edit Opponent", working) != cmOK) return;
    working.opponent = tidied(working.opponent);
    // The focused name's text belongs to the list, which the update rebuilds.
    const std::string focused = focusedName() == nullptr ? std::string() : std::string(focusedName());
    // A missing name is passed on as null, which the update refuses, and not as an empty string.
    if (updateOpponent(focusedName() == nullptr ? nullptr : focused.c_str(), working.opponent)) {
        *current = working;
        // A new name may sort elsewhere: the focus follows it, so that the
        // next Edit or Delete acts on the opponent the displays show.
        focusName(current->opponent.name);
    }
    // Runs after a refusal too, to bring the displays back to the current opponent.
    showCurrent();
}

void PhoneBook::onNew() {
    OpponentRecord working{};
    // Starts with an empty opponent but the same rating texts; they are copied back with the
    // record when the entry is accepted.
    std::memcpy(working.ratingTexts, current->ratingTexts, sizeof working.ratingTexts);
    if (runOpponentDialog(owner, "New Opponent", working) != cmOK) return;
    working.opponent = tidied(working.opponent);
    if (!addOpponent(working.opponent)) return;
    *current = working;
    focusName(current->opponent.name);
    showCurrent();
}

void PhoneBook::onDelete() {
    if (list->rowCount() == 0) return;
    // Copied because the delete rebuilds the list and frees the row's text.
    const std::string name(focusedName());
    deleteOpponent(name.c_str());
    if (usedCount > 0) {
        // The rebuild has put the focus on a remaining row, and that opponent becomes current.
        const int slot = findOpponent(focusedName());
        if (slot >= 0) current->opponent = entries[slot];
        showEntry(slot >= 0 ? &entries[slot] : nullptr);
    } else {
        // Nobody is left to show; the current opponent stays until Close.
        showEntry(nullptr);
    }
    list->drawView();
}

namespace {

void copyFromSettings(OpponentRecord& record, const Settings& s) {
    text::copyField(record.opponent.name, sizeof record.opponent.name, s.CurOppName);
    text::copyField(record.opponent.phone, sizeof record.opponent.phone, s.CurOppPhone);
    record.opponent.rating = s.CurOppRating;
    for (int i = 0; i < ratingCount; ++i) text::copyField(record.ratingTexts[i], ratingSize, s.OpponentRating[i]);
}

void copyToSettings(const OpponentRecord& record, Settings& s) {
    text::copyField(s.CurOppName, sizeof s.CurOppName, record.opponent.name);
    text::copyField(s.CurOppPhone, sizeof s.CurOppPhone, record.opponent.phone);
    // An out-of-range rating is stored as 0, so the settings keep a usable index into the rating
    // texts.
    s.CurOppRating = record.opponent.rating >= 0 && record.opponent.rating < ratingCount ? record.opponent.rating : 0;
    for (int i = 0; i < ratingCount; ++i) text::copyField(s.OpponentRating[i], ratingSize, record.ratingTexts[i]);
}

}  // namespace

void runPhoneBookCommand(TGroup* owner, MainWindow& window) {
    if (owner == nullptr) owner = TProgram::deskTop;
    if (owner == nullptr) return;
    // Lives in this function because the dialog keeps a pointer to it until it is destroyed.
    OpponentRecord record{};
    copyFromSettings(record, settings());
    auto* book = new (std::nothrow) PhoneBook(&record);
    if (book == nullptr) return;
    owner->execView(book);
    // Saves however the dialog was closed. It has to happen before the destroy, both to learn the
    // result and because the entries go with the dialog.
    const bool saved = book->saveEntries();
    TObject::destroy(book);
    // Done even after a failed save, so the chosen opponent still holds for this session.
    copyToSettings(record, settings());
    if (!saved) messageBox(mfWarning | mfOKButton, notSavedFormat, settingsFileName);
    // Comes last, once the settings hold the new opponent.
    window.refreshOpponent();
}
