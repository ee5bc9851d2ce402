/*
 * Carries a PWAD description between its packed record and the INI file through two tables, one
 * for texts and one for flags. Reading and writing walk the same rows and reach the fields by byte
 * offset, so a new field needs a member in the record and a row here, and no new code. IniIO does
 * the parsing and the storing.
 */
#include "dialogs/pdf_io.h"
#include "platform/text/text.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

const char* const authorSection = "AuthorInfo";
const char* const fileSection = "FileInfo";

// The text fields in record order: where they live in the file and in the
// record, and the text a missing key gives.
struct TextField {
    const char* section;
    const char* key;
    size_t offset;
    size_t size;
    const char* defaultValue;
};

// Offset and size come from the member itself, so a row stays right when the record's layout
// changes.
#define PDF_TEXT(section, key, member, def) \
    {section, key, offsetof(PwadDescription, member), sizeof(PwadDescription::member), def}

// Writes follow this order. A default has to fit its field with the terminator: "66" just fills
// the 3 bytes of age.
const TextField textFields[] = {
    PDF_TEXT(authorSection, "OriginalAuthor", originalAuthor, "Who made the original"),
    PDF_TEXT(authorSection, "Author", author, "Who added the finishing touches"),
    PDF_TEXT(authorSection, "Age", age, "66"),
    PDF_TEXT(authorSection, "ContactAuthorVia", contactVia, "email"),
    PDF_TEXT(authorSection, "ContactAuthorAt", contactAt, "author@example.com"),
    PDF_TEXT(fileSection, "Description", description, "A Night In Hell"),
    PDF_TEXT(fileSection, "TargetGame", targetGame, "DOOM II"),
    PDF_TEXT(fileSection, "MapEditorUsed", mapEditorUsed, "DMapEdit v4 BETA 13"),
};

// The yes/no fields in record order, all in FileInfo.
struct FlagField {
    const char* key;
    size_t offset;
    int16_t defaultValue;
};

#define PDF_FLAG(key, member, def) {key, offsetof(PwadDescription, member), def}

const FlagField flagFields[] = {
    PDF_FLAG("MultiPlayer", multiPlayer, 1),
    PDF_FLAG("ContainsMusic", containsMusic, 0),
    PDF_FLAG("ContainsSounds", containsSounds, 0),
    PDF_FLAG("ContainsGraphix", containsGraphix, 0),
    PDF_FLAG("KeysRequired", keysRequired, 0),
    PDF_FLAG("SkillLevel1and2", skill12, 0),
    PDF_FLAG("SkillLevel3", skill3, 0),
    PDF_FLAG("SkillLevel4and5", skill45, 1),
    PDF_FLAG("IncludesDemo", includesDemo, 0),
};

#undef PDF_TEXT
#undef PDF_FLAG

// Offsets count bytes, so the record is addressed as char before adding.
char* textAt(PwadDescription& record, const TextField& f) { return reinterpret_cast<char*>(&record) + f.offset; }

const char* textAt(const PwadDescription& record, const TextField& f) {
    return reinterpret_cast<const char*>(&record) + f.offset;
}

// Flags are copied byte-wise: the record is packed, so its words may be
// unaligned.
void setFlag(PwadDescription& record, const FlagField& f, uint16_t value) {
    std::memcpy(reinterpret_cast<char*>(&record) + f.offset, &value, sizeof value);
}

uint16_t flagAt(const PwadDescription& record, const FlagField& f) {
    uint16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + f.offset, sizeof value);
    return value;
}

}  // namespace

PDFIO::PDFIO(const char* path) : IniIO(path) {}

void PDFIO::readDescription(PwadDescription& record) {
    for (const TextField& f : textFields) {
        char* field = textAt(record, f);
        // Clears what an earlier description left behind the new terminator. The limit passed on
        // is one less than the size, 2 characters for age, to keep room for the zero.
        std::memset(field, 0, f.size);
        readString(f.section, f.key, field, f.defaultValue, static_cast<int16_t>(f.size - 1));
    }
    for (const FlagField& f : flagFields) {
        // Stores exactly 1 or 0, whatever nonzero value stands for yes.
        setFlag(record, f, readBool(fileSection, f.key, f.defaultValue) != 0 ? 1 : 0);
    }
}

int PDFIO::writeDescription(const PwadDescription& record) {
    // Stays 0 after a failed write, while the remaining fields are still tried.
    int ok = 1;
    for (const TextField& f : textFields) {
        // A field without its terminator is written up to its last byte.
        const std::string value(text::fieldText(textAt(record, f), f.size));
        if (writeString(f.section, f.key, value.c_str()) == 0) ok = 0;
    }
    for (const FlagField& f : flagFields) {
        // Only the lowest bit counts: a field holding 2 is written as no, and one holding 3 as
        // yes.
        if (writeBool(fileSection, f.key, (flagAt(record, f) & 1) != 0 ? 1 : 0, 0) == 0) ok = 0;
    }
    return ok;
}
