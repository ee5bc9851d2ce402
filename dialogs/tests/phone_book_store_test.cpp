// The phone book in ZORBIN.INI: values "%s~r%d" both ways, names matched
// whole (Bob is not Bobby), the bounded list of names, the 128 slots, the
// rating texts, and saves in slot order that load back the same.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/tests/scratch_drive.h"
#include "dialogs/phone_book_store.h"
#include "fileio/ini_io.h"
#include "platform/text/text.h"

namespace {

// One phone book in the shape that loadPhoneBook and savePhoneBook take. loaded holds the count
// the load returned and is set by load() alone, so a save ignores it.
struct Book {
    OpponentEntry slots[phoneBookSlots];
    char ratings[ratingCount][ratingSize];
    int loaded;
};

// The entry starts zeroed, so the bytes behind a short name or phone are defined. Tests that
// compare whole slots with memcmp depend on that.
OpponentEntry opponent(const char* name, const char* phone, int16_t rating) {
    OpponentEntry e{};
    text::copyField(e.name, sizeof e.name, name);
    text::copyField(e.phone, sizeof e.phone, phone);
    e.rating = rating;
    return e;
}

struct PhoneBookStoreTest : ::testing::Test {
    ScratchDrive drive;

    // A new IniIO is opened for each call, so a test that saves and then loads sees what reached
    // ZORBIN.INI, not something left in an earlier object.
    Book load() {
        Book book;
        // A slot left alone would keep 'Z' as its first letter and 0x5A5A as its rating, so checks
        // for an empty slot would fail.
        std::memset(&book, 0x5A, sizeof book);  // the load must write every slot
        IniIO ini(settingsFileName);
        book.loaded = loadPhoneBook(ini, book.slots, book.ratings);
        return book;
    }
    bool save(const Book& book) {
        IniIO ini(settingsFileName);
        return savePhoneBook(ini, book.slots, book.ratings);
    }
    // The slots are zeroed, which means free. The rating texts have to be filled in because a save
    // writes them along with the opponents.
    static Book emptyBook() {
        Book book{};
        for (int i = 0; i < ratingCount; ++i) text::copyField(book.ratings[i], ratingSize, defaultRatingText(i));
        return book;
    }
};

TEST(OpponentValue, ParsesPhoneAndRating) {
    const struct {
        const char* value;
        const char* phone;
        int16_t rating;
    } cases[] = {
        {"555-1234~r2", "555-1234", 2},
        {"555-0000~r7", "555-0000", 0},   // out of range
        {"555-0000~r-1", "555-0000", 0},  // out of range
        {"555-0000~r4", "555-0000", 4},
        {"555-0000", "555-0000", 0},      // no "~"
        {"555-0000~", "555-0000", 0},     // nothing after it
        {"555-0000~r", "555-0000", 0},
        {"555~x3", "555", 3},             // the number starts two after "~"
        {"~r1", "", 1},
        {"", "", 0},
        {"12345678901234567890~r3", "12345678901234", 3},  // cut to 14
        {"555~r99999999999999999999", "555", 0},
    };
    for (const auto& c : cases) {
        // The entry starts with a phone and a rating, so a case expecting rating 0 shows that the
        // old 3 was overwritten. The name must come through untouched, since the value holds only
        // phone and rating.
        OpponentEntry e = opponent("X", "old", 3);
        parseOpponentValue(c.value, e);
        EXPECT_STREQ(e.phone, c.phone) << c.value;
        EXPECT_EQ(e.rating, c.rating) << c.value;
        EXPECT_STREQ(e.name, "X");
    }
}

TEST(OpponentValue, FormatsPhoneTildeRRating) {
    char out[40];
    formatOpponentValue(out, sizeof out, opponent("Bob", "555-1234", 2));
    EXPECT_STREQ(out, "555-1234~r2");
}

TEST(OpponentNames, CompareWholeWithoutCase) {
    EXPECT_TRUE(sameName("Bob", "bOB"));
    // Both orders are tried, because a compare that stops at the end of one of the two names would
    // take Bob for Bobby in one direction only.
    EXPECT_FALSE(sameName("Bob", "Bobby"));
    EXPECT_FALSE(sameName("Bobby", "Bob"));
    EXPECT_FALSE(sameName("Bob", ""));
}

TEST_F(PhoneBookStoreTest, AFileWithoutPhoneBookGivesDefaultsAndNoOpponent) {
    const Book book = load();
    EXPECT_EQ(book.loaded, 0);
    // The walk covers all slots, so the load has to clear the whole array even when there is
    // nothing to read.
    for (const OpponentEntry& slot : book.slots) {
        EXPECT_EQ(slot.name[0], '\0');
        EXPECT_EQ(slot.rating, 0);
    }
    EXPECT_STREQ(book.ratings[0], "This guy needs weapons that don't exist.");
    EXPECT_STREQ(book.ratings[1], "I'd better not bet my paycheque.");
    EXPECT_STREQ(book.ratings[2], "It's gonna be a rough night.");
    EXPECT_STREQ(book.ratings[3], "This guy should've been a navy seal.");
    EXPECT_STREQ(book.ratings[4], "TERMINATOR!");
}

TEST_F(PhoneBookStoreTest, LoadsNamesInFileOrderWithTheirValues) {
    // CurOppName lies in the other section and must not count as an opponent. The names are in
    // neither alphabetical nor case order, so any sorting would show, and the last one has a blank
    // and a tab to lose before the equals sign.
    drive.writeFile("ZORBIN.INI",
                    "[PhoneBook]\r\nOpponentRating3 = Easy meat\r\nCurOppName = Zed\r\n\r\n"
                    "[PhoneBookList]\r\nZed = 555-0001~r4\r\nadam = 555-0002~r0\r\n"
                    "Long Name With Blanks And More Than Thirty   = 555-0003~r1\r\n"
                    "Trailing \t = 555-0004~r2\r\n");
    const Book book = load();
    ASSERT_EQ(book.loaded, 4);
    EXPECT_STREQ(book.slots[0].name, "Zed");
    EXPECT_STREQ(book.slots[0].phone, "555-0001");
    EXPECT_EQ(book.slots[0].rating, 4);
    EXPECT_STREQ(book.slots[1].name, "adam");
    EXPECT_STREQ(book.slots[2].name, "Long Name With Blanks And More");  // 30 characters
    // The phone must be found under the full key although the slot keeps only the name's first 30
    // characters.
    EXPECT_STREQ(book.slots[2].phone, "555-0003");
    EXPECT_STREQ(book.slots[3].name, "Trailing");
    EXPECT_EQ(book.slots[3].rating, 2);
    // The slot right behind the last loaded name is empty, which marks the end of the used ones
    // after a load.
    EXPECT_EQ(book.slots[4].name[0], '\0');
    // The keys count from 1 and the array from 0, so OpponentRating3 lands in ratings[2]. Texts
    // the file does not give keep their defaults.
    EXPECT_STREQ(book.ratings[2], "Easy meat");
    EXPECT_STREQ(book.ratings[0], "This guy needs weapons that don't exist.");
}

TEST_F(PhoneBookStoreTest, AStrayLineWithoutEqualsHidesNoOpponentsPhone) {
    drive.writeFile("ZORBIN.INI", "[PhoneBookList]\r\nstray words\r\nBob = 555-2222~r3\r\n");
    const Book book = load();
    // The stray line takes no slot, and Bob behind it still gets his own value.
    ASSERT_EQ(book.loaded, 1);
    EXPECT_STREQ(book.slots[0].name, "Bob");
    EXPECT_STREQ(book.slots[0].phone, "555-2222");
    EXPECT_EQ(book.slots[0].rating, 3);
}

TEST_F(PhoneBookStoreTest, BobIsNotBobbyWhenLoadingNorWhenSaving) {
    // Bobby stands first on purpose: a search for the prefix Bob would stop at his line and give
    // Bob 555-1111 and rating 1.
    drive.writeFile("ZORBIN.INI", "[PhoneBookList]\r\nBobby = 555-1111~r1\r\nBob = 555-2222~r3\r\n");
    Book book = load();
    ASSERT_EQ(book.loaded, 2);
    EXPECT_STREQ(book.slots[0].name, "Bobby");
    EXPECT_STREQ(book.slots[0].phone, "555-1111");
    EXPECT_STREQ(book.slots[1].name, "Bob");
    EXPECT_STREQ(book.slots[1].phone, "555-2222");
    EXPECT_EQ(book.slots[1].rating, 3);

    ASSERT_TRUE(save(book));
    const std::string text = drive.readFile("ZORBIN.INI");
    EXPECT_NE(text.find("[PhoneBookList]\r\nBobby = 555-1111~r1\r\nBob = 555-2222~r3\r\n"), std::string::npos)
        << text;
    const Book again = load();
    // The whole array is compared, free slots and the bytes behind each text included, so a load
    // has to fill those the same way every time.
    EXPECT_EQ(std::memcmp(again.slots, book.slots, sizeof book.slots), 0);
}

TEST_F(PhoneBookStoreTest, SavesTheUsedSlotsInSlotOrderAtTheEnd) {
    // Old is not in the book to be saved, so his line must go. The list stands before [Zorbin]
    // here, so the save also has to move it to the end of the file.
    drive.writeFile("ZORBIN.INI",
                    "[PhoneBookList]\r\nOld = 1~r0\r\n\r\n[Zorbin]\r\nRootDir = {ROOT}\r\n");
    Book book = emptyBook();
    // Zed before adam shows that the order comes from the slots and not from the alphabet, and the
    // gaps at 1, 3 and 4 must leave no lines behind.
    book.slots[0] = opponent("Zed", "555-0001", 4);
    book.slots[2] = opponent("adam", "555-0002", 0);  // slot 1 is free
    book.slots[5] = opponent("Bob", "555-0003", 2);
    text::copyField(book.ratings[4], ratingSize, "Unbeatable");
    ASSERT_TRUE(save(book));
    const std::string text = drive.readFile("ZORBIN.INI");
    EXPECT_EQ(text.find("Old"), std::string::npos) << text;
    EXPECT_NE(text.find("[Zorbin]\r\nRootDir = {ROOT}\r\n"), std::string::npos) << text;
    // The list ends the file.
    const std::string list = "[PhoneBookList]\r\nZed = 555-0001~r4\r\nadam = 555-0002~r0\r\nBob = 555-0003~r2\r\n";
    ASSERT_GE(text.size(), list.size());
    // Cutting off exactly the list's length from the end fails if anything follows the list, even
    // a blank line.
    EXPECT_EQ(text.substr(text.size() - list.size()), list) << text;
    EXPECT_NE(text.find("OpponentRating5 = Unbeatable\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("OpponentRating1 = This guy needs weapons that don't exist.\r\n"), std::string::npos);

    // Loading closes the gaps: adam moves from slot 2 to slot 1 and Bob from slot 5 to slot 2.
    // Slot numbers therefore do not survive a save and a load, only the order does.
    const Book again = load();
    EXPECT_EQ(again.loaded, 3);
    EXPECT_STREQ(again.slots[0].name, "Zed");
    EXPECT_STREQ(again.slots[1].name, "adam");
    EXPECT_STREQ(again.slots[2].name, "Bob");
    EXPECT_STREQ(again.ratings[4], "Unbeatable");
}

TEST_F(PhoneBookStoreTest, SavingAnEmptyBookLeavesNoListSection) {
    drive.writeFile("ZORBIN.INI", "[PhoneBook]\r\nCurOppName = Bob\r\n\r\n[PhoneBookList]\r\nBob = 1~r0\r\n");
    ASSERT_TRUE(save(emptyBook()));
    const std::string text = drive.readFile("ZORBIN.INI");
    // Neither the old line nor an empty section header may remain, while the current opponent in
    // [PhoneBook] is kept.
    EXPECT_EQ(text.find("PhoneBookList"), std::string::npos) << text;
    EXPECT_NE(text.find("CurOppName = Bob"), std::string::npos) << text;
}

TEST_F(PhoneBookStoreTest, OnlyTheFirst128NamesAreTakenAndTheRestDropByTheNextSave) {
    std::string text = "[PhoneBookList]\r\n";
    for (int i = 0; i < 140; ++i)
        text += "Player" + std::to_string(i) + " = 555-" + std::to_string(1000 + i) + "~r1\r\n";
    drive.writeFile("ZORBIN.INI", text);
    Book book = load();
    // The 140 names give slots 0 to 127, so Player127 with phone 1000 + 127 is the last one taken.
    ASSERT_EQ(book.loaded, phoneBookSlots);
    EXPECT_STREQ(book.slots[127].name, "Player127");
    EXPECT_STREQ(book.slots[127].phone, "555-1127");
    ASSERT_TRUE(save(book));
    const std::string saved = drive.readFile("ZORBIN.INI");
    EXPECT_NE(saved.find("Player127 = 555-1127~r1"), std::string::npos);
    // The save writes the list from the slots alone, so names that found no slot are gone from the
    // file afterwards.
    EXPECT_EQ(saved.find("Player128"), std::string::npos);
}

TEST_F(PhoneBookStoreTest, MoreNamesThanTheListBufferHoldsLoadOnlyThoseThatFit) {
    // 120 keys of 60 characters: 7320 bytes of names, the buffer holds 3999.
    std::string text = "[PhoneBookList]\r\n";
    for (int i = 0; i < 120; ++i) {
        std::string key = "K" + std::to_string(1000 + i);
        // Padding brings K1000, five characters, up to 60 with 55 times x. With equal lengths the
        // number of names that fit can be worked out.
        key += std::string(60 - key.size(), 'x');
        text += key + " = " + std::to_string(i) + "~r2\r\n";
    }
    drive.writeFile("ZORBIN.INI", text);
    const Book book = load();
    // Each listed name takes 61 bytes, the list's end one more.
    EXPECT_EQ(book.loaded, (phoneBookKeyListSize - 1) / 61);
    // 65 names take 3965 bytes and a 66th would need 4026, so it is left out whole and not kept in
    // part.
    for (int i = 0; i < book.loaded; ++i) {
        EXPECT_EQ(std::strlen(book.slots[i].name), 30u);
        // The names are cut to 30 characters, but the first five still tell the rows apart and
        // prove that each has its own value.
        EXPECT_EQ(std::string(book.slots[i].name, 5), "K" + std::to_string(1000 + i));
        EXPECT_EQ(std::string(book.slots[i].phone), std::to_string(i));
        EXPECT_EQ(book.slots[i].rating, 2);
    }
    EXPECT_EQ(book.slots[book.loaded].name[0], '\0');
}

TEST_F(PhoneBookStoreTest, ANameMetAgainKeepsItsFirstEntry) {
    drive.writeFile("ZORBIN.INI", "[PhoneBookList]\r\nBob = 555-1~r1\r\nBOB = 555-2~r2\r\nAl = 555-3~r3\r\n");
    const Book book = load();
    // BOB equals Bob without regard to case and takes no slot, so Al follows directly in slot 1.
    ASSERT_EQ(book.loaded, 2);
    EXPECT_STREQ(book.slots[0].name, "Bob");
    EXPECT_STREQ(book.slots[0].phone, "555-1");
    EXPECT_STREQ(book.slots[1].name, "Al");
}

TEST_F(PhoneBookStoreTest, AStoredPhoneAndRatingTextsLoseNothingOnTheWayBack) {
    Book book = emptyBook();
    // This phone has 14 characters, the longest that is kept, and holds blanks, brackets and a
    // number sign that must not be taken for syntax.
    book.slots[0] = opponent("Ann Lee", "(555) 12-34 #9", 1);
    text::copyField(book.ratings[0], ratingSize, "Forty characters of rating text, exactly");
    // The text is measured first, because one cut short by copyField would survive the round trip
    // and prove nothing.
    ASSERT_EQ(std::strlen(book.ratings[0]), 40u);
    ASSERT_TRUE(save(book));
    const Book again = load();
    EXPECT_EQ(std::memcmp(again.slots, book.slots, sizeof book.slots), 0);
    EXPECT_EQ(std::memcmp(again.ratings, book.ratings, sizeof book.ratings), 0);
}

TEST_F(PhoneBookStoreTest, AFileThatCannotBeWrittenIsReported) {
    drive.writeFile("ZORBIN.INI", "[PhoneBook]\r\nCurOppName = Bob\r\n");
    std::filesystem::permissions(drive.host("ZORBIN.INI"), std::filesystem::perms::owner_read);
    Book book = emptyBook();
    book.slots[0] = opponent("Bob", "555", 0);
    EXPECT_FALSE(save(book));
    std::filesystem::permissions(drive.host("ZORBIN.INI"), std::filesystem::perms::owner_all);
    // A save that fails must leave the old contents byte for byte, with no part of the new list.
    EXPECT_EQ(drive.readFile("ZORBIN.INI"), "[PhoneBook]\r\nCurOppName = Bob\r\n");
}

}  // namespace
