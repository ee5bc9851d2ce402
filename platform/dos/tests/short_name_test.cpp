// 8.3 names: validity, aliases, stability, wildcards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/alias_store.h"
#include "platform/dos/dos.h"
#include "platform/dos/short_name.h"

namespace {

// Sorts its own copy first, so the result follows byte order and not the caller's order: upper
// case comes before lower case, and "map 10" before "map 2". The table is the caller's and carries
// aliases from one call to the next.
std::vector<std::string> shortNamesOf(std::vector<std::string> hostNames, dos::AliasTable& table) {
    std::sort(hostNames.begin(), hostNames.end());
    std::vector<std::string> shortNames;
    dos::assignShortNames(hostNames, table, shortNames);
    return shortNames;
}

// Finds the alias by position: both lists are sorted alike, so shortNames[i] belongs to sorted[i].
// A host name missing from the list gives "?", which no test here expects, so a mistyped name
// fails its check.
std::string shortNameIn(const std::vector<std::string>& hostNames, const std::string& hostName,
                        dos::AliasTable& table) {
    std::vector<std::string> sorted = hostNames;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> shortNames = shortNamesOf(hostNames, table);
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] == hostName) return shortNames[i];
    }
    return "?";
}

TEST(ShortNames, ValidNames) {
    // The limits are eight characters before the dot and three after it: ABCDEFGH.IJK just fits,
    // while ABCDEFGHI has nine and A.BCDE has four in its extension. A dot needs something on both
    // sides, so ".HIDDEN" and "A." fail.
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"DOOM2.WAD", true}, {"doom2.wad", true}, {"A", true}, {"ABCDEFGH.IJK", true},
        {"$#&!.@", true},    {"ABCDEFGHI", false}, {"A.BCDE", false}, {"A.B.C", false},
        {".HIDDEN", false},  {"A.", false},        {"MY FILE", false}, {"HOT+COLD", false},
        {"A[1]", false},     {"É.WAD", false},     {"", false},        {"TAB\tX", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::isValidShortName(c.name), c.valid) << c.name;
}

TEST(ShortNames, AliasesFollowTheDosPattern) {
    // A name gets a number as soon as anything but its case has to change. "longname.wad" has
    // eight letters and fits, "longnames.wad" has nine and is cut to LONGNA plus ~1, and
    // "hot+cold" has only eight but its plus sign becomes an underscore. Spaces are dropped, the
    // last dot starts the extension, and an accented letter gives one underscore, not one per
    // byte. With nothing left for a stem, "..." becomes "_~1".
    struct Case {
        const char* host;
        const char* expected;
    } cases[] = {
        {"longnames.wad", "LONGNA~1.WAD"}, {"longname.wad", "LONGNAME.WAD"},   {"my file.txt", "MYFILE~1.TXT"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},  {"hot+cold", "HOT_CO~1"},
        {".hidden", "HIDDEN~1"},            {"Évité.wad", "_VIT_~1.WAD"},
        {"a.wadfile", "A~1.WAD"},           {"...", "_~1"},
        {"doom2.wad", "DOOM2.WAD"},         {"DOOM2.WAD", "DOOM2.WAD"},
    };
    for (const Case& c : cases) {
        // A new table for each case keeps the numbers at ~1. With a shared one, "doom2.wad" would
        // already hold DOOM2.WAD when the exact "DOOM2.WAD" is tried.
        dos::AliasTable table;
        EXPECT_EQ(shortNameIn({c.host}, c.host, table), c.expected) << c.host;
    }
}

TEST(ShortNames, NumbersCountUpAndTheStemShrinks) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("longname" + std::string(1, char('a' + i)) + ".wad");
    dos::AliasTable table;
    std::vector<std::string> shortNames = shortNamesOf(names, table);
    EXPECT_EQ(shortNames[0], "LONGNA~1.WAD");
    EXPECT_EQ(shortNames[8], "LONGNA~9.WAD");
    // The tenth name needs a suffix of three characters, so the stem gives up one more: five
    // letters and "~10" still make eight.
    EXPECT_EQ(shortNames[9], "LONGN~10.WAD");
    EXPECT_EQ(shortNames[11], "LONGN~12.WAD");
}

TEST(ShortNames, CaseTwinsGetDistinctNames) {
    dos::AliasTable table;
    // In byte order the all-capitals name comes first and takes the plain form. The other two
    // would fit 8.3 as well, but their upper-case form is taken, so they get numbers.
    std::vector<std::string> names{"README.TXT", "Readme.txt", "readme.txt"};
    EXPECT_EQ(shortNameIn(names, "README.TXT", table), "README.TXT");
    EXPECT_EQ(shortNameIn(names, "Readme.txt", table), "README~1.TXT");
    EXPECT_EQ(shortNameIn(names, "readme.txt", table), "README~2.TXT");
}

TEST(ShortNames, AGivenAliasStaysWhenANameSortingBeforeItArrives) {
    dos::AliasTable table;
    EXPECT_EQ(shortNameIn({"longname_b.wad"}, "longname_b.wad", table), "LONGNA~1.WAD");
    // longname_a sorts first and would get ~1 if numbers were dealt out afresh. The entry the
    // table kept from the first call is what holds ~1 for longname_b.
    std::vector<std::string> later{"longname_a.wad", "longname_b.wad"};
    EXPECT_EQ(shortNameIn(later, "longname_b.wad", table), "LONGNA~1.WAD");
    EXPECT_EQ(shortNameIn(later, "longname_a.wad", table), "LONGNA~2.WAD");
}

TEST(ShortNames, AnAliasIsNeverGivenToAnotherFile) {
    // One table serves all three listings. The second listing doesn't contain longname_b, so only
    // the table can keep ~1 reserved for it.
    dos::AliasTable table;
    EXPECT_EQ(shortNameIn({"longname_b.wad"}, "longname_b.wad", table), "LONGNA~1.WAD");
    // The file goes; a different one arrives: it must not inherit ~1.
    EXPECT_EQ(shortNameIn({"longname_c.wad"}, "longname_c.wad", table), "LONGNA~2.WAD");
    // The first comes back and gets its own name again.
    EXPECT_EQ(shortNameIn({"longname_b.wad", "longname_c.wad"}, "longname_b.wad", table), "LONGNA~1.WAD");
}

TEST(ShortNames, AnUpperCaseFormStaysWithItsFileWhenAnExactTwinArrives) {
    dos::AliasTable table;
    EXPECT_EQ(shortNameIn({"readme.txt"}, "readme.txt", table), "README.TXT");
    // The exact README.TXT sorts first and is a valid short name already, yet it has to take a
    // number: an alias given earlier outranks an exact match that arrives later. With an empty
    // table the result is the other way round, as in CaseTwinsGetDistinctNames.
    std::vector<std::string> later{"README.TXT", "readme.txt"};
    EXPECT_EQ(shortNameIn(later, "readme.txt", table), "README.TXT");
    EXPECT_EQ(shortNameIn(later, "README.TXT", table), "README~1.TXT");
}

TEST(ShortNames, AliasesNeverTakeARealName) {
    dos::AliasTable table;
    // The first host name is itself a valid short name and looks like an alias. The long name must
    // skip ~1, since two files would otherwise answer to the same DOS name.
    std::vector<std::string> names{"LONGNA~1.WAD", "longnames.wad"};
    EXPECT_EQ(shortNameIn(names, "LONGNA~1.WAD", table), "LONGNA~1.WAD");
    EXPECT_EQ(shortNameIn(names, "longnames.wad", table), "LONGNA~2.WAD");
}

TEST(ShortNames, ManySimilarNamesStayDistinct) {
    std::vector<std::string> names;
    // All the stems start alike, so the names differ only by their alias numbers. A suffix from
    // ~1000 on has five characters and leaves three for the stem, which is why validity is checked
    // along with distinctness.
    for (int i = 0; i < 3000; ++i) names.push_back("episode map number " + std::to_string(i) + ".wad");
    dos::AliasTable table;
    std::vector<std::string> shortNames = shortNamesOf(names, table);
    std::set<std::string> distinct(shortNames.begin(), shortNames.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (const std::string& name : shortNames) EXPECT_TRUE(dos::isValidShortName(name)) << name;
}

TEST(ShortNames, StemsThatShareTheirShorterFormsTakeTheLowestFreeNumbers) {
    // Names alike in six characters but not in seven share their aliases
    // from the first number on, those alike in five from ~10 on.
    std::vector<std::string> names;
    // With 60 names a stem, the x names take ABCDEF~1 to ~9 and ABCDE~10 to ~60. The y names go on
    // with ABCDE~61 to ~99 and then ABCD~100 to ~120. The z names start at ABCDEZ~1 to ~9, find
    // all of ABCDE~10 to ~99 taken and jump to ABCD~121. The q names share none of these forms and
    // run from ABCDQM~1 to ABCDQ~60.
    for (const char* stem : {"abcdefx", "abcdefy", "abcdez", "abcdq"}) {
        for (int i = 0; i < 60; ++i) names.push_back(std::string(stem) + " map " + std::to_string(i) + ".wad");
    }
    // Sorted here because assignShortNames is called directly and the check below needs names[i]
    // and shortNames[i] to belong together.
    std::sort(names.begin(), names.end());
    dos::AliasTable table;
    std::vector<std::string> shortNames;
    dos::assignShortNames(names, table, shortNames);
    // Each alias has the lowest number whose alias no earlier name took.
    std::set<std::string> given;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string base;
        // Dropping spaces and raising case is enough for these names, which hold only letters,
        // digits and spaces before the dot. The cast matters because toupper is undefined for
        // negative char values.
        for (char c : names[i].substr(0, names[i].find('.'))) {
            if (c != ' ') base += char(std::toupper(static_cast<unsigned char>(c)));
        }
        std::string expected;
        for (int n = 1; expected.empty(); ++n) {
            std::string suffix = "~" + std::to_string(n);
            // The stem gets what the suffix leaves of eight characters: six before ~9, five before
            // ~10, four before ~100.
            std::string alias = base.substr(0, 8 - suffix.size()) + suffix + ".WAD";
            if (!given.count(alias)) expected = alias;
        }
        EXPECT_EQ(shortNames[i], expected) << names[i];
        // The alias really given is recorded, not the expected one, so after one mismatch the
        // later names are still judged against what is in use.
        given.insert(shortNames[i]);
    }
}

TEST(AliasTableFile, RoundTripsOddHostNames) {
    dos::AliasTable table;
    // The host names hold a line break, a tab, a percent sign and letters outside ASCII,
    // characters a text form could confuse with its own marks or lose.
    table.set("LINE~1", "line\nbreak");
    table.set("PCT~1", "100%\tdone");
    table.set("_VIT_~1.WAD", "Évité.wad");
    dos::AliasTable back = dos::parseAliasTable(dos::formatAliasTable(table));
    // The table keeps a map in each direction, and both must come back the same, or lookups one
    // way would disagree with the other.
    EXPECT_EQ(back.hostOfShort, table.hostOfShort);
    EXPECT_EQ(back.shortOfHost, table.shortOfHost);
}

TEST(Wildcards, DosFieldRules) {
    // Name and extension are matched as separate fields of eight and three characters, and longer
    // ones are cut: LONGFILENAME.WAD matches LONGFILE.WAD, and *.WAD matches DOOM2.WADX. A star
    // fills the rest of its field, so the X in D*X.WAD has no effect. A question mark also matches
    // a missing character, as DOOM?.WAD does with DOOM.WAD. A pattern without a dot asks for an
    // empty extension, so "*" matches README but not DOOM2.WAD.
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "DOOM2.WAD", true},    {"*.*", "README", true},      {"*.WAD", "doom2.wad", true},
        {"*.WAD", "DOOM2.WADX", true}, {"*.wad", "DOOM2.TXT", false}, {"*", "README", true},
        {"*", "DOOM2.WAD", false},     {"DOOM?.WAD", "DOOM2.WAD", true}, {"DOOM?.WAD", "DOOM.WAD", true},
        {"DOOM?.WAD", "DOOM22.WAD", false}, {"D*.WAD", "DOOM2.WAD", true}, {"D*X.WAD", "DOOM2.WAD", true},
        {"????????.???", "A.B", true}, {"E?M?.*", "E1M1.WAD", true},  {"*.*", ".", true},
        {"*.*", "..", true},           {"*.WAD", ".", false},         {"DOOM2.WAD", "DOOM2.WAD", true},
        {"LONGFILENAME.WAD", "LONGFILE.WAD", true}, {"?", "AB", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    // A null pattern counts as no match.
    EXPECT_FALSE(dos::wildcardMatch(nullptr, "A"));
}

}  // namespace
