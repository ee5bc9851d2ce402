// The front end's notices: every notice a message box, titled by its kind,
// with an OK button, and every question one with OK and Cancel.
#pragma once

#include "core/notices.h"

class MessageBoxNotices : public Notices {
public:
    void tell(Kind kind, const std::string& text) override;
    bool ask(Kind kind, const std::string& text) override;
};

// The process-wide message box notices (what the front end installs).
Notices& messageBoxNotices();

// Installs message box notices for as long as it lives, then puts back the
// ones installed before.
class MessageBoxNoticesInstalled {
public:
    MessageBoxNoticesInstalled() : before(installNotices(&boxes)) {}
    ~MessageBoxNoticesInstalled() { installNotices(before); }
    MessageBoxNoticesInstalled(const MessageBoxNoticesInstalled&) = delete;
    MessageBoxNoticesInstalled& operator=(const MessageBoxNoticesInstalled&) = delete;

private:
    MessageBoxNotices boxes;
    Notices* before;
};
