// The machine's record of aliases: what is written, and what is still read.
#include "platform/dos/alias_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

using dos::testing::TempMachine;

// Gathers the short names in the order the search returns them. Any non-zero result ends the loop,
// so a failed search and an empty directory both give an empty list.
std::vector<std::string> listed(const std::string& pattern) {
    std::vector<std::string> names;
    dos::FindData data;
    for (int rc = dos::findFirst(pattern, 0, data); rc == 0; rc = dos::findNext(data)) names.push_back(data.name);
    return names;
}

// Builds the key that starts a journal line and names a table file: device and inode in
// hexadecimal, such as 801-ff for device 0x801 and inode 255.
std::string keyOf(const std::string& hostDir) {
    struct stat info {};
    if (::stat(hostDir.c_str(), &info) != 0) return "?";
    char key[64];
    std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    return key;
}

TEST(AliasStore, PlainNamesInAnyCaseRecordNothing) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "WADS/doom.wad"), "a");
    TempMachine::writeFile(machine.hostPath('C', "WADS/Maps.Wad"), "b");
    TempMachine::writeFile(machine.hostPath('C', "WADS/PLAIN.WAD"), "c");
    EXPECT_EQ(listed("C:\\WADS\\*.*"), (std::vector<std::string>{"DOOM.WAD", "MAPS.WAD", "PLAIN.WAD"}));
    struct stat info {};
    // The stat has to fail: upper-casing gives these names again at each listing, so no journal
    // may appear. If one does, its text is printed with the failure.
    EXPECT_NE(::stat((machine.machineDir() + "/ALIASES/JOURNAL").c_str(), &info), 0)
        << TempMachine::readFile(machine.machineDir() + "/ALIASES/JOURNAL");
}

TEST(AliasStore, AliasesAreAppendedOnceAndReadByTheNextProcess) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "WADS/first long name.wad"), "a");
    TempMachine::writeFile(machine.hostPath('C', "WADS/second long name.wad"), "b");
    // The suffix "~1" leaves six of the eight base characters, so FIRSTLONGNAME is cut to FIRSTL.
    EXPECT_EQ(listed("C:\\WADS\\*.*"), (std::vector<std::string>{"FIRSTL~1.WAD", "SECOND~1.WAD"}));
    std::string journal = TempMachine::readFile(machine.machineDir() + "/ALIASES/JOURNAL");
    std::string key = keyOf(machine.hostPath('C', "WADS"));
    EXPECT_EQ(journal, key + "\tFIRSTL~1.WAD\tfirst long name.wad\n" + key + "\tSECOND~1.WAD\tsecond long name.wad\n");
    // Listed again by this process and by a new one: nothing more written.
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    // This name sorts before the other two but is recorded last, which shows that the journal is
    // appended to and not written anew in sorted order.
    TempMachine::writeFile(machine.hostPath('C', "WADS/another long one.wad"), "c");
    EXPECT_EQ(listed("C:\\WADS\\*.*"), (std::vector<std::string>{"ANOTHE~1.WAD", "FIRSTL~1.WAD", "SECOND~1.WAD"}));
    EXPECT_EQ(TempMachine::readFile(machine.machineDir() + "/ALIASES/JOURNAL"),
              journal + key + "\tANOTHE~1.WAD\tanother long one.wad\n");
}

TEST(AliasStore, TableFilesOfOneDirectoryAndTheJournalAreReadTogether) {
    TempMachine machine("C");
    TempMachine::writeFile(machine.hostPath('C', "WADS/first long name.wad"), "a");
    TempMachine::writeFile(machine.hostPath('C', "WADS/second long name.wad"), "b");
    TempMachine::writeFile(machine.hostPath('C', "WADS/third long name.wad"), "c");
    // The key is taken before the first listing, so that the records can be planted under it.
    std::string key = keyOf(machine.hostPath('C', "WADS"));
    ::mkdir((machine.machineDir() + "/ALIASES").c_str(), 0755);
    // A table file as earlier versions wrote it, the journal after it (its
    // line wins), and half a line a writer that died left behind.
    TempMachine::writeFile(machine.machineDir() + "/ALIASES/" + key,
                           "FIRSTL~7.WAD\tfirst long name.wad\nSECOND~4.WAD\tsecond long name.wad\n");
    // The second line lacks both the end of the host name and the newline.
    TempMachine::writeFile(machine.machineDir() + "/ALIASES/JOURNAL",
                           key + "\tSECOND~5.WAD\tsecond long name.wad\n" + key + "\tTHIRDL~9.WAD\tthird");
    // Selecting the machine again makes the listing below start from the planted records.
    ASSERT_EQ(dos::useMachine(machine.machineDir()), 0);
    // ~7 comes from the table file alone, ~5 from the journal over the table's ~4. The torn line
    // reserves nothing, so the third name gets the lowest number, not 9.
    EXPECT_EQ(listed("C:\\WADS\\*.*"), (std::vector<std::string>{"FIRSTL~7.WAD", "SECOND~5.WAD", "THIRDL~1.WAD"}));
    // The table file is only read: the newer ~5 is not copied into it.
    EXPECT_EQ(TempMachine::readFile(machine.machineDir() + "/ALIASES/" + key),
              "FIRSTL~7.WAD\tfirst long name.wad\nSECOND~4.WAD\tsecond long name.wad\n");
    // The half line, left by a writer that died, made way for the new one.
    EXPECT_EQ(TempMachine::readFile(machine.machineDir() + "/ALIASES/JOURNAL"),
              key + "\tSECOND~5.WAD\tsecond long name.wad\n" + key + "\tTHIRDL~1.WAD\tthird long name.wad\n");
}

}  // namespace
