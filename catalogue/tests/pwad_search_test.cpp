/*
 * Runs PWAD scans over WAD files written to temporary DOS drives and checks the PWAD.LST they
 * leave behind. A scan writes its findings to PWAD.TMP and puts them in place of PWAD.LST when it
 * succeeds; several tests then load that list into the catalogue and compare the records. The
 * failure tests check that an old list survives with its bytes unchanged. The catalogue is global
 * state, so it is freed after each test.
 */
#include "catalogue/pwad_search.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

#include "catalogue/pwad_catalogue.h"
#include "catalogue/tests/recording_view.h"
#include "catalogue/tests/test_machine.h"
#include "tests/fixtures/deutex_check.h"
#include "wadmaker/wad_maker.h"

namespace {

using wadmaker::WadBuilder;

// Drive C comes first in "CD", so it is the current directory and the place where PWAD.LST and
// PWAD.TMP appear. The view records progress and messages over the whole test, so a test that
// scans twice has to clear it before checking the second scan.
class PwadSearchTest : public ::testing::Test {
protected:
    // The machine is built as a member, before SetUp runs. The fatal assertion here keeps the test
    // body from running when that failed.
    void SetUp() override { ASSERT_TRUE(machine.ok()); }
    void TearDown() override { freeCatalogue(); }

    // Writes a WAD on `drive` and gives it a local time stamp.
    void put(char drive, const std::string& relative, const std::string& bytes, int year = 1995,
             int month = 1, int day = 5, int hour = 15, int minute = 4) {
        machine.writeFile(drive, relative, bytes);
        std::tm local{};
        // tm counts years from 1900 and months from 0, so 5 January 1995 is 95, 0, 5.
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        // With -1, mktime itself works out whether daylight saving applies. A fixed value could
        // shift summer stamps such as 14 July by an hour.
        local.tm_isdst = -1;
        utimbuf times{};
        times.actime = times.modtime = std::mktime(&local);
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed but
        // its body goes on.
        ASSERT_EQ(utime(machine.host(drive, relative).c_str(), &times), 0);
    }

    // Gives the number of PWADs found, or -1 when the list could not be written or replaced. A
    // result of 0 has two meanings, nothing found or PWAD.TMP not created, and listError tells
    // them apart.
    int16_t scan(const char* drives, int16_t game, const char* rootDir = "\\") {
        TPwadSearch search(game, &view, rootDir);
        int16_t found = search.search(drives, "*.WAD");
        // Copied out because the search object ends with this call.
        listError = search.listError;
        return found;
    }

    // A missing list also reads as an empty string, so tests for deletion use exists() instead.
    std::string list() { return machine.readFile('C', "PWAD.LST"); }

    TestMachine machine{"CD"};
    RecordingView view;
    int16_t listError = 0;
};

TEST_F(PwadSearchTest, DirectoryLinesComeBeforeTheirPwads) {
    // The list shows ten times the number given here: 10 becomes 100 and 5 becomes 50.
    std::string e1 = WadBuilder().map("E1M1", 10).map("E1M2", 5).bytes();
    put('C', "WADS/ALPHA.WAD", e1, 1995, 1, 5, 15, 4);
    std::string e2 = WadBuilder().map("E2M1", 3).bytes();
    std::string e3 = WadBuilder().map("E3M3", 1).bytes();
    // Half past midnight here and half past noon below both print as 12:30, so only am and pm keep
    // them apart.
    put('C', "WADS/BETA.WAD", e2, 2005, 7, 14, 0, 30);
    put('C', "WADS/NEW/GAMMA.WAD", e3, 2024, 12, 31, 12, 30);
    EXPECT_EQ(scan("C", gameDoom), 3);
    EXPECT_EQ(list(),
              "C:\\WADS\r\n"
              "ALPHA " + std::to_string(e1.size()) + " 05-Jan-95  3:04pm\r\n"
              ">E1M1 100\r\n"
              ">E1M2 50\r\n"
              "BETA " + std::to_string(e2.size()) + " 14-Jul-05 12:30am\r\n"
              ">E2M1 30\r\n"
              "C:\\WADS\\NEW\r\n"
              "GAMMA " + std::to_string(e3.size()) + " 31-Dec-24 12:30pm\r\n"
              ">E3M3 10\r\n");
    EXPECT_FALSE(machine.exists('C', "PWAD.TMP"));

    // Read back, the catalogue holds the same records.
    ASSERT_EQ(loadCatalogue(&view), 3);
    EXPECT_TRUE(view.information.empty());
    // Three PWADs but two directories: ALPHA and BETA share index 0, and GAMMA has index 1. The
    // full path is put together from that directory, the name and .WAD.
    ASSERT_EQ(pwadDirCount, 2);
    PwadEntry* beta = pwadCatalogue->next;
    EXPECT_STREQ(beta->name, "BETA");
    EXPECT_EQ(beta->fileDate, dos::packDate(2005, 7, 14));
    EXPECT_EQ(beta->fileTime, dos::packTime(0, 30, 0));
    EXPECT_EQ(pwadFullPath(*beta->next), "C:\\WADS\\NEW\\GAMMA.WAD");
    EXPECT_EQ(beta->next->dirIndex, 1);
}

TEST_F(PwadSearchTest, APwadAtADrivesRoot) {
    put('D', "ROOTMAP.WAD", WadBuilder().map("MAP01", 2).bytes());
    // The lower-case c is accepted as a drive letter. Drive C holds no PWAD and gets no directory
    // line, so the list starts with D:.
    EXPECT_EQ(scan("cD", gameDoom2), 1);
    EXPECT_EQ(list().substr(0, 4), "D:\r\n");
    ASSERT_EQ(loadCatalogue(nullptr), 1);
    // The list has the root as "D:" with no backslash, yet the full path must have one. Opening
    // the file below shows that the path really works.
    EXPECT_EQ(pwadFullPath(*pwadCatalogue), "D:\\ROOTMAP.WAD");
    WadFileIO wad("PWAD");
    EXPECT_EQ(wad.openWad(pwadFullPath(*pwadCatalogue).c_str(), BasicFileIO::modeReadOnly,
                          BasicFileIO::permReadWrite),
              1);
    wad.close();
}

TEST_F(PwadSearchTest, WhatIsLeftOut) {
    put('C', "W/DOOM1.WAD", WadBuilder().map("E1M1").map("E1M9").bytes());
    put('C', "W/DOOM2.WAD", WadBuilder().map("MAP01").bytes());
    // Left out for its name alone: it has maps for both games, so neither scan below would drop it
    // for its contents.
    put('C', "W/ZORBIN.WAD", WadBuilder().map("MAP01").map("E1M1").bytes());
    put('C', "W/zorbin.wad", WadBuilder().map("MAP02").bytes());       // case twin of the above
    put('C', "W/IWAD.WAD", WadBuilder("IWAD").map("MAP01").bytes());   // not a PWAD
    put('C', "W/EMPTY.WAD", "");
    put('C', "W/TEXT.WAD", "this is not a WAD at all");
    put('C', "W/NOMAPS.WAD", WadBuilder().lump("PLAYPAL", 10).bytes());
    // The music lump between the two maps ends the first group, so MAP03 is listed and MAP04 is
    // not.
    put('C', "W/GROUPS.WAD", WadBuilder().map("MAP03", 1).lump("D_RUNNIN", 9).map("MAP04", 1).bytes());
    // The three are DOOM2, GROUPS and the lower-case zorbin.wad under its alias.
    ASSERT_EQ(scan("C", gameDoom2), 3) << list();
    std::string text = list();
    EXPECT_NE(text.find("DOOM2 "), std::string::npos) << text;
    EXPECT_NE(text.find("GROUPS "), std::string::npos) << text;
    EXPECT_NE(text.find(">MAP03 10\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("MAP04"), std::string::npos) << "only the first map group is listed";
    EXPECT_EQ(text.find("DOOM1"), std::string::npos) << "DOOM-only PWADs are left out of DOOM II scans";
    // The newline and the blank make this match the whole name. Without the blank, the alias
    // ZORBIN~ checked below would match too.
    EXPECT_EQ(text.find("\nZORBIN "), std::string::npos) << "ZORBIN.WAD is never catalogued";
    // The case twin of ZORBIN.WAD gets an 8.3 alias and is an ordinary PWAD.
    EXPECT_NE(text.find("ZORBIN~"), std::string::npos) << text;

    ASSERT_EQ(scan("C", gameDoom), 1);
    EXPECT_NE(list().find("DOOM1 "), std::string::npos);
}

TEST_F(PwadSearchTest, MapsWhoseLumpsLieOutsideTheFileAreNotListed) {
    // Header, then the directory, then the data: a cut copy keeps its
    // directory whole while its lumps run past the end.
    WadBuilder whole;
    whole.map("E1M1", 40);
    std::string cut = whole.bytes();
    wadmaker::WadContents contents;
    std::string error;
    // Written out first because readWad takes a host path. The lump count it gives is needed to
    // find the directory in the bytes.
    put('C', "W/WHOLE.WAD", cut);
    ASSERT_TRUE(wadmaker::readWad(machine.host('C', "W/WHOLE.WAD"), contents, error)) << error;
    // THINGS: its data moved past the end, as a cut file leaves it.
    std::string pastEnd = cut;
    // The directory is the last part of the file, 16 bytes per lump: position, size, then name.
    // Entry 0 is the E1M1 marker, so directory + 16 is the position of the first lump after it and
    // directory + 20 its size.
    const size_t directory = cut.size() - 16 * contents.lumps.size();
    // A position equal to the file size puts the lump's first byte just past the end.
    wadmaker::putInt32(pastEnd, directory + 16, static_cast<int32_t>(cut.size()));
    std::string negativeSize = cut;
    wadmaker::putInt32(negativeSize, directory + 16 + 4, -100);
    std::string negativePosition = cut;
    wadmaker::putInt32(negativePosition, directory + 16, -4);
    put('C', "W/PASTEND.WAD", pastEnd);
    put('C', "W/NEGSIZE.WAD", negativeSize);
    put('C', "W/NEGPOS.WAD", negativePosition);
    // The undamaged copy must be found, or the missing names below would prove nothing.
    ASSERT_EQ(scan("C", gameDoom), 1) << list();
    EXPECT_NE(list().find("WHOLE "), std::string::npos) << list();
    for (const char* damaged : {"PASTEND", "NEGSIZE", "NEGPOS"})
        EXPECT_EQ(list().find(damaged), std::string::npos) << damaged << "\n" << list();
}

TEST_F(PwadSearchTest, LongAndMixedCaseHostNamesUseTheirAliases) {
    put('C', "My Wads/Evil Maps Forever.wad", WadBuilder().map("E1M4", 2).bytes());
    put('C', "My Wads/mixed.Wad", WadBuilder().map("E1M5", 2).bytes());
    ASSERT_EQ(scan("C", gameDoom), 2);
    std::string text = list();
    // The alias drops the blank, turns to capitals and keeps six characters before ~1: "My Wads"
    // becomes MYWADS~1. By contrast mixed.Wad already fits 8.3 and only changes case.
    EXPECT_EQ(text.substr(0, text.find('\r')), "C:\\MYWADS~1") << text;
    EXPECT_NE(text.find("\nEVILMA~1 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nMIXED "), std::string::npos) << text;

    ASSERT_EQ(loadCatalogue(nullptr), 2);
    for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next) {
        SCOPED_TRACE(pwadFullPath(*entry));
        WadFileIO wad("PWAD");
        // The alias has to lead back to the long host name, or a listed PWAD could not be opened
        // later.
        ASSERT_EQ(wad.openWad(pwadFullPath(*entry).c_str(), BasicFileIO::modeReadOnly,
                              BasicFileIO::permReadWrite),
                  1);
        wad.close();
        WadMap* map = wad.scanMaps(gameDoom);
        ASSERT_NE(map, nullptr);
        EXPECT_STREQ(map->name, entry->maps->name);
        wad.freeMaps();
    }
}

TEST_F(PwadSearchTest, ProgressOnTheDetailLines) {
    put('C', "A/ONE.WAD", WadBuilder().map("E1M1").bytes());
    put('C', "A/TWO.WAD", WadBuilder().map("E1M2").bytes());
    EXPECT_EQ(scan("C", gameDoom), 2);
    EXPECT_EQ(view.details, (std::vector<std::string>{"1:Scanning Drive:  C", "2:C:", "2:C:\\A",
                                                      "1:PWADs Found: 1", "1:PWADs Found: 2"}));
}

TEST_F(PwadSearchTest, NothingFoundDeletesTheOldList) {
    machine.writeFile('C', "PWAD.LST", "C:\r\nOLD 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n");
    put('C', "W/DOOM2.WAD", WadBuilder().map("MAP01").bytes());
    // The only PWAD is for DOOM II, so a DOOM scan finds nothing. That is a valid result, and the
    // old list goes.
    EXPECT_EQ(scan("C", gameDoom), 0);
    EXPECT_FALSE(machine.exists('C', "PWAD.LST"));
    EXPECT_FALSE(machine.exists('C', "PWAD.TMP"));
    EXPECT_EQ(view.details.back(), "2:Refresh PWAD list using other drives...");
    EXPECT_EQ(view.details[view.details.size() - 2], "1:No PWADs found!");
    EXPECT_EQ(loadCatalogue(&view), 0);
    EXPECT_EQ(view.information, (std::vector<std::string>{noPwadsMessage}));
}

TEST_F(PwadSearchTest, AListThatCannotBeWrittenKeepsTheOldOne) {
    const std::string old = "C:\r\nOLD 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n";
    machine.writeFile('C', "PWAD.LST", old);
    put('C', "W/NEW.WAD", WadBuilder().map("E1M1").bytes());

    // A read-only list is not replaced.
    ASSERT_EQ(chmod(machine.host('C', "PWAD.LST").c_str(), 0444), 0);
    // The PWAD is found, but its list cannot take the old one's place. The scan then gives -1
    // instead of the count and removes its temporary file.
    EXPECT_EQ(scan("C", gameDoom), -1);
    EXPECT_EQ(listError, dos::errAccessDenied);
    EXPECT_EQ(list(), old);
    EXPECT_FALSE(machine.exists('C', "PWAD.TMP"));
    // The whole command: the failure comes back with its message, and the
    // old, write-protected list is what the catalogue then holds.
    char message[BasicFileIO::messageSize] = "x";
    EXPECT_EQ(rescanCatalogue(gameDoom, "C", "\\", &view, message), -1);
    // The buffer started as "x", so this match also shows that the call filled it in.
    EXPECT_STREQ(message, "BasicFileIO: Access denied") << "the DOS error's own text";
    EXPECT_TRUE(view.information.empty());
    ASSERT_EQ(pwadCount, 1);
    EXPECT_STREQ(pwadCatalogue->name, "OLD");
    // Writable again, so that the next refusal can come from PWAD.TMP alone.
    ASSERT_EQ(chmod(machine.host('C', "PWAD.LST").c_str(), 0644), 0);

    // A temporary file that cannot be created: no scan takes place.
    machine.writeFile('C', "PWAD.TMP", "");
    ASSERT_EQ(chmod(machine.host('C', "PWAD.TMP").c_str(), 0444), 0);
    // Emptied so that the check below shows no drive was even announced.
    view.details.clear();
    EXPECT_EQ(scan("C", gameDoom), 0);
    EXPECT_NE(listError, 0);
    EXPECT_TRUE(view.details.empty());
    EXPECT_EQ(list(), old);
}

TEST_F(PwadSearchTest, AFullDiskKeepsTheOldList) {
    const std::string old = "C:\r\nOLD 1 05-Jan-95 3:04pm\r\n>E1M1 1\r\n";
    machine.writeFile('C', "PWAD.LST", old);
    // These are written before the limit is set, since each is itself longer than 100 bytes.
    // Twenty of them make a list of several hundred bytes, far past the limit.
    for (int i = 0; i < 20; ++i) put('C', "W/NEW" + std::to_string(i) + ".WAD", WadBuilder().map("E1M1").bytes());
    // Files may grow to 100 bytes only: the list's writes come up short.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the scan can report.
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int16_t found = scan("C", gameDoom);
    // The limit holds for the whole process, so it is lifted before any check can fail and return
    // early or print to a log file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(found, -1);
    EXPECT_EQ(listError, dos::errDiskFull);
    EXPECT_EQ(list(), old);
    EXPECT_FALSE(machine.exists('C', "PWAD.TMP"));
}

TEST_F(PwadSearchTest, RescanCatalogueScansAndLoads) {
    put('C', "W/NEW.WAD", WadBuilder().map("MAP05", 4).bytes());
    // The start directory \W is itself searched, and it appears in the list with its drive as
    // C:\W.
    EXPECT_EQ(rescanCatalogue(gameDoom2, "C", "\\W", &view), 1);
    ASSERT_EQ(pwadCount, 1);
    EXPECT_STREQ(pwadCatalogue->maps->name, "MAP05");
    EXPECT_EQ(pwadCatalogue->maps->mapSize, 40);
    EXPECT_EQ(pwadDirs.at(0), "C:\\W");
}

TEST_F(PwadSearchTest, RealFreedoomPwads) {
    if (!wadfix::fileExists(wadfix::freedoom1Path) || !wadfix::fileExists(wadfix::freedoom2Path))
        GTEST_SKIP() << "freedoom IWADs not installed (apt-get install freedoom)";
    std::string error;
    machine.makeDirs('C', "DOOM/WADS");
    ASSERT_TRUE(wadmaker::copyMaps(wadfix::freedoom1Path, {{"E1M1", "E1M1"}, {"E1M2", "E1M2"}},
                                 machine.host('C', "DOOM/WADS/FD1.WAD"), error))
        << error;
    ASSERT_TRUE(wadmaker::copyMaps(wadfix::freedoom2Path, {{"MAP07", "MAP07"}},
                                 machine.host('C', "DOOM/WADS/FD2.WAD"), error))
        << error;
    wadmaker::WadContents source;
    ASSERT_TRUE(wadmaker::readWad(wadfix::freedoom1Path, source, error));
    int32_t e1m2 = 0;
    // The expected size is the sum of the map's lumps in the source IWAD, worked out without the
    // catalogue's own code.
    for (const wadmaker::LumpRecord& lump : wadmaker::mapLumps(source, wadmaker::findLump(source, "E1M2")))
        e1m2 += lump.size;

    // Both PWADs lie in the same directory, but only FD1 has maps for DOOM. The null view shows
    // that a rescan can run without a display.
    EXPECT_EQ(rescanCatalogue(gameDoom, "C", "\\", nullptr), 1);
    ASSERT_EQ(pwadCount, 1);
    PwadMapEntry* map = findMap(pwadCatalogue->name, "E1M2");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapSize, e1m2);

    EXPECT_EQ(rescanCatalogue(gameDoom2, "C", "\\", nullptr), 1);
    // Still one and not two: the second rescan replaces the catalogue instead of adding to it.
    ASSERT_EQ(pwadCount, 1);
    EXPECT_STREQ(pwadCatalogue->name, "FD2");

    // The independent reader agrees the fixture is a sound PWAD.
    std::string out;
    int rc = wadfix::deutexList(machine.host('C', "DOOM/WADS/FD2.WAD"), true, out);
    // At -1 there is no listing to compare, and the test rests on the checks above.
    if (rc != -1) {
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("MAP07"), std::string::npos) << out;
    }
}

}  // namespace
