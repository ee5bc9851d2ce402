// A CatalogueView that records what it was asked to show.
#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue_view.h"

class RecordingView : public CatalogueView {
public:
    void setPwadDetail(const char* text, int16_t line) override {
        details.push_back(std::to_string(line) + ":" + text);
    }
    void showInformation(const char* text) override { information.push_back(text); }

    std::vector<std::string> details;      // "1:Scanning Drive:  C", "2:C:\WADS"
    std::vector<std::string> information;
};
