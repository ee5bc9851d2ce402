// IniIO: reading, editing and saving settings files, byte for byte.
#include "fileio/ini_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileio/tests/temp_drive.h"
#include "platform/dos/dos.h"

namespace {

// Runs the settings store against small files on a temporary drive and compares values, return
// codes and the exact saved bytes. A store loads its text when constructed, edits it in memory and
// writes it back on save or, if changes are pending, when it is destroyed; for that reason many
// tests put the store in an inner block and read the file after it. Edit and line cases are tables
// run through one loop. The later tests cover broken or unsuitable files, which must give defaults
// and stay as they were, and saves that fail or replace an existing file.
const std::string iniName = "ZORBIN.INI";

class IniIOTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ready()); }
    std::string path() const { return TempDrive::dosPath(iniName); }
    // Builds a new store on each call, so the value comes from the file on the drive and not from
    // text that another store still holds in memory.
    std::string readValue(const char* section, const char* key, const char* fallback = "<default>") {
        IniIO ini(path().c_str());
        char out[256];
        // The limit counts characters without the terminator, hence 255 for a buffer of 256.
        ini.readString(section, key, out, fallback, 255);
        return out;
    }
    TempDrive drive;
};

// ---- Edits, compared with the saved bytes ------------------------------------

struct EditCase {
    const char* name;
    const char* before;  // nullptr: no file
    // Gets a store just loaded from `before`. The edits need no save call, because the store's
    // destructor writes them.
    std::function<void(IniIO&)> edit;
    std::string after;
};

// A changed value replaces what follows the "=" up to and including the line end, with a blank,
// the new value and CR LF. So "Key=old\n" becomes "Key= v\r\n", and a comment behind the old value
// goes with it, while the key and the blanks before "=" stay.
TEST_F(IniIOTest, EditsSaveTheExpectedBytes) {
    // A new entry goes after the last line of its section but before the empty line that parts it
    // from the next one. A new section is set off by an empty line unless the text already ends
    // with one; an empty store gets that line too. Deleting a section removes it from its header
    // up to the next header, so an empty line above the header stays.
    const EditCase cases[] = {
        {"first write of a new store", nullptr,
         [](IniIO& ini) { EXPECT_EQ(ini.writeInt("GameSettings", "Skill", 3), 1); },
         "\r\n[GameSettings]\r\nSkill = 3\r\n"},
        {"second key goes before the empty line",
         "\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny = 2\r\n",
         [](IniIO& ini) { EXPECT_EQ(ini.writeString("A", "z", "5"), 1); },
         "\r\n[A]\r\nx = 1\r\nz = 5\r\n\r\n[B]\r\ny = 2\r\n"},
        {"second key without an empty line", "[A]\r\nx = 1\r\n[B]\r\ny = 2\r\n",
         [](IniIO& ini) { ini.writeString("A", "z", "5"); },
         "[A]\r\nx = 1\r\nz = 5\r\n[B]\r\ny = 2\r\n"},
        {"key into the last section", "\r\n[A]\r\nx = 1\r\n",
         [](IniIO& ini) { ini.writeString("a", "y", "two"); },
         "\r\n[A]\r\nx = 1\r\ny = two\r\n"},
        {"last line without a line end stays its own line", "[A]\r\nx = 1",
         [](IniIO& ini) { ini.writeString("A", "y", "2"); },
         "[A]\r\nx = 1\r\ny = 2\r\n"},
        {"changed value keeps key and blanks", "[A]\r\nKey   = old ; note\r\nNext = 1\r\n",
         [](IniIO& ini) { EXPECT_EQ(ini.writeString("A", "key", "new"), 1); },
         "[A]\r\nKey   = new\r\nNext = 1\r\n"},
        {"changed value on a bare line feed line", "[A]\nKey=old\nNext=1\n",
         [](IniIO& ini) { ini.writeString("A", "Key", "v"); },
         "[A]\nKey= v\r\nNext=1\n"},
        {"changed value on the last line without a line end", "[A]\r\nKey = old",
         [](IniIO& ini) { ini.writeString("A", "Key", "v"); },
         "[A]\r\nKey = v\r\n"},
        {"empty value", "[A]\r\nKey = old\r\n",
         [](IniIO& ini) { ini.writeString("A", "Key", ""); },
         "[A]\r\nKey = \r\n"},
        {"new section after a store-written one", "\r\n[A]\r\nx = 1\r\n",
         [](IniIO& ini) { ini.writeBool("B", "Flag", 1, 1); },
         "\r\n[A]\r\nx = 1\r\n\r\n[B]\r\nFlag = True\r\n"},
        {"new section after an empty line", "[A]\r\nx = 1\r\n\r\n",
         [](IniIO& ini) { ini.writeBool("B", "Flag", 0, 0); },
         "[A]\r\nx = 1\r\n\r\n[B]\r\nFlag = No\r\n"},
        {"a header as the last line is found", "[A]\r\n",
         [](IniIO& ini) { ini.writeString("A", "x", "1"); },
         "[A]\r\nx = 1\r\n"},
        {"section deletion takes comments and the empty line",
         "\r\n[A]\r\n; comment\r\nx = 1\r\n\r\n[B]\r\ny = 2\r\n",
         [](IniIO& ini) { EXPECT_EQ(ini.writeString("A", nullptr, nullptr), 1); },
         "\r\n[B]\r\ny = 2\r\n"},
        {"deleting the last section", "\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny = 2\r\n",
         [](IniIO& ini) { ini.writeString("B", nullptr, nullptr); },
         "\r\n[A]\r\nx = 1\r\n\r\n"},
        {"a \"[\" in a value stays in its section",
         "[Chat]\r\nMacro1 = go [left]\r\nMacro2 = old\r\n\r\n[Next]\r\nk = v\r\n",
         [](IniIO& ini) {
             // The second write searches the text the first one changed. A "[" after the "=" must
             // not pass for a header there, or Macro3 would land outside [Chat].
             ini.writeString("Chat", "Macro2", "[new] one");
             ini.writeString("Chat", "Macro3", "x");
         },
         "[Chat]\r\nMacro1 = go [left]\r\nMacro2 = [new] one\r\nMacro3 = x\r\n\r\n[Next]\r\nk = v\r\n"},
        {"deleting a section whose values hold \"[\"",
         "[Chat]\r\nMacro1 = a[b]\r\n\r\n[Next]\r\nk = v\r\n",
         [](IniIO& ini) { ini.writeString("Chat", nullptr, nullptr); }, "[Next]\r\nk = v\r\n"},
        {"header indented by blanks", "  [A]\r\nx = 1\r\n  [B]\r\ny = 2\r\n",
         [](IniIO& ini) { ini.writeString("A", "z", "3"); },
         "  [A]\r\nx = 1\r\nz = 3\r\n  [B]\r\ny = 2\r\n"},
        {"negative number", nullptr, [](IniIO& ini) { ini.writeInt("N", "v", -32768); },
         "\r\n[N]\r\nv = -32768\r\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case must go first, since a case with a null `before` expects
        // to start without one.
        std::remove(drive.host(iniName).c_str());
        if (c.before != nullptr) drive.write(iniName, c.before);
        {
            // The block ends the store's life before the file is compared; without it the edits
            // would still be in memory.
            IniIO ini(path().c_str());
            ASSERT_EQ(ini.errorCode, 0);
            c.edit(ini);
        }
        EXPECT_EQ(drive.read(iniName), c.after);
    }
}

TEST_F(IniIOTest, NothingToDoChangesNothing) {
    drive.write(iniName, "[A]\r\nx = 1\r\n");
    IniIO ini(path().c_str());
    // Deleting a section that does not exist counts as success but does not mark the text as
    // changed, so nothing is saved.
    EXPECT_EQ(ini.writeString("Missing", nullptr, nullptr), 1);
    EXPECT_EQ(ini.modified, 0);
    EXPECT_EQ(ini.save(), 0);
}

TEST_F(IniIOTest, OverLongEntriesAreRefusedNotCut) {
    drive.write(iniName, "[A]\r\nx = 1\r\n");
    // With the blank before it and the CR LF after it, this value takes 263 characters, past the
    // limit of 255.
    std::string value(260, 'v');
    std::string longKey(300, 'k');
    IniIO ini(path().c_str());
    EXPECT_EQ(ini.writeString("A", "x", value.c_str()), 0);      // a replaced value
    EXPECT_EQ(ini.writeString("A", "y", value.c_str()), 0);      // a new entry
    EXPECT_EQ(ini.writeString("B", "y", value.c_str()), 0);      // a new section
    EXPECT_EQ(ini.writeString(longKey.c_str(), "y", "1"), 0);    // a new section's header
    EXPECT_EQ(ini.modified, 0);
    // A refusal is reported by the return value alone. The store stays usable, as the write that
    // fits shows next.
    EXPECT_EQ(ini.errorCode, 0);
    // The longest that fits: " " + value + "\r\n" is 255 characters.
    std::string fits(252, 'f');
    EXPECT_EQ(ini.writeString("A", "x", fits.c_str()), 1);
    EXPECT_EQ(ini.save(), static_cast<int32_t>(ini.text.size()));
    EXPECT_EQ(drive.read(iniName), "[A]\r\nx = " + fits + "\r\n");
}

TEST_F(IniIOTest, TextGrowsPastThirtyTwoThousandBytes) {
    std::string value(200, 'w');
    {
        IniIO ini(path().c_str());
        // The closing "x" keeps a key from being the beginning of another, as Key1 is of Key10;
        // the look-up takes the first entry that begins with the name asked for.
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(ini.writeString("Big", ("Key" + std::to_string(i) + "x").c_str(), value.c_str()), 1);
        // The text comes to 63499 bytes: a 9-byte section start and 300 entries of 210 to 212
        // bytes. That is well past what a signed 16-bit size can hold.
        EXPECT_GT(ini.save(), 60000);
    }
    IniIO ini(path().c_str());
    char out[256];
    EXPECT_EQ(ini.readString("Big", "Key299x", out, "", 255), 200);
    EXPECT_EQ(std::string(out), value);
}

// ---- Reads ---------------------------------------------------------------

TEST_F(IniIOTest, ReadStringCases) {
    // The order of the two OpponentRating lines matters: with OpponentRating1 first, the look-up
    // for that name would give "one" instead of "ten".
    drive.write(iniName,
                "; settings\r\n"
                "[GAMESETTINGS]\r\n"
                "SKILL = 4\r\n"
                "Name = Doom Guy   ; the player\r\n"
                "Empty =\r\n"
                "Bare =\n"
                "Blank = \r\n"
                "Tabbed =\t\tvalue\t \r\n"
                "OpponentRating10 = ten\r\n"
                "OpponentRating1 = one\r\n"
                "\r\n"
                "[SerialPort]\r\n"
                "Speed = 9600\r\n"
                "[Chat]\r\n"
                "Macro0 = [go] team\r\n"
                "Macro1 = second\r\n");
    const struct {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"GameSettings", "skill", "4"},            // letter case ignored
        {"GameSettings", "Name", "Doom Guy"},      // comment and blanks cut
        {"GameSettings", "Empty", ""},             // "=" then CR LF: empty
        {"GameSettings", "Bare", "<default>"},     // "=" then a bare LF: default
        {"GameSettings", "Blank", ""},
        {"GameSettings", "Tabbed", "value"},
        {"GameSettings", "OpponentRating1", "ten"},  // the first prefix match wins
        {"GameSettings", "Missing", "<default>"},
        {"Serial", "Speed", "9600"},               // section name prefix
        {"Nowhere", "Speed", "<default>"},
        {"Chat", "Macro0", "[go] team"},           // "[" in a value is a character
        {"Chat", "Macro1", "second"},
    };
    for (const auto& c : cases) EXPECT_EQ(readValue(c.section, c.key), c.expected) << c.section << "." << c.key;
}

TEST_F(IniIOTest, ReadStringHonoursItsLimit) {
    drive.write(iniName, "[A]\r\nx = abcdef\r\n");
    IniIO ini(path().c_str());
    // The z's make a missing terminator visible, because EXPECT_STREQ would then read on into
    // them.
    char out[8] = "zzzzzzz";
    EXPECT_EQ(ini.readString("A", "x", out, "", 3), 3);
    EXPECT_STREQ(out, "abc");
    // The default obeys the same limit as a stored value: four characters of "longdefault" are
    // kept, and the count returned is that of the cut text. A null default acts as an empty one.
    EXPECT_EQ(ini.readString("A", "none", out, "longdefault", 4), 4);
    EXPECT_STREQ(out, "long");
    EXPECT_EQ(ini.readString("A", "none", out, nullptr, 4), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(IniIOTest, ReadIntAndReadBool) {
    drive.write(iniName,
                "[S]\r\nn1 = 42abc\r\nn2 = -7\r\nn3 =   +12\r\nn4 = abc\r\nn5 = 99999\r\nn6 = -99999\r\n"
                "b1 = yes\r\nb2 = TRUE\r\nb3 = 1\r\nb4 = 10\r\nb5 = No\r\nb6 = false\r\nb7 = 0\r\n"
                "b8 = maybe\r\nb9 = \r\n");
    IniIO ini(path().c_str());
    // Reading stops at the first character that is no digit, so "42abc" gives 42, and a value
    // without digits gives 0, not the default. Numbers outside the 16-bit range are held at its
    // ends; 77 comes back only for the missing key.
    const struct {
        const char* key;
        int16_t expected;
    } ints[] = {{"n1", 42}, {"n2", -7}, {"n3", 12}, {"n4", 0}, {"n5", 32767}, {"n6", -32768}, {"none", 77}};
    for (const auto& c : ints) EXPECT_EQ(ini.readInt("S", c.key, 77), c.expected) << c.key;
    // The default of 5 is neither 0 nor 1, so a value that was not recognised can be told from one
    // read as true or false. An empty value counts as not recognised.
    const struct {
        const char* key;
        int16_t expected;
    } bools[] = {{"b1", 1}, {"b2", 1}, {"b3", 1}, {"b4", 1}, {"b5", 0}, {"b6", 0},
                 {"b7", 0}, {"b8", 5}, {"b9", 5}, {"none", 5}};
    for (const auto& c : bools) EXPECT_EQ(ini.readBool("S", c.key, 5), c.expected) << c.key;
}

TEST_F(IniIOTest, KeyListing) {
    drive.write(iniName, "[PhoneBook]\r\nAlice = 1\r\n; note\r\nBob\t = 2\r\nCarol=3\r\n\r\n[Other]\r\nx = 1\r\n");
    IniIO ini(path().c_str());
    char out[64];
    std::memset(out, 'z', sizeof out);
    // A null key asks for the names of the section's keys, each ended by a zero, with one more
    // zero to close the list. The result counts the letters only: 5 + 3 + 5 = 13, though 17 bytes
    // are written.
    EXPECT_EQ(ini.readString("PhoneBook", nullptr, out, "", 63), 13);
    EXPECT_EQ(std::string(out, 17), std::string("Alice\0Bob\0Carol\0\0", 17));
    // "Alice\0Bob\0" and the closing zero are 11 bytes; Carol would need 17.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(ini.readString("PhoneBook", nullptr, out, "", 16), 8);
    // The twelfth byte must still be 'z': a name that does not fit is left out whole, and nothing
    // is written behind the closing zero.
    EXPECT_EQ(std::string(out, 12), std::string("Alice\0Bob\0\0z", 12));
    EXPECT_EQ(ini.readString("Nothing", nullptr, out, "dflt", 63), 4);
    // A default given in place of a list is closed by two zeros as well, so a caller can walk it
    // like a list of one name.
    EXPECT_EQ(std::string(out, 6), std::string("dflt\0\0", 6));
}

// ---- Lines that are not what they seem ------------------------------------
//
// Every search reads the text line by line: a header needs its "]" on its own
// line, an entry its "=" on its own line, and a section whose header is the
// last line is there (empty). Each case reads one value, writes one, and
// gives the exact text saved; the written value must read back after that.

struct LineCase {
    const char* name;
    // Held as std::string because some cases join in a name built at run time.
    std::string before;
    const char* section;
    const char* key;
    const char* expectedRead;  // before the write; "<default>" when not found
    std::string after;         // after writing "new" into section/key
};

TEST_F(IniIOTest, SearchesStayOnTheirLine) {
    // Longer than the store accepts for a section name. "NNN" is its beginning and would match
    // under the prefix rule if such a header were not passed over.
    const std::string longName(257, 'N');
    const LineCase cases[] = {
        {"a header without its \"]\" hides nothing", "[b\r\n[S]\r\nk = 1\r\n", "S", "k", "1",
         "[b\r\n[S]\r\nk = new\r\n"},
        {"a line without \"]\" is no header of that name", "[b\r\n[S]\r\nk = 1\r\n", "b", "k", "<default>",
         "[b\r\n[S]\r\nk = 1\r\n\r\n[b]\r\nk = new\r\n"},
        {"a \";\" in a header's name stays on its line", "[ ;x]\r\nk = 1\r\n[S]\r\nk = 2\r\n", "S", "k", "2",
         "[ ;x]\r\nk = 1\r\n[S]\r\nk = new\r\n"},
        {"an over-long header name is passed over",
         "[A]\r\nx = 1\r\n[" + longName + "]\r\ny = 2\r\n[B]\r\nz = 3\r\n", "B", "z", "3",
         "[A]\r\nx = 1\r\n[" + longName + "]\r\ny = 2\r\n[B]\r\nz = new\r\n"},
        {"an over-long header name never matches",
         "[" + longName + "]\r\ny = 2\r\n", "NNN", "y", "<default>",
         "[" + longName + "]\r\ny = 2\r\n\r\n[NNN]\r\ny = new\r\n"},
        {"a line without \"=\" hides not the next entry", "[S]\r\nA\r\nK = 1\r\n\r\n[T]\r\nB = 1\r\n", "S", "K",
         "1", "[S]\r\nA\r\nK = new\r\n\r\n[T]\r\nB = 1\r\n"},
        {"text after a header's \"]\" hides not the next entry", "[S] junk\r\nK = 1\r\n", "S", "K", "1",
         "[S] junk\r\nK = new\r\n"},
        {"a header as the last line", "x = 1\r\n\r\n[S]", "S", "K", "<default>",
         "x = 1\r\n\r\n[S]\r\nK = new\r\n"},
        {"a header and a comment as the last lines", "[A]\r\nx = 1\r\n\r\n[S]\r\n; note\r\n", "S", "K",
         "<default>", "[A]\r\nx = 1\r\n\r\n[S]\r\n; note\r\nK = new\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        drive.write(iniName, c.before);
        {
            IniIO ini(path().c_str());
            char out[256];
            // The read comes before the write on the same store, so it shows the look-up on the
            // untouched text; the write then has to find the same place, or add the section or
            // entry.
            ini.readString(c.section, c.key, out, "<default>", 255);
            EXPECT_EQ(std::string(out), c.expectedRead);
            EXPECT_EQ(ini.writeString(c.section, c.key, "new"), 1);
            // Broken lines that are passed over must not put the store into its error state.
            EXPECT_EQ(ini.errorCode, 0);
        }
        EXPECT_EQ(drive.read(iniName), c.after);
        // A new store reads the saved bytes again, which proves that the added or changed entry
        // can be found by the next program run.
        EXPECT_EQ(readValue(c.section, c.key), "new");
    }
}

TEST_F(IniIOTest, NamesAreNotMatchedAcrossALineEnd) {
    drive.write(iniName, "[S]\r\nA\r\nK = 1\r\n");
    // The bytes "A\r\nK" do stand in the text right before " = 1", and "S]\r\nA" follows the "[",
    // so a plain comparison of bytes would match both. A name has to end within its line.
    EXPECT_EQ(readValue("S", "A\r\nK"), "<default>");
    EXPECT_EQ(readValue("S]\r\nA", "K"), "<default>");
    EXPECT_EQ(readValue("S", "K"), "1");
}

TEST_F(IniIOTest, ManyBrokenLinesAreReadInOnePass) {
    // Each line is looked at once: 450000 lines without "]" or "=" before
    // the one entry would take minutes if a search ran on to the next "]" or
    // "=" from every line.
    std::string text = "[S]\r\n";
    // Each line opens like a header but has no "]", so both kinds of search must give up at its
    // line feed. The whole text comes to 900012 bytes.
    for (int i = 0; i < 450000; ++i) text += "[\n";
    text += "k = v\r\n";
    // A text above the limit would be refused as a whole, and the reads below would give defaults
    // for the wrong reason.
    ASSERT_LT(text.size(), IniIO::maxTextSize);
    drive.write(iniName, text);
    {
        IniIO ini(path().c_str());
        char out[8];
        EXPECT_EQ(ini.readString("S", "k", out, "", 7), 1);
        EXPECT_STREQ(out, "v");
        EXPECT_EQ(ini.writeString("S", "k", "w"), 1);
        // Section T does not exist, so this search has to pass over the whole text before the
        // section is added at the end.
        EXPECT_EQ(ini.writeString("T", "k", "1"), 1);
        EXPECT_EQ(ini.errorCode, 0);
    }
    EXPECT_EQ(readValue("S", "k"), "w");
    EXPECT_EQ(readValue("T", "k"), "1");
}

TEST_F(IniIOTest, SectionAtTheEndIsWrittenOnceWhateverTheSaves) {
    drive.write(iniName, "[A]\r\nx = 1\r\n\r\n[S]\r\n");
    // The first round adds the entry under the header that ends the text; the later ones must find
    // it there. A search that missed a header in that place would append another [S] on each
    // round.
    for (int round = 0; round < 3; ++round) {
        IniIO ini(path().c_str());
        EXPECT_EQ(ini.writeString("S", "K", "v"), 1);
    }
    EXPECT_EQ(drive.read(iniName), "[A]\r\nx = 1\r\n\r\n[S]\r\nK = v\r\n");
}

TEST_F(IniIOTest, EmptySectionAtTheEndListsNoKeys) {
    drive.write(iniName, "[A]\r\nx = 1\r\n[S]\r\n");
    IniIO ini(path().c_str());
    char out[16];
    std::memset(out, 'z', sizeof out);
    // The section exists, so the answer is an empty list and not the default. It takes one zero
    // byte, and the 'z' after it stays.
    EXPECT_EQ(ini.readString("S", nullptr, out, "dflt", 15), 0);
    EXPECT_EQ(std::string(out, 2), std::string("\0z", 2));
}

TEST_F(IniIOTest, KeyListingPassesOverLinesWithoutEquals) {
    drive.write(iniName, "[S]\r\nAlice = 1\r\nstray words\r\nBob = 2\r\n");
    IniIO ini(path().c_str());
    char out[32];
    // The line without "=" is skipped, and the names on both sides of it count 5 + 3 = 8.
    EXPECT_EQ(ini.readString("S", nullptr, out, "", 31), 8);
    EXPECT_EQ(std::string(out, 11), std::string("Alice\0Bob\0\0", 11));
    EXPECT_EQ(ini.errorCode, 0);
}

TEST_F(IniIOTest, EntryWithoutEqualsMakesTheStoreInert) {
    drive.write(iniName, "[A]\r\nbroken line\r\n");
    IniIO ini(path().c_str());
    char out[32];
    // The look-up meets a line without "=" and no entry after it, which sets error 1010. From here
    // on the store refuses writes, answers reads with the default and saves nothing, so the file
    // keeps its bytes.
    EXPECT_EQ(ini.readString("A", "x", out, "d", 31), 1);
    EXPECT_STREQ(out, "d");
    EXPECT_EQ(ini.errorCode, 1010);
    EXPECT_EQ(std::string(ini.errorText()), "IniIO: Ini file is corrupted.");
    EXPECT_EQ(ini.writeString("A", "x", "1"), 0);
    EXPECT_EQ(ini.readInt("A", "x", 9), 9);
    EXPECT_EQ(ini.save(), 0);
    EXPECT_EQ(drive.read(iniName), "[A]\r\nbroken line\r\n");
}

TEST_F(IniIOTest, ChangesMadeBeforeAnErrorAreStillSaved) {
    drive.write(iniName, "[A]\r\nx = 1\r\n\r\n[B]\r\nbroken\r\n");
    {
        IniIO ini(path().c_str());
        EXPECT_EQ(ini.writeInt("A", "x", 2), 1);
        // This read runs into the broken section and sets the error after the change to [A] is
        // already in the text.
        EXPECT_EQ(ini.readInt("B", "y", 9), 9);
        EXPECT_EQ(ini.errorCode, 1010);
        // The pending change is still written in the error state. The file later shows x = 2, as
        // the write of 3 after this save is refused.
        EXPECT_GT(ini.save(), 0);
        EXPECT_EQ(ini.errorCode, 1010);  // still inert after the save
        EXPECT_EQ(ini.writeInt("A", "x", 3), 0);
    }
    EXPECT_EQ(drive.read(iniName), "[A]\r\nx = 2\r\n\r\n[B]\r\nbroken\r\n");
}

TEST_F(IniIOTest, IniErrorTexts) {
    IniIO ini(path().c_str());
    // A code without a text of its own gets a general one, and there are two of these: 1011 gives
    // "Unknown error.", while 1020 gives the one for file errors.
    ini.setError(1011);
    EXPECT_EQ(std::string(ini.errorText()), "IniIO: Unknown error.");
    ini.setError(1001);
    EXPECT_EQ(std::string(ini.errorText()), "IniIO: Attempt to manipulate/close an unopened file.");
    ini.setError(1020);
    EXPECT_EQ(std::string(ini.errorText()), "IniIO: Unknown file IO error.");
    ini.clearError();
}

// ---- Files that are not settings texts ------------------------------------

TEST_F(IniIOTest, MissingFileGivesDefaultsWithoutError) {
    IniIO ini(path().c_str());
    EXPECT_EQ(ini.errorCode, 0);
    // A missing file counts as an empty text that can be edited, unlike a file that was found
    // unsuitable.
    EXPECT_TRUE(ini.hasText);
    EXPECT_EQ(ini.readInt("A", "x", 12), 12);
    // Reading a default does not mark the text as changed, so a store that was only read creates
    // no file.
    EXPECT_EQ(ini.save(), 0);
    EXPECT_FALSE(drive.exists(iniName));
}

TEST_F(IniIOTest, BinaryFileGivesDefaultsAndIsNeverRewritten) {
    // The length carries the string past the zero byte at index 12. What stands before it is a
    // valid entry, so a default shows that the file was refused as a whole.
    std::string binary("[A]\r\nx = 1\r\n\0\x01\x02garbage", 19);
    drive.write(iniName, binary);
    {
        IniIO ini(path().c_str());
        EXPECT_FALSE(ini.hasText);
        EXPECT_EQ(ini.readInt("A", "x", 5), 5);
        // The refused write leaves nothing pending, so the destructor does not replace the file.
        EXPECT_EQ(ini.writeString("A", "x", "2"), 0);
    }
    EXPECT_EQ(drive.read(iniName), binary);
}

TEST_F(IniIOTest, HugeFileGivesDefaultsAndIsNeverRewritten) {
    // The valid entry comes first and the filler takes the size 12 bytes over the limit. Reading 5
    // and not 1 shows that the text is not just cut at the limit.
    std::string huge = "[A]\r\nx = 1\r\n" + std::string(IniIO::maxTextSize, ';');
    drive.write(iniName, huge);
    {
        IniIO ini(path().c_str());
        EXPECT_EQ(ini.readInt("A", "x", 5), 5);
        EXPECT_EQ(ini.writeInt("A", "x", 2), 0);
    }
    EXPECT_EQ(drive.read(iniName).size(), huge.size());
}

// ---- Saving ----------------------------------------------------------------

TEST_F(IniIOTest, SaveReportsWhatItWrote) {
    IniIO ini(path().c_str());
    EXPECT_EQ(ini.save(), 0);  // nothing changed yet
    ini.writeInt("A", "x", 1);
    // The 14 bytes are the empty line (2), "[A]\r\n" (5) and "x = 1\r\n" (7). A successful save
    // clears `modified`, so the next one has nothing to write and gives 0.
    EXPECT_EQ(ini.save(), 14);
    EXPECT_EQ(ini.modified, 0);
    EXPECT_EQ(ini.save(), 0);
    EXPECT_EQ(drive.read(iniName), "\r\n[A]\r\nx = 1\r\n");
    EXPECT_EQ(drive.listing(), iniName + " ");  // no temporary file left
}

TEST_F(IniIOTest, ReadOnlyFileIsNeverChanged) {
    drive.write(iniName, "[A]\r\nx = 1\r\n");
    drive.setMode(iniName, 0444);
    IniIO ini(path().c_str());
    EXPECT_EQ(ini.readInt("A", "x", 7), 7);  // it cannot be opened read-write
    // The write succeeds because it only changes the text in memory; the refusal comes with the
    // save.
    EXPECT_EQ(ini.writeInt("A", "x", 2), 1);
    EXPECT_EQ(ini.save(), -1);
    EXPECT_EQ(ini.errorCode, dos::errAccessDenied);
    // A failed save keeps the change pending instead of dropping it.
    EXPECT_EQ(ini.modified, 1);
    EXPECT_EQ(drive.read(iniName), "[A]\r\nx = 1\r\n");
    EXPECT_EQ(drive.mode(iniName), 0444u);
    EXPECT_EQ(drive.listing(), iniName + " ");
}

TEST_F(IniIOTest, ReplacedFileKeepsItsPermissions) {
    drive.write(iniName, "[A]\r\nx = 1\r\n");
    // Saving replaces the file, so its mode has to be carried over to the new one; 0640 must still
    // be there afterwards.
    drive.setMode(iniName, 0640);
    {
        IniIO ini(path().c_str());
        ini.writeInt("A", "x", 2);
        EXPECT_GT(ini.save(), 0);
    }
    EXPECT_EQ(drive.read(iniName), "[A]\r\nx = 2\r\n");
    EXPECT_EQ(drive.mode(iniName), 0640u);
}

TEST_F(IniIOTest, SaveReplacesTheHostFileWhateverItsLetterCase) {
    drive.write("zorbin.ini", "[A]\r\nx = 1\r\n");
    {
        IniIO ini(path().c_str());
        EXPECT_EQ(ini.readInt("A", "x", 0), 1);
        ini.writeInt("A", "x", 2);
        EXPECT_GT(ini.save(), 0);
    }
    // The store was opened as ZORBIN.INI but must replace the host file found under the lower-case
    // name. One entry in the listing rules out a second file beside it.
    EXPECT_EQ(drive.listing(), "zorbin.ini ");
    EXPECT_EQ(drive.read("zorbin.ini"), "[A]\r\nx = 2\r\n");
}

TEST_F(IniIOTest, TemporaryNameAvoidsExistingFiles) {
    // Takes a name that the save could want for its temporary file. The save has to pick another
    // one, leave this file as it is and clean up its own.
    drive.write("ZORBIN.$$$", "someone's file");
    {
        IniIO ini(path().c_str());
        ini.writeInt("A", "x", 2);
    }
    EXPECT_EQ(drive.read("ZORBIN.$$$"), "someone's file");
    EXPECT_EQ(drive.read(iniName), "\r\n[A]\r\nx = 2\r\n");
    EXPECT_EQ(drive.listing(), "ZORBIN.$$$ " + iniName + " ");
}

TEST(IniIOFullDisk, SaveOnAFullDiskLeavesTheOldFileWhole) {
    SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs for a full-disk test";
    TempDrive drive(disk.dir);
    ASSERT_TRUE(drive.ready());
    std::string old = "\r\n[A]\r\nx = 1\r\n";
    // Makes the old text 16804 bytes long, so the changed text needs that much space again while
    // the old file is still there.
    for (int i = 0; i < 80; ++i) old += "Key" + std::to_string(i) + " = " + std::string(200, 'o') + "\r\n";
    drive.write(iniName, old);
    // Filled only after the settings file is written, so that the load works and the save is what
    // runs out of space.
    disk.fill();
    {
        IniIO ini(TempDrive::dosPath(iniName).c_str());
        ASSERT_TRUE(ini.hasText);
        ini.writeInt("A", "x", 2);
        EXPECT_EQ(ini.save(), -1);
        EXPECT_TRUE(ini.errorCode == dos::errDiskFull || ini.errorCode == dos::errWriteFault)
            << ini.errorCode;
    }
    // By now the destructor has run too, with the change still pending, and the old bytes must
    // have outlived that as well.
    EXPECT_EQ(drive.read(iniName), old);
    // FILLER comes from filling the disk. Nothing else may be listed, so a failed save also
    // removes its temporary file.
    EXPECT_EQ(drive.listing(), std::string("FILLER ") + iniName + " ");
}

}  // namespace
