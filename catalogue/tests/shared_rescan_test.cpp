// Rescans beside other front ends and on odd machines: a list that is no
// list refused, drives that cannot be searched named (and the old list kept
// when none could be), a letter given twice searched once, one rescan at a
// time, and the count of a scan that found more than the catalogue takes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_search.h"
#include "catalogue/tests/recording_view.h"
#include "fileio/file_lock.h"
#include "platform/dos/dos.h"
#include "wadmaker/wad_maker.h"

namespace {

namespace fs = std::filesystem;
using wadmaker::WadBuilder;
using Lines = std::vector<std::string>;

// A machine whose MACHINE.CFG the test writes: drive C is <root>/c, the
// current directory, where PWAD.LST lives; other drives as given.
class OddMachine {
public:
    explicit OddMachine(const std::string& otherDrives) {
        char pattern[] = "/tmp/zorbin-rescan-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        root = pattern;
        fs::create_directories(root + "/c");
        std::ofstream(root + "/MACHINE.CFG") << "drive C = " << root << "/c\n" << otherDrives;
        char* cwd = getcwd(nullptr, 0);
        if (cwd != nullptr) previous = cwd;
        std::free(cwd);
        ready = chdir((root + "/c").c_str()) == 0 && dos::useMachine(root) == 0;
    }
    ~OddMachine() {
        if (!previous.empty() && chdir(previous.c_str()) != 0) {
            // The directory goes below either way.
        }
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative, std::ios::binary) << bytes;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(root + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;
    std::string previous;
    bool ready = false;
};

// Map lines of one PWAD up to a zero byte that is the last byte of the
// reader's first 1024-byte buffer, inside a map line.
std::string zeroAtBufferEnd() {
    std::string text = "C:\\W\r\nONE 10 05-Jan-95  3:04pm\r\n";
    while (text.size() + 9 < 1023) text += ">E1M1 4\r\n";
    std::string cut = ">E1M1 ";
    while (text.size() + cut.size() < 1023) cut += '1';
    return text + cut + '\0' + "\r\nTWO 10 05-Jan-95  3:04pm\r\n>E1M1 4\r\n";
}

const std::string oldList = "C:\\OLD\r\nOLD 1 05-Jan-95  3:04pm\r\n>E1M1 1\r\n";

struct RescanTest : ::testing::Test {
    void TearDown() override { freeCatalogue(); }
    RecordingView view;
    char listError[BasicFileIO::messageSize] = {};
};

// ---- A list that does not read as one ----------------------------------------

TEST_F(RescanTest, AListThatIsNoListIsRefusedAsCorrupt) {
    OddMachine machine("");
    ASSERT_TRUE(machine.ready);
    const std::string good = "C:\\W\r\nONE 10 05-Jan-95  3:04pm\r\n>E1M1 4\r\nTWO 10 05-Jan-95  3:04pm\r\n>E1M2 4\r\n";
    struct Case {
        const char* name;
        std::string text;
        Lines kept;  // PWADs read before the bad line
    };
    const Case cases[] = {
        {"zero bytes where a line begins", good + std::string(5000, '\0'), {"ONE", "TWO"}},
        {"zero bytes inside a line",
         "C:\\W\r\nONE 10 05-Jan-95  3:04pm\r\n>E1M1 4" + std::string(3, '\0') + "\r\nTWO 10 05-Jan-95  3:04pm\r\n",
         {"ONE"}},
        {"a zero byte at the end of the read buffer", zeroAtBufferEnd(), {"ONE"}},
        {"a PWAD line cut short", "C:\\W\r\nONE 10 05-Jan-95  3:0", {}},
        {"a PWAD line cut before its maps", "C:\\W\r\nONE 10 05-Jan-95  3:04pm\r\n", {"ONE"}},
        {"a PWAD without maps before the next", "C:\\W\r\nONE 10 05-Jan-95  3:04pm\r\nTWO 10 05-Jan-95  3:04pm\r\n>E1M1 4\r\n",
         {"ONE"}},
        {"two lines joined", "C:\\W\r\nONE 10 05-Jan-95  3:04pm>E1M1 4\r\n", {}},
        {"a directory line cut and joined with a map line", good + "C:>E1M1 4\r\n", {"ONE", "TWO"}},
        {"a map line with a word too many", "C:\\W\r\nONE 10 05-Jan-95  3:04pm\r\n>E1M1 4 4\r\n", {"ONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine.write("c/PWAD.LST", c.text);
        view.information.clear();
        loadCatalogue(&view);
        EXPECT_EQ(view.information, (Lines{corruptListMessage}));
        Lines names;
        for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next) names.push_back(entry->name);
        EXPECT_EQ(names, c.kept);
    }
    // The list as a scan writes it, also with its last line feed missing.
    for (const std::string& text : {good, good.substr(0, good.size() - 2)}) {
        machine.write("c/PWAD.LST", text);
        view.information.clear();
        EXPECT_EQ(loadCatalogue(&view), 2);
        EXPECT_TRUE(view.information.empty()) << view.information.front();
    }
}

// ---- Drives that cannot be searched --------------------------------------------

TEST_F(RescanTest, DrivesThatCannotBeSearchedAreNamedAndEachDriveIsSearchedOnce) {
    OddMachine machine("drive D = missing\ndrive E = afile\ndrive F = f\n");
    ASSERT_TRUE(machine.ready);
    machine.write("afile", "not a directory");
    fs::create_directories(machine.root + "/c/WADS");
    fs::create_directories(machine.root + "/f");
    ASSERT_TRUE(WadBuilder().map("E1M1", 10).write(machine.root + "/c/WADS/ONE.WAD"));
    ASSERT_TRUE(WadBuilder().map("E1M2", 10).write(machine.root + "/f/TWO.WAD"));

    // G is not mapped; C comes twice, in two letter cases.
    EXPECT_EQ(rescanCatalogue(0, "CdEGcF", "\\", &view, listError), 2);
    EXPECT_EQ(view.information, (Lines{"Drive(s) D:, E:, G: could not be searched."}));
    // Each PWAD once: the lines of the list without their dates and times.
    Lines lines;
    std::string list = machine.read("c/PWAD.LST");
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find("\r\n", at);
        std::string line = list.substr(at, end - at);
        const bool pwadLine = line.size() > 1 && line[1] != ':' && line[0] != '>';
        lines.push_back(pwadLine ? line.substr(0, line.find(' ', line.find(' ') + 1)) : line);
        at = end + 2;
    }
    EXPECT_EQ(lines, (Lines{"C:\\WADS", "ONE 288", ">E1M1 100", "F:", "TWO 288", ">E1M2 100"})) << list;
    EXPECT_EQ(pwadCount, 2) << "every PWAD once";
    EXPECT_EQ(std::string(pwadFullPath(*pwadCatalogue)), "C:\\WADS\\ONE.WAD");
    EXPECT_EQ(std::string(pwadFullPath(*pwadCatalogue->next)), "F:\\TWO.WAD");

    // A start directory (RootDir) missing on one drive: that drive is named.
    machine.write("f/DOOM/THREE.WAD", WadBuilder().map("E1M3", 10).bytes());
    view.information.clear();
    EXPECT_EQ(rescanCatalogue(0, "CF", "\\DOOM", &view, listError), 1);
    EXPECT_EQ(view.information, (Lines{"Drive(s) C: could not be searched."}));
}

TEST_F(RescanTest, WhenNoDriveCouldBeSearchedTheOldListStays) {
    OddMachine machine("drive D = missing\n");
    ASSERT_TRUE(machine.ready);
    machine.write("c/PWAD.LST", oldList);
    EXPECT_EQ(rescanCatalogue(0, "DX", "\\", &view, listError), 0);
    EXPECT_EQ(view.information, (Lines{"Drive(s) D:, X: could not be searched. The old PWAD list is kept."}));
    EXPECT_EQ(machine.read("c/PWAD.LST"), oldList);
    EXPECT_EQ(pwadCount, 1);
    EXPECT_FALSE(fs::exists(machine.root + "/c/PWAD.TMP"));
    EXPECT_STREQ(listError, "");

    // Searched but nothing found: the list goes, as before.
    view.information.clear();
    EXPECT_EQ(rescanCatalogue(0, "C", "\\", &view, listError), 0);
    EXPECT_FALSE(fs::exists(machine.root + "/c/PWAD.LST"));
    EXPECT_EQ(view.information, (Lines{noPwadsMessage}));
}

TEST_F(RescanTest, TheMachineRefusesDrivesOnTheHostsProcessViews) {
    OddMachine machine("drive P = /proc\ndrive S = /sys/kernel\ndrive L = proclink\ndrive D = d\n");
    ASSERT_TRUE(machine.ready);
    fs::create_directory_symlink("/proc/self", machine.root + "/proclink");
    fs::create_directories(machine.root + "/d");
    // The link is made after the machine was read: read it again.
    ASSERT_EQ(dos::useMachine(machine.root), 0);
    for (char letter : {'P', 'S', 'L'}) EXPECT_FALSE(dos::driveMapped(letter - 'A')) << letter;
    EXPECT_TRUE(dos::driveMapped('D' - 'A'));
    EXPECT_EQ(rescanCatalogue(0, "PSL", "\\", &view, listError), 0);
    EXPECT_EQ(view.information.front(), "Drive(s) P:, S:, L: could not be searched. The old PWAD list is kept.");
}

// ---- One rescan at a time ------------------------------------------------------

TEST_F(RescanTest, ASecondRescanSaysAnotherIsScanning) {
    OddMachine machine("");
    ASSERT_TRUE(machine.ready);
    machine.write("c/PWAD.LST", oldList);
    ASSERT_TRUE(WadBuilder().map("E1M1", 10).write(machine.root + "/c/NEW.WAD"));
    {
        // Another front end's rescan holds the catalogue.
        FileLock other;
        ASSERT_EQ(other.acquire(frontEndLockName, catalogueLockSlot, false), 0);
        EXPECT_EQ(rescanCatalogue(0, "C", "\\", &view, listError), rescanBusy);
        EXPECT_EQ(view.information, (Lines{scanBusyMessage}));
        EXPECT_EQ(machine.read("c/PWAD.LST"), oldList);
        ASSERT_EQ(pwadCount, 1);
        EXPECT_STREQ(pwadCatalogue->name, "OLD");
    }
    view.information.clear();
    EXPECT_EQ(rescanCatalogue(0, "C", "\\", &view, listError), 1);
    EXPECT_TRUE(view.information.empty());
    EXPECT_STREQ(pwadCatalogue->name, "NEW");
}

TEST_F(RescanTest, AStalePwadTmpIsReplacedAndOneBeingWrittenRefused) {
    OddMachine machine("");
    ASSERT_TRUE(machine.ready);
    ASSERT_TRUE(WadBuilder().map("E1M1", 10).write(machine.root + "/c/NEW.WAD"));
    machine.write("c/PWAD.TMP", std::string(100, '\0'));  // a killed scan's
    EXPECT_EQ(rescanCatalogue(0, "C", "\\", &view, listError), 1);
    EXPECT_FALSE(fs::exists(machine.root + "/c/PWAD.TMP"));
    EXPECT_EQ(machine.read("c/PWAD.LST").substr(0, 4), "C:\r\n");

    // A scan that did not take the lock is still writing its own: this one
    // does not write into it.
    machine.write("c/PWAD.TMP", "theirs");
    int theirs = ::open((machine.root + "/c/PWAD.TMP").c_str(), O_RDWR);
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_len = 1;
    ASSERT_EQ(::fcntl(theirs, F_OFD_SETLK, &region), 0);
    EXPECT_EQ(rescanCatalogue(0, "C", "\\", &view, listError), 0);
    EXPECT_STREQ(listError, "BasicFileIO: File exists");
    EXPECT_EQ(machine.read("c/PWAD.TMP"), "theirs");
    ::close(theirs);
}

// ---- More than the catalogue takes ---------------------------------------------

TEST_F(RescanTest, AScanOfMoreThanAThousandSaysHowManyAndHowManyTheListHolds) {
    OddMachine machine("");
    ASSERT_TRUE(machine.ready);
    const std::string wad = WadBuilder().map("E1M1", 10).bytes();
    for (int i = 0; i < 1003; ++i) machine.write("c/W" + std::to_string(i / 200) + "/P" + std::to_string(i) + ".WAD", wad);
    EXPECT_EQ(rescanCatalogue(0, "C", "\\", &view, listError), 1003);
    EXPECT_EQ(pwadCount, 1000);
    ASSERT_GE(view.details.size(), 2u);
    const Lines last(view.details.end() - 2, view.details.end());
    EXPECT_EQ(last, (Lines{"1:PWADs Found: 1003", "2:The PWAD list holds the first 1000."}));
    EXPECT_TRUE(view.information.empty());
}

}  // namespace
