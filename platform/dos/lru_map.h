// A map of bounded size that lets go of the entry used least recently when
// a new one would pass the bound, so a working set larger than the bound
// costs misses on its oldest entries only, never the whole map at once.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace dos {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruMap {
public:
    explicit LruMap(size_t limit) : limit_(limit) {}

    // The value of `key`, now the most recently used; null when absent.
    Value* find(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->second;
    }
    // The value of `key` without counting as a use; null when absent.
    const Value* peek(const Key& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    // The value of `key`, made (default value) when absent, now the most
    // recently used. Making one may let go of the least recently used.
    Value& obtain(const Key& key) {
        if (Value* value = find(key)) return *value;
        if (limit_ > 0 && order_.size() >= limit_) evictOldest();
        order_.emplace_front(key, Value());
        index_.emplace(key, order_.begin());
        return order_.front().second;
    }
    void erase(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return;
        order_.erase(found->second);
        index_.erase(found);
    }
    // The value used least recently; null when empty.
    const Value* oldest() const { return order_.empty() ? nullptr : &order_.back().second; }
    // Lets go of the least recently used entry (none when empty).
    void evictOldest() {
        if (order_.empty()) return;
        index_.erase(order_.back().first);
        order_.pop_back();
    }
    void clear() {
        index_.clear();
        order_.clear();
    }
    size_t size() const { return order_.size(); }
    size_t limit() const { return limit_; }

private:
    using Order = std::list<std::pair<Key, Value>>;
    size_t limit_;
    Order order_;  // most recently used first
    std::unordered_map<Key, typename Order::iterator, Hash> index_;
};

}  // namespace dos
