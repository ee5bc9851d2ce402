/*
 * Checks how response files turn into arguments: text is split into words, and a file named on the
 * command line is replaced by its words, also when one file names another. expandResponseFiles()
 * reads through a function it is given, so most cases run on a map in memory. The last test reads
 * real files of a temporary machine.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/dos/tests/temp_machine.h"
#include "platform/gameport/response_file.h"

namespace gameport {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
    const char* text;
    Words words;
};

TEST(ResponseFile, SplitsAsTheGameDoes) {
    // Blanks, tabs, CR and LF separate words, and a run of them makes no empty word. Quotes keep
    // blanks together and are dropped; "" is the one way to get an empty word.
    const SplitCase cases[] = {
        {"-warp 1 1\r\n-skill 4\r\n", {"-warp", "1", "1", "-skill", "4"}},
        {"-answer \r\n-9600 \r\n", {"-answer", "-9600"}},
        {"\t-file\tA.WAD\nB.WAD", {"-file", "A.WAD", "B.WAD"}},
        {"-file \"/tmp/my wads/x.wad\" -fast", {"-file", "/tmp/my wads/x.wad", "-fast"}},
        {"-dial \"\"", {"-dial", ""}},
        {"-file \"unclosed quote runs on", {"-file", "unclosed quote runs on"}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitResponseText(c.text), c.words) << "text: " << c.text;
    }
}

// A reader over an in-memory set of files.
ResponseReader readerOf(const std::map<std::string, std::string>& files) {
    // The map is captured by copy, so the reader stays valid after the caller's map is gone.
    return [files](const std::string& name, std::string& text) {
        auto found = files.find(name);
        if (found == files.end()) return false;
        text = found->second;
        return true;
    };
}

TEST(ResponseFile, ExpandsInPlaceAndNested) {
    std::map<std::string, std::string> files = {
        {"A.RSP", "-warp 2 3\r\n@B.RSP\r\n-fast\r\n"},
        {"B.RSP", "-skill 4\r\n"},
        {"C.RSP", "-nomonsters"},
    };
    Words expanded;
    std::string error;
    ASSERT_TRUE(expandResponseFiles({"-devparm", "@A.RSP", "-response", "C.RSP", "-turbo", "120"}, readerOf(files),
                                    expanded, error))
        << error;
    // @A.RSP gives -warp 2 3, then the -skill 4 of B.RSP in the place of @B.RSP, then -fast.
    // "-response C.RSP" is the other spelling of @C.RSP, and both of its words disappear.
    EXPECT_EQ(expanded, (Words{"-devparm", "-warp", "2", "3", "-skill", "4", "-fast", "-nomonsters", "-turbo", "120"}));
}

TEST(ResponseFile, MissingOrLoopingFileIsAnError) {
    std::map<std::string, std::string> files = {{"LOOP.RSP", "-fast @LOOP.RSP"}};
    Words expanded;
    std::string error;
    EXPECT_FALSE(expandResponseFiles({"@NONE.RSP"}, readerOf(files), expanded, error));
    EXPECT_EQ(error, "cannot read response file NONE.RSP");
    EXPECT_FALSE(expandResponseFiles({"@"}, readerOf(files), expanded, error));
    // Each reading of LOOP.RSP asks for LOOP.RSP again, so a limit on the depth has to end it.
    EXPECT_FALSE(expandResponseFiles({"@LOOP.RSP"}, readerOf(files), expanded, error));
    EXPECT_EQ(error, "response files nest too deep");
}

TEST(ResponseFile, MachineReaderTakesDosAndHostPaths) {
    dos::testing::TempMachine machine("C");
    ASSERT_EQ(machine.useResult(), 0);
    std::string host = machine.hostPath('C', "Zorbin/zorbin.rsp");
    ASSERT_TRUE(machine.writeFile(host, "-warp 1 1\r\n"));
    std::string text;
    EXPECT_TRUE(readMachineResponseFile("C:\\ZORBIN\\ZORBIN.RSP", text));
    EXPECT_EQ(text, "-warp 1 1\r\n");
    // Cleared so that the text of the first read cannot satisfy the second check.
    text.clear();
    EXPECT_TRUE(readMachineResponseFile(host, text));
    EXPECT_EQ(text, "-warp 1 1\r\n");
    EXPECT_FALSE(readMachineResponseFile("C:\\ZORBIN\\OTHER.RSP", text));
    EXPECT_FALSE(readMachineResponseFile("Q:\\ZORBIN.RSP", text));
}

}  // namespace
}  // namespace gameport
