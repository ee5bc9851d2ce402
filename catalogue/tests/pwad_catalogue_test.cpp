/*
 * Feeds list texts through loadCatalogue and checks the catalogue it builds: a linked list of
 * PwadEntry nodes in file order, each with its own chain of maps and an index into pwadDirs. The
 * fixture writes PWAD.LST on drive C of a test machine, loads it, and collects the loader's
 * messages in a recording view. The catalogue is global state, so the tests read it directly after
 * a load and TearDown frees it. Damaged text has to end the reading early, with the earlier
 * records kept and one message shown.
 */
#include "catalogue/pwad_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catalogue/tests/recording_view.h"
#include "catalogue/tests/test_machine.h"
#include "platform/dos/dos.h"

namespace {

class PwadCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(machine.ok()); }
    // The catalogue outlives the fixture object, so it is released here rather than left for the
    // next test.
    void TearDown() override { freeCatalogue(); }

    int16_t load(const std::string& text) {
        machine.writeFile('C', "PWAD.LST", text);
        // Tests load several times with one view; clearing it first means that the messages
        // checked afterwards come from this load alone.
        view.information.clear();
        return loadCatalogue(&view);
    }

    // "NAME:MAP1,MAP2" for every entry, in catalogue order.
    std::vector<std::string> summary() {
        std::vector<std::string> out;
        for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next) {
            std::string line = std::string(entry->name) + ":";
            for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next)
                line += std::string(map->name) + (map->next ? "," : "");
            out.push_back(line);
        }
        return out;
    }

    TestMachine machine;
    RecordingView view;
};

using Lines = std::vector<std::string>;

TEST_F(PwadCatalogueTest, ReadsRecordsInFileOrder) {
    // Each PWAD belongs to the last directory line above it and each map to the last PWAD line, so
    // ALPHA and BETA share C:\WADS and GAMMA gets D:.
    ASSERT_EQ(load("C:\\WADS\r\n"
                   "ALPHA 514 05-Jan-95  3:04pm\r\n"
                   ">E1M1 100\r\n"
                   ">E1M2 50\r\n"
                   "BETA 188 14-Jul-105 12:30am\r\n"
                   ">E2M1 30\r\n"
                   "D:\n"  // a bare line feed is accepted too
                   "GAMMA 4294967295 31-Dec-124 12:30pm\n"
                   ">MAP01 -5\n"),
              3);
    EXPECT_TRUE(view.information.empty());
    EXPECT_EQ(summary(), (Lines{"ALPHA:E1M1,E1M2", "BETA:E2M1", "GAMMA:MAP01"}));
    EXPECT_EQ(pwadDirs, (Lines{"C:\\WADS", "D:"}));
    EXPECT_EQ(pwadDirCount, 2);
    PwadEntry* alpha = pwadCatalogue;
    EXPECT_EQ(alpha->fileSize, 514u);
    EXPECT_EQ(alpha->fileDate, dos::packDate(1995, 1, 5));
    EXPECT_EQ(alpha->fileTime, dos::packTime(15, 4, 0));
    EXPECT_EQ(alpha->maps->mapSize, 100);
    PwadEntry* gamma = alpha->next->next;
    EXPECT_EQ(gamma->dirIndex, 1);
    // File sizes use the whole unsigned 32-bit range, whereas map sizes are signed, as the -5
    // below shows.
    EXPECT_EQ(gamma->fileSize, 4294967295u);
    EXPECT_EQ(gamma->maps->mapSize, -5);
    EXPECT_EQ(pwadFullPath(*gamma), "D:\\GAMMA.WAD");
    EXPECT_STREQ(pwadDirectory(*alpha), "C:\\WADS");
}

TEST_F(PwadCatalogueTest, CorruptLinesEndTheReadingWithWhatWasReadKept) {
    // A complete record ahead of the damage shows what has to survive. Where valid lines follow
    // the bad one, as with LATER or >E1M2, they would turn up in the summary if the reader skipped
    // the bad line instead of stopping.
    const std::string good = "C:\\W\r\nGOOD 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n";
    struct Case {
        const char* what;
        std::string text;
        Lines kept;
    };
    const Case cases[] = {
        {"a nine-character name", good + "NINECHARS 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\nLATER 1 05-Jan-95 3:04pm\r\n",
         {"GOOD:E1M1"}},
        {"a map line before any PWAD line", "C:\\W\r\n>E1M1 1\r\nGOOD 1 05-Jan-95 3:04pm\r\n", {}},
        {"a PWAD line before any directory line", "GOOD 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n", {}},
        {"a map name of seven characters", good + ">MAP0001 1\r\n>E1M2 2\r\n", {"GOOD:E1M1"}},
        {"a line longer than a DOS path", good + "C:\\" + std::string(120, 'A') + "\r\nNEXT 1 05-Jan-95 3:04pm\r\n",
         {"GOOD:E1M1"}},
        {"a line of 200 characters", good + std::string(200, 'X') + "\r\n", {"GOOD:E1M1"}},
        {"a PWAD line with a word missing", good + "SHORT 1 05-Jan-95\r\n", {"GOOD:E1M1"}},
        {"an empty line", good + "\r\nNEXT 1 05-Jan-95 3:04pm\r\n", {"GOOD:E1M1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        EXPECT_EQ(summary(), c.kept);
        EXPECT_EQ(pwadCount, int16_t(c.kept.size()));
        EXPECT_EQ(view.information, (Lines{corruptListMessage}));
    }
}

TEST_F(PwadCatalogueTest, LineLengthLimitIsExact) {
    // A directory line of exactly 79 characters is read; 80 is corrupt.
    std::string dir79 = "C:\\" + std::string(76, 'D');
    // Three characters of "C:\" and 76 of D make 79; the line end is not counted.
    EXPECT_EQ(load(dir79 + "\r\nA 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n"), 1);
    EXPECT_TRUE(view.information.empty());
    EXPECT_EQ(pwadDirs.at(0), dir79);
    // The 80th character spoils the first line, so reading stops before A and the count is 0.
    EXPECT_EQ(load(dir79 + "D\r\nA 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n"), 0);
    EXPECT_EQ(view.information, (Lines{corruptListMessage}));
}

TEST_F(PwadCatalogueTest, AZeroByteMakesTheListCorruptAtItsLine) {
    // No list the scan writes holds one: two scans writing one file do.
    const char bytes[] = "C:\r\nA 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\nB 1 05-Jan-95 3:04pm\0>E1M1 1\r\n\0C 1 05-Jan-95 3:04pm\r\n";
    // The length is passed because a string built from the pointer alone would end at the first
    // zero inside the text. Subtracting 1 drops just the terminator.
    std::string text(bytes, sizeof bytes - 1);
    EXPECT_EQ(load(text), 1);
    EXPECT_EQ(view.information, (Lines{corruptListMessage}));
    // B is left out although its words are all readable before the zero: the whole line up to its
    // line feed is corrupt.
    EXPECT_EQ(summary(), (Lines{"A:E1M1"}));
}

TEST_F(PwadCatalogueTest, AListFarLargerThanOneReadPieceLoadsWhole) {
    // Long lines of blanks between the words make the list some megabytes.
    std::string text;
    // With 55 blanks the longest PWAD line, that of P999, has 4 + 55 + 18 = 77 characters, still
    // within the 79 allowed. A map line takes 63 bytes with its line end, so 70 maps for each of
    // 1000 PWADs give about 4.4 million bytes.
    std::string blanks(55, ' ');
    for (int i = 0; i < 1000; ++i) {
        text += "C:\\D" + std::to_string(i) + "\r\nP" + std::to_string(i) + blanks + "1 05-Jan-95 3:04pm\r\n";
        for (int m = 0; m < 70; ++m) text += ">E1M1" + blanks + "1\r\n";
    }
    ASSERT_GT(text.size(), size_t(4) << 20);
    EXPECT_EQ(load(text), 1000);
    EXPECT_TRUE(view.information.empty());
    PwadEntry* entry = findPwadNamed("P999");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(pwadFullPath(*entry), "C:\\D999\\P999.WAD");
}

TEST_F(PwadCatalogueTest, TheThousandFirstPwadIsNotRead) {
    std::string text = "C:\\W\r\n";
    // One PWAD more than the catalogue takes. Reaching the limit is not corruption, so no message
    // is expected, and the two map lines of P1000 must not end up on P999.
    for (int i = 0; i < 1001; ++i)
        text += "P" + std::to_string(i) + " 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n>E1M2 2\r\n";
    EXPECT_EQ(load(text), 1000);
    EXPECT_TRUE(view.information.empty());
    PwadEntry* last = pwadCatalogue;
    while (last->next != nullptr) last = last->next;
    EXPECT_STREQ(last->name, "P999");
    ASSERT_NE(last->maps, nullptr) << "the 1000th PWAD keeps its maps";
    ASSERT_NE(last->maps->next, nullptr);
    EXPECT_EQ(findPwadNamed("P1000"), nullptr);
}

TEST_F(PwadCatalogueTest, MoreThanTwoHundredDirectories) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "C:\\D" + std::to_string(i) + "\r\nP" + std::to_string(i) + " 1 05-Jan-95 3:04pm\r\n>MAP01 1\r\n";
    EXPECT_EQ(load(text), 300);
    EXPECT_TRUE(view.information.empty());
    EXPECT_EQ(pwadDirCount, 300);
    PwadEntry* entry = findPwadNamed("P299");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(pwadFullPath(*entry), "C:\\D299\\P299.WAD");
}

TEST_F(PwadCatalogueTest, MissingAndEmptyLists) {
    // This has to run before the first call of load, which creates PWAD.LST. A missing list brings
    // a message, an empty one does not.
    EXPECT_EQ(loadCatalogue(&view), 0);
    EXPECT_EQ(view.information, (Lines{noPwadsMessage}));
    EXPECT_EQ(load(""), 0);
    EXPECT_TRUE(view.information.empty());
    // A last line without its line feed keeps all its characters.
    EXPECT_EQ(load("C:\r\nX 12 05-Jan-95 3:04pm\r\n>E1M1 123"), 1);
    EXPECT_EQ(pwadCatalogue->maps->mapSize, 123);
    // Every load starts from nothing.
    EXPECT_EQ(load("C:\r\nY 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n"), 1);
    EXPECT_EQ(summary(), (Lines{"Y:E1M1"}));
    EXPECT_EQ(pwadDirCount, 1);
}

TEST_F(PwadCatalogueTest, FindPwadComparesIdentityAndFindMapItsPrefix) {
    load("C:\r\n"
         "ONE 1 05-Jan-95 3:04pm\r\n>E1M10 1\r\n>E1M1 2\r\n>MAP011 3\r\n>MAP01 4\r\n"
         "TWO 1 05-Jan-95 3:04pm\r\n>MAP02 5\r\n");
    PwadEntry* one = findPwadNamed("ONE");
    ASSERT_NE(one, nullptr);
    // findPwad compares the address of the text, not its characters, so callers must pass the name
    // pointer held by an entry. findMap has the same condition for its first argument.
    EXPECT_EQ(findPwad(one->name), one);
    char copy[] = "ONE";
    EXPECT_EQ(findPwad(copy), nullptr) << "the same characters in another text are not the entry";
    EXPECT_EQ(findMap(copy, "E1M1"), nullptr);

    struct Case {
        const char* map;
        // The sizes 1 to 5 in the text above are all different and so tell which map line was
        // matched.
        int32_t size;  // 0 = not found
    };
    const Case cases[] = {
        {"E1M1", 1},    // four characters: E1M10 comes first and matches
        {"E1M10", 1},
        {"MAP01", 3},   // five characters: MAP011 comes first and matches
        {"MAP02", 0},   // in the other PWAD
        {"E2M1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        PwadMapEntry* map = findMap(one->name, c.map);
        if (c.size == 0) {
            EXPECT_EQ(map, nullptr);
        } else {
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->mapSize, c.size);
        }
    }
    EXPECT_EQ(findMap(findPwadNamed("TWO")->name, "MAP02")->mapSize, 5);
}

TEST_F(PwadCatalogueTest, RandomDamageKeepsTheCatalogueSound) {
    std::string good;
    for (int p = 0; p < 30; ++p) {
        // A new directory line before every fourth PWAD gives eight directories for 30 PWADs, so
        // damage can hit all three kinds of line.
        if (p % 4 == 0) appendDirectoryLine(good, ("C:\\DIR" + std::to_string(p)).c_str());
        appendPwadLine(good, ("P" + std::to_string(p)).c_str(), 100u + p, dos::packDate(2001, 2, 3),
                       dos::packTime(4, 5, 0));
        appendMapLine(good, "MAP01", p);
    }
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced by
    // its number.
    std::mt19937 random(7);
    const char noise[] = "\r\n\0 :>-Z9aM~\t";
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        // The limit is drawn anew before each pass, so a round makes at least one and at most six
        // replacements. They keep the text's length and may hit the same place twice.
        for (int d = 0; d < 1 + int(random() % 6); ++d)
            text[random() % text.size()] = noise[random() % (sizeof noise - 1)];
        SCOPED_TRACE(round);
        int16_t count = load(text);
        int16_t listed = 0;
        for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next) {
            ++listed;
            // Whatever the damage, names keep to 8 characters and map names to 6, the limits
            // beyond which a line counts as corrupt.
            EXPECT_LE(std::strlen(entry->name), 8u);
            EXPECT_GE(entry->dirIndex, 0);
            // The index must point at a directory that was read, since pwadFullPath and
            // pwadDirectory depend on it.
            EXPECT_LT(entry->dirIndex, pwadDirCount);
            for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next)
                EXPECT_LE(std::strlen(map->name), 6u);
        }
        // The returned count has to agree with the nodes actually linked, also when reading
        // stopped early.
        EXPECT_EQ(listed, count);
        EXPECT_LE(view.information.size(), 1u);
    }
}

TEST_F(PwadCatalogueTest, OldAndNewDateForms) {
    load("C:\r\n"
         "OLD 1 05-Jan-95 11:59pm\r\n>E1M1 1\r\n"
         "NEW 1 05-Jan-105 12:00am\r\n>E1M1 1\r\n"
         "NOW 1 25-Dec-26 12:00am\r\n>E1M1 1\r\n");
    EXPECT_EQ(findPwadNamed("OLD")->fileDate, dos::packDate(1995, 1, 5));
    EXPECT_EQ(findPwadNamed("OLD")->fileTime, dos::packTime(23, 59, 0));
    // A three-digit year counts from 1900, so 105 is 2005; the two-digit 26 of NOW is 2026. One
    // list may mix both forms.
    EXPECT_EQ(findPwadNamed("NEW")->fileDate, dos::packDate(2005, 1, 5));
    EXPECT_EQ(findPwadNamed("NEW")->fileTime, dos::packTime(0, 0, 0));
    EXPECT_EQ(findPwadNamed("NOW")->fileDate, dos::packDate(2026, 12, 25));
}

}  // namespace
