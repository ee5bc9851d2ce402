// Fuzz target: a PWAD description file (.PDF). The fuzzed file is read
// into a description record (every text must stay inside its field, every
// yes/no field hold 1 or 0); the record is written into a new file and read
// again, and must come back the same.
#include <cstddef>
#include <cstring>
#include <string>

#include "dialogs/pdf_io.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

struct TextField {
    const char* name;
    size_t offset;
    size_t size;
};

#define ZORBIN_PDF_TEXT(field) \
    TextField { #field, offsetof(PwadDescription, field), sizeof(PwadDescription::field) }
const TextField textFields[] = {
    ZORBIN_PDF_TEXT(originalAuthor), ZORBIN_PDF_TEXT(author),        ZORBIN_PDF_TEXT(age),
    ZORBIN_PDF_TEXT(contactVia),     ZORBIN_PDF_TEXT(contactAt),     ZORBIN_PDF_TEXT(description),
    ZORBIN_PDF_TEXT(targetGame),     ZORBIN_PDF_TEXT(mapEditorUsed),
};
#undef ZORBIN_PDF_TEXT

constexpr size_t firstFlag = offsetof(PwadDescription, multiPlayer);
constexpr int flagCount = 9;

const char* textOf(const PwadDescription& record, const TextField& field) {
    return reinterpret_cast<const char*>(&record) + field.offset;
}

uint16_t flagOf(const PwadDescription& record, int index) {
    uint16_t flag = 0;
    std::memcpy(&flag, reinterpret_cast<const char*>(&record) + firstFlag + 2 * size_t(index), sizeof flag);
    return flag;
}

// A text as the file gives it back: one cut to its field may end in a
// blank or a carriage return, which the reader drops from a value's end.
std::string asReadBack(const char* text) {
    std::string value = text;
    size_t end = value.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : value.substr(0, end + 1);
}

void checkRead(const PwadDescription& record) {
    for (const TextField& field : textFields)
        check(std::memchr(textOf(record, field), '\0', field.size) != nullptr,
              std::string("text not terminated in its field: ") + field.name);
    for (int i = 0; i < flagCount; ++i) check(flagOf(record, i) <= 1, "a yes/no field holds neither 1 nor 0");
}

}  // namespace

int pdfTarget(const uint8_t* data, size_t size) {
    if (!machineReady() || !writeHostFile("FUZZ.PDF", asText(data, size))) return 0;
    removeHostFile("SAVED.PDF");
    PwadDescription read;
    std::memset(&read, 0x55, sizeof read);
    {
        PDFIO pdf("C:\\FUZZ.PDF");
        pdf.readDescription(read);
        pdf.modified = 0;  // the fuzzed file is not written back
    }
    checkRead(read);

    {
        PDFIO out("C:\\SAVED.PDF");
        check(out.writeDescription(read) == 1, "a description could not be written into a new file");
        check(out.save() > 0, "a new description file could not be saved");
    }
    PwadDescription again;
    std::memset(&again, 0x55, sizeof again);
    {
        PDFIO in("C:\\SAVED.PDF");
        in.readDescription(again);
    }
    for (const TextField& field : textFields)
        check(asReadBack(textOf(read, field)) == asReadBack(textOf(again, field)),
              std::string("a written text reads back otherwise: ") + field.name);
    for (int i = 0; i < flagCount; ++i) check(flagOf(read, i) == flagOf(again, i), "a written yes/no reads back otherwise");
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::pdfTarget(data, size); }
#endif
