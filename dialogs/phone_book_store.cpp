#include "dialogs/phone_book_store.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "fileio/ini_io.h"
#include "fileio/ini_scan.h"
#include "platform/text/text.h"

namespace {

const char* const ratingDefaults[ratingCount] = {
    "This guy needs weapons that don't exist.",
    "I'd better not bet my paycheque.",
    "It's gonna be a rough night.",
    "This guy should've been a navy seal.",
    "TERMINATOR!",
};

// The entry of `body` whose whole key (trailing blanks and tabs aside)
// equals `name` without regard to case; text.size() when there is none.
// Entries are lines holding their own "=", as the store reads them.
size_t findExactEntry(std::string_view text, size_t body, std::string_view name) {
    const size_t end = iniscan::bodyEnd(text, body);
    size_t pos = body;
    for (;;) {
        pos = iniscan::skip(text, pos, " \t\r\n", true);
        if (pos >= end) return text.size();
        const size_t equals = iniscan::equalsOnLine(text, pos);
        if (equals < text.size()) {
            std::string_view key = text::trimEnd(text.substr(pos, equals - pos));
            if (key.size() == name.size() && iniscan::startsWithName(key, 0, name)) return pos;
        }
        pos = iniscan::nextLine(text, pos);
    }
}

// The value of key `name` in section PhoneBookList, exactly matched, at
// most phoneBookValueMax characters; "" when there is none.
std::string exactValue(IniIO& ini, std::string_view name) {
    if (!ini.hasText || ini.errorCode != 0) return {};
    const iniscan::SectionHit hit = iniscan::findSection(ini.text, phoneBookListSection);
    if (hit.body >= ini.text.size()) return {};
    const size_t entry = findExactEntry(ini.text, hit.body, name);
    if (entry >= ini.text.size()) return {};
    return std::string(iniscan::valueAt(ini.text, entry, phoneBookValueMax).text);
}

bool sectionIsLast(const IniIO& ini, const char* section) {
    const iniscan::SectionHit hit = iniscan::findSection(ini.text, section);
    return hit.body <= ini.text.size() && iniscan::bodyEnd(ini.text, hit.body) >= ini.text.size();
}

// Adds the entry "key = value" at the end of the text, where the store
// itself would put it when the section is the last one; the store's own
// write would look the key up by prefix and could overwrite a longer name
// ("Bobby" for "Bob") written before it.
bool appendEntry(IniIO& ini, const char* key, const char* value) {
    if (!ini.hasText || ini.errorCode != 0) return false;
    if (!sectionIsLast(ini, phoneBookListSection)) return ini.writeString(phoneBookListSection, key, value) != 0;
    std::string line = std::string(key) + " = " + value + "\r\n";
    if (line.size() > static_cast<size_t>(IniIO::maxFormatted)) return false;
    if (!ini.text.empty() && ini.text.back() != '\n') line.insert(0, "\r\n");
    if (ini.text.size() + line.size() > IniIO::maxTextSize) return false;
    ini.text += line;
    ini.modified = 1;
    return true;
}

// The number at `text` as "%d" reads it: blanks, a sign, digits. Saturates
// far outside any rating.
long parseNumber(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    long number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        if (number < 100000) number = number * 10 + (*text - '0');
    return negative ? -number : number;
}

}  // namespace

const char* defaultRatingText(int rating) {
    return rating >= 0 && rating < ratingCount ? ratingDefaults[rating] : "";
}

bool hasNoneOf(const char* text, const char* refused) {
    return text == nullptr || std::strpbrk(text, refused) == nullptr;
}

bool sameName(const char* a, const char* b) { return text::equalsIgnoringCase(a, b); }

void formatOpponentValue(char* out, size_t outSize, const OpponentEntry& entry) {
    std::snprintf(out, outSize, "%.*s~r%d", opponentPhoneSize - 1, entry.phone, entry.rating);
}

void parseOpponentValue(const char* value, OpponentEntry& entry) {
    const char* tilde = std::strchr(value, '~');
    const size_t phoneLength = tilde == nullptr ? std::strlen(value) : static_cast<size_t>(tilde - value);
    const size_t kept = phoneLength < opponentPhoneSize - 1 ? phoneLength : opponentPhoneSize - 1;
    std::memset(entry.phone, 0, sizeof entry.phone);
    std::memcpy(entry.phone, value, kept);
    entry.rating = 0;
    // The number starts two characters after the "~" (after "~r"), if the
    // value goes on that far.
    if (tilde == nullptr || tilde[1] == '\0') return;
    const long rating = parseNumber(tilde + 2);
    if (rating >= 0 && rating < ratingCount) entry.rating = static_cast<int16_t>(rating);
}

int loadPhoneBook(IniIO& ini, OpponentEntry (&slots)[phoneBookSlots],
                  char (&ratingTexts)[ratingCount][ratingSize]) {
    for (OpponentEntry& slot : slots) slot = OpponentEntry{};
    std::unique_ptr<char[]> keys(new (std::nothrow) char[phoneBookKeyListSize]);
    if (!keys) return 0;

    for (int i = 0; i < ratingCount; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "OpponentRating%d", i + 1);
        char text[ratingSize];
        ini.readString(phoneBookSection, key, text, defaultRatingText(i), ratingSize - 1);
        text::copyField(ratingTexts[i], ratingSize, text);
    }

    ini.readString(phoneBookListSection, nullptr, keys.get(), "", phoneBookKeyListSize);
    int filled = 0;
    // The list is a run of texts, each ended by a zero byte, closed by an
    // empty one; the store never writes past the buffer's size.
    for (const char* key = keys.get(); *key != '\0' && filled < phoneBookSlots; key += std::strlen(key) + 1) {
        OpponentEntry entry{};
        text::copyField(entry.name, sizeof entry.name, text::trimEnd(key));
        if (entry.name[0] == '\0') continue;
        bool known = false;
        for (int i = 0; i < filled && !known; ++i) known = sameName(slots[i].name, entry.name);
        if (known) continue;
        parseOpponentValue(exactValue(ini, key).c_str(), entry);
        slots[filled++] = entry;
    }
    return filled;
}

bool savePhoneBook(IniIO& ini, const OpponentEntry (&slots)[phoneBookSlots],
                   const char (&ratingTexts)[ratingCount][ratingSize]) {
    // The list goes first: the store finds sections by prefix, so while a
    // [PhoneBookList] stood before [PhoneBook], the rating texts would land
    // in the list. Written anew after the rating texts, it follows them.
    bool written = ini.writeString(phoneBookListSection, nullptr, nullptr) != 0;
    for (int i = 0; i < ratingCount; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "OpponentRating%d", i + 1);
        char text[ratingSize];
        text::copyField(text, sizeof text, ratingTexts[i]);
        written = ini.writeString(phoneBookSection, key, text) != 0 && written;
    }
    bool first = true;
    for (const OpponentEntry& slot : slots) {
        if (slot.name[0] == '\0') continue;
        char name[opponentNameSize];
        text::copyField(name, sizeof name, slot.name);
        char value[opponentPhoneSize + 16];
        formatOpponentValue(value, sizeof value, slot);
        // The first write makes the section anew at the end of the file.
        const bool taken = first ? ini.writeString(phoneBookListSection, name, value) != 0
                                 : appendEntry(ini, name, value);
        written = taken && written;
        first = false;
    }
    return ini.save() >= 0 && written;
}
