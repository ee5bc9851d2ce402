// The phone book's records and how they are kept in ZORBIN.INI.
//
// Section PhoneBook holds the five rating texts ("OpponentRating1" to
// "OpponentRating5"); section PhoneBookList holds one entry per opponent in
// slot order: the key is the name, the value "%s~r%d" with the phone number
// and the rating 0 to 4 ("555-1234~r2").
//
// Names are looked up exactly: whole name against whole key, letter case
// ignored. (The INI store's own look-up is by prefix, in which "Bob" would
// find "Bobby"; the phone book asks it for exact keys.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/settings.h"

class IniIO;

inline constexpr int phoneBookSlots = 128;
inline constexpr int opponentNameSize = 31;
inline constexpr int opponentPhoneSize = 15;
// The work buffer for the names of section PhoneBookList, in bytes.
inline constexpr int phoneBookKeyListSize = 3999;
// Longest value of an entry that the load reads.
inline constexpr int phoneBookValueMax = 79;

inline constexpr const char* phoneBookSection = "PhoneBook";
inline constexpr const char* phoneBookListSection = "PhoneBookList";

// Characters the fields refuse: a name is a key, so "=" would end it, ";"
// begin a comment and "[" a section; the other texts are values, where ";"
// would begin a comment, and in the phone number "~" would begin the rating.
inline constexpr const char* nameRefusedChars = "=;[";
inline constexpr const char* phoneRefusedChars = ";~";
inline constexpr const char* ratingTextRefusedChars = ";";

#pragma pack(push, 1)
// One slot of the phone book; an empty name marks a free slot.
struct OpponentEntry {
    char name[opponentNameSize];
    char phone[opponentPhoneSize];
    int16_t rating;  // 0 to 4, shown as "1)" to "5)"
};

// The current opponent with the five rating texts: the data record of the
// opponent dialog.
struct OpponentRecord {
    OpponentEntry opponent;
    char ratingTexts[ratingCount][ratingSize];
};
#pragma pack(pop)

static_assert(offsetof(OpponentEntry, phone) == 31 && offsetof(OpponentEntry, rating) == 46);
static_assert(sizeof(OpponentEntry) == 48);
static_assert(offsetof(OpponentRecord, ratingTexts) == 48 && sizeof(OpponentRecord) == 48 + 5 * 41);

// The built-in rating text of rating 0 to 4 ("" for any other).
const char* defaultRatingText(int rating);

// Whether `text` holds none of `refused`.
bool hasNoneOf(const char* text, const char* refused);

// Whether two names are equal without regard to letter case.
bool sameName(const char* a, const char* b);

// The value of an opponent's entry: "%s~r%d" into `out` (`outSize` bytes).
void formatOpponentValue(char* out, size_t outSize, const OpponentEntry& entry);
// Phone number and rating of a stored value: the phone is the part before
// the first "~", cut to 14 characters; the rating is the number after "~r"
// when it is 0 to 4, else 0.
void parseOpponentValue(const char* value, OpponentEntry& entry);

// Fills `ratingTexts` from section PhoneBook (defaults for missing keys) and
// the slots from section PhoneBookList in file order: every slot emptied
// first, at most phoneBookSlots names taken, names cut to 30 characters
// after trailing blanks and tabs. A name met again (letter case ignored)
// keeps its first entry. Returns the number of slots filled.
int loadPhoneBook(IniIO& ini, OpponentEntry (&slots)[phoneBookSlots],
                  char (&ratingTexts)[ratingCount][ratingSize]);

// Writes the rating texts, replaces section PhoneBookList by the used slots
// in slot order (no section when none is used) and saves the file. True when
// every write was taken and the file is on disk.
bool savePhoneBook(IniIO& ini, const OpponentEntry (&slots)[phoneBookSlots],
                   const char (&ratingTexts)[ratingCount][ratingSize]);
