// The frame's small views: the status line's hints, the clock and the
// free-memory display.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/ui/clock_view.h"
#include "app/ui/heap_view.h"
#include "app/ui/info_line.h"
#include "platform/tui/tests/controls_support.h"

using namespace tui;

namespace {

struct HintCase {
    uint16_t helpCtx;
    const char* text;
};

TEST(InfoLineHints, TextsByHelpContextAndRange) {
    const HintCase cases[] = {
        {1990, "Accept changes and exit dialog"},
        {2000, "Select a PWAD to view the map(s) it contains"},
        {2005, "Select a skill level for the game"},
        {2009, "Select a skill level for the game"},
        {2013, "Choose the type of game play"},
        {2016, "Choose how monsters will act in the game (or No Monsters at all)"},
        {2019, "Choose which game will be played"},
        {2021, "Restores the selected IWad Map to its original contents"},
        {2025, "Choose which episode will be played"},
        {2026, "Example: CDF   would search drives C:,D:, and F:"},
        {2032, "Specify to record or playback a demo"},
        {2045, "Move this pwad to the trashcan"},
        {2060, "Run the current game w/maps and warp to '>>'"},
        {2064, "Run a DOS shell, then return to ZORBIN"},
        {2123, "Select the communications port to use"},
        {2128, "Select the baud rate or default for MODEM.CFG"},
        {2136, "Select to dial, answer, or already connected (null modem)"},
        {2148, "Select the number of players for the network game"},
        {2168, "A demo (.LMP file) is supplied with this pwad"},
        // Help contexts without a hint.
        {0, ""},
        {1989, ""},
        {2027, ""},
        {2039, ""},
        {2149, ""},
        {2169, ""},
        {65535, ""},
    };
    TInfoLine line(TRect(0, 24, 80, 25), *new TStatusDef(0, 0xFFFF));
    for (const HintCase& c : cases) {
        EXPECT_STREQ(hintText(c.helpCtx), c.text) << "help context " << c.helpCtx;
        EXPECT_STREQ(line.hint(c.helpCtx), c.text) << "help context " << c.helpCtx;
    }
}

TEST(InfoLineHints, AuthorAddressHintIsOneLineWithExamplesInParentheses) {
    const std::string text = hintText(2154);
    EXPECT_NE(text.find('('), std::string::npos);
    EXPECT_NE(text.find('@'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_LE(text.size(), 66u);  // fits beside the free-memory display
}

struct ClockCase {
    int hour, minute;
    const char* text;
};

TEST(ClockText, TwelveHourClock) {
    const ClockCase cases[] = {
        {14, 5, " 2:05pm"}, {0, 30, "12:30am"}, {12, 0, "12:00pm"},
        {11, 59, "11:59am"}, {23, 59, "11:59pm"}, {1, 0, " 1:00am"},
    };
    for (const ClockCase& c : cases) {
        char text[clockTextSize];
        formatClockText(c.hour, c.minute, text);
        EXPECT_STREQ(text, c.text) << c.hour << ":" << c.minute;
    }
}

struct FrameViewsTest : tui::testing::ControlsFixture {};

TEST_F(FrameViewsTest, ClockDrawsItsTextAndRedrawsOnlyOnChange) {
    auto* clock = new TClockView(TRect(71, 0, 80, 1));
    root.insert(clock);
    EXPECT_EQ(cells(71, 0, 9), std::string(9, ' '));  // eight blanks at the start

    clock->refreshAt(14, 5);
    EXPECT_EQ(cells(71, 0, 9), " 2:05pm  ");
    EXPECT_STREQ(clock->shownText(), " 2:05pm");

    const int frames = screen.frames();
    clock->refreshAt(14, 5);
    screen.rowText(0);
    EXPECT_EQ(screen.frames(), frames);  // the same minute draws nothing

    clock->refreshAt(0, 30);
    EXPECT_EQ(cells(71, 0, 9), "12:30am  ");
}

struct HeapCase {
    uint64_t freeBytes;
    const char* text;
};

TEST(FreeMemoryText, UnitsAndThirteenColumns) {
    const HeapCase cases[] = {
        {0, "Free   0bytes"},
        {999, "Free 999bytes"},
        {1000, "Free    1.0kb"},
        {654321, "Free  654.3kb"},
        {999999, "Free 1000.0kb"},
        {1000000, "Free    1.0mb"},
        {1523400000, "Free    1.5gb"},
        // Today's memory, past what 32 bits hold, is shown as it is.
        {uint64_t{23} * 1000000000 + 600000000, "Free   23.6gb"},
        {uint64_t{64} << 30, "Free   68.7gb"},
        {uint64_t{2} * 1000000000000, "Free    2.0tb"},
    };
    for (const HeapCase& c : cases) {
        char text[heapTextSize];
        formatFreeMemory(freeMemoryAmount(c.freeBytes), text);
        EXPECT_STREQ(text, c.text) << c.freeBytes;
        EXPECT_EQ(std::strlen(text), 13u) << c.freeBytes;
    }
    EXPECT_EQ(freeMemoryAmount(uint64_t{1} << 40), int64_t{1} << 40);
    EXPECT_EQ(freeMemoryAmount(UINT64_MAX), INT64_MAX);
}

TEST(FreeMemoryText, HeapStates) {
    MemoryReport report;
    THeapView view(TRect(67, 24, 80, 25), [&report] { return report; });

    report = {HeapState::corrupt, 5000};
    EXPECT_EQ(view.measureFreeMemory(), -2);
    EXPECT_STREQ(view.shownText(), "Heap corrupt");

    report = {HeapState::empty, 5000};
    EXPECT_EQ(view.measureFreeMemory(), -1);
    EXPECT_STREQ(view.shownText(), "     No heap");

    report = {HeapState::sound, uint64_t{8} << 32};
    EXPECT_EQ(view.measureFreeMemory(), int64_t{8} << 32);
    EXPECT_STREQ(view.shownText(), "Free   34.4gb");
}

TEST(FreeMemoryText, HostReportIsPlausible) {
    const MemoryReport report = hostMemoryReport();
    EXPECT_EQ(report.state, HeapState::sound);
    EXPECT_GT(report.freeBytes, 0u);
}

TEST_F(FrameViewsTest, HeapViewDrawsAndRedrawsOnlyWhenTheAmountChanges) {
    uint64_t freeBytes = 2500000;
    auto* heap = new THeapView(TRect(67, 24, 80, 25), [&freeBytes] { return MemoryReport{HeapState::sound, freeBytes}; });
    root.insert(heap);
    heap->refresh();
    EXPECT_EQ(cells(67, 24, 13), "Free    2.5mb");
    EXPECT_EQ(heap->shownAmount(), 2500000);

    const int frames = screen.frames();
    heap->refresh();
    screen.rowText(24);
    EXPECT_EQ(screen.frames(), frames);

    freeBytes = 750;
    heap->refresh();
    EXPECT_EQ(cells(67, 24, 13), "Free 750bytes");
}

}  // namespace
