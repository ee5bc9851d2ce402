/*
 * Checks what a search of folders offers: port programs known by their file names, and IWADs known
 * by their contents. Both searches get a list of folders, and what turns up twice is returned
 * once, from the folder listed first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/gameport/tests/empty_lump_wad.h"
#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/setup_search.h"

namespace gameport {
namespace {

using gameport::testing::wadOf;

TEST(SetupSearch, KnownPortsByNameInDirectoryOrder) {
    dos::testing::TempMachine machine("C");
    std::string first = machine.root() + "/bin";
    std::string second = machine.root() + "/games";
    auto program = [&](const std::string& path, mode_t mode) {
        ASSERT_TRUE(machine.writeFile(path, "#!/bin/sh\n"));
        // chmod() sets the mode exactly, whatever the umask made of the new file.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    program(second + "/chocolate-doom", 0755);
    program(first + "/dsda-doom", 0755);
    program(second + "/dsda-doom", 0755);
    program(first + "/crispy-doom", 0644);  // not executable: not a port to start
    program(second + "/woof", 0755);        // no profile of its own
    ASSERT_TRUE(machine.makeDirs(first + "/prboom-plus"));  // a directory
    // The order follows the ports, not the folders: chocolate-doom comes first although it lies in
    // the second folder.
    EXPECT_EQ(findKnownPorts({first, second, machine.root() + "/none"}),
              (std::vector<std::string>{second + "/chocolate-doom", first + "/dsda-doom"}));
}

TEST(SetupSearch, IwadsByContentsEachOnce) {
    dos::testing::TempMachine machine("C");
    std::string wads = machine.root() + "/wads";
    std::string more = machine.root() + "/more";
    ASSERT_TRUE(machine.writeFile(wads + "/doom2.wad", wadOf("IWAD", {"MAP01"})));
    ASSERT_TRUE(machine.writeFile(wads + "/Renamed.WAD", wadOf("IWAD", {"E1M1", "E2M1"})));
    ASSERT_TRUE(machine.writeFile(wads + "/maps.wad", wadOf("PWAD", {"MAP01"})));
    // Has the right magic but ends before the header does, so it is not listed.
    ASSERT_TRUE(machine.writeFile(wads + "/cut.wad", "IWAD"));
    ASSERT_TRUE(machine.writeFile(wads + "/notes.txt", wadOf("IWAD", {"MAP01"})));
    ASSERT_TRUE(machine.makeDirs(more));
    // A second name for doom2.wad: the search has to see that both lead to one file.
    ASSERT_EQ(::symlink((wads + "/doom2.wad").c_str(), (more + "/again.wad").c_str()), 0);
    ASSERT_TRUE(machine.writeFile(more + "/free.wad", wadOf("IWAD", {"MAP01", "FREEDOOM"})));
    // `wads` is listed twice, and its files must still come back once.
    std::vector<FoundIwad> found = findIwads({wads, more, wads});
    ASSERT_EQ(found.size(), 3u);
    // Within a folder names sort by byte value, so the capital R comes before the small d.
    EXPECT_EQ(found[0].path, wads + "/Renamed.WAD");
    EXPECT_EQ(found[0].identity.kind, IwadKind::doomRegistered);
    EXPECT_EQ(found[1].path, wads + "/doom2.wad");
    EXPECT_EQ(found[1].identity.kind, IwadKind::doom2);
    EXPECT_EQ(found[2].path, more + "/free.wad");
    EXPECT_EQ(found[2].identity.kind, IwadKind::freedoom2);
}

}  // namespace
}  // namespace gameport
