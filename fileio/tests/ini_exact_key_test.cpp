// IniIO with exact keys: the whole key, trailing blanks and tabs aside,
// letter case ignored; reads and writes byte for byte beside the prefix
// look-up they stand in for.
#include "fileio/ini_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fileio/tests/temp_drive.h"

namespace {

const std::string iniName = "ZORBIN.INI";
constexpr IniIO::KeyMatch exact = IniIO::KeyMatch::exact;
constexpr IniIO::KeyMatch prefix = IniIO::KeyMatch::prefix;

class IniExactKeyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drive.ready()); }
    std::string path() const { return TempDrive::dosPath(iniName); }
    TempDrive drive;
};

struct ReadCase {
    const char* key;
    IniIO::KeyMatch match;
    const char* expected;
};

TEST_F(IniExactKeyTest, ReadsTheWholeKeyOnly) {
    drive.write(iniName,
                "[List]\r\nBobby = 555-1~r1\r\nbob \t= 555-2~r2\r\nBo b = 3\r\nAl=4\r\n"
                "; Carl = 5\r\nno equals here\r\nCarl = 6 ; note\r\n\r\n[Other]\r\nDan = 7\r\n");
    const ReadCase cases[] = {
        {"Bob", prefix, "555-1~r1"},  // the store's own rule: the first key that begins so
        {"Bob", exact, "555-2~r2"},   // blanks and tabs before "=" are no part of the key
        {"BOB", exact, "555-2~r2"},
        {"Bo", exact, "<default>"},
        {"Bo b", exact, "3"},
        {"Al", exact, "4"},
        {"Carl", exact, "6"},  // not the commented line
        {"Dan", exact, "<default>"},  // another section's
        {"", exact, "<default>"},
    };
    IniIO ini(path().c_str());
    for (const ReadCase& c : cases) {
        char out[80];
        ini.readString("List", c.key, out, "<default>", 79, c.match);
        EXPECT_STREQ(out, c.expected) << c.key;
    }
    EXPECT_EQ(ini.errorCode, 0);
}

TEST_F(IniExactKeyTest, ReadsKeepTheLimitAndTheDefaultRules) {
    drive.write(iniName, "[List]\r\nBob = ; nothing\r\nAnn = 0123456789\r\n");
    IniIO ini(path().c_str());
    char out[16];
    EXPECT_EQ(ini.readString("List", "bob", out, "none", 15, exact), 4);  // an empty value: the default
    EXPECT_STREQ(out, "none");
    EXPECT_EQ(ini.readString("List", "Ann", out, "", 4, exact), 4);
    EXPECT_STREQ(out, "0123");
    EXPECT_EQ(ini.readString("Missing", "Ann", out, "x", 15, exact), 1);
    EXPECT_STREQ(out, "x");
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* key;
    const char* value;
    std::string after;
};

TEST_F(IniExactKeyTest, WritesSaveTheExpectedBytes) {
    const WriteCase cases[] = {
        {"a shorter name beside a longer one is a new entry", "[List]\r\nBobby = 1\r\n", "Bob", "2",
         "[List]\r\nBobby = 1\r\nBob = 2\r\n"},
        {"the same name in another case changes its value, the key kept", "[List]\r\nBOB  = 1\r\n", "bob", "2",
         "[List]\r\nBOB  = 2\r\n"},
        {"a new entry goes before the empty line of the next section",
         "[List]\r\nBobby = 1\r\n\r\n[Other]\r\nBob = 9\r\n", "Bob", "2",
         "[List]\r\nBobby = 1\r\nBob = 2\r\n\r\n[Other]\r\nBob = 9\r\n"},
        {"a last line without its line end stays its own line", "[List]\r\nBobby = 1", "Bob", "2",
         "[List]\r\nBobby = 1\r\nBob = 2\r\n"},
        {"a missing section is made at the end", "[A]\r\nx = 1\r\n", "Bob", "2",
         "[A]\r\nx = 1\r\n\r\n[List]\r\nBob = 2\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(drive.host(iniName).c_str());
        drive.write(iniName, c.before);
        {
            IniIO ini(path().c_str());
            EXPECT_EQ(ini.writeString("List", c.key, c.value, exact), 1);
        }
        EXPECT_EQ(drive.read(iniName), c.after);
    }
}

TEST_F(IniExactKeyTest, ACorruptedSectionIsRefusedAsByThePrefixLookUp) {
    // A line without "=" and no "=" after it: the file is corrupted for
    // either look-up, and the text stays as it was.
    drive.write(iniName, "[List]\r\nBob = 1\r\nbroken line\r\n");
    IniIO ini(path().c_str());
    EXPECT_EQ(ini.writeString("List", "Carl", "2", exact), 0);
    EXPECT_EQ(ini.errorCode, iniErrCorrupted);
    EXPECT_EQ(ini.text, "[List]\r\nBob = 1\r\nbroken line\r\n");
}

}  // namespace
