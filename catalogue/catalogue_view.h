// CatalogueView: what the drive scan and the catalogue loader show while
// they work. The main window implements it (its two PWAD detail lines and
// its information message box); tests record the calls.
#pragma once

#include <cstdint>

class CatalogueView {
public:
    // The two PWAD detail lines: the directory line and the information line.
    enum DetailLine : int16_t { dirLine = 1, infoLine = 2 };

    virtual ~CatalogueView() = default;
    // Replaces the text of detail line `line` (dirLine or infoLine).
    virtual void setPwadDetail(const char* text, int16_t line) = 0;
    // Shows an information message (a modal box with an OK button).
    virtual void showInformation(const char* text) = 0;
};
