// ZORBIN.RSP: the composed text line by line for each kind of run, the
// unset test of network and serial values, texts that do not fit, and the
// file as written from the main window (its -file line, a file that cannot
// be created, a short write).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup.h"
#include "app/tests/ui_support.h"
#include "app/ui/main_window.h"
#include "core/settings.h"
#include "launch/response_file.h"

namespace {

// Settings as a fresh installation has them, with the skill of the example
// (index 3) and everything that adds lines cleared.
Settings baseSettings() {
    // Zeroed before the defaults go in, so no field is left indeterminate. The fields set below
    // are pinned because the expected texts depend on them; Skill is an index from 0, so 3 gives
    // "-skill 4".
    Settings s{};
    resetToDefaults(s);
    s.choices.Skill = 3;
    s.choices.GamePlay = 0;
    s.choices.Monsters = 0;
    s.choices.DoomMode = modeDoom;
    s.choices.Episode = 0;
    s.programs.UseSelectedPwad = 0;
    return s;
}

// Taking the array by reference lets N follow the field's own size. A text too long for it is cut
// and still terminated, so a case cannot write into the next field.
template <size_t N>
void setText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// One row of the table: `change` edits fresh base settings and inputs, so a row states just what
// differs from the two-line example.
struct ComposeCase {
    const char* name;
    std::function<void(Settings&, ResponseInputs&)> change;
    const char* expected;
};

// Returns what was collected even when composing fails, so a test can look at the partial text;
// `fits` may be left out where only the text matters.
std::string compose(const Settings& s, const ResponseInputs& in, bool* fits = nullptr) {
    ResponseText out;
    const bool ok = composeGameResponse(s, in, out);
    if (fits) *fits = ok;
    return std::string(out.text(), static_cast<size_t>(out.size()));
}

TEST(ResponseFile, LinesOfEachRunKind) {
    // The expected texts fix the order of the lines as well as their wording: saved game, timer,
    // turbo and developer mode come before -warp and -skill; monsters, play mode, -file and the
    // lines of the run kind come after.
    const ComposeCase cases[] = {
        {"the two-line example", [](Settings&, ResponseInputs&) {}, "-warp 1 1\r\n-skill 4\r\n"},
        {"seventh map of episode 2",
         [](Settings& s, ResponseInputs& in) {
             // Episode and map are both indexes from 0: episode 1 with warpIndex 6 becomes "-warp
             // 2 7".
             s.choices.Episode = 1;
             in.warpIndex = 6;
         },
         "-warp 2 7\r\n-skill 4\r\n"},
        {"DOOM II ignores the episode",
         [](Settings& s, ResponseInputs& in) {
             // In this mode -warp takes one number, so warpIndex 14 gives 15 and the episode of 2
             // must leave no trace.
             s.choices.DoomMode = modeDoom2;
             s.choices.Episode = 2;
             in.warpIndex = 14;
         },
         "-warp 15\r\n-skill 4\r\n"},
        {"monsters 7: only no monsters",
         [](Settings& s, ResponseInputs&) { s.choices.Monsters = 7; },
         "-warp 1 1\r\n-skill 4\r\n-nomonsters\r\n"},
        {"monsters 6: fast then respawn",
         [](Settings& s, ResponseInputs&) { s.choices.Monsters = 6; },
         "-warp 1 1\r\n-skill 4\r\n-fast\r\n-respawn\r\n"},
        {"deathmatch", [](Settings& s, ResponseInputs&) { s.choices.GamePlay = 1; },
         "-warp 1 1\r\n-skill 4\r\n-deathmatch\r\n"},
        {"alternative deathmatch", [](Settings& s, ResponseInputs&) { s.choices.GamePlay = 2; },
         "-warp 1 1\r\n-skill 4\r\n-altdeath\r\n"},
        {"cooperative play keeps its timer",
         [](Settings& s, ResponseInputs&) {
             // Value 3 adds no option of its own, unlike 1 and 2, but it is still a game of
             // several players, so the timer line stays. The next case sets the same timer with
             // GamePlay 0 and must lose it.
             s.choices.GamePlay = 3;
             setText(s.DeathmatchTimer, "20");
         },
         "-timer 20\r\n-warp 1 1\r\n-skill 4\r\n"},
        {"single play has no timer",
         [](Settings& s, ResponseInputs&) { setText(s.DeathmatchTimer, "20"); },
         "-warp 1 1\r\n-skill 4\r\n"},
        {"saved game, turbo and developer mode first",
         [](Settings& s, ResponseInputs&) {
             setText(s.LoadSavedGame, "3");
             setText(s.Turbo, "150");
             s.DevParam = 1;
         },
         "-loadgame 3\r\n-turbo 150\r\n-devparm\r\n-warp 1 1\r\n-skill 4\r\n"},
        {"turbo 0 is normal speed", [](Settings& s, ResponseInputs&) { setText(s.Turbo, "0"); },
         "-warp 1 1\r\n-skill 4\r\n"},
        {"turbo 000 is normal speed", [](Settings& s, ResponseInputs&) { setText(s.Turbo, "000"); },
         "-warp 1 1\r\n-skill 4\r\n"},
        {"turbo 100 is passed", [](Settings& s, ResponseInputs&) { setText(s.Turbo, "100"); },
         "-turbo 100\r\n-warp 1 1\r\n-skill 4\r\n"},
        {"combined WAD",
         [](Settings&, ResponseInputs& in) { in.combinedWad = true; },
         "-warp 1 1\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n"},
        {"the combined WAD wins over the selected PWAD",
         [](Settings& s, ResponseInputs& in) {
             // Both sources of a -file line are set here; just one line may come out, and it names
             // the combined WAD.
             s.programs.UseSelectedPwad = 1;
             in.combinedWad = true;
             in.selectedPwadPath = "C:\\WADS\\ARENA.WAD";
         },
         "-warp 1 1\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n"},
        {"the selected PWAD",
         [](Settings& s, ResponseInputs& in) {
             s.programs.UseSelectedPwad = 1;
             in.selectedPwadPath = "C:\\WADS\\ARENA.WAD";
         },
         "-warp 1 1\r\n-skill 4\r\n-file C:\\WADS\\ARENA.WAD\r\n"},
        {"no PWAD selected: no file line",
         [](Settings& s, ResponseInputs&) { s.programs.UseSelectedPwad = 1; }, "-warp 1 1\r\n-skill 4\r\n"},
        {"a selected PWAD unused without the switch",
         [](Settings&, ResponseInputs& in) { in.selectedPwadPath = "C:\\WADS\\ARENA.WAD"; },
         "-warp 1 1\r\n-skill 4\r\n"},
        {"network game of two",
         [](Settings&, ResponseInputs& in) { in.runKind = runNetworkGame; },
         "-warp 1 1\r\n-skill 4\r\n-nodes 2\r\n"},
        {"network game of four on port 5",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runNetworkGame;
             // Players is an index that starts at two players: 0 gives "-nodes 2", 1 gives 3 and 2
             // gives 4.
             s.Players = 2;
             setText(s.Port, "5");
         },
         "-warp 1 1\r\n-skill 4\r\n-nodes 4\r\n-port 5\r\n"},
        {"network game that records: nodes, port, maxDemo, record",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runNetworkGame;
             in.combinedWad = true;
             s.Players = 1;
             // The port is passed on as text, so letters are kept as typed.
             setText(s.Port, "A1");
             setText(s.DemoBufferSize, "512");
             setText(s.NetDemoName, "NETDEMO");
         },
         "-warp 1 1\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n-nodes 3\r\n-port A1\r\n-maxDemo 512\r\n"
         "-record NETDEMO\r\n"},
        {"network demo without a buffer size",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runNetworkGame;
             setText(s.NetDemoName, "NETDEMO");
         },
         "-warp 1 1\r\n-skill 4\r\n-nodes 2\r\n-record NETDEMO\r\n"},
        {"modem game dialling with every switch",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runModemGame;
             // ComPort counts from 0, so 1 becomes "-com2", while Baud picks from a list of
             // speeds: 1 is 9600 and 4 is 57600. PortAddr is stored without the "0x" that the line
             // puts before it.
             s.ComPort = 1;
             setText(s.IRQ, "5");
             setText(s.PortAddr, "3F8");
             s.Uart8250 = 1;
             s.Mode = 0;
             setText(s.CurOppPhone, "555-1234");
             s.Baud = 1;
         },
         "-warp 1 1\r\n-skill 4\r\n-com2\r\n-irq 5\r\n-port 0x3F8\r\n-8250\r\n-dial 555-1234\r\n-9600 \r\n"},
        {"modem game answering at 57600",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runModemGame;
             // Mode 1 answers, so no number is needed. The blank before the line end in "-answer "
             // and in the speed line belongs to the expected bytes.
             s.Mode = 1;
             s.Baud = 4;
         },
         "-warp 1 1\r\n-skill 4\r\n-com1\r\n-answer \r\n-57600 \r\n"},
        {"modem mode 2 neither dials nor answers",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runModemGame;
             // The phone number is filled in to show that it is ignored in this mode; the speed
             // line is absent as well.
             s.Mode = 2;
             setText(s.CurOppPhone, "555-1234");
         },
         "-warp 1 1\r\n-skill 4\r\n-com1\r\n"},
        {"modem game that records",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runModemGame;
             s.Mode = 2;
             setText(s.DemoBufferSize, "64");
             // Each run kind that records has its own name field: SerDemoName here, NetDemoName
             // for network games and DemoName for a plain demo.
             setText(s.SerDemoName, "SERDEMO");
         },
         "-warp 1 1\r\n-skill 4\r\n-com1\r\n-maxDemo 64\r\n-record SERDEMO\r\n"},
        {"demo recorded with a buffer",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runDemo;
             // DemoMode 1 records and 0 plays back.
             s.DemoMode = 1;
             setText(s.DemoBufferSize, "256");
             setText(s.DemoName, "MYDEMO");
         },
         "-warp 1 1\r\n-skill 4\r\n-maxDemo 256\r\n-record MYDEMO\r\n"},
        {"demo recorded without a buffer",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runDemo;
             s.DemoMode = 1;
             setText(s.DemoName, "MYDEMO");
         },
         "-warp 1 1\r\n-skill 4\r\n-record MYDEMO\r\n"},
        {"demo played: never a buffer",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runDemo;
             s.DemoMode = 0;
             // The buffer size matters only while recording, so it is set here to show that
             // playing drops it. No name is set either: DEMO2 comes with the default settings.
             setText(s.DemoBufferSize, "256");
         },
         "-warp 1 1\r\n-skill 4\r\n-playdemo DEMO2\r\n"},
        {"run kinds 1 and 5 add nothing",
         [](Settings& s, ResponseInputs& in) {
             in.runKind = runMapEditor;
             // The name is filled in so that a -record line would show up if this run kind took
             // it.
             setText(s.NetDemoName, "NETDEMO");
         },
         "-warp 1 1\r\n-skill 4\r\n"},
    };
    for (const ComposeCase& c : cases) {
        // Settings and inputs are built anew for each case, so one case's changes cannot leak into
        // the next.
        Settings s = baseSettings();
        ResponseInputs in;
        in.programDirectory = "C:\\ZORBIN";
        c.change(s, in);
        bool fits = false;
        EXPECT_EQ(compose(s, in, &fits), c.expected) << c.name;
        EXPECT_TRUE(fits) << c.name;
    }
}

TEST(ResponseFile, UnsetNetworkAndSerialValues) {
    // A value counts as unset when it is empty, starts with a blank, or is the whole word DEFAULT
    // in either case of letters. One letter more or less makes it a real value.
    const struct {
        const char* text;
        bool unset;
    } cases[] = {
        {"", true},       {" ", true},       {" 5", true},     {"DEFAULT", true}, {"default", true},
        {"DeFaUlT", true}, {"5", false},     {"DEFAULTS", false}, {"3F8", false}, {"DEFAUL", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isDefaultValue(c.text), c.unset) << '"' << c.text << '"';
    Settings s = baseSettings();
    ResponseInputs in;
    in.runKind = runNetworkGame;
    // The field holds 6 characters ("DEFAULT" in the file loads as empty).
    for (const char* unset : {"", " ", " 5"}) {
        setText(s.Port, unset);
        // An unset port drops its whole line rather than leaving "-port" without a value, and the
        // -nodes line is not touched by it.
        EXPECT_EQ(compose(s, in), "-warp 1 1\r\n-skill 4\r\n-nodes 2\r\n") << '"' << unset << '"';
    }
}

TEST(ResponseFile, LongestSettingsStillFitWhole) {
    // Every option at its longest, a game directory of 93 characters.
    Settings s = baseSettings();
    setText(s.LoadSavedGame, "5");
    setText(s.DeathmatchTimer, "999");
    setText(s.Turbo, "250");
    s.DevParam = 1;
    s.choices.GamePlay = 2;
    s.choices.Monsters = 6;
    s.ComPort = 3;
    setText(s.IRQ, "15");
    setText(s.PortAddr, "ABCDEF");
    s.Uart8250 = 1;
    setText(s.CurOppPhone, "12345678901234");
    s.Baud = 4;
    setText(s.DemoBufferSize, "9999");
    setText(s.SerDemoName, "ABCDEFGH");
    ResponseInputs in;
    in.runKind = runModemGame;
    in.combinedWad = true;
    in.programDirectory = "C:\\" + std::string(90, 'D');
    bool fits = false;
    const std::string text = compose(s, in, &fits);
    EXPECT_TRUE(fits);
    // Searching for the complete line with its line end proves that the long directory was not
    // cut: 6 + 93 + 11 + 2 = 112 bytes.
    EXPECT_NE(text.find("-file " + in.programDirectory + "\\ZORBIN.WAD\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-record ABCDEFGH\r\n"), std::string::npos);
    // Strictly less, because the terminator needs a byte of the buffer too.
    EXPECT_LT(text.size(), size_t(responseBufferSize));
}

TEST(ResponseFile, ATextThatDoesNotFitIsRefusedNotCut) {
    Settings s = baseSettings();
    s.programs.UseSelectedPwad = 1;
    ResponseInputs in;
    in.runKind = runNetworkGame;
    // A PWAD path long enough that the network lines after it do not fit.
    in.selectedPwadPath = "C:\\" + std::string(470, 'P') + "\\A.WAD";
    bool fits = true;
    const std::string text = compose(s, in, &fits);
    EXPECT_FALSE(fits);
    // Whatever was collected ends with a whole line; the cut one is absent.
    EXPECT_EQ(text, "-warp 1 1\r\n-skill 4\r\n");
    // A line ending exactly at the last byte (with its terminator) fits.
    ResponseText exact;
    // The x's and the two bytes of the line end make responseBufferSize - 1, which leaves exactly
    // one byte for the terminator.
    exact.addLine("%s", std::string(responseBufferSize - 3, 'x').c_str());
    EXPECT_FALSE(exact.overflowed());
    EXPECT_EQ(exact.size(), responseBufferSize - 1);
    exact.addLine("y");
    EXPECT_TRUE(exact.overflowed());
    // The refused line leaves the collected text as it was; not even its first byte is stored.
    EXPECT_EQ(exact.size(), responseBufferSize - 1);
}

// Limits the size of files this process writes, as a full disk does; the
// old limit comes back after.
class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error instead, so this must come before the limit is set.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit is lowered. The hard limit stays, since without privileges a process
        // could not raise that one again.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler does, so no write can meet the small limit
    // while the signal is deadly again.
    ~WriteLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    // A copy would put the old limit and handler back a second time, perhaps in the middle of
    // another limit's life.
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
};

// Runs writeGameResponse() against a real window and reads the file back from the test drive. The
// list file and settings are prepared first, then open() builds the window, then the response is
// written.
struct ResponseWriteTest : uitest::UiFixture {
    MainWindow* window = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        runState().programDir = "C:\\ZORBIN";
        settings().choices.Skill = 3;
    }
    void TearDown() override {
        UiFixture::TearDown();
        if (window) tui::TObject::destroy(window);
        // The run state is shared and outlives the fixture, so the directory must not stay behind
        // for other tests.
        runState().programDir.clear();
    }
    MainWindow& open() {
        window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST");
        // Boxes that came up while the window was being built are dropped, so a test counts just
        // those of the write itself.
        boxes.clear();
        return *window;
    }
    void listArena() {
        uitest::ListedPwad arena;
        arena.directory = "C:\\WADS";
        arena.name = "ARENA";
        arena.maps = {{"E1M1", 100}};
        writeList({arena});
    }
};

TEST_F(ResponseWriteTest, TheExampleFileByteForByte) {
    listArena();
    open();
    // The result is 1 when the file is written and 0 when the run must stop. A last argument of 1
    // asks for the combined WAD's -file line.
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 0), 1);
    EXPECT_EQ(drive.readFile("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ResponseWriteTest, TheSelectedPwadByItsCatalogueDirectory) {
    listArena();
    settings().programs.UseSelectedPwad = 1;
    open();
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 0), 1);
    EXPECT_EQ(drive.readFile("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-file C:\\WADS\\ARENA.WAD\r\n");
}

TEST_F(ResponseWriteTest, AnEmptyListGivesNoFileLine) {
    // The switch is on but the list has no PWAD to select, so the line is left out and the run
    // still goes ahead.
    settings().programs.UseSelectedPwad = 1;
    open();
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 0), 1);
    EXPECT_EQ(drive.readFile("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n");
}

TEST_F(ResponseWriteTest, AnOldLongerFileIsReplacedWhole) {
    listArena();
    // The old text is far longer than the 49 bytes that replace it, so any x left at the end would
    // make the comparison fail.
    drive.writeFile("ZORBIN.RSP", std::string(800, 'x'));
    open();
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 1), 1);
    EXPECT_EQ(drive.readFile("ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-file C:\\ZORBIN\\ZORBIN.WAD\r\n");
}

TEST_F(ResponseWriteTest, AFileThatCannotBeCreatedStopsTheRun) {
    listArena();
    // A directory under the file's name makes creating it fail whatever rights the tests run with.
    std::filesystem::create_directory(drive.host("ZORBIN.RSP"));
    open();
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't create game response file!  Unable to run game.");
    // Compared whole, not by single bits: a warning with just an OK button, as there is nothing to
    // choose.
    EXPECT_EQ(boxes[0].options, tui::mfWarning | tui::mfOKButton);
}

TEST_F(ResponseWriteTest, AShortWriteStopsTheRun) {
    listArena();
    open();
    // Starts as success, so the 0 checked below can only come from the call.
    int16_t result = 1;
    {
        WriteLimit limit(10);  // the file holds 10 of its 21 bytes
        // Called inside the block so that the limit has ended before the checks, whose own output
        // could otherwise be cut short.
        result = writeGameResponse(frontEnd(), runNothing, 0);
    }
    EXPECT_EQ(result, 0);
    // A short write is reported with the same message as a file that cannot be created, and just
    // once.
    EXPECT_EQ(boxesWith("Can't create game response file!  Unable to run game."), 1);
}

TEST_F(ResponseWriteTest, TheLongestProgramDirectoryGivesAWholeFileLine) {
    // 93 characters, set before the window is opened. No PWAD is listed, which the combined WAD's
    // line does not need.
    runState().programDir = "C:\\" + std::string(90, 'Z');
    open();
    EXPECT_EQ(writeGameResponse(frontEnd(), runNothing, 1), 1);
    EXPECT_EQ(drive.readFile("ZORBIN.RSP"),
              "-warp 1 1\r\n-skill 4\r\n-file " + runState().programDir + "\\ZORBIN.WAD\r\n");
}

}  // namespace
