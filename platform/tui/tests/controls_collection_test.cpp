/*
 * Checks the growable pointer list and its sorted string variant, covering positions, growth,
 * refusals and who frees the items. The plain list keeps the order of insertion, while the string
 * list places each text by byte order and can refuse one it already holds. Most plain list tests
 * store arrays on the stack, so they clear shouldDelete before the collection goes out of scope.
 * Sorted tests mostly hand over heap texts from newStr, which the collection then owns once an
 * insert succeeds.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tui/collection.h"

namespace tui {
namespace {

// Reads each item as NUL-terminated text, so it must not be used while the list holds a null slot
// or items of another type.
std::vector<std::string> texts(const TCollection& c) {
    std::vector<std::string> out;
    c.forEach([&](void* item) { out.emplace_back(static_cast<const char*>(item)); });
    return out;
}

TEST(Collection, KeepsInsertionOrderAndGrowsByDelta) {
    TCollection c(2, 3);
    c.shouldDelete = false;
    char a[] = "a", b[] = "b", d[] = "d";
    EXPECT_EQ(c.insert(a), 0);
    EXPECT_EQ(c.insert(b), 1);
    EXPECT_EQ(c.insert(d), 2);  // grows past the first limit
    // The first limit of 2 is raised by the delta of 3 when the third item arrives.
    EXPECT_EQ(c.getLimit(), 5);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(c.indexOf(b), 1);
    EXPECT_EQ(c.at(3), nullptr);
    EXPECT_EQ(c.at(-1), nullptr);
}

TEST(Collection, FixedSizeRefusesWhenFull) {
    // A delta of 0 forbids growth, so the second insert returns -1 and leaves the count alone.
    TCollection c(1, 0);
    c.shouldDelete = false;
    char a[] = "a";
    EXPECT_EQ(c.insert(a), 0);
    EXPECT_EQ(c.insert(a), -1);
    EXPECT_EQ(c.getCount(), 1);
}

TEST(Collection, RemoveInsertAndPack) {
    TCollection c;
    c.shouldDelete = false;
    char a[] = "a", b[] = "b", d[] = "d";
    c.insert(a);
    c.insert(b);
    EXPECT_TRUE(c.atInsert(0, d));
    // With three items in the list, position 5 lies past the end and is refused without changing
    // anything.
    EXPECT_FALSE(c.atInsert(5, d));
    EXPECT_EQ(texts(c), (std::vector<std::string>{"d", "a", "b"}));
    c.remove(a);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"d", "b"}));
    // Putting null empties the slot but keeps it in the count. Only pack closes the gap, which
    // moves b from index 1 to 0.
    EXPECT_TRUE(c.atPut(0, nullptr));
    c.pack();
    EXPECT_EQ(c.getCount(), 1);
    EXPECT_EQ(c.at(0), b);
    EXPECT_FALSE(c.atRemove(4));
}

// Counts how many items were freed, to show ownership is honoured.
struct CountingCollection : TCollection {
    int* freed;
    explicit CountingCollection(int* counter) : freed(counter) {}
    // Frees the items here because a base destructor can no longer reach this class's freeItem: by
    // then the object has lost its derived part and the count would be missed.
    ~CountingCollection() override {
        if (shouldDelete) freeAll();
    }
    // Only counts and never deletes, which is why tests can let this collection own a stack array.
    void freeItem(void*) override { ++*freed; }
};

TEST(Collection, FreesItemsOnlyWhenItOwnsThem) {
    int freed = 0;
    char a[] = "a";
    {
        CountingCollection c(&freed);
        c.insert(a);
        // The same pointer fills two slots, and each slot counts as one item to free: one through
        // atFree, the other when the scope ends.
        c.insert(a);
        c.atFree(0);
        EXPECT_EQ(freed, 1);
    }
    EXPECT_EQ(freed, 2);
    freed = 0;
    {
        CountingCollection c(&freed);
        c.shouldDelete = false;
        c.insert(a);
    }
    EXPECT_EQ(freed, 0);
}

TEST(StringCollection, SortsInByteOrderUpperCaseFirst) {
    TStringCollection c(10, 10);
    // Capital letters have lower byte values than small ones, so "Zed" comes before "adam".
    for (const char* s : {"adam", "Zed", "bob", "Bob"}) c.insert(newStr(s));
    EXPECT_EQ(texts(c), (std::vector<std::string>{"Bob", "Zed", "adam", "bob"}));
}

TEST(StringCollection, RefusesDuplicatesUnlessAllowed) {
    TStringCollection unique(10, 10, false);
    char* first = newStr("DOOM");
    char* twin = newStr("DOOM");
    EXPECT_EQ(unique.insert(first), 0);
    EXPECT_EQ(unique.insert(twin), -1);  // refused: still ours to free
    delete[] twin;
    EXPECT_EQ(unique.getCount(), 1);

    TStringCollection dups(10, 10, true);
    char* one = newStr("E1M1");
    char* two = newStr("E1M1");
    dups.insert(newStr("MAP01"));
    dups.insert(one);
    dups.insert(two);
    dups.insert(newStr("A"));
    ASSERT_EQ(dups.getCount(), 4);
    // Equal texts keep the order they came in.
    EXPECT_EQ(dups.at(1), one);
    EXPECT_EQ(dups.at(2), two);
    // indexOf tells equal texts apart by pointer, whereas search stops at the first equal text.
    EXPECT_EQ(dups.indexOf(two), 2);
    EXPECT_EQ(dups.indexOf(one), 1);
}

TEST(StringCollection, SearchGivesFirstEqualOrInsertionPoint) {
    TStringCollection c(10, 10, true);
    // The sorted list is b, d, d, f. A hit gives the first d at 1, while a miss gives the place to
    // insert: e goes before f at 3, and z at the end, 4.
    for (const char* s : {"b", "d", "d", "f"}) c.insert(newStr(s));
    ccIndex index = -1;
    EXPECT_TRUE(c.search("d", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(c.search("e", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(c.search("a", index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(c.search("z", index));
    EXPECT_EQ(index, 4);
}

TEST(StringCollection, NotOwningLeavesTextsAlone) {
    static char names[][6] = {"ZZ", "AA"};
    auto* c = new TStringCollection(1000, 10, true);
    c->shouldDelete = false;
    c->insert(names[0]);
    c->insert(names[1]);
    EXPECT_EQ(c->at(0), names[1]);
    delete c;  // must not free the static texts (ASan would say so)
    EXPECT_STREQ(names[0], "ZZ");
}

}  // namespace
}  // namespace tui
