// Description files: the built-in defaults, the exact text a description is
// written as, the yes/no readings, texts cut to their fields, and keys added
// to a file that lacks them without disturbing what it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/tests/scratch_drive.h"
#include "dialogs/pdf_io.h"
#include "platform/tui/tests/core_tmux_pane.h"

namespace {

// The description of a fresh installation.
PwadDescription defaults() {
    // The braces zero the whole record, so the copied texts are zero-padded to the end of their
    // fields and the flags not set below are 0. sameBytes depends on that.
    PwadDescription d{};
    std::strcpy(d.originalAuthor, "Who made the original");
    std::strcpy(d.author, "Who added the finishing touches");
    std::strcpy(d.age, "66");
    std::strcpy(d.contactVia, "email");
    std::strcpy(d.contactAt, "author@example.com");
    std::strcpy(d.description, "A Night In Hell");
    std::strcpy(d.targetGame, "DOOM II");
    std::strcpy(d.mapEditorUsed, "DMapEdit v4 BETA 13");
    d.multiPlayer = 1;
    d.skill45 = 1;
    return d;
}

// Bytes behind a text's terminator count too: two records whose strings read alike still differ if
// one has leftovers there. Expected records therefore start out zeroed.
bool sameBytes(const PwadDescription& a, const PwadDescription& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A byte the read skips keeps 0x5A and cannot match the zero padding of an expected record, so a
// text that is copied without clearing the rest of its field fails as well.
PwadDescription readFrom(const char* path) {
    PwadDescription d;
    std::memset(&d, 0x5A, sizeof d);  // every byte must be written by the read
    PDFIO file(path);
    file.readDescription(d);
    return d;
}

// The store opens a new file's first section with an empty line.
const char* const defaultText =
    "\r\n"
    "[AuthorInfo]\r\n"
    "OriginalAuthor = Who made the original\r\n"
    "Author = Who added the finishing touches\r\n"
    "Age = 66\r\n"
    "ContactAuthorVia = email\r\n"
    "ContactAuthorAt = author@example.com\r\n"
    "\r\n"
    "[FileInfo]\r\n"
    "Description = A Night In Hell\r\n"
    "TargetGame = DOOM II\r\n"
    "MapEditorUsed = DMapEdit v4 BETA 13\r\n"
    "MultiPlayer = Yes\r\n"
    "ContainsMusic = No\r\n"
    "ContainsSounds = No\r\n"
    "ContainsGraphix = No\r\n"
    "KeysRequired = No\r\n"
    "SkillLevel1and2 = No\r\n"
    "SkillLevel3 = No\r\n"
    "SkillLevel4and5 = Yes\r\n"
    "IncludesDemo = No\r\n";

TEST(PdfIo, AMissingFileGivesTheBuiltInDefaultsAndCreatesNothing) {
    ScratchDrive drive;
    EXPECT_TRUE(sameBytes(readFrom("C:\\NONE.PDF"), defaults()));
    // By now the PDFIO object inside readFrom is gone, so a file created as late as its
    // destruction would be noticed too.
    EXPECT_FALSE(drive.exists("NONE.PDF"));
}

TEST(PdfIo, WritesEveryKeyInRecordOrderWithYesAndNo) {
    ScratchDrive drive;
    {
        // The inner block ends the object's life before the file is read back, so the comparison
        // sees what is left once the writer is gone.
        PDFIO file("C:\\NEW.PDF");
        EXPECT_EQ(file.writeDescription(defaults()), 1);
    }
    EXPECT_EQ(drive.readFile("NEW.PDF"), defaultText);
}

TEST(PdfIo, TheShippedExampleIsADescriptionInTheFormTheProgramWrites) {
    ScratchDrive drive;
    // Binary mode keeps the \r\n line ends as they are stored; the byte comparison at the end
    // needs them untranslated.
    std::ifstream shipped(tui::testing::binDir() + "/EXAMPLE.PDF", std::ios::binary);
    ASSERT_TRUE(shipped) << "EXAMPLE.PDF is not beside the programs";
    // Braces, because with parentheses this line could be parsed as the declaration of a function.
    const std::string text{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    drive.writeFile("EXAMPLE.PDF", text);

    PwadDescription expected{};
    std::strcpy(expected.originalAuthor, "Dana Okonkwo");
    std::strcpy(expected.author, "Dana Okonkwo and Lee Varga");
    std::strcpy(expected.age, "27");
    std::strcpy(expected.contactVia, "email");
    std::strcpy(expected.contactAt, "dana.okonkwo@example.net");
    std::strcpy(expected.description, "The Flooded Refinery, three maps");
    std::strcpy(expected.targetGame, "DOOM II");
    std::strcpy(expected.mapEditorUsed, "DMapEdit v4 BETA 13");
    // containsSounds and includesDemo are the two flags left at 0.
    expected.multiPlayer = expected.containsMusic = expected.containsGraphix = expected.keysRequired = 1;
    expected.skill12 = expected.skill3 = expected.skill45 = 1;
    EXPECT_TRUE(sameBytes(readFrom("C:\\EXAMPLE.PDF"), expected));

    // Written by the program, the same description is the same bytes.
    {
        // A new file name makes the writer lay out the whole text itself. Writing over EXAMPLE.PDF
        // could pass merely by leaving its lines alone.
        PDFIO file("C:\\AGAIN.PDF");
        ASSERT_EQ(file.writeDescription(expected), 1);
    }
    EXPECT_EQ(drive.readFile("AGAIN.PDF"), text);
}

// The values are chosen to differ from the defaults, so a key that was not written or not read
// shows up: multiPlayer and skill45 are 0 here although they default to 1, and five flags that
// default to 0 are set.
TEST(PdfIo, EveryFieldReadsBackAsWritten) {
    ScratchDrive drive;
    PwadDescription d{};
    std::strcpy(d.originalAuthor, "A. Original With Forty Characters In It!");
    std::strcpy(d.author, "Finisher");
    // The leading zero must survive, which holds only while the age is handled as text.
    std::strcpy(d.age, "07");
    std::strcpy(d.contactVia, "snailmail");
    std::strcpy(d.contactAt, "555-0199");
    // d.description stays empty: a cleared field must not come back as its default.
    std::strcpy(d.targetGame, "DOOM");
    std::strcpy(d.mapEditorUsed, "Some Editor 1.0");
    d.containsMusic = d.containsGraphix = d.skill12 = d.skill3 = d.includesDemo = 1;
    ASSERT_EQ(std::strlen(d.originalAuthor), 40u);
    {
        PDFIO file("C:\\ROUND.PDF");
        ASSERT_EQ(file.writeDescription(d), 1);
    }
    EXPECT_TRUE(sameBytes(readFrom("C:\\ROUND.PDF"), d));
    // An unchanged record written again leaves the text as it was.
    const std::string before = drive.readFile("ROUND.PDF");
    {
        // This time the keys already exist, so each must be replaced in place: a second copy of a
        // key or an extra empty line would change the text.
        PDFIO file("C:\\ROUND.PDF");
        ASSERT_EQ(file.writeDescription(d), 1);
    }
    EXPECT_EQ(drive.readFile("ROUND.PDF"), before);
}

// Each value is read once by a flag that defaults to yes and once by one that defaults to no.
// Equal results mean the value was recognised; 1 and 0 mean it was not and each flag kept its
// default. So "10 maps" reads as yes and "0x1" as no, while "Y", "-1" and an empty value decide
// nothing.
TEST(PdfIo, YesAndNoReadings) {
    const struct {
        const char* value;
        int multiPlayer;    // default yes
        int containsMusic;  // default no
    } cases[] = {
        {"Yes", 1, 1},     {"yEs", 1, 1},   {"TRUE", 1, 1}, {"true", 1, 1}, {"1", 1, 1},
        {"10 maps", 1, 1}, {"No", 0, 0},    {"nO", 0, 0},   {"False", 0, 0}, {"0", 0, 0},
        {"0x1", 0, 0},     {"maybe", 1, 0}, {"Y", 1, 0},    {"", 1, 0},      {"-1", 1, 0},
    };
    for (const auto& c : cases) {
        ScratchDrive drive;
        drive.writeFile("FLAGS.PDF", std::string("[FileInfo]\r\nMultiPlayer = ") + c.value +
                                         "\r\nContainsMusic = " + c.value + "\r\n");
        const PwadDescription d = readFrom("C:\\FLAGS.PDF");
        EXPECT_EQ(+d.multiPlayer, c.multiPlayer) << c.value;  // copied: the field is unaligned
        EXPECT_EQ(+d.containsMusic, c.containsMusic) << c.value;
    }
}

// The texts keep 40, 2, 12, 20 and 25 characters, each followed by a terminator. "carrier pigeon",
// for example, has 14 characters and loses its last two, and age 123 becomes "12" rather than
// being rejected.
TEST(PdfIo, LongTextsAreCutToTheirFields) {
    ScratchDrive drive;
    drive.writeFile("LONG.PDF",
                    "[AuthorInfo]\r\n"
                    "OriginalAuthor = 0123456789012345678901234567890123456789TAIL\r\n"
                    "Age = 123\r\n"
                    "ContactAuthorVia = carrier pigeon\r\n"
                    "[FileInfo]\r\n"
                    "TargetGame = DOOM II and also DOOM I\r\n"
                    "MapEditorUsed = 01234567890123456789012345678\r\n");
    const PwadDescription d = readFrom("C:\\LONG.PDF");
    EXPECT_STREQ(d.originalAuthor, "0123456789012345678901234567890123456789");
    EXPECT_STREQ(d.age, "12");
    EXPECT_STREQ(d.contactVia, "carrier pige");
    EXPECT_STREQ(d.targetGame, "DOOM II and also DOO");
    EXPECT_STREQ(d.mapEditorUsed, "0123456789012345678901234");
}

TEST(PdfIo, MissingKeysTakeDefaultsAndWritingAddsThemKeepingTheRest) {
    ScratchDrive drive;
    const std::string original =
        "; made by hand\r\n"
        "[AuthorInfo]\r\n"
        "Author = Hand Writer\r\n"
        "Homepage = none\r\n"
        "\r\n"
        "[FileInfo]\r\n"
        "ContainsMusic = yes\r\n";
    drive.writeFile("PART.PDF", original);
    PwadDescription expected = defaults();
    // The default author is longer than "Hand Writer". Without the clearing, its tail would stay
    // behind the new terminator and the byte comparison would fail.
    std::memset(expected.author, 0, sizeof expected.author);
    std::strcpy(expected.author, "Hand Writer");
    expected.containsMusic = 1;
    PwadDescription d = readFrom("C:\\PART.PDF");
    EXPECT_TRUE(sameBytes(d, expected));
    {
        PDFIO file("C:\\PART.PDF");
        ASSERT_EQ(file.writeDescription(d), 1);
    }
    const std::string written = drive.readFile("PART.PDF");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file still begins with the hand-made comment and heading.
    EXPECT_EQ(written.rfind("; made by hand\r\n[AuthorInfo]\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("Homepage = none\r\n"), std::string::npos) << written;
    // The file said "yes": a flag that is already present is rewritten in the program's own
    // spelling, whereas the unknown Homepage key is left alone.
    EXPECT_NE(written.find("ContainsMusic = Yes\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("IncludesDemo = No\r\n"), std::string::npos) << written;
    EXPECT_TRUE(sameBytes(readFrom("C:\\PART.PDF"), expected));
}

}  // namespace
