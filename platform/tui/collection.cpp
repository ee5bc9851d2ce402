/*
 * Stores untyped pointers in a vector under a logical size limit, with sorted and string variants
 * on top. Inserts pass through atInsert(), which calls grow() when `count` reaches `limit`;
 * freeing passes through freeItem(), which derived classes replace. `count` mirrors the vector's
 * size, so code that changes one must change the other. The sorted classes find places by binary
 * search and depend on the items staying in compare() order.
 */
#include "platform/tui/collection.h"

#include <cstring>

namespace tui {

// A negative step counts as 0, so the collection keeps its first limit unless setLimit() is
// called.
TCollection::TCollection(ccIndex aLimit, ccIndex aDelta) : delta(aDelta < 0 ? 0 : aDelta) {
    setLimit(aLimit);
}

TCollection::~TCollection() {
    if (shouldDelete) freeAll();
}

void* TCollection::at(ccIndex index) const {
    if (index < 0 || index >= count) return nullptr;
    return items[index];
}

ccIndex TCollection::indexOf(const void* item) const {
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

ccIndex TCollection::insert(void* item) {
    // atInsert() has already raised `count` when the index is worked out.
    return atInsert(count, item) ? count - 1 : -1;
}

bool TCollection::grow() {
    if (delta == 0 || limit >= maxCollectionSize) return false;
    // The last step is cut short: limit 16375 with delta 10 becomes 16380, and the next call
    // fails.
    setLimit(limit + delta > maxCollectionSize ? maxCollectionSize : limit + delta);
    return true;
}

bool TCollection::atInsert(ccIndex index, void* item) {
    if (index < 0 || index > count) return false;
    if (count == limit && !grow()) return false;
    items.insert(items.begin() + index, item);
    ++count;
    return true;
}

// Neither this nor atInsert() checks order, so on a sorted collection the caller must keep it or
// search() goes wrong.
bool TCollection::atPut(ccIndex index, void* item) {
    if (index < 0 || index >= count) return false;
    items[index] = item;
    return true;
}

bool TCollection::atRemove(ccIndex index) {
    if (index < 0 || index >= count) return false;
    items.erase(items.begin() + index);
    --count;
    return true;
}

bool TCollection::atFree(ccIndex index) {
    // The pointer is fetched before removal and freed after it, so freeItem() runs with the entry
    // already gone. A bad index stops at atRemove() and frees nothing.
    void* item = at(index);
    if (!atRemove(index)) return false;
    freeItem(item);
    return true;
}

// An absent item gives -1, which atRemove() rejects, so nothing happens.
void TCollection::remove(void* item) { atRemove(indexOf(item)); }

void TCollection::free(void* item) { atFree(indexOf(item)); }

void TCollection::removeAll() {
    items.clear();
    count = 0;
}

void TCollection::freeAll() {
    // Detach first so a freeItem that looks at the collection sees it empty.
    std::vector<void*> old;
    old.swap(items);
    count = 0;
    for (void* item : old) freeItem(item);
}

void TCollection::pack() {
    std::erase(items, nullptr);
    count = static_cast<ccIndex>(items.size());
}

void TCollection::setLimit(ccIndex aLimit) {
    // With 12 items, a request for 5 becomes 12. Lowering the limit only restricts later inserts,
    // as reserve() does not shrink the vector.
    if (aLimit < count) aLimit = count;
    if (aLimit > maxCollectionSize) aLimit = maxCollectionSize;
    limit = aLimit;
    items.reserve(static_cast<size_t>(limit));
}

void TCollection::freeItem(void*) {}

TSortedCollection::TSortedCollection(ccIndex aLimit, ccIndex aDelta, bool allowDuplicates)
    : TCollection(aLimit, aDelta), duplicates(allowDuplicates) {}

bool TSortedCollection::search(const void* key, ccIndex& index) const {
    // Lower bound: the first item not less than the key.
    ccIndex low = 0, high = count;
    // Items before `low` are less than the key; those from `high` on are not. For b, d, d, f, key
    // d ends at index 1 with true, and key e at index 3 with false.
    while (low < high) {
        ccIndex mid = low + (high - low) / 2;
        if (compare(keyOf(items[mid]), key) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    index = low;
    return low < count && compare(keyOf(items[low]), key) == 0;
}

ccIndex TSortedCollection::insert(void* item) {
    ccIndex index;
    const void* key = keyOf(item);
    if (search(key, index)) {
        if (!duplicates) return -1;
        // After the equal ones, so equal keys keep their insertion order.
        while (index < count && compare(keyOf(items[index]), key) == 0) ++index;
    }
    return atInsert(index, item) ? index : -1;
}

ccIndex TSortedCollection::indexOf(const void* item) const {
    ccIndex index;
    const void* key = keyOf(item);
    if (!search(key, index)) return -1;
    for (; index < count && compare(keyOf(items[index]), key) == 0; ++index)
        if (items[index] == item) return index;
    return -1;
}

TStringCollection::TStringCollection(ccIndex aLimit, ccIndex aDelta, bool allowDuplicates)
    : TSortedCollection(aLimit, aDelta, allowDuplicates) {}

TStringCollection::~TStringCollection() {
    // Leaves the list empty, so the base destructor's own freeAll() finds nothing to free twice.
    if (shouldDelete) freeAll();
}

int TStringCollection::compare(const void* key1, const void* key2) const {
    // A null text sorts as an empty one rather than crashing strcmp.
    const char* a = key1 ? static_cast<const char*>(key1) : "";
    const char* b = key2 ? static_cast<const char*>(key2) : "";
    return std::strcmp(a, b);
}

void TStringCollection::freeItem(void* item) { delete[] static_cast<char*>(item); }

char* newStr(const char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    // The extra byte copies the terminating NUL.
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace tui
