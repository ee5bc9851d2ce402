#include "dialogs/phone_book_store.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "fileio/ini_io.h"
#include "platform/text/text.h"

namespace {

const char* const ratingDefaults[ratingCount] = {
    "This guy needs weapons that don't exist.",
    "I'd better not bet my paycheque.",
    "It's gonna be a rough night.",
    "This guy should've been a navy seal.",
    "TERMINATOR!",
};

// The value of key `name` in section PhoneBookList, exactly matched, at
// most phoneBookValueMax characters; "" when there is none.
std::string exactValue(IniIO& ini, const char* name) {
    char value[phoneBookValueMax + 1];
    ini.readString(phoneBookListSection, name, value, "", phoneBookValueMax, IniIO::KeyMatch::exact);
    return value;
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
    for (const OpponentEntry& slot : slots) {
        if (slot.name[0] == '\0') continue;
        char name[opponentNameSize];
        text::copyField(name, sizeof name, slot.name);
        char value[opponentPhoneSize + 16];
        formatOpponentValue(value, sizeof value, slot);
        // The first write makes the section anew at the end of the file; the
        // others follow it there. Keys match exactly, so that "Bob" never
        // overwrites a "Bobby" written before it.
        written = ini.writeString(phoneBookListSection, name, value, IniIO::KeyMatch::exact) != 0 && written;
    }
    return ini.save() >= 0 && written;
}
