// Find first / find next over a hostile host tree.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// Holds copies because a search reuses one dos::FindData: findNext writes the next entry over the
// last, so a test that wants the whole listing must take the fields out between calls.
struct Found {
    std::string name;
    uint8_t attrib;
    uint32_t size;
    uint16_t date;
};

// Runs one search to its end. Only the result of findFirst goes to firstResult, since the loop
// itself ends on a nonzero result. An empty vector can mean no match or a failed search, and
// firstResult tells the two apart.
std::vector<Found> findAll(const std::string& pattern, uint8_t mask, int* firstResult = nullptr) {
    std::vector<Found> found;
    dos::FindData data;
    int result = dos::findFirst(pattern, mask, data);
    if (firstResult != nullptr) *firstResult = result;
    while (result == 0) {
        found.push_back({data.name, data.attrib, data.size, data.date});
        result = dos::findNext(data);
    }
    return found;
}

// Keeps the order of the search, so comparing against a vector checks sorting as well as content.
std::vector<std::string> namesOf(const std::vector<Found>& found) {
    std::vector<std::string> names;
    for (const Found& f : found) names.push_back(f.name);
    return names;
}

// Uses noon, so an hour's shift cannot move the time to another date. The tm fields count years
// from 1900 and months from 0, so 1994, 10, 10 becomes 94, 9, 10. With tm_isdst at -1, mktime
// works out daylight saving for that date.
int64_t localSeconds(int year, int month, int day) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

// Sets access and modification time alike, in whole seconds, and follows a symlink to its target.
// A failed ASSERT leaves only this helper; the calling test goes on, marked as failed.
void setHostTime(const std::string& path, int64_t seconds) {
    struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Each test gets its own fixture object and so a fresh tree, which is why tests can chmod, unlink
// and add files freely. A fatal failure directly in SetUp keeps the test body from running.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        // Eight bytes long; RecordCarriesAttributesSizeAndDate checks this size.
        put("WADS/DOOM2.WAD", "IWADxxxx");
        put("WADS/Eviternity.wad", "PWAD");
        // This and the next name differ only in letter case, so the host file system must be
        // case-sensitive. The one that already is a DOS name keeps it; the other is expected as
        // README~1.TXT.
        put("WADS/Readme.txt", "mixed");
        put("WADS/README.TXT", "upper");
        // Each accented letter takes several bytes in UTF-8 but is expected as a single
        // underscore: _VIT_~1.WAD. The blank in the next name is dropped instead, giving
        // MYMAP~1.WAD.
        put("WADS/Évité.wad", "accents");
        put("WADS/my map.wad", "blank");
        // A leading dot on the host counts as the hidden attribute. The dot goes away in the
        // alias, so .hidden becomes HIDDEN~1 and .doomrc becomes DOOMRC~1.
        put("WADS/.hidden/SECRET.WAD", "s");
        put("WADS/.doomrc", "rc");
        TempMachine::makeDirs(machine.hostPath('C', "WADS/sub"));
    }
    void put(const std::string& relative, const std::string& content) {
        ASSERT_TRUE(TempMachine::writeFile(machine.hostPath('C', relative), content)) << relative;
    }
    TempMachine machine{"C"};
};

TEST_F(FindTest, ListsEverythingSortedWithDotsFirst) {
    std::vector<std::string> names = namesOf(findAll("C:\\WADS\\*.*", dos::attrDirectory | dos::attrHidden));
    // After the dots, entries sort by the bytes of the DOS name, with directories among the files.
    // README.TXT precedes README~1.TXT because '.' is below '~', and _VIT_~1.WAD comes last
    // because '_' is above the capitals.
    std::vector<std::string> expected{".",           "..",           "DOOM2.WAD",    "DOOMRC~1",
                                      "EVITER~1.WAD", "HIDDEN~1",     "MYMAP~1.WAD",  "README.TXT",
                                      "README~1.TXT", "SUB",          "_VIT_~1.WAD"};
    EXPECT_EQ(names, expected);
}

TEST_F(FindTest, AttributeMaskFilters) {
    // The mask adds kinds of entry to the plain files; it does not narrow the search to them.
    // HIDDEN~1 is both hidden and a directory, so neither bit alone brings it in. The pattern "*"
    // matches only names without an extension, which leaves ".", ".." and SUB, while "*.*" matches
    // names with or without one.
    struct Case {
        const char* pattern;
        uint8_t mask;
        std::vector<std::string> expected;
    } cases[] = {
        {"C:\\WADS\\*.*", 0, {"DOOM2.WAD", "EVITER~1.WAD", "MYMAP~1.WAD", "README.TXT", "README~1.TXT", "_VIT_~1.WAD"}},
        {"C:\\WADS\\*.*", dos::attrHidden, {"DOOM2.WAD", "DOOMRC~1", "EVITER~1.WAD", "MYMAP~1.WAD", "README.TXT",
                                           "README~1.TXT", "_VIT_~1.WAD"}},
        {"C:\\WADS\\*", dos::attrDirectory, {".", "..", "SUB"}},
        {"C:\\WADS\\*.WAD", dos::attrReadOnly | dos::attrArchive, {"DOOM2.WAD", "EVITER~1.WAD", "MYMAP~1.WAD",
                                                                   "_VIT_~1.WAD"}},
        {"C:\\*.*", dos::attrDirectory, {"WADS"}},  // no "." or ".." in a root
        {"C:\\WADS\\doom2.wad", 0, {"DOOM2.WAD"}},
    };
    // The mask is cast to int because a uint8_t would be printed as a character.
    for (const Case& c : cases) EXPECT_EQ(namesOf(findAll(c.pattern, c.mask)), c.expected) << c.pattern << " " << int(c.mask);
}

// Like findAll, but with the findFirst that also takes required attributes. findNext gets only the
// data, so the required bits have to stay in force through it.
std::vector<Found> findRequired(const std::string& pattern, uint8_t mask, uint8_t required) {
    std::vector<Found> found;
    dos::FindData data;
    for (int result = dos::findFirst(pattern, mask, required, data); result == 0; result = dos::findNext(data)) {
        found.push_back({data.name, data.attrib, data.size, data.date});
    }
    return found;
}

TEST_F(FindTest, RequiredAttributesLeaveOutEveryOtherEntry) {
    // Without write permission on the host the file shows as read-only, which the case requiring
    // attrReadOnly relies on.
    ASSERT_EQ(chmod(machine.hostPath('C', "WADS/DOOM2.WAD").c_str(), 0444), 0);
    ASSERT_EQ(chmod(machine.hostPath('C', "WADS/sub").c_str(), 0555), 0);
    // An entry must first be let in by the mask and then carry all the required bits. Requiring
    // directory and hidden together leaves only HIDDEN~1, and requiring directory with mask 0
    // finds nothing, as the mask has already kept directories out. Requiring 0 filters nothing.
    // The dots are matched against the pattern too, so S*.* leaves them out.
    struct Case {
        const char* pattern;
        uint8_t mask;
        uint8_t required;
        std::vector<std::string> expected;
    } cases[] = {
        {"C:\\WADS\\*.*", dos::attrDirectory, dos::attrDirectory, {".", "..", "SUB"}},
        {"C:\\WADS\\*.*", dos::attrDirectory | dos::attrHidden, dos::attrDirectory, {".", "..", "HIDDEN~1", "SUB"}},
        {"C:\\WADS\\*.*", dos::attrDirectory | dos::attrHidden, dos::attrDirectory | dos::attrHidden, {"HIDDEN~1"}},
        {"C:\\WADS\\S*.*", dos::attrDirectory, dos::attrDirectory, {"SUB"}},
        {"C:\\*.*", dos::attrDirectory, dos::attrDirectory, {"WADS"}},
        {"C:\\WADS\\*.*", dos::attrDirectory, dos::attrReadOnly, {"DOOM2.WAD", "SUB"}},
        {"C:\\WADS\\*.*", dos::attrDirectory, dos::attrArchive, {}},
        {"C:\\WADS\\*.*", 0, dos::attrDirectory, {}},
        {"C:\\WADS\\*.WAD", 0, 0, {"DOOM2.WAD", "EVITER~1.WAD", "MYMAP~1.WAD", "_VIT_~1.WAD"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namesOf(findRequired(c.pattern, c.mask, c.required)), c.expected)
            << c.pattern << " " << int(c.mask) << " " << int(c.required);
    }
    // Makes the directory writable again. The loop above uses EXPECT, so a failing case does not
    // skip this step.
    ASSERT_EQ(chmod(machine.hostPath('C', "WADS/sub").c_str(), 0755), 0);
}

TEST_F(FindTest, DotsCarryTheDatesOfTheDirectoryAndItsParent) {
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "WADS/sub/deeper")));
    // Times are set only after the entries are made, because creating an entry changes the
    // modification time of the directory holding it. For the same reason the drive's root gets its
    // time after the link is created.
    setHostTime(machine.hostPath('C', "WADS/sub/deeper"), localSeconds(2001, 2, 3));
    setHostTime(machine.hostPath('C', "WADS/sub"), localSeconds(1999, 4, 5));
    // Reached through a link, ".." is the directory the walk came through,
    // not the link target's host parent.
    ASSERT_EQ(symlink(machine.hostPath('C', "WADS/sub/deeper").c_str(), machine.hostPath('C', "LINKED").c_str()), 0);
    setHostTime(machine.hostPath('C', ""), localSeconds(1995, 6, 7));
    // Both patterns list the same host directory, so "." has the same date in both. Through
    // LINKED, ".." must show the root's 1995 date and not the 1999 date of WADS/sub.
    struct Case {
        const char* pattern;
        uint16_t dot;
        uint16_t dotDot;
    } cases[] = {
        {"C:\\WADS\\SUB\\DEEPER\\*.*", dos::packDate(2001, 2, 3), dos::packDate(1999, 4, 5)},
        {"C:\\LINKED\\*.*", dos::packDate(2001, 2, 3), dos::packDate(1995, 6, 7)},
    };
    // An empty directory, then one with enough files that the find looks
    // at them through the open directory.
    for (int files : {0, 3}) {
        for (int i = 0; i < files; ++i) put("WADS/sub/deeper/F" + std::to_string(i) + ".WAD", "x");
        // Adding files has just changed this directory's time, so it is set again. The times of
        // its parent and of the root are untouched, as nothing was added there.
        setHostTime(machine.hostPath('C', "WADS/sub/deeper"), localSeconds(2001, 2, 3));
        for (const Case& c : cases) {
            for (uint8_t required : {uint8_t(0), uint8_t(dos::attrDirectory)}) {
                std::vector<Found> found = findRequired(c.pattern, dos::attrDirectory, required);
                // With three files, a search without required bits finds 2 + 3 = 5 entries, and
                // one that requires directories finds the two dots. ASSERT is needed because
                // found[0] and found[1] are read next.
                ASSERT_EQ(found.size(), required ? 2u : 2u + size_t(files)) << c.pattern;
                EXPECT_EQ(found[0].name, ".");
                EXPECT_EQ(found[0].date, c.dot) << c.pattern << " " << files;
                EXPECT_EQ(found[0].attrib, dos::attrDirectory);
                EXPECT_EQ(found[1].name, "..");
                EXPECT_EQ(found[1].date, c.dotDot) << c.pattern << " " << files;
            }
        }
    }
}

TEST_F(FindTest, RecordCarriesAttributesSizeAndDate) {
    ASSERT_EQ(chmod(machine.hostPath('C', "WADS/DOOM2.WAD").c_str(), 0444), 0);
    setHostTime(machine.hostPath('C', "WADS/DOOM2.WAD"), localSeconds(1994, 10, 10));
    std::vector<Found> found = findAll("C:\\WADS\\DOOM2.WAD", 0);
    ASSERT_EQ(found.size(), 1u);
    // Compared as a whole value, so an archive bit on the file would fail here. The mask of 0 also
    // shows that read-only files need no bit of their own to be found.
    EXPECT_EQ(found[0].attrib, dos::attrReadOnly);
    EXPECT_EQ(found[0].size, 8u);
    EXPECT_EQ(found[0].date, dos::packDate(1994, 10, 10));
    std::vector<Found> dirs = findAll("C:\\WADS\\SUB", dos::attrDirectory);
    ASSERT_EQ(dirs.size(), 1u);
    EXPECT_EQ(dirs[0].attrib, dos::attrDirectory);
    // A directory reports size 0, whatever size the host gives it.
    EXPECT_EQ(dirs[0].size, 0u);
}

TEST_F(FindTest, DatesOutsideTheDosRangeAreClamped) {
    // A DOS date keeps the year as a seven-bit offset from 1980, so it ends at 1980 + 127 = 2107.
    // Years outside become the first or last day of the range, not just its first or last year.
    // From 2044 the offset is 64 and sets the top bit: 64 * 512 + 6 * 32 + 1 = 32961, which a
    // signed 16-bit value could not hold. The later years also need a time_t that reaches past
    // 2038.
    struct Case {
        const char* name;
        int year;
        uint16_t expected;
    } cases[] = {
        {"OLD.WAD", 1975, dos::packDate(1980, 1, 1)},
        {"Y2043.WAD", 2043, dos::packDate(2043, 6, 1)},
        {"Y2044.WAD", 2044, dos::packDate(2044, 6, 1)},
        {"Y2107.WAD", 2107, dos::packDate(2107, 6, 1)},
        {"Y2150.WAD", 2150, dos::packDate(2107, 12, 31)},
    };
    for (const Case& c : cases) {
        std::string host = machine.hostPath('C', std::string("DATES/") + c.name);
        TempMachine::writeFile(host, "x");
        setHostTime(host, localSeconds(c.year, 6, 1));
    }
    for (const Case& c : cases) {
        std::vector<Found> found = findAll(std::string("C:\\DATES\\") + c.name, 0);
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].date, c.expected) << c.name;
    }
}

TEST_F(FindTest, FailuresSayWhy) {
    int result = 0;
    // An existing directory without a match gives errNoMoreFiles, unlike the missing directory and
    // missing drive below. findAll stores a result on every call that passes one, so the variable
    // can be reused.
    EXPECT_TRUE(findAll("C:\\WADS\\*.XYZ", 0, &result).empty());
    EXPECT_EQ(result, dos::errNoMoreFiles);
    findAll("C:\\NODIR\\*.*", 0, &result);
    EXPECT_EQ(result, dos::errPathNotFound);
    findAll("Q:\\*.*", 0, &result);
    EXPECT_EQ(result, dos::errInvalidDrive);
    // Asking for a volume label brings up no entry, and the WADS directory stays out because its
    // bit is not in the mask.
    findAll("C:\\*.*", dos::attrVolume, &result);
    EXPECT_EQ(result, dos::errNoMoreFiles);
    // Never passed to findFirst: continuing a search that was not begun must end like a finished
    // one.
    dos::FindData unused;
    EXPECT_EQ(dos::findNext(unused), dos::errNoMoreFiles);
}

TEST_F(FindTest, SearchWalksASnapshot) {
    dos::FindData data;
    ASSERT_EQ(dos::findFirst("C:\\WADS\\*.WAD", 0, data), 0);
    EXPECT_STREQ(data.name, "DOOM2.WAD");
    ASSERT_EQ(unlink(machine.hostPath('C', "WADS/Eviternity.wad").c_str()), 0);
    // Sorts ahead of DOOM2.WAD. A search that kept only a position and listed the directory again
    // would have AAA.WAD, DOOM2.WAD, MYMAP~1.WAD and return DOOM2.WAD a second time.
    put("WADS/AAA.WAD", "new");
    ASSERT_EQ(dos::findNext(data), 0);
    EXPECT_STREQ(data.name, "EVITER~1.WAD");  // as it was at findFirst
    dos::FindData copy = data;                 // a search may be copied and abandoned
    ASSERT_EQ(dos::findNext(copy), 0);
    EXPECT_STREQ(copy.name, "MYMAP~1.WAD");
}

TEST_F(FindTest, AliasesResolveBackAndSurviveANewMachineProcess) {
    std::string host;
    // Resolving goes from the alias back to the host's own spelling, accents and letter case
    // included.
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\EVITER~1.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/Eviternity.wad"));
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\README~1.TXT", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/Readme.txt"));
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\_VIT_~1.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/Évité.wad"));

    // A file that sorts before the aliased one arrives; the machine is
    // installed afresh, as a new process would: the alias stays put.
    put("WADS/Eviter-first.wad", "newer");
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\EVITER~1.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/Eviternity.wad"));
    // Eviter-first.wad sorts before Eviternity.wad, so numbering by sort order would hand it ~1.
    // It gets the next free number instead, and the older file keeps its alias.
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\EVITER~2.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/Eviter-first.wad"));

    // The aliased file goes away and another takes its place in the sort
    // order: it must not answer to the old alias.
    ASSERT_EQ(unlink(machine.hostPath('C', "WADS/Eviternity.wad").c_str()), 0);
    put("WADS/Eviternity2.wad", "other");
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    EXPECT_EQ(dos::resolvePath("C:\\WADS\\EVITER~1.WAD", host), dos::errFileNotFound);
    // The number 1 is not given out again after its file is gone and 2 is in use, so the newcomer
    // gets 3. A program holding the old alias thus gets an error and not a different file.
    ASSERT_EQ(dos::resolvePath("C:\\WADS\\EVITER~3.WAD", host), 0);
    EXPECT_EQ(host, machine.hostPath('C', "WADS/Eviternity2.wad"));
}

TEST_F(FindTest, ANewFileIsSeenAtOnce) {
    int result = 0;
    // This search comes first on purpose: a listing remembered from it would lack the file made
    // next, and both findFirst and resolvePath must still see it.
    findAll("C:\\WADS\\FRESH.WAD", 0, &result);
    EXPECT_EQ(result, dos::errNoMoreFiles);
    put("WADS/FRESH.WAD", "x");
    EXPECT_EQ(namesOf(findAll("C:\\WADS\\FRESH.WAD", 0)), std::vector<std::string>{"FRESH.WAD"});
    std::string host;
    EXPECT_EQ(dos::resolvePath("C:\\WADS\\FRESH.WAD", host), 0);
}

TEST_F(FindTest, AFileAddedBehindARestoredDirectoryTimeIsSeen) {
    std::string dir = machine.hostPath('C', "WADS");
    // The same time is set before the first search and after the new file, so the directory's
    // modification time looks unchanged and cannot alone show that a listing is stale. The host's
    // change time still moves, as utimensat cannot put that back.
    setHostTime(dir, localSeconds(1997, 7, 27));
    EXPECT_EQ(namesOf(findAll("C:\\WADS\\LATE.WAD", 0)), std::vector<std::string>{});
    // As an archiver does: a new entry, then the old time put back.
    put("WADS/LATE.WAD", "x");
    setHostTime(dir, localSeconds(1997, 7, 27));
    EXPECT_EQ(namesOf(findAll("C:\\WADS\\LATE.WAD", 0)), std::vector<std::string>{"LATE.WAD"});
}

// Walks a drive the way a directory search does: files, then each listed
// subdirectory that is not hidden. Returns every directory path visited.
std::vector<std::string> walkTree(const std::string& start) {
    std::vector<std::string> visited;
    // Goes depth first in listing order. findAll finishes its search before any recursion, so
    // nested searches do not disturb it. The lambda returns void because ASSERT macros cannot be
    // used in a function that returns a value.
    std::function<void(const std::string&)> walk = [&](const std::string& dir) {
        visited.push_back(dir);
        // Once the limit is reached, every further call returns here too, so the recursion unwinds
        // instead of running on.
        ASSERT_LT(visited.size(), 1000u) << "the walk does not end";
        for (const Found& f : findAll(dir + "\\*.*", dos::attrDirectory)) {
            // Skips "." and "..", which would otherwise lead the walk back to where it is or came
            // from.
            if (!(f.attrib & dos::attrDirectory) || f.name[0] == '.') continue;
            walk(dir + "\\" + f.name);
        }
    };
    walk(start);
    return visited;
}

TEST(FindLinks, LinksBackToAnAncestorAreNotListedAndEveryWalkEnds) {
    TempMachine machine("C");
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "A/B")));
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', "OTHER")));
    // The target is relative to the link's own directory, so UP leads to A. SELF is A itself, and
    // ROOT leads to a host directory above the drive.
    ASSERT_EQ(symlink("..", machine.hostPath('C', "A/B/UP").c_str()), 0);
    ASSERT_EQ(symlink(".", machine.hostPath('C', "A/SELF").c_str()), 0);
    ASSERT_EQ(symlink("/", machine.hostPath('C', "A/ROOT").c_str()), 0);
    ASSERT_EQ(symlink("../A", machine.hostPath('C', "OTHER/TOA").c_str()), 0);
    ASSERT_EQ(symlink("../../OTHER", machine.hostPath('C', "A/B/TOOTHER").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", machine.hostPath('C', "A/DANGLING").c_str()), 0);
    std::vector<std::string> visited = walkTree("C:");
    // Ancestors are judged along the path walked. TOOTHER is listed under A\B, but TOA inside it
    // would lead back to A and is left out. Coming from OTHER, TOA is listed and TOOTHER below it
    // is the one left out.
    std::vector<std::string> expected{"C:",          "C:\\A",          "C:\\A\\B", "C:\\A\\B\\TOOTHER",
                                      "C:\\OTHER",   "C:\\OTHER\\TOA", "C:\\OTHER\\TOA\\B"};
    EXPECT_EQ(visited, expected);
    std::string host;
    // A link left out of the listing cannot be reached by name either. As the last part of a path
    // it gives errFileNotFound, and in the middle errPathNotFound.
    EXPECT_EQ(dos::resolvePath("C:\\A\\B\\UP", host), dos::errFileNotFound);
    EXPECT_EQ(dos::resolvePath("C:\\A\\B\\UP\\B", host), dos::errPathNotFound);
    EXPECT_EQ(dos::resolvePath("C:\\A\\DANGLING", host), dos::errFileNotFound);
}

TEST(FindDepth, ASubdirectoryTooDeepForDosIsNotListed) {
    TempMachine machine("C");
    std::string relative;
    // Each name has exactly eight characters, so it needs no alias and adds nine with its
    // backslash. Ten levels are made; the ninth would already bring the path to 2 + 9 * 9 = 83
    // characters.
    for (int level = 0; level < 10; ++level) relative += (level ? "/" : "") + std::string("LEVEL00") + char('0' + level);
    ASSERT_TRUE(TempMachine::makeDirs(machine.hostPath('C', relative)));
    std::vector<std::string> visited = walkTree("C:");
    ASSERT_EQ(visited.size(), 9u);  // C: and eight levels: "C:" + 8 * 9 = 74 characters
    EXPECT_EQ(visited.back().size(), 74u);
    EXPECT_TRUE(findAll(visited.back() + "\\*.*", dos::attrDirectory).size() == 2);  // only "." and ".."
}

}  // namespace
