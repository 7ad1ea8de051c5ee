// Maps from a name to a value that remember the order of insertion: catalog
// definitions are walked in the order the file declares them, so that merges,
// checks and dumps never depend on hash order. The entries lie side by side
// in one array with a small index of their positions beside it: a definition
// holds hundreds of names, and a node per name made its look-ups and its
// building cost more than the rest of reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace catalog {

/// Hash and equality that accept std::string_view, so lookups do not copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TextEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, TextEqual>;

/// Texts stored under their names, in insertion order, each name once.
template <class V>
class CTextTable {
 public:
  struct Entry {
    std::string key;
    V value;
  };

  /// The value stored under exactly `key`, or null. Valid until the next
  /// insertion.
  V* Find(std::string_view key) {
    const size_t at = FindPosition(key);
    return at == kNone ? nullptr : &entries_[at].value;
  }
  const V* Find(std::string_view key) const {
    const size_t at = FindPosition(key);
    return at == kNone ? nullptr : &entries_[at].value;
  }
  bool Contains(std::string_view key) const { return FindPosition(key) != kNone; }

  /// Stores `value` under `key` at the end of the order unless the key is
  /// taken; the value stored under the key (valid until the next insertion)
  /// and whether it was added.
  std::pair<V*, bool> TryAdd(std::string_view key, V value) {
    const uint32_t hash = HashOf(key);
    if (const size_t at = FindPosition(key, hash); at != kNone) return {&entries_[at].value, false};
    entries_.push_back(Entry{std::string(key), std::move(value)});
    hashes_.push_back(hash);
    IndexLast();
    return {&entries_.back().value, true};
  }

  /// Empties the table, handing its entries over in insertion order.
  std::vector<Entry> TakeEntries() {
    std::vector<Entry> entries = std::move(entries_);
    clear();
    return entries;
  }
  void clear() {
    entries_.clear();
    hashes_.clear();
    slots_.clear();
  }
  /// Room for `count` entries without moving them.
  void reserve(size_t count) {
    entries_.reserve(count);
    hashes_.reserve(count);
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  /// The entry at a position of the insertion order (below size()).
  const Entry& operator[](size_t position) const { return entries_[position]; }
  /// Entries in insertion order.
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Up to this many entries a look-up compares the names one after the
  // other; the index of positions is built only past it.
  static constexpr size_t kScanned = 8;

  static uint32_t HashOf(std::string_view key) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
  }

  size_t FindPosition(std::string_view key) const { return FindPosition(key, HashOf(key)); }
  size_t FindPosition(std::string_view key, uint32_t hash) const {
    if (slots_.empty()) {
      for (size_t i = 0; i < entries_.size(); ++i)
        if (hashes_[i] == hash && entries_[i].key == key) return i;
      return kNone;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
      const uint32_t slot = slots_[s];
      if (slot == 0) return kNone;
      if (hashes_[slot - 1] == hash && entries_[slot - 1].key == key) return slot - 1;
    }
  }

  // Puts the last entry into the index, growing it to keep it at most half full.
  void IndexLast() {
    const size_t count = entries_.size();
    if (count <= kScanned) return;
    if (2 * count > slots_.size()) {
      size_t capacity = 32;
      while (capacity < 4 * count) capacity *= 2;
      slots_.assign(capacity, 0);
      for (size_t i = 0; i < count; ++i) Place(i);
    } else {
      Place(count - 1);
    }
  }
  void Place(size_t position) {
    const size_t mask = slots_.size() - 1;
    size_t s = hashes_[position] & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<uint32_t>(position + 1);
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> hashes_;  // of the entries' names, position by position
  std::vector<uint32_t> slots_;   // position + 1 of an entry, 0 for a free slot
};

/// Objects owned under their names, in insertion order.
template <class T>
class CNamedMap {
 public:
  using Entry = typename CTextTable<std::unique_ptr<T>>::Entry;

  /// The object stored under exactly `key`, or null.
  T* Find(std::string_view key) const {
    const std::unique_ptr<T>* found = table_.Find(key);
    return found != nullptr ? found->get() : nullptr;
  }
  bool Contains(std::string_view key) const { return table_.Contains(key); }

  /// Stores `value` under `key` at the end of the order; false (and `value` is
  /// destroyed) when the key is already taken.
  bool Insert(std::string_view key, std::unique_ptr<T> value) { return table_.TryAdd(key, std::move(value)).second; }

  /// Empties the map, handing its objects over in insertion order.
  std::vector<std::unique_ptr<T>> TakeValues() {
    std::vector<std::unique_ptr<T>> values;
    values.reserve(table_.size());
    for (Entry& entry : table_.TakeEntries()) values.push_back(std::move(entry.value));
    return values;
  }

  size_t size() const { return table_.size(); }
  bool empty() const { return table_.empty(); }
  /// Entries in insertion order.
  typename std::vector<Entry>::const_iterator begin() const { return table_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return table_.end(); }

 private:
  CTextTable<std::unique_ptr<T>> table_;
};

}  // namespace catalog
