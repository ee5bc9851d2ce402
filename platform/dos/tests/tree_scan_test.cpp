// The directory walk of whole-drive scans against find first / find next.
#include "platform/dos/tree_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/lru_map.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// Puts every compared field into one string, so a difference in attributes, size, date or time
// fails a test just as a wrong name does, and the failure message shows both records.
std::string describe(const dos::FindData& data) {
    return std::string(data.name) + " " + std::to_string(data.attrib) + " " + std::to_string(data.size) + " " +
           std::to_string(data.date) + " " + std::to_string(data.time);
}

// The reference result: what findFirst and findNext list with attribute mask 0, in their order.
std::vector<std::string> byFind(const std::string& pattern) {
    std::vector<std::string> found;
    dos::FindData data;
    for (int rc = dos::findFirst(pattern, 0, data); rc == 0; rc = dos::findNext(data)) found.push_back(describe(data));
    return found;
}

// Collects in the same form as byFind, so comparing the two vectors checks the order as well as
// the records. nextFile takes no pattern because the scan remembers what firstFile chose.
std::vector<std::string> byScan(dos::TreeScan& scan, const std::string& pattern, bool opening) {
    std::vector<std::string> found;
    dos::FindData data;
    for (int rc = scan.firstFile(pattern, opening, data); rc == 0; rc = scan.nextFile(data)) found.push_back(describe(data));
    return found;
}

// Gives each test its own drive C with the cases where a walk could differ from findFirst: long
// names, dot names, a read-only file, a link to a directory and a link whose target doesn't exist.
// The dangling link has a .wad name, so it matches the pattern but has no file to report.
class TreeScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked before anything is written: without an installed machine, the DOS calls in the
        // tests would not see this tree.
        ASSERT_EQ(machine.useResult(), 0);
        std::string c = machine.driveDir('C');
        // This name doesn't fit 8.3 and so gets an alias with a tilde, which the walk test uses to
        // find it. The inner directory gives a second level to enter.
        TempMachine::makeDirs(c + "/Long Directory Name/inner");
        TempMachine::makeDirs(c + "/.hidden");
        TempMachine::makeDirs(c + "/PLAIN");
        TempMachine::writeFile(c + "/a.wad", "PWAD....");
        TempMachine::writeFile(c + "/B.WAD", "PWAD");
        TempMachine::writeFile(c + "/.secret.wad", "x");
        TempMachine::writeFile(c + "/some long name.wad", "PWAD12345");
        TempMachine::writeFile(c + "/readonly.wad", "r");
        ::chmod((c + "/readonly.wad").c_str(), 0444);
        TempMachine::writeFile(c + "/notes.txt", "t");
        TempMachine::writeFile(c + "/Long Directory Name/inner/deep.wad", "PWADdeep");
        ::symlink((c + "/PLAIN").c_str(), (c + "/linked").c_str());
        ::symlink("/nowhere", (c + "/dangling.wad").c_str());
    }

    // Built before SetUp runs and destroyed with the fixture, so no files or aliases pass from one
    // test to the next.
    TempMachine machine{"C"};
};

TEST_F(TreeScanTest, FilesAndSubdirectoriesAreWhatFindFirstLists) {
    // The two modes get a file's status in different ways, from the opened file or by name, and
    // must produce the same records.
    for (bool opening : {false, true}) {
        SCOPED_TRACE(opening);
        dos::TreeScan scan;
        ASSERT_EQ(scan.start("C:"), 0);
        EXPECT_EQ(scan.prefix(), "C:");
        EXPECT_EQ(byScan(scan, "*.WAD", opening), byFind("C:\\*.WAD"));
        EXPECT_EQ(byScan(scan, "*.*", opening), byFind("C:\\*.*"));
        std::vector<std::string> expected;
        dos::FindData data;
        for (int rc = dos::findFirst("C:\\*.*", dos::attrDirectory, dos::attrDirectory, data); rc == 0;
             rc = dos::findNext(data)) {
            // Leaves out ".", ".." and hidden directories, which the scan doesn't offer as
            // subdirectories.
            if (!(data.attrib & dos::attrHidden) && data.name[0] != '.') expected.push_back(data.name);
        }
        std::vector<std::string> names;
        for (const auto& sub : scan.subdirectories()) names.push_back(sub.name);
        EXPECT_EQ(names, expected);

        // Into the long-named directory and the one below it.
        size_t index = 0;
        while (index < scan.subdirectories().size() && scan.subdirectories()[index].name.find('~') == std::string::npos) ++index;
        // The search stops at the size of the list when no name has a tilde, so the index has to
        // be checked before it is used.
        ASSERT_LT(index, scan.subdirectories().size());
        // Copied because the list belongs to the current directory and isn't valid after enter.
        std::string longName = scan.subdirectories()[index].name;
        ASSERT_EQ(scan.enter(index), 0);
        EXPECT_EQ(scan.prefix(), "C:\\" + longName);
        ASSERT_EQ(scan.subdirectories().size(), 1u);
        ASSERT_EQ(scan.enter(0), 0);
        EXPECT_EQ(byScan(scan, "*.WAD", opening), byFind("C:\\" + longName + "\\INNER\\*.WAD"));
        // Each enter needs its own leave; after two of each the prefix is back at the start.
        scan.leave();
        scan.leave();
        EXPECT_EQ(scan.prefix(), "C:");
    }
}

TEST_F(TreeScanTest, AnOpenOfTheFileJustHandedOutTakesItAndNothingStaysOpen) {
    dos::TreeScan scan;
    ASSERT_EQ(scan.start("C:"), 0);
    dos::FindData data;
    int taken = 0;
    for (int rc = scan.firstFile("*.WAD", true, data); rc == 0; rc = scan.nextFile(data)) {
        // An open takes the held file only if the path is spelled exactly like this: prefix,
        // backslash, short name.
        std::string path = scan.prefix() + "\\" + data.name;
        int handle = -1;
        if (std::string(data.name) == "B.WAD") continue;  // not taken: closed by the walk
        ASSERT_EQ(dos::open(path, dos::openRead, handle), 0) << path;
        char bytes[16] = {};
        uint32_t done = 0;
        ASSERT_EQ(dos::read(handle, bytes, sizeof bytes, done), 0);
        // The longest file has nine bytes, so one read into sixteen gets all of it. A count equal
        // to data.size shows that the handle belongs to the file just listed and reads from its
        // beginning.
        EXPECT_EQ(done, data.size) << path;
        EXPECT_EQ(dos::close(handle), 0);
        ++taken;
    }
    EXPECT_EQ(taken, 3);  // A.WAD, READONLY.WAD and the long name
    // Another open of a path handed out earlier opens the file afresh.
    int handle = -1;
    ASSERT_EQ(dos::open("C:\\A.WAD", dos::openRead, handle), 0);
    EXPECT_EQ(dos::close(handle), 0);
    // Every handle the walk and the opens used is free again: the lowest
    // free one is the first file handle.
    ASSERT_EQ(dos::open("C:\\B.WAD", dos::openRead, handle), 0);
    // DOS programs start with handles 0 to 4 in use, so 5 is the first for files. A single handle
    // left open by the loop would push this to 6.
    EXPECT_EQ(handle, 5);
    EXPECT_EQ(dos::close(handle), 0);
}

TEST_F(TreeScanTest, AStartThatNamesNoDirectoryFailsAsFindFirstDoes) {
    dos::TreeScan scan;
    EXPECT_EQ(scan.start("C:\\MISSING"), dos::errPathNotFound);
    // The fixture maps only C, so Q is a drive letter without a drive.
    EXPECT_EQ(scan.start("Q:"), dos::errInvalidDrive);
    EXPECT_TRUE(scan.subdirectories().empty());
    dos::FindData data;
    // After a failed start there is no current directory, and asking for files gives the normal
    // end of a listing.
    EXPECT_EQ(scan.firstFile("*.*", false, data), dos::errNoMoreFiles);
}

TEST(LruMap, LetsGoOfTheLeastRecentlyUsed) {
    dos::LruMap<int, std::string> map(3);
    // obtain adds the key when it is missing and returns its value to be filled in.
    map.obtain(1) = "one";
    map.obtain(2) = "two";
    map.obtain(3) = "three";
    ASSERT_NE(map.find(1), nullptr);  // 1 is now the most recent
    map.obtain(4) = "four";           // 2 goes
    EXPECT_EQ(map.find(2), nullptr);
    // These finds count as uses too. Made in the order 1, 3, 4, they leave 1 as the oldest again,
    // which the peek below relies on.
    EXPECT_EQ(*map.find(1), "one");
    EXPECT_EQ(*map.find(3), "three");
    EXPECT_EQ(*map.find(4), "four");
    EXPECT_EQ(map.size(), 3u);
    ASSERT_NE(map.peek(1), nullptr);  // a peek is no use: 1 stays the oldest
    // The map is full with 1, 3 and 4, so adding 5 pushes out 1. Had the peek counted as a use, 3
    // would have gone.
    map.obtain(5);
    EXPECT_EQ(map.peek(1), nullptr);
    map.erase(3);
    EXPECT_EQ(map.size(), 2u);
    // After 1 was pushed out and 3 erased, 4 and 5 remain, and 4 was used longer ago.
    EXPECT_EQ(*map.oldest(), "four");
}

}  // namespace
