/*
 * Checks the text helpers with tables of inputs and expected results, one group each for letter
 * case, blanks, words and fixed-size fields. The inputs sit at the edges: the characters next to
 * the letter ranges, empty and all-blank text, embedded zero bytes, and fields that are exactly
 * full, too small or unterminated. Field tests compare the whole array and not just its text, so
 * stale bytes behind the terminator count as failures.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The characters @, [, ` and { are the direct neighbours of A..Z and a..z, so a range that is off
// by one would change them. The last check passes a length because its text has a zero byte in the
// middle.
TEST(TextCaseTest, FoldsTheAsciiLettersOnly) {
    // Bytes beyond ASCII (here Latin-1 and UTF-8 letters) stay as they are.
    EXPECT_EQ(text::upper("doom2.wad \xe9\xc3\xa9 [x]@`{"), "DOOM2.WAD \xe9\xc3\xa9 [X]@`{");
    EXPECT_EQ(text::lower("DOOM2.WAD \xc9\xc3\x89 [X]@`{"), "doom2.wad \xc9\xc3\x89 [x]@`{");
    EXPECT_EQ(text::upper('z'), 'Z');
    EXPECT_EQ(text::lower('@'), '@');
    EXPECT_EQ(text::upper(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(TextCaseTest, ComparesWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool prefix;
    };
    // The second text is the prefix looked for in the first, so "Bobby" starts with "bOB" but
    // "Bob" does not start with "Bobby". The last two pairs differ by 32, just as a capital and
    // its small letter do, and must still count as different.
    const Case cases[] = {
        {"-Response", "-response", true, true},
        {"Bobby", "bOB", false, true},
        {"Bob", "Bobby", false, false},
        {"", "", true, true},
        {"x", "", false, true},
        {"\xe9", "\xc9", false, false},
        {"[", "{", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(text::startsWithIgnoringCase(c.a, c.b), c.prefix) << c.a << " / " << c.b;
    }
}

TEST(TextBlanksTest, TrimsTheGivenCharacters) {
    struct Case {
        std::string_view in;
        std::string_view set;
        std::string_view both, start, end;
    };
    // Blanks between words stay. Carriage return is not in the default set, so the last case comes
    // back whole: the \r at each end shields the blanks behind it.
    const Case cases[] = {
        {" \t a b \t", text::blanks, "a b", "a b \t", " \t a b"},
        {"   ", text::blanks, "", "", ""},
        {"", text::blanks, "", "", ""},
        {"x", text::blanks, "x", "x", "x"},
        {"\r key \r", " \t\r", "key", "key \r", "\r key"},
        {"\r key \r", text::blanks, "\r key \r", "\r key \r", "\r key \r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::trim(c.in, c.set), c.both) << '"' << c.in << '"';
        EXPECT_EQ(text::trimStart(c.in, c.set), c.start) << '"' << c.in << '"';
        EXPECT_EQ(text::trimEnd(c.in, c.set), c.end) << '"' << c.in << '"';
    }
    EXPECT_TRUE(text::isBlank('\t'));
    EXPECT_FALSE(text::isBlank('\r'));
}

TEST(TextWordsTest, SplitsAtSeparatorsAndDropsEmptyWords) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(text::splitWords("  -warp 1\t\t2  -fast "), (Words{"-warp", "1", "2", "-fast"}));
    EXPECT_EQ(text::splitWords(""), Words{});
    EXPECT_EQ(text::splitWords(" \t "), Words{});
    EXPECT_EQ(text::splitWords("one"), Words{"one"});
    // With ";" as the only separator, the doubled and the trailing one yield no empty words.
    EXPECT_EQ(text::splitWords("C:\\;;D:\\WADS;", ";"), (Words{"C:\\", "D:\\WADS"}));
}

TEST(TextFieldTest, CopiesCutToTheFieldWithTheRestZero) {
    struct Case {
        const char* from;
        std::string bytes;  // the whole field of 6 bytes afterwards
    };
    // Five characters are the most that fit beside the terminator; longer text is cut to the same
    // five.
    const Case cases[] = {
        {"abc", std::string("abc\0\0\0", 6)},
        {"abcde", std::string("abcde\0", 6)},
        {"abcdefgh", std::string("abcde\0", 6)},
        {"", std::string(6, '\0')},
        {nullptr, std::string(6, '\0')},
    };
    for (const Case& c : cases) {
        char field[6];
        // The filler makes each zero in the result one that copyField wrote.
        std::fill(std::begin(field), std::end(field), '#');
        text::copyField(field, sizeof field, c.from);
        EXPECT_EQ(std::string(field, sizeof field), c.bytes) << (c.from ? c.from : "(null)");
        std::fill(std::begin(field), std::end(field), '#');
        // Here the size 6 is deduced from the array type.
        text::copyField(field, c.from);
        EXPECT_EQ(std::string(field, sizeof field), c.bytes) << (c.from ? c.from : "(null)");
    }
    char field[6] = {'#', '#', '#', '#', '#', '#'};
    // A view's length decides, so the zero byte and what follows it are copied; the overload for C
    // strings would stop at "ab".
    text::copyField(field, 6, std::string_view("ab\0cd", 5));  // a view copies its bytes
    EXPECT_EQ(std::string(field, 6), std::string("ab\0cd\0", 6));
    text::copyField(field, 0, "x");
    // Size 0 must not write even a terminator, so the 'a' of the previous copy survives.
    EXPECT_EQ(field[0], 'a');
}

TEST(TextFieldTest, CopiesFromWithinTheFieldItself) {
    char field[8] = "abcdef";
    text::copyField(field, sizeof field, field);
    EXPECT_EQ(std::string(field, sizeof field), std::string("abcdef\0\0", 8));
    // Source and destination overlap. "cdef" moves to the front, and the old "ef" behind it has to
    // be cleared.
    text::copyField(field, sizeof field, field + 2);
    EXPECT_EQ(std::string(field, sizeof field), std::string("cdef\0\0\0\0", 8));
}

TEST(TextFieldTest, ReadsAFieldWithoutPassingItsEnd) {
    const char whole[6] = {'a', 'b', '\0', 'x', 'y', 'z'};
    EXPECT_EQ(text::fieldText(whole, sizeof whole), "ab");
    const char lost[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no terminator
    // The last byte is reserved for the terminator, so f is left out even though it holds a
    // letter.
    EXPECT_EQ(text::fieldText(lost, sizeof lost), "abcde");
    EXPECT_EQ(text::fieldText(lost, 0), "");
}

}  // namespace
