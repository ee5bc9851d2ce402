// Views and groups on the in-memory screen: drawing order, clipping,
// shadows, palettes, focus order and data records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tui/group.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/status_line.h"

namespace tui {
namespace {

// A view that fills itself with one character in colour 1 of its palette.
class Filler : public TView {
public:
    Filler(const TRect& r, char c) : TView(r), fill(c) {}
    void draw() override {
        TDrawBuffer b;
        b.moveChar(0, fill, getColor(1) & 0xFF, size.x);
        writeLine(0, 0, size.x, size.y, b);
    }
    TPalette& getPalette() const override {
        static TPalette p = {3};
        return p;
    }
    char fill;
};

// A group whose own palette holds attributes, standing in for the application.
class Root : public TGroup {
public:
    explicit Root(const TRect& r) : TGroup(r) {
        state |= sfSelected | sfFocused | sfActive | sfModal;
    }
    TPalette& getPalette() const override {
        static TPalette p = {0x11, 0x22, 0x33, 0x44};
        return p;
    }
};

// A selectable view with a two-byte data record.
class Field : public TView {
public:
    Field(const TRect& r, uint16_t v) : TView(r), value(v) { options |= ofSelectable; }
    uint32_t dataSize() override { return 2; }
    void getData(void* rec) override { std::memcpy(rec, &value, 2); }
    void setData(void* rec) override { std::memcpy(&value, rec, 2); }
    uint16_t value;
};

struct ScreenFixture : ::testing::Test {
    HeadlessScreen screen{20, 6};
    Root root{TRect(0, 0, 20, 6)};
    void SetUp() override { TScreen::setRoot(&root); }
    void TearDown() override { TScreen::setRoot(nullptr); }
};

TEST_F(ScreenFixture, LaterSubviewsDrawOverEarlierOnesAndAreClipped) {
    root.insert(new Filler(TRect(0, 0, 20, 6), '.'));
    root.insert(new Filler(TRect(2, 1, 6, 3), 'A'));
    root.insert(new Filler(TRect(4, 2, 30, 4), 'B'));  // runs past the right edge
    EXPECT_EQ(screen.rowText(0), "....................");
    EXPECT_EQ(screen.rowText(1), "..AAAA..............");
    EXPECT_EQ(screen.rowText(2), "..AABBBBBBBBBBBBBBBB");
    EXPECT_EQ(screen.rowText(3), "....BBBBBBBBBBBBBBBB");
    EXPECT_EQ(screen.attrAt(2, 1), 0x33);  // colour 1 -> root entry 3
}

TEST_F(ScreenFixture, ShadowDarkensCellsBelowAndRight) {
    root.insert(new Filler(TRect(0, 0, 20, 6), '.'));
    auto* box = new Filler(TRect(2, 1, 6, 3), 'A');
    box->state |= sfShadow;
    root.insert(box);
    // Right of the box from its second row, two columns wide; below it from
    // its third column.
    EXPECT_EQ(screen.attrAt(6, 1), 0x33);
    EXPECT_EQ(screen.attrAt(6, 2), 0x08);
    EXPECT_EQ(screen.attrAt(7, 3), 0x08);
    EXPECT_EQ(screen.attrAt(3, 3), 0x33);
    EXPECT_EQ(screen.attrAt(4, 3), 0x08);
    EXPECT_EQ(screen.charAt(4, 3), '.');  // the character stays
}

TEST_F(ScreenFixture, MissingPaletteEntryGivesErrorAttribute) {
    auto* v = new Filler(TRect(0, 0, 1, 1), 'x');
    root.insert(v);
    EXPECT_EQ(v->mapColor(0), errorAttr);
    EXPECT_EQ(v->mapColor(2), errorAttr);  // the view's palette has one entry
    EXPECT_EQ(v->getColor(0x0101), 0x3333);
}

TEST_F(ScreenFixture, NestedGroupsClipToTheirOwners) {
    auto* inner = new TGroup(TRect(5, 1, 10, 4));
    root.insert(inner);
    inner->insert(new Filler(TRect(-2, 0, 20, 1), 'C'));
    EXPECT_EQ(screen.rowText(1), "     CCCCC          ");
}

TEST_F(ScreenFixture, TabOrderIsInsertionOrderAndSkipsDisabledViews) {
    auto* a = new Field(TRect(0, 0, 1, 1), 1);
    auto* b = new Field(TRect(1, 0, 2, 1), 2);
    auto* c = new Field(TRect(2, 0, 3, 1), 3);
    root.insert(a);
    root.insert(b);
    root.insert(c);
    EXPECT_EQ(root.current, a);
    EXPECT_TRUE(a->getState(sfFocused));
    root.selectNext(true);
    EXPECT_EQ(root.current, b);
    EXPECT_FALSE(a->getState(sfFocused));
    EXPECT_TRUE(b->getState(sfFocused));
    c->setState(sfDisabled, true);
    root.selectNext(true);
    EXPECT_EQ(root.current, a);  // c is skipped, the order wraps
    root.selectNext(false);
    EXPECT_EQ(root.current, b);
}

TEST_F(ScreenFixture, DataRecordIsTheSubviewsRecordsInInsertionOrder) {
    root.insert(new Field(TRect(0, 0, 1, 1), 0x1122));
    root.insert(new TView(TRect(0, 0, 1, 1)));  // no data
    root.insert(new Field(TRect(0, 0, 1, 1), 0x3344));
    ASSERT_EQ(root.dataSize(), 4u);
    uint8_t rec[4] = {};
    root.getData(rec);
    EXPECT_EQ(rec[0], 0x22);
    EXPECT_EQ(rec[1], 0x11);
    EXPECT_EQ(rec[2], 0x44);
    EXPECT_EQ(rec[3], 0x33);
    uint8_t in[4] = {0x01, 0x02, 0x03, 0x04};
    root.setData(in);
    EXPECT_EQ(static_cast<Field*>(root.at(0))->value, 0x0201);
    EXPECT_EQ(static_cast<Field*>(root.at(2))->value, 0x0403);
}

// A status line whose hint names the help context.
class NamingLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    const char* hint(uint16_t ctx) override {
        text = ctx == 0 ? "" : "context " + std::to_string(ctx);
        return text.c_str();
    }
    std::string text;
};

TEST_F(ScreenFixture, StatusLineItemsFollowTheHelpContextRange) {
    auto* low = new Field(TRect(0, 0, 1, 1), 0);
    auto* high = new Field(TRect(1, 0, 2, 1), 0);
    low->helpCtx = 10;
    high->helpCtx = 1500;
    root.insert(low);
    root.insert(high);
    auto* line = new NamingLine(TRect(0, 5, 20, 6),
                                *new TStatusDef(0, 999) + *new TStatusItem("~F1~ Lo", kbF1, 100) +
                                    *new TStatusDef(1000, 0xFFFF) + *new TStatusItem("~F2~ Hi", kbF2, 101));
    root.insert(line);
    line->update();
    EXPECT_EQ(screen.rowText(5), " F1 Lo │ context 10 ");
    EXPECT_EQ(screen.attrAt(1, 5), 0x44);  // shortcut colour: root entry 4 in this test palette
    root.selectNext(true);
    line->update();
    EXPECT_EQ(screen.rowText(5), " F2 Hi │ context 150");  // cut at the edge
    // The shown items' keys become their commands; the others' do not.
    TEvent f1 = TEvent::key(kbF1), f2 = TEvent::key(kbF2);
    line->handleEvent(f1);
    line->handleEvent(f2);
    EXPECT_EQ(f1.what, evKeyDown);
    EXPECT_EQ(f2.what, evCommand);
    EXPECT_EQ(f2.message.command, 101);
}

}  // namespace
}  // namespace tui
