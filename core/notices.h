// Notices: how code outside the screens tells the user something and asks a
// yes/no question. The front end answers with its message boxes (an OK box,
// or an OK / Cancel box for a question, titled by the kind); tests install a
// recorder. Like CatalogueView, it keeps the code that writes files free of
// the screen.
#pragma once

#include <cstdint>
#include <string>

class Notices {
public:
    enum class Kind : uint8_t { warning, error, information };

    virtual ~Notices() = default;
    // Shows `text` until the user has read it.
    virtual void tell(Kind kind, const std::string& text) = 0;
    // Asks `text`; true when the user agrees (OK), false when not (Cancel).
    virtual bool ask(Kind kind, const std::string& text) = 0;

    void warn(const std::string& text) { tell(Kind::warning, text); }
    void error(const std::string& text) { tell(Kind::error, text); }
    void inform(const std::string& text) { tell(Kind::information, text); }
};

// The process-wide notices: the installed ones, or, with none installed,
// notices that show nothing and answer every question with no.
Notices& notices();
// Installs `installed` (nullptr: none); returns the ones installed before.
Notices* installNotices(Notices* installed);

// A notice's text from a printf format, cut at 1023 characters as a
// message box's formatted text is.
std::string noticeText(const char* format, ...) __attribute__((format(printf, 1, 2)));
