// Collections: growable arrays of untyped item pointers, as the framework's
// list boxes and the system's lists use them.
//
// TCollection keeps items in insertion order. TSortedCollection keeps them
// ordered by compare() and can refuse or accept equal keys. TStringCollection
// is a sorted collection of NUL-terminated texts in byte order.
//
// Ownership: a collection frees its remaining items through freeItem() when
// it is destroyed, but only while shouldDelete is true (the default).
// freeItem() of the plain collections does nothing, because they do not know
// what the pointers point to; TStringCollection frees texts made with new[].
// Set shouldDelete to false for a collection of texts owned elsewhere.
// A class that overrides freeItem() calls freeAll() in its own destructor
// (as TStringCollection does): by the time ~TCollection runs, the override
// is no longer reachable.
#pragma once

#include <cstdint>
#include <vector>

namespace tui {

using ccIndex = int;

// Largest number of items a collection holds; inserts beyond it fail.
constexpr ccIndex maxCollectionSize = 16380;

class TCollection {
public:
    // `aLimit` is the room reserved at once, `aDelta` the step by which the
    // room grows when it is full (0 means the collection never grows).
    TCollection(ccIndex aLimit = 10, ccIndex aDelta = 10);
    virtual ~TCollection();

    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    // The item at `index`, or nullptr when `index` is out of range.
    void* at(ccIndex index) const;
    ccIndex getCount() const { return count; }
    ccIndex getLimit() const { return limit; }

    // Position of `item` (compared by pointer), or -1.
    virtual ccIndex indexOf(const void* item) const;

    // Appends an item; returns its index, or -1 when the collection is full.
    virtual ccIndex insert(void* item);
    // Inserts at `index` (0..count); false when out of range or full.
    bool atInsert(ccIndex index, void* item);
    // Replaces the item at `index` without freeing the old one.
    bool atPut(ccIndex index, void* item);
    // Removes the item at `index` without freeing it.
    bool atRemove(ccIndex index);
    // Removes and frees the item at `index`.
    bool atFree(ccIndex index);
    // Removes `item` (found by pointer) without freeing it.
    void remove(void* item);
    // Removes and frees `item`.
    void free(void* item);
    void removeAll();
    void freeAll();

    // Calls `action` for each item, first to last.
    template <typename F>
    void forEach(F action) const {
        for (ccIndex i = 0; i < count; ++i) action(items[i]);
    }
    // First (or last) item for which `test` is true, or nullptr.
    template <typename F>
    void* firstThat(F test) const {
        for (ccIndex i = 0; i < count; ++i)
            if (test(items[i])) return items[i];
        return nullptr;
    }
    template <typename F>
    void* lastThat(F test) const {
        for (ccIndex i = count - 1; i >= 0; --i)
            if (test(items[i])) return items[i];
        return nullptr;
    }

    // Removes null items.
    void pack();
    // Changes the reserved room; never below the current count.
    void setLimit(ccIndex aLimit);

    bool shouldDelete = true;

protected:
    // Releases one item; called for removed-and-freed items and, on
    // destruction, for every remaining item while shouldDelete is set.
    virtual void freeItem(void* item);

    std::vector<void*> items;
    ccIndex count = 0;
    ccIndex limit = 0;
    ccIndex delta = 0;

private:
    bool grow();
};

class TSortedCollection : public TCollection {
public:
    TSortedCollection(ccIndex aLimit = 10, ccIndex aDelta = 10, bool allowDuplicates = false);

    // Inserts in key order. An item whose key is already present goes after
    // the equal ones when duplicates are allowed, and is refused (-1; the item
    // stays the caller's) when they are not. Returns the new index or -1.
    ccIndex insert(void* item) override;
    // Finds `key`. Returns true when an equal item exists, with `index` set
    // to the first such item; otherwise false with `index` set to where the
    // key would be inserted.
    virtual bool search(const void* key, ccIndex& index) const;
    // Position of `item`: by key, then by pointer among equal keys; -1.
    ccIndex indexOf(const void* item) const override;

    // Ordering of two keys: negative, zero or positive.
    virtual int compare(const void* key1, const void* key2) const = 0;
    // The key of an item; the item itself unless overridden.
    virtual const void* keyOf(const void* item) const { return item; }

    bool duplicates;
};

class TStringCollection : public TSortedCollection {
public:
    TStringCollection(ccIndex aLimit = 10, ccIndex aDelta = 10, bool allowDuplicates = false);
    ~TStringCollection() override;

    // Byte order of the texts (strcmp); upper case sorts before lower case.
    int compare(const void* key1, const void* key2) const override;

protected:
    // Frees a text made with new char[].
    void freeItem(void* item) override;
};

// A copy of `text` made with new char[]; nullptr for nullptr. The form of
// text that TStringCollection frees.
char* newStr(const char* text);

}  // namespace tui
