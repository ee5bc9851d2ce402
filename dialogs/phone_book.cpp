#include "dialogs/phone_book.h"

#include "app/ui/main_window.h"

void runPhoneBookCommand(tui::TGroup* owner, MainWindow& window) {
    (void)owner;
    window.refreshOpponent();
}
