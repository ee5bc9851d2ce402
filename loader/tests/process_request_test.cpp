/*
 * Checks the request file ZEM.RSP from both ends: the code that splits a program path and writes
 * the file, and the code that loads it and reports a refusal. The file carries three lines, namely
 * directory, file name and arguments, and one test passes a request through writer and reader
 * together. The fixture gives those file tests a temporary machine with C:\ZORBIN as current
 * directory, because the reader gets a bare file name. Expected bytes are compared through the
 * host's view of the disk, so writer and reader cannot hide each other's mistakes.
 */
#include "loader/process_request.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_machine.h"

namespace {

// A machine whose C:\ZORBIN is the current DOS directory.
class RequestFileTest : public ::testing::Test {
protected:
    // The order matters: the machine has to be in use and the directory has to exist before DOS
    // can change into it. The reader tests pass "ZEM.RSP" without a path, so they depend on this
    // current directory.
    void SetUp() override {
        ASSERT_EQ(machine.useResult(), 0);
        ASSERT_TRUE(machine.makeDirs(host("")));
        ASSERT_EQ(dos::changeDirectory("C:\\ZORBIN"), 0);
    }
    // An empty name gives the directory itself, without a trailing slash; "ZEM.RSP" gives
    // ZORBIN/ZEM.RSP below the host's folder for drive C.
    std::string host(const std::string& name) const {
        return machine.hostPath('C', name.empty() ? "ZORBIN" : "ZORBIN/" + name);
    }
    std::string requestBytes() const { return machine.readFile(host("ZEM.RSP")); }
    bool requestExists() const { return std::filesystem::exists(host("ZEM.RSP")); }

    // GoogleTest builds a new fixture object for each test, so a request left by one test is not
    // in the way of the next.
    dos::testing::TempMachine machine{"C"};
};

// ---- splitProgramPath -------------------------------------------------------

struct SplitCase {
    const char* program;
    // When false, both outputs are expected to come back empty, not half filled.
    bool ok;
    const char* directory;
    const char* fileName;
};

TEST(SplitProgramPath, CutsAfterTheLastBackslash) {
    // The backslash stays with the directory, so directory plus name gives the program path again.
    // A path without a backslash is all name, and one that ends in a backslash is all directory;
    // neither is refused here.
    const SplitCase cases[] = {
        {"C:\\DOOM\\DOOM.EXE", true, "C:\\DOOM\\", "DOOM.EXE"},
        {"COMMAND.COM", true, "", "COMMAND.COM"},
        {"C:\\DMAPEDIT\\", true, "C:\\DMAPEDIT\\", ""},
        {"C:\\A\\B\\C\\EDIT.EXE", true, "C:\\A\\B\\C\\", "EDIT.EXE"},
        {"", true, "", ""},
        {"C:\\EDIT\\ABCDEFGHI.EXE", true, "C:\\EDIT\\", "ABCDEFGHI.EXE"},     // 13 characters
        {"C:\\EDIT\\ABCDEFGHIJ.EXE", false, "", ""},                        // 14: refused, not cut
    };
    for (const SplitCase& c : cases) {
        // Both strings start with old text, so a split that returned without setting them would
        // fail the comparison, in the refused row too.
        std::string directory = "old";
        std::string fileName = "old";
        EXPECT_EQ(splitProgramPath(c.program, directory, fileName), c.ok) << c.program;
        EXPECT_EQ(directory, c.directory) << c.program;
        EXPECT_EQ(fileName, c.fileName) << c.program;
    }
    std::string directory = "x";
    std::string fileName = "y";
    // A null path counts as an empty one and succeeds. It is writeProcessRequest that turns the
    // missing name into an error.
    EXPECT_TRUE(splitProgramPath(nullptr, directory, fileName));
    EXPECT_EQ(directory, "");
    EXPECT_EQ(fileName, "");
}

TEST(SplitProgramPath, RefusesADirectoryTheDriverCouldNotRead) {
    // The driver reads a directory line of at most 80 characters.
    std::string longDirectory = "C:\\" + std::string(77, 'D') + "\\";  // 81 characters
    std::string directory;
    std::string fileName;
    // X.EXE is well within the name limit, so the refusal can come only from the directory, whose
    // closing backslash counts: 3 + 77 + 1 = 81.
    EXPECT_FALSE(splitProgramPath((longDirectory + "X.EXE").c_str(), directory, fileName));
    // Takes out the first D, at index 3 just behind "C:\", which leaves 3 + 76 + 1 = 80, the
    // longest directory accepted.
    longDirectory.erase(3, 1);  // 80
    EXPECT_TRUE(splitProgramPath((longDirectory + "X.EXE").c_str(), directory, fileName));
    EXPECT_EQ(directory, longDirectory);
}

// ---- writeProcessRequest ----------------------------------------------------

struct WriteCase {
    const char* program;
    const char* args;
    const char* bytes;
};

TEST_F(RequestFileTest, WritesThreeLinesEndedByCarriageReturnAndLineFeed) {
    // A program without a directory still gets an empty first line, and empty arguments an empty
    // third one, so the name is on the second line in every row.
    const WriteCase cases[] = {
        {"C:\\DOOM\\DOOM.EXE", "@C:\\ZORBIN\\ZORBIN.RSP", "C:\\DOOM\\\r\nDOOM.EXE\r\n@C:\\ZORBIN\\ZORBIN.RSP\r\n"},
        {"COMMAND.COM", "", "\r\nCOMMAND.COM\r\n\r\n"},
        {"C:\\DMAPEDIT\\DMAPEDIT.EXE", "C:\\WADS\\MY-MAP.WAD -x", "C:\\DMAPEDIT\\\r\nDMAPEDIT.EXE\r\nC:\\WADS\\MY-MAP.WAD -x\r\n"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(writeProcessRequest("C:\\ZORBIN", c.program, c.args), requestWritten) << c.program;
        // The rows write to the same file, so this also shows that the old content is replaced
        // whole: the second row's 17 bytes follow the first row's 43, and a leftover tail would
        // show.
        EXPECT_EQ(requestBytes(), c.bytes) << c.program;
    }
    // Null arguments give the same file as empty ones: the third line is there but holds nothing.
    EXPECT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM\\DOOM.EXE", nullptr), requestWritten);
    EXPECT_EQ(requestBytes(), "C:\\DOOM\\\r\nDOOM.EXE\r\n\r\n");
}

TEST_F(RequestFileTest, ARootProgramDirectoryWritesIntoTheRoot) {
    // In DOS "C:ZEM.RSP" would mean the current directory of drive C, here C:\ZORBIN. Finding the
    // file in the root shows that a backslash goes between the directory and the name.
    EXPECT_EQ(writeProcessRequest("C:", "COMMAND.COM", ""), requestWritten);
    EXPECT_EQ(machine.readFile(machine.hostPath('C', "ZEM.RSP")), "\r\nCOMMAND.COM\r\n\r\n");
}

struct RefusedCase {
    const char* program;
    int16_t result;
};

TEST_F(RequestFileTest, ARequestThatCannotBeWrittenRemovesThePreviousOne) {
    // Three ways to have no usable name: no path at all, a path that ends in its directory, and a
    // name of 14 characters, one over the limit.
    const RefusedCase cases[] = {
        {"", requestNoProgram},
        {"C:\\DMAPEDIT\\", requestNoProgram},
        {"C:\\EDIT\\ABCDEFGHIJ.EXE", requestNoProgram},
    };
    for (const RefusedCase& c : cases) {
        // Written again for each row, since the row before removed it; without a file in place the
        // check for its absence would prove nothing.
        ASSERT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM\\DOOM.EXE", "-old"), requestWritten);
        EXPECT_EQ(writeProcessRequest("C:\\ZORBIN", c.program, "-new"), c.result) << c.program;
        EXPECT_FALSE(requestExists()) << c.program;
    }
    ASSERT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM\\DOOM.EXE", "-old"), requestWritten);
    EXPECT_EQ(writeProcessRequest("C:\\ZORBIN", nullptr, "-new"), requestNoProgram);
    EXPECT_FALSE(requestExists());
}

TEST_F(RequestFileTest, AnEmptyProgramDirectoryWritesNothing) {
    // This file lies in the current directory, where a bare "ZEM.RSP" would lead if an empty
    // directory were simply joined to the name. It has to survive both calls.
    ASSERT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM\\DOOM.EXE", ""), requestWritten);
    EXPECT_EQ(writeProcessRequest("", "C:\\DOOM\\DOOM.EXE", ""), requestNoDirectory);
    EXPECT_EQ(writeProcessRequest(nullptr, "C:\\DOOM\\DOOM.EXE", ""), requestNoDirectory);
    EXPECT_TRUE(requestExists()) << "no directory names no file to remove";
}

TEST_F(RequestFileTest, AFileThatCannotBeCreatedIsResultOne) {
    // C:\NOWHERE is never made on this machine, so there is no place to create the file in.
    EXPECT_EQ(writeProcessRequest("C:\\NOWHERE", "C:\\DOOM\\DOOM.EXE", ""), requestCannotCreate);
    // A read-only request file cannot be replaced; it is not left to run again.
    ASSERT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM\\DOOM.EXE", "-old"), requestWritten);
    ::chmod(host("ZEM.RSP").c_str(), 0444);
    EXPECT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM\\DOOM.EXE", "-new"), requestCannotCreate);
    ProcessRequest request;
    // Asks only that the old request can no longer be loaded; whether the file is gone or still
    // there but refused makes no difference here.
    EXPECT_NE(loadProcessRequest("ZEM.RSP", request), RequestReadError::none);
}

// ---- loadProcessRequest -------------------------------------------------------

struct ReadCase {
    const char* what;
    std::string bytes;
    RequestReadError error;
    // The three texts are compared only in rows that expect no error; in the other rows they have
    // no effect.
    const char* directory;
    const char* fileName;
    const char* arguments;
};

// The three lines padded with a fourth line of blanks to `size` bytes.
std::string paddedTo(size_t size) {
    // These three lines take 10 + 10 + 11 = 31 bytes. With the last line end that makes 33, the
    // smallest size that may be asked for; below it the unsigned subtraction would wrap round to a
    // huge count.
    std::string text = "C:\\DOOM\\\r\nDOOM.EXE\r\n-warp 1 1\r\n";
    // For 500 bytes this adds 500 - 31 - 2 = 467 blanks and a line end. The fourth line is longer
    // than any line limit tested here, yet the row expects success, so it must not be judged as a
    // request line.
    text += std::string(size - text.size() - 2, ' ') + "\r\n";
    return text;
}

TEST_F(RequestFileTest, ReaderTakesGoodFilesAndRefusesHostileOnes) {
    // 3 + 76 + 1 = 80 characters, the longest directory line taken. The rows one over the limit
    // put a single character in front of these strings.
    const std::string dir80 = "C:\\" + std::string(76, 'D') + "\\";
    // The reader allows names up to 29 characters, more than the 13 the writer lets through, so a
    // file made by other means can carry a longer name.
    const std::string name29(29, 'N');
    const std::string args128(128, 'a');
    // Only the name is required: a missing third line means no arguments, while a missing or empty
    // second line is an error. The row with the zero byte gives its length, 2 + 11 + 2 + 2 + 1 + 2
    // + 2 = 22, because a string built from the bare literal would stop at that byte.
    const ReadCase cases[] = {
        {"three lines", "C:\\DOOM\\\r\nDOOM.EXE\r\n@C:\\ZORBIN\\ZORBIN.RSP\r\n", RequestReadError::none, "C:\\DOOM\\",
         "DOOM.EXE", "@C:\\ZORBIN\\ZORBIN.RSP"},
        {"shell request", "\r\nCOMMAND.COM\r\n\r\n", RequestReadError::none, "", "COMMAND.COM", ""},
        {"empty file", "", RequestReadError::nameMissing, "", "", ""},
        {"one line", "C:\\DOOM\\\r\n", RequestReadError::nameMissing, "C:\\DOOM\\", "", ""},
        {"two lines", "C:\\DOOM\\\r\nDOOM.EXE\r\n", RequestReadError::none, "C:\\DOOM\\", "DOOM.EXE", ""},
        {"no line end", "C:\\DOOM\\\r\nDOOM.EXE\r\n-warp", RequestReadError::none, "C:\\DOOM\\", "DOOM.EXE", "-warp"},
        {"name without line end", "C:\\DOOM\\\r\nDOOM.EXE", RequestReadError::none, "C:\\DOOM\\", "DOOM.EXE", ""},
        {"bare line feeds", "C:\\DOOM\\\nDOOM.EXE\n-warp 1\n", RequestReadError::none, "C:\\DOOM\\", "DOOM.EXE", "-warp 1"},
        {"empty second line", "C:\\DOOM\\\r\n\r\n-warp 1\r\n", RequestReadError::nameMissing, "", "", ""},
        {"zero byte ends the text", std::string("\r\nCOMMAND.COM\r\n-x\0-y\r\n", 22), RequestReadError::none, "",
         "COMMAND.COM", "-x"},
        {"500 bytes", paddedTo(500), RequestReadError::none, "C:\\DOOM\\", "DOOM.EXE", "-warp 1 1"},
        {"501 bytes", paddedTo(501), RequestReadError::sizeInvalid, "", "", ""},
        {"directory of 80", dir80 + "\r\nDOOM.EXE\r\n\r\n", RequestReadError::none, dir80.c_str(), "DOOM.EXE", ""},
        {"directory of 81", "C" + dir80 + "\r\nDOOM.EXE\r\n\r\n", RequestReadError::lineTooLong, "", "", ""},
        {"name of 29", "\r\n" + name29 + "\r\n\r\n", RequestReadError::none, "", name29.c_str(), ""},
        {"name of 30", "\r\nX" + name29 + "\r\n\r\n", RequestReadError::lineTooLong, "", "", ""},
        {"arguments of 128", "\r\nA.EXE\r\n" + args128 + "\r\n", RequestReadError::none, "", "A.EXE", args128.c_str()},
        {"arguments of 129", "\r\nA.EXE\r\nb" + args128 + "\r\n", RequestReadError::lineTooLong, "", "", ""},
    };
    for (const ReadCase& c : cases) {
        ASSERT_TRUE(machine.writeFile(host("ZEM.RSP"), c.bytes)) << c.what;
        ProcessRequest request;
        const RequestReadError error = loadProcessRequest("ZEM.RSP", request);
        // The casts let a failure show plain numbers for the scoped enum.
        EXPECT_EQ(static_cast<int>(error), static_cast<int>(c.error)) << c.what;
        // A refused request has no texts to compare, and a result that differs from the expected
        // one was already reported above.
        if (error != RequestReadError::none || c.error != RequestReadError::none) continue;
        EXPECT_EQ(request.directory, c.directory) << c.what;
        EXPECT_EQ(request.fileName, c.fileName) << c.what;
        EXPECT_EQ(request.arguments, c.arguments) << c.what;
    }
}

TEST_F(RequestFileTest, AMissingOrReadOnlyFileIsNotFound) {
    ProcessRequest request;
    EXPECT_EQ(static_cast<int>(loadProcessRequest("ZEM.RSP", request)), static_cast<int>(RequestReadError::notFound));
    ASSERT_TRUE(machine.writeFile(host("ZEM.RSP"), "\r\nCOMMAND.COM\r\n\r\n"));
    ::chmod(host("ZEM.RSP").c_str(), 0444);
    // The content is a good request, so the refusal can come only from the file being read-only.
    // It gets the same answer as a missing file.
    EXPECT_EQ(static_cast<int>(loadProcessRequest("ZEM.RSP", request)), static_cast<int>(RequestReadError::notFound));
}

TEST_F(RequestFileTest, WhatTheWriterWritesTheReaderReads) {
    // The writer gets the full directory and the reader only the file name; they meet at one file
    // because C:\ZORBIN is current.
    ASSERT_EQ(writeProcessRequest("C:\\ZORBIN", "C:\\DOOM2\\DOOM2.EXE", "@C:\\ZORB-IN\\ZORBIN.RSP"), requestWritten);
    ProcessRequest request;
    ASSERT_EQ(static_cast<int>(loadProcessRequest("ZEM.RSP", request)), static_cast<int>(RequestReadError::none));
    EXPECT_EQ(request.directory, "C:\\DOOM2\\");
    EXPECT_EQ(request.fileName, "DOOM2.EXE");
    EXPECT_EQ(request.arguments, "@C:\\ZORB-IN\\ZORBIN.RSP");
}

// ---- readProcessRequest -------------------------------------------------------

struct MessageCase {
    const char* what;
    const char* bytes;  // null: no file
    const char* output;
};

TEST_F(RequestFileTest, ARefusalPrintsTwoLinesAndAnswersWhatTheMenuChose) {
    // A name of 30 characters, one more than the reader takes.
    const std::string tooLong = "\r\n" + std::string(30, 'N') + "\r\n\r\n";
    // One byte over the limit of 500, and without any line end. The expected message speaks of the
    // size, so the size has to be judged before the content.
    const std::string tooBig(501, 'x');
    // The texts are compared to the letter, and they differ in small ways: the missing file's
    // second line ends in "process", the others' in "process request".
    const MessageCase cases[] = {
        {"missing", nullptr,
         "External Process Response file (ZEM.RSP) not found.\nError: Fail to execute external process.\n"},
        {"too big", tooBig.c_str(),
         "External Process Response file (ZEM.RSP) size invalid.\n"
         "Error: Fail to execute external process request.\n"},
        {"no name", "C:\\DOOM\\\r\n\r\n-x\r\n",
         "External Process Response file (ZEM.RSP) content error.\n"
         "Error: [AppName] missing - Fail to execute external process request.\n"},
        {"line too long", tooLong.c_str(),
         "External Process Response file (ZEM.RSP) content error.\n"
         "Error: Fail to execute external process request.\n"},
    };
    for (const MessageCase& c : cases) {
        // Clears the row before, so that "missing" really has no file; removing a file that is not
        // there is no error.
        std::filesystem::remove(host("ZEM.RSP"));
        if (c.bytes != nullptr) {
            ASSERT_TRUE(machine.writeFile(host("ZEM.RSP"), c.bytes));
        }
        // Two different answers show that the menu's value is passed on and not a fixed one. The
        // file is not written again between them, so the second round also needs the first to have
        // left it alone.
        for (int16_t menuAnswer : {int16_t{1}, int16_t{2}}) {
            char* text = nullptr;
            size_t size = 0;
            std::FILE* console = open_memstream(&text, &size);
            ProcessRequest request;
            int menuRuns = 0;
            const int16_t state = readProcessRequest(request, console, [&] {
                ++menuRuns;
                return menuAnswer;
            });
            // The stream sets text and size when it is flushed or closed, so it has to be closed
            // before they are read; the buffer then belongs to the test, which frees it.
            std::fclose(console);
            EXPECT_EQ(state, menuAnswer) << c.what;
            EXPECT_EQ(menuRuns, 1) << c.what;
            EXPECT_EQ(std::string(text, size), c.output) << c.what;
            std::free(text);
        }
        if (c.bytes != nullptr) {
            EXPECT_EQ(requestBytes(), c.bytes) << c.what << ": the file is not changed";
        }
    }
}

TEST_F(RequestFileTest, AGoodRequestPrintsNothingAndSkipsTheMenu) {
    ASSERT_TRUE(machine.writeFile(host("ZEM.RSP"), "\r\nCOMMAND.COM\r\n\r\n"));
    char* text = nullptr;
    size_t size = 0;
    std::FILE* console = open_memstream(&text, &size);
    ProcessRequest request;
    bool menuShown = false;
    // The menu would answer 1, so the state 0 expected below cannot have come from it.
    const int16_t state = readProcessRequest(request, console, [&] {
        menuShown = true;
        return int16_t{1};
    });
    EXPECT_EQ(state, 0);
    // Closing comes before the check of size, which would not yet count text still held in the
    // stream.
    std::fclose(console);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(request.fileName, "COMMAND.COM");
    std::free(text);
}

}  // namespace
