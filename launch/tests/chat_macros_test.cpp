// The chat macros in the game's DEFAULT.CFG: the rewrite of a configuration
// text (on a file as the real engine writes it and on hostile texts), and
// the exchange of DEFAULT.CFG, DEFAULT.NEW and DEFAULT.OLD on a machine,
// with its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "launch/chat_macros.h"

namespace {

using uitest::UiFixture;

// An environment variable that is set but empty counts as unset, so the path built into the
// program is used.
std::string sourceDir() {
    const char* env = std::getenv("ZORBIN_SOURCE_DIR");
    return env != nullptr && *env != '\0' ? env : ZORBIN_SOURCE_DIR_DEFAULT;
}

// DEFAULT.CFG as the real engine wrote it on quitting (LF line ends, the
// ten chatmacro lines last).
std::string engineConfig() {
    return dos::testing::TempMachine::readFile(sourceDir() + "/launch/tests/fixtures/DEFAULT.CFG");
}

// Each text carries its own index, so swapped or repeated macros show up in a comparison.
struct Macros {
    char text[macroCount][macroSize] = {};
    Macros() {
        for (int i = 0; i < macroCount; ++i) std::snprintf(text[i], macroSize, "macro %d", i);
    }
};

// The block expected after the kept lines: index 3 gives chatmacro3 "macro 3" with CR LF, even
// when the configuration itself uses LF. The texts are read as C strings, so each needs its
// terminator here.
std::string macroLines(const Macros& m) {
    std::string out;
    for (int i = 0; i < macroCount; ++i) out += "chatmacro" + std::to_string(i) + " \"" + m.text[i] + "\"\r\n";
    return out;
}

TEST(ChatMacroRewrite, EngineConfigKeepsEveryLineBeforeTheMacrosAndEndsWithTheTenNewOnes) {
    const std::string config = engineConfig();
    const size_t firstMacro = config.find("chatmacro0");
    ASSERT_NE(firstMacro, std::string::npos) << "fixture without macro lines";
    // With a macro line at offset 0 there would be no kept part, and the comparison below would
    // prove nothing about it.
    ASSERT_GT(firstMacro, 0u);
    Macros m;
    EXPECT_EQ(rewriteChatMacros(config, m.text), config.substr(0, firstMacro) + macroLines(m));
    EXPECT_EQ(chatMacroStart(config), firstMacro);
}

TEST(ChatMacroRewrite, Cases) {
    Macros m;
    const std::string longLine = "mouse_sensitivity " + std::string(300, '7') + "\r\n";
    // The case with bytes of every kind gives its length of 9 explicitly, because a plain literal
    // would end at the NUL after the first letter. In the shorter word case the closing
    // "chatmacro", with neither digit nor line end, already ends the copy, so only the 11 bytes
    // before it are kept.
    const struct {
        const char* what;
        std::string config;
        std::string kept;  // the part before the new macro lines
    } cases[] = {
        {"no macro line: everything copied", "a 1\r\nb 2\r\n", "a 1\r\nb 2\r\n"},
        {"a last line without a line end gets one", "a 1\r\nb 2", "a 1\r\nb 2\r\n"},
        {"capital letters end the copy", "a 1\r\nCHATMACRO0 \"x\"\r\nb 2\r\n", "a 1\r\n"},
        {"mixed case ends the copy", "a 1\nChatMacro5 \"x\"\n", "a 1\n"},
        {"whatever follows the first macro line is dropped", "a 1\nchatmacro3 \"x\"\nkey_up 72\nchatmacro0 \"y\"\n", "a 1\n"},
        {"a shorter word is an ordinary line", "chatmacr 1\nchatmacro", "chatmacr 1\n"},
        {"a macro word inside a line does not count", "x chatmacro0\n", "x chatmacro0\n"},
        {"a line longer than any buffer is copied whole", longLine + "chatmacro0 \"\"\r\n", longLine},
        {"bytes of every kind are kept", std::string("a\0b\r\r\n\x80\xff\n", 9), std::string("a\0b\r\r\n\x80\xff\n", 9)},
        {"empty file", "", ""},
        {"macro line first", "chatmacro1 \"x\"\nfoo 1\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewriteChatMacros(c.config, m.text), c.kept + macroLines(m)) << c.what;
        // The kept part can be longer than the input when a line end was added: "a 1", CR LF, "b
        // 2" is 8 bytes but its kept part is 10, so the start is expected at 8, the end of the
        // input.
        EXPECT_EQ(chatMacroStart(c.config), std::min(c.kept.size(), c.config.size())) << c.what;
    }
}

// Inner quotes go out without any escape, and an empty macro still gets its line.
TEST(ChatMacroRewrite, MacroTextsAreWrittenUnchanged) {
    Macros m;
    std::strcpy(m.text[0], "");
    std::strcpy(m.text[1], "say \"hi\" now");
    // Filling all macroSize bytes overwrites the terminator, so the expected line holds exactly
    // macroSize letters. The macroLines helper would read past this field, which is why the lines
    // are searched for one by one.
    std::memset(m.text[9], 'X', macroSize);  // a field without terminator is read to its end only
    const std::string out = rewriteChatMacros("", m.text);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // nothing precedes the first macro line.
    EXPECT_EQ(out.rfind("chatmacro0 \"\"\r\nchatmacro1 ", 0), 0u);
    EXPECT_NE(out.find("chatmacro1 \"say \"hi\" now\"\r\n"), std::string::npos);
    EXPECT_NE(out.find("chatmacro9 \"" + std::string(macroSize, 'X') + "\"\r\n"), std::string::npos);
}

// Gives both games a directory but no DEFAULT.CFG; each test writes the files it needs, so a
// missing configuration is the starting state.
struct WriteChatMacrosTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        std::strcpy(settings().programs.game[0].Dir, "C:\\DOOM");
        std::strcpy(settings().programs.game[1].Dir, "C:\\DOOM2");
        std::filesystem::create_directories(drive.host("DOOM"));
        std::filesystem::create_directories(drive.host("DOOM2"));
        for (int i = 0; i < macroCount; ++i) std::snprintf(settings().Macro[i], macroSize, "zorbin %d", i);
    }
    std::string read(const std::string& name) { return drive.readFile(name); }
    bool exists(const std::string& name) { return drive.exists(name); }
    // Uses the macros as they stand at the call, so a test that changes one must do so first. It
    // calls the same rewrite as the code under test and therefore checks the file exchange, while
    // the ChatMacroRewrite tests check the text.
    std::string expected(const std::string& config) { return rewriteChatMacros(config, settings().Macro); }
};

TEST_F(WriteChatMacrosTest, ExchangesTheFilesAndKeepsTheOldOneByteForByte) {
    const std::string config = engineConfig();
    drive.writeFile("DOOM/DEFAULT.CFG", config);
    // An older copy is already there, so the exchange has to replace it and not merely create it.
    drive.writeFile("DOOM/DEFAULT.OLD", "stale");
    EXPECT_EQ(writeChatMacros(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read("DOOM/DEFAULT.CFG"), expected(config));
    EXPECT_EQ(read("DOOM/DEFAULT.OLD"), config);
    EXPECT_FALSE(exists("DOOM/DEFAULT.NEW"));
    // A literal line, independent of expected(), shows that the macros from the settings reached
    // the file.
    EXPECT_NE(read("DOOM/DEFAULT.CFG").find("chatmacro9 \"zorbin 9\"\r\n"), std::string::npos);
}

// Both directories hold a configuration with different text, so writing to the wrong one would
// show in either comparison.
TEST_F(WriteChatMacrosTest, DoomTwoUsesItsOwnDirectory) {
    settings().choices.DoomMode = 1;
    drive.writeFile("DOOM/DEFAULT.CFG", "doom one\n");
    drive.writeFile("DOOM2/DEFAULT.CFG", "doom two\n");
    EXPECT_EQ(writeChatMacros(), 1);
    EXPECT_EQ(read("DOOM/DEFAULT.CFG"), "doom one\n");
    EXPECT_EQ(read("DOOM2/DEFAULT.CFG"), expected("doom two\n"));
}

TEST_F(WriteChatMacrosTest, MissingConfigurationNamesTheGameAndDeletesOnlyTheOldCopy) {
    for (int mode = 0; mode < 2; ++mode) {
        // The boxes of the first pass would otherwise be counted in the second.
        boxes.clear();
        settings().choices.DoomMode = static_cast<int16_t>(mode);
        const std::string dir = mode == 0 ? "DOOM/" : "DOOM2/";
        drive.writeFile(dir + "DEFAULT.OLD", "old");
        EXPECT_EQ(writeChatMacros(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("Error opening DEFAULT.CFG in the ") + (mode == 0 ? "DOOM" : "DOOM2") +
                                     " directory.  ZORBIN's chat macros will not be used.");
        // Only the low byte is compared with the warning kind; the higher option bits are left out
        // of the check.
        EXPECT_EQ(boxes[0].options & 0xFF, tui::mfWarning);
        // The old copy goes even though the call fails, and no configuration is made up in place
        // of the missing one.
        EXPECT_FALSE(exists(dir + "DEFAULT.OLD"));
        EXPECT_FALSE(exists(dir + "DEFAULT.NEW"));
        EXPECT_FALSE(exists(dir + "DEFAULT.CFG"));
    }
}

TEST_F(WriteChatMacrosTest, NewFileThatCannotBeCreatedLeavesTheConfigurationAlone) {
    drive.writeFile("DOOM/DEFAULT.CFG", "keep me\n");
    // A file cannot be created under a name that a directory holds, which forces the failure
    // without changing any permissions.
    std::filesystem::create_directories(drive.host("DOOM/DEFAULT.NEW"));  // a directory in the way
    EXPECT_EQ(writeChatMacros(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error creating configuration file.  ZORBIN's chat macros cannot be used in game.");
    EXPECT_EQ(read("DOOM/DEFAULT.CFG"), "keep me\n");
}

TEST_F(WriteChatMacrosTest, OldCopyThatCannotBeReplacedKeepsTheConfigurationWhole) {
    // DEFAULT.OLD cannot be deleted (a directory of that name), so DEFAULT.CFG
    // cannot be renamed to it: the exchange stops with the old file in place
    // and no DEFAULT.NEW left over.
    drive.writeFile("DOOM/DEFAULT.CFG", "keep me\n");
    std::filesystem::create_directories(drive.host("DOOM/DEFAULT.OLD"));
    EXPECT_EQ(writeChatMacros(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error renaming DEFAULT.CFG to DEFAULT.OLD.  ZORBIN's chat macros will not be used.");
    EXPECT_EQ(boxes[0].options & 0xFF, tui::mfWarning);
    EXPECT_EQ(read("DOOM/DEFAULT.CFG"), "keep me\n");
    EXPECT_FALSE(exists("DOOM/DEFAULT.NEW"));
}

// The second run starts from a file that already ends with ten macro lines, and must replace them
// instead of adding ten more.
TEST_F(WriteChatMacrosTest, RunTwiceKeepsOnlyTheLatestOldCopy) {
    drive.writeFile("DOOM/DEFAULT.CFG", "first\n");
    EXPECT_EQ(writeChatMacros(), 1);
    // Taken before the second run, which moves this text to DEFAULT.OLD; the original "first" file
    // is then no longer kept.
    const std::string afterFirst = read("DOOM/DEFAULT.CFG");
    // A changed macro makes the two results differ, so the old and the new file cannot be mistaken
    // for each other.
    std::strcpy(settings().Macro[0], "changed");
    EXPECT_EQ(writeChatMacros(), 1);
    EXPECT_EQ(read("DOOM/DEFAULT.OLD"), afterFirst);
    EXPECT_EQ(read("DOOM/DEFAULT.CFG"), expected("first\n"));
    EXPECT_NE(read("DOOM/DEFAULT.CFG").find("chatmacro0 \"changed\"\r\n"), std::string::npos);
}

}  // namespace
