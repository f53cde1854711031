/*
 * Keeps the pairs in one vector, so walking it gives the order of first insertion, and assigning
 * to a key already there leaves its place unchanged. Every keyed access goes through find, where
 * end() means absent; operator[] is the one way in and looks first, which keeps keys unique.
 */
#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

// A small map that iterates in insertion order (where the game walks a map, it walks it in the
// order entries were added). Look-ups are linear: these maps hold a handful of entries.
template <class K, class V>
class OrderedMap {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // A missing key is added at the back with V{}, so even a read through this can grow the map;
    // use find or at to look without adding. The reference lasts only until the next insertion or
    // erase, which may move the entries.
    V& operator[](const K& key) {
        if (auto it = find(key); it != entries_.end()) return it->second;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != entries_.end(); }
    V& at(const K& key) {
        auto it = find(key);
        if (it == entries_.end()) throw std::out_of_range("key not in map");
        return it->second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == entries_.end()) throw std::out_of_range("key not in map");
        return it->second;
    }
    // Later entries shift down one, keeping their order.
    bool erase(const K& key) {
        auto it = find(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

  private:
    std::vector<value_type> entries_;
};

}  // namespace engine
