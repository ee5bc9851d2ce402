// PWAD description files (.PDF beside each PWAD, and the template
// ZORBIN.PDF): an INI file with the sections AuthorInfo and FileInfo.
#pragma once

#include <cstdint>

#include "fileio/ini_io.h"

// One description, the description dialog's data record. Texts are
// zero-terminated within their fields; a yes/no field holds 1 or 0.
#pragma pack(push, 1)
struct PwadDescription {
    char originalAuthor[41];
    char author[41];
    char age[3];
    char contactVia[13];
    char contactAt[41];
    char description[41];
    char targetGame[21];
    char mapEditorUsed[26];
    uint16_t multiPlayer;
    uint16_t containsMusic;
    uint16_t containsSounds;
    uint16_t containsGraphix;
    uint16_t keysRequired;
    uint16_t skill12;
    uint16_t skill3;
    uint16_t skill45;
    uint16_t includesDemo;
};
#pragma pack(pop)
static_assert(sizeof(PwadDescription) == 245, "the description record is 245 bytes");

// A description file. Built on a path, it loads the file when there is one
// and writes it back, when changed, on destruction (as IniIO does).
class PDFIO : public IniIO {
public:
    explicit PDFIO(const char* path);

    // Fills `record` from the file; a missing key or a yes/no value that is
    // neither yes nor no takes the built-in default, a longer text is cut to
    // its field.
    void readDescription(PwadDescription& record);

    // Writes every field of `record` in record order, texts as held and
    // yes/no as "Yes" or "No". Returns 1, or 0 when a write failed.
    int writeDescription(const PwadDescription& record);
};
